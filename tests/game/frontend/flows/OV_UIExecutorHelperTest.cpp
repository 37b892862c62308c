// The executor helper's floating scenes: drawn in the order listed, a scene listed at each add, an
// unlisted one refused; the model flags it asks the archive for.

#include "tests/game/support/OV_BriefingScreens.h"

#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/ui/OV_UI3DFloatingScene.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

class ovUIExecutorHelperTest : public ovTest::BriefingFixture
{
protected:
    // A shown scene whose viewport starts at x.
    static std::unique_ptr<ovUI3DFloatingScene> Scene(float x, bool registered = true)
    {
        auto scene =
            std::make_unique<ovUI3DFloatingScene>(spDeviceRect(x, 50.0f, x + 100.0f, 150.0f),
                                                  mlVector3D(-5.0f, 0.0f, 0.0f), 0.0f, 40.0f, registered);
        scene->SetVisible(true);
        return scene;
    }
    // The x of each scene drawn, in drawing order.
    std::vector<int> Drawn()
    {
        m_device.Take();
        ovUIExecutorHelper::RenderFloatingScenes();
        std::vector<int> xs;
        for (const std::string& line : m_device.Take())
            if (line.rfind("ClearViewport", 0) == 0)
                xs.push_back(m_lastX);
            else if (line.rfind("SetViewport ", 0) == 0)
                m_lastX = std::stoi(line.substr(12));
        return xs;
    }

    int m_lastX = -1;
};

TEST_F(ovUIExecutorHelperTest, ScenesDrawInListOrderAndOneAddedAgainDrawsLast)
{
    // The briefing screens' scenes are listed, hidden.
    const size_t listed = ovUIExecutorHelper::GetFloatingScenes().size();
    EXPECT_TRUE(Drawn().empty());
    auto a = Scene(10.0f);
    auto b = Scene(20.0f);
    auto c = Scene(30.0f);
    EXPECT_EQ(Drawn(), (std::vector<int>{10, 20, 30}));
    ovUIExecutorHelper::RemoveFloatingScene(a.get());
    ovUIExecutorHelper::AddFloatingScene(a.get());
    EXPECT_EQ(Drawn(), (std::vector<int>{20, 30, 10}));
    // Each add lists it once more; each remove takes the first entry off.
    ovUIExecutorHelper::AddFloatingScene(b.get());
    EXPECT_EQ(ovUIExecutorHelper::GetFloatingScenes().size(), listed + 4);
    ovUIExecutorHelper::RemoveFloatingScene(b.get());
    EXPECT_EQ(Drawn(), (std::vector<int>{30, 10, 20}));
}

TEST_F(ovUIExecutorHelperTest, RemovingAnUnlistedSceneIsFatalAndAPrivateSceneRemovesNothing)
{
    auto listed = Scene(10.0f);
    const size_t count = ovUIExecutorHelper::GetFloatingScenes().size();
    {
        auto own = Scene(40.0f, false);
        EXPECT_EQ(ovUIExecutorHelper::GetFloatingScenes().size(), count);
    }
    EXPECT_EQ(ovUIExecutorHelper::GetFloatingScenes().size(), count);
    auto unlisted = Scene(50.0f, false);
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovUIExecutorHelper::RemoveFloatingScene(unlisted.get());
        },
        "ovUIExecutorHelper::RemoveSceneDisplay\\(\\) -- Scene display not in list");
}

TEST_F(ovUIExecutorHelperTest, ModelsAreAskedForWithTheirFlagsAndNoManagedType)
{
    EXPECT_EQ(ovUIExecutorHelper::c_flagsManaged, 144);
    EXPECT_EQ(ovUIExecutorHelper::c_flagsPlain, 16);
}

} // namespace
