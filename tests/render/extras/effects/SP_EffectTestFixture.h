#pragma once
// Effect tests run with the node factory started and the effect group registered, the effect manager
// started, a recording device, and an effect that logs its updates and draws.

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_ParticleEmitter.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneSerialise.h"

#include "support/ML_Matrix.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace spTest
{

// Logs "<name> update <root level>" and "<name> render <camera X row> <camera translation>".
class LoggingEffect : public spxEffectBase
{
public:
    LoggingEffect() = default;
    explicit LoggingEffect(const char* name, bool worldSpace = false) : m_name(name), m_worldSpace(worldSpace)
    {
    }

    const char* GetEffectType() const override { return m_type; }
    void Render(const mlMatrix3x4& camera) override
    {
        s_log.push_back(m_name + " render " + Row(camera[0]) + " " + Row(camera[3]));
        s_cameras.push_back(camera);
    }
    void Update() override
    {
        s_log.push_back(m_name + " update " + (s_isRootLevel ? "root" : "below"));
        if (m_onUpdate)
            m_onUpdate();
    }
    bool RenderInWorldSpace() const override { return m_worldSpace; }

    static std::string Row(const mlVector3D& v)
    {
        // Adding 0 turns -0 into 0.
        return TestRenderDevice::Format("(%g %g %g)", v.x + 0.0f, v.y + 0.0f, v.z + 0.0f);
    }

    std::string m_name = "effect";
    bool m_worldSpace = false;
    // The type name written; "TestEffect" has a factory.
    const char* m_type = "TestEffect";
    std::function<void()> m_onUpdate;

    static inline std::vector<std::string> s_log;
    static inline std::vector<mlMatrix3x4> s_cameras;
};

inline const spxEffectFactoryOf<LoggingEffect> c_loggingEffectFactory("TestEffect");

// A node's binary scene-file bytes.
inline std::string WriteNodeBytes(spSceneNode& node)
{
    return hrTest::WriteBinaryBytes([&](hrSerialiser& s) { node.Serialise(s); });
}

// The node the binary bytes make (null when none); the stream is expected to end good or not as asked.
inline spSceneNode* ReadNodeBytes(const std::string& bytes, bool good = true)
{
    spSceneNode* node = nullptr;
    EXPECT_EQ(hrTest::ReadBinaryBytes(bytes, [&](hrSerialiser& s)
                                      { node = spInternal_CreateSceneNodeFromSerialiser(s); }),
              good);
    return node;
}

class EffectFixture : public hrTest::SerialiserFolder
{
protected:
    // The node a text scene file makes, or null.
    std::unique_ptr<spSceneNode> ReadNodeText(const std::string& text)
    {
        spSceneNode* node = nullptr;
        EXPECT_TRUE(
            ReadText(text, [&](hrSerialiser& s) { node = spInternal_CreateSceneNodeFromSerialiser(s); }));
        return std::unique_ptr<spSceneNode>(node);
    }

    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxRegisterEffectTypes();
        spxEffectManager::Startup();
        spxEffectBase::s_timeStep = 1.0f / 30.0f;
        LoggingEffect::s_log.clear();
        LoggingEffect::s_cameras.clear();
    }
    void TearDown() override
    {
        g_currentSceneDisplay = nullptr;
        spxEffectManager::Startup();
        spSceneNodeFactory::Shutdown();
        spPerformanceManager::Startup();
        hrTest::SerialiserFolder::TearDown();
    }

    TestRenderDevice m_device;
};

// Lines reach the recording device through the immediate-mode 3D calls.
class ImmediateLinesFixture : public EffectFixture
{
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        spImmediate::SetDevice(&m_device);
    }
    void TearDown() override
    {
        spImmediate::SetDevice(nullptr);
        EffectFixture::TearDown();
    }

    // The lines the device was given since the last take, as "(x y z colour) (x y z colour)".
    std::vector<std::string> TakeLines()
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_device.Take())
            if (line.rfind("RenderPrimitive 1 2 ", 0) == 0)
                lines.push_back(line.substr(20));
        return lines;
    }
};

// A scene with a camera at (-50, 0, 0) looking along +x, a full-screen viewport and a display.
class EffectSceneFixture : public EffectFixture, protected SceneView
{
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        MakeSceneView();
    }
    void TearDown() override
    {
        DeleteSceneView();
        EffectFixture::TearDown();
    }

    // A group under the parent with a sphere the cull keeps.
    spxEffectGroup* AddGroup(spSceneNode* parent)
    {
        auto* group = new spxEffectGroup;
        group->SetParent(parent);
        group->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1));
        return group;
    }
};

} // namespace spTest
