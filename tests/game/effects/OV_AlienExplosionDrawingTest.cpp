// A gloop-burst death explosion (type 0) through a whole console device and the GS model: a body with
// "Fulcrum" a unit up standing over flat ground, the Mech's gib set of one red cube, the strands' pool
// and the class blocks, the sound system over the explosion's sound; the camera at (-30, 0, 2) looking
// along +x. 0.3 s after the start its strands and its gib show where they are.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_ConsoleMeshPictureFixture.h"
#include "tests/game/support/OV_FlatGround.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/effects/OV_CharacterGib.h"
#include "game/effects/OV_CharacterGibSet.h"
#include "game/effects/OV_CheapSlimeCurveObject.h"
#include "game/effects/OV_SlimeCurveSimulation.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"

#include "animation/BK_AnimationManager.h"
#include "platform/lib/IOP_SoundDriver.h"
#include "render/scene/SP_MeshSurface.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class ovAlienExplosionDrawingTest : public ovTest::ConsoleMeshPictureFixture
{
protected:
    void SetUp() override
    {
        ConsoleMeshPictureFixture::SetUp();
        ovRenderStateManager::ApplyDefaultBlock();
        m_camera->SetPosition(mlVector3D(-30.0f, 0.0f, 2.0f));
        ovGame::SetStepTime(1.0f / 30.0f);
        m_random.Seed(5);

        Write("host/soundlst.txt", "~SoundList\n{\n1\n~GoopExplode\n{\nMinDist:        \t1\nVolume:         \t1\n"
                                   "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"goop\"\n}\n}\n");
        iopSoundDriver::GetInstance()->Reset();
        ovTransientOptions::SetLanguage(ovLanguageName_EnglishUK);
        ovSoundSystem3::Startup(60.0f);
        ovSoundSystem3::PostStartup();
        ovSoundSystem3::CreateMicrophone(nullptr, 0);

        m_ground = std::make_unique<ovTest::GroundScene>(-50.0f);
        plCollisionManager::CreateMaterial(ovCollisionEntity::c_strCharacterGib);
        bkAnimationManager::Startup();
        m_mech = bkTest::MakePrototype("AnimProto_Mech");
        ovTest::ConsoleCube("ArmPiece", 0.4f, spColor(1.0f, 0.0f, 0.0f, 1.0f))->SetParent(m_mech);
        bkAnimationManager::AddPrototype(m_mech);
        m_blocks = std::make_unique<ovRenderStateBlockArchive>();
        const ovScheduledObjectDistribution table[] = {
            {&ovAlienExplosionSequence::CreationMethod, "ovAlienExplosionSequence", 1, nullptr},
            {&ovSlimeCurveSimulation::CreationMethod, "ovSlimeCurveSimulation", 40, nullptr},
            {&ovCheapSlimeCurveObject::CreationMethod, "ovCheapSlimeCurveObject", 20, nullptr},
            {&ovMechGibSet::CreationMethod, "ovMechGibSet", 1, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
    }
    void TearDown() override
    {
        m_archive.reset();
        m_blocks.reset();
        delete m_mech;
        bkAnimationManager::Shutdown();
        m_ground.reset();
        ovSoundSystem3::Shutdown();
        ovSoundList::DestroyAllSoundProperties();
        iopSoundDriver::GetInstance()->Reset();
        ovTransientOptions::SetLanguage(ovLanguageName_None);
        ConsoleMeshPictureFixture::TearDown();
    }

    shGameConfig m_config;
    shRandom m_random;
    std::unique_ptr<ovTest::GroundScene> m_ground;
    bkAnimationPrototype* m_mech = nullptr;
    std::unique_ptr<ovRenderStateBlockArchive> m_blocks;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
};

} // namespace

TEST_F(ovAlienExplosionDrawingTest, AGloopBurstShowsItsStrandsAndGibWhereTheyAre)
{
    auto* body = new spSceneNode;
    body->SetName("Body");
    body->SetParent(m_scene);
    body->SetPosition(mlVector3D(0.0f, 0.0f, -1.0f));
    auto* fulcrum = new spSceneNode;
    fulcrum->SetName("Fulcrum");
    fulcrum->SetParent(body);
    fulcrum->SetPosition(mlVector3D(0.0f, 0.0f, 1.0f));

    auto* sequence = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>();
    ASSERT_NE(sequence, nullptr);
    sequence->Begin(static_cast<ovAlienExplosionType>(0), body, mlTransformIdentity,
                    ovSurfaceParticleTestManager::SurfaceParticleObject_Default, static_cast<ovCharacterGibSetType>(7),
                    nullptr, ovAlienExplosionSequence::s_defaultBaseColor);
    for (int step = 0; step < 9; ++step)
        m_archive->Update();

    ovCharacterGibSet* gibs = ovScheduledObjectArchive_FindFirstObject<ovMechGibSet>();
    ASSERT_NE(gibs, nullptr);
    (new ovTest::CullingNode<ovCharacterGibSet>(*gibs))->SetParent(m_scene);
    ASSERT_TRUE(gibs->IsActive());
    ASSERT_EQ(gibs->GetGibCount(), 1);
    const mlVector3D gibAt = gibs->GetGib(0)->ModelToWorld().GetTranslation();
    std::vector<mlVector3D> strandsAt;
    for (const ovScheduledObject* object : m_archive->FindSet(&ovSlimeCurveSimulation::CreationMethod)->m_objects)
        if (object->IsActive())
            strandsAt.push_back(static_cast<const ovSlimeCurveSimulation*>(object)->GetShape().PositionAtTime(0.5f));
    // Six thrown, some broken into pieces since.
    ASSERT_GE(strandsAt.size(), 6u);

    auto picture = Draw([&] { m_archive->Render(); });
    // The gib: its red cube where it has flown to.
    const uint32_t gib = At(*picture, gibAt);
    EXPECT_GT(ovTest::PixelRed(gib), 100u) << std::hex << gib;
    EXPECT_EQ(ovTest::PixelGreen(gib), 0u) << std::hex << gib;
    // The strands in the gloop colour, its green and blue well above its red.
    for (const mlVector3D& at : strandsAt)
    {
        const uint32_t pixel = At(*picture, at);
        EXPECT_GT(ovTest::PixelGreen(pixel), 60u)
            << at.x << ", " << at.y << ", " << at.z << ": " << std::hex << pixel;
        EXPECT_GT(ovTest::PixelBlue(pixel), ovTest::PixelRed(pixel)) << std::hex << pixel;
    }
    // Where the body stood nothing is drawn: it threw all its pieces and strands away.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -3.0f)), 0u);
}
