// The Dezev drawn through the console device and the GS model: its figure with red cube segments and
// a blue cube cloak, standing at the origin turned a quarter left, so that its tentacles run from
// their bases along +y (tentacle A from (1, 0, 5) to (1, 4, 5)), seen from the camera at (-15, 0, 0)
// looking along +x. Grown, the tentacles show red between the body and the wrists; with no segment
// visible nothing is drawn there; in a cloaked cut-scene the cloak shows blue at (0, 0, 3).

#include "tests/game/support/OV_ConsoleMeshPictureFixture.h"
#include "tests/game/support/OV_DezevModel.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/bosses/dezev/OV_DezevTentacle.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_MeshSurface.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using D = ovActorDezev;
using W = ovWeaponSystem;

class ovActorDezevPictureTest : public ovTest::ConsoleMeshPictureFixture
{
protected:
    void SetUp() override
    {
        ConsoleMeshPictureFixture::SetUp();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        ovEvent::Startup();
        m_weapons.Start({W::WeaponType_DezevCaronaProjectile, W::WeaponType_DezevGreenProjectile,
                         W::WeaponType_DezevFireyProjectile, W::WeaponType_QueenMelee},
                        3, 1, 6);
        m_camera->SetPosition(mlVector3D(-15.0f, 0.0f, 0.0f));
        m_model = std::make_unique<ovTest::DezevModel>(
            1.0f, std::string(), ovTest::ConsoleCube("TestCylA", 6.0f, spColor(1.0f, 0.0f, 0.0f, 1.0f)),
            ovTest::ConsoleCube("CLOAK_GOD", 1.0f, spColor(0.0f, 0.0f, 1.0f, 1.0f)));
        m_body = std::make_unique<D>();
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        m_body->GetActor()->SetOrientation(mlQuaternion(mlAxis_Z, 0.5f * c_mlPi));
        m_body->GetActor()->SetParent(m_scene);
    }
    void TearDown() override
    {
        ovCutSceneSystem::SetCutSceneActive(false);
        // The meshes go before the device.
        m_body.reset();
        m_model.reset();
        m_weapons.Stop();
        ovEvent::Shutdown();
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        ConsoleMeshPictureFixture::TearDown();
    }
    void Step()
    {
        ovTest::DezevModel::StepClips(*m_body->GetActor(), 1.0f / 30.0f);
        m_body->Update(1.0f / 30.0f);
        m_body->GetActor()->Update();
    }
    // Red pixels along tentacle A, between its base and its wrist.
    int RedAlongTentacle(const gsPicture& picture) const
    {
        int red = 0;
        for (float y = 0.5f; y <= 3.5f; y += 0.5f)
        {
            const uint32_t pixel = At(picture, mlVector3D(1.0f, y, 5.0f));
            red += ovTest::PixelRed(pixel) > 0x80u && ovTest::PixelBlue(pixel) < 0x40u ? 1 : 0;
        }
        return red;
    }

    ovTest::RecordingWeapons m_weapons;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorDezev"};
    std::unique_ptr<ovTest::DezevModel> m_model;
    std::unique_ptr<D> m_body;
};

} // namespace

TEST_F(ovActorDezevPictureTest, GrownTentaclesAreDrawnFromTheBodyToTheWristsAndNoneWithNothingVisible)
{
    Step();
    auto grown = Draw([] {});
    EXPECT_EQ(RedAlongTentacle(*grown), 7);
    // Beside the tentacles the screen stays black.
    EXPECT_EQ(At(*grown, mlVector3D(1.0f, -4.0f, -4.0f)), 0u);

    for (int i = 0; i < D::c_tentacleCount; ++i)
        m_body->GetTentacle(i)->SetVisibleCount(0);
    m_body->GetActor()->Update();
    auto none = Draw([] {});
    EXPECT_EQ(RedAlongTentacle(*none), 0);
}

TEST_F(ovActorDezevPictureTest, ACloakedCutSceneShowsTheCloakAndPlayHidesIt)
{
    Step();
    auto play = Draw([] {});
    EXPECT_LT(ovTest::PixelBlue(At(*play, mlVector3D(0.0f, 0.0f, 3.0f))), 0x40u);

    ovCutSceneSystem::SetCutSceneActive(true);
    m_body->StartIntroCutscene();
    Step();
    auto cloaked = Draw([] {});
    EXPECT_GT(ovTest::PixelBlue(At(*cloaked, mlVector3D(0.0f, 0.0f, 3.0f))), 0x80u);
    EXPECT_EQ(RedAlongTentacle(*cloaked), 0);
}
