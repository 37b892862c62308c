// A gloop-burst death explosion (type 0) through a whole console device and the GS model: a body with
// "Fulcrum" a unit up standing over flat ground, the Mech's gib set of one red cube, the strands' pool
// and the class blocks, the sound system over the explosion's sound; the camera at (-30, 0, 2) looking
// along +x. 0.3 s after the start its strands and its gib show where they are.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_ScenePictureFixture.h"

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
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

uint32_t BurstRed(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t BurstGreen(uint32_t pixel)
{
    return pixel >> 8 & 0xFFu;
}
uint32_t BurstBlue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

// A red cube of the half size about its origin, every face wound outwards, built for the console.
spMeshSurface* BurstRedCube(const char* name, float half)
{
    static const uint16_t c_indices[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(8, spVertexSet::Position);
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < 8; ++i)
            group.m_position[i] =
                mlVector3D((i & 1) != 0 ? half : -half, (i & 2) != 0 ? half : -half, (i & 4) != 0 ? half : -half);
    }
    set->Unlock();
    spMaterial material = spMaterialDefault;
    material.m_diffuse = spColor(1.0f, 0.0f, 0.0f, 1.0f);
    spTexture* texture = nullptr;
    spFaceSet* faces[1] = {new spFaceSet(spFaceSet::TriangleList, c_indices, 36)};
    auto* mesh = new spMeshSurface(set, faces, &material, &texture, 1);
    mesh->UpdateBoundingVolume();
    mesh->SetName(name);
    spSceneOptimiser::Optimise(mesh, 0x2);
    return mesh;
}

// Culls the gib set where the scheduled objects' node would: in the scene's walk.
class BurstGibNode : public spSceneNode
{
public:
    explicit BurstGibNode(ovCharacterGibSet& gibs) : m_gibs(gibs) {}
    void Cull() override
    {
        spSceneNode::Cull();
        m_gibs.Cull();
    }

private:
    ovCharacterGibSet& m_gibs;
};

class ovAlienExplosionDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_maker = spPS2GetVertexSetMaker();
        m_reader = spPS2GetGeometrySourceReader();
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
        StartWithFormat(4);
        ovRenderStateManager::ApplyDefaultBlock();
        m_camera->SetPosition(mlVector3D(-30.0f, 0.0f, 2.0f));
        m_savedStep = ovGame::GetStepTime();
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
        BurstRedCube("ArmPiece", 0.4f)->SetParent(m_mech);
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
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
    }

    shGameConfig m_config;
    shRandom m_random;
    float m_savedStep = 0.0f;
    std::unique_ptr<ovTest::GroundScene> m_ground;
    bkAnimationPrototype* m_mech = nullptr;
    std::unique_ptr<ovRenderStateBlockArchive> m_blocks;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    spPS2VertexSetMaker m_maker;
    spPS2GeometrySourceReader m_reader = nullptr;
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
    (new BurstGibNode(*gibs))->SetParent(m_scene);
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
    EXPECT_GT(BurstRed(gib), 100u) << std::hex << gib;
    EXPECT_EQ(BurstGreen(gib), 0u) << std::hex << gib;
    // The strands in the gloop colour, its green and blue well above its red.
    for (const mlVector3D& at : strandsAt)
    {
        const uint32_t pixel = At(*picture, at);
        EXPECT_GT(BurstGreen(pixel), 60u) << at.x << ", " << at.y << ", " << at.z << ": " << std::hex << pixel;
        EXPECT_GT(BurstBlue(pixel), BurstRed(pixel)) << std::hex << pixel;
    }
    // Where the body stood nothing is drawn: it threw all its pieces and strands away.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -3.0f)), 0u);
}
