#include "game/player/OV_PlayerAnimationHandler.h"

#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_PlayerBodyFolder.h"

#include "game/effects/OV_OrientedDecalSet.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/materials/OV_SurfaceGlowMaterial.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "render/scene/SP_SceneNode.h"
#include "support/SP_Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using Control = ovPlayerAnimationControl;

class ovPlayerAnimationHandlerTest : public ovTest::PlayerBodyFolder
{
protected:
    void SetUp() override
    {
        ovTest::PlayerBodyFolder::SetUp();
        // The move control reports footsteps once the body moves.
        StartSounds();
        m_body = Pool().GetPlayerActorFromPool();
        ASSERT_NE(m_body, nullptr);
        m_body->Initialise();
        m_body->TeleportPlayer(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
    }
    void TearDown() override
    {
        if (m_body != nullptr)
            Pool().ReturnPlayerActorToPool(m_body);
        ovTest::PlayerBodyFolder::TearDown();
    }

    // The movement state of one step at the velocity, aiming or not, the body facing +x (the turn
    // control turns it towards its heading each step).
    int32_t StateAt(const mlVector3D& velocity, bool aiming)
    {
        m_body->TeleportPlayer(m_body->GetPosition(), mlQuaternionIdentity);
        m_body->SetDirectionAndSpeed(velocity * (1.0f / velocity.Magnitude()), velocity.Magnitude());
        if (aiming)
            m_body->Charge();
        m_body->Update(0.04f);
        return m_body->GetLastUpdateData().m_movementState;
    }

    // The sound ids the one-shot player started since the mark.
    static std::vector<int> SoundsSince(uint32_t mark)
    {
        std::vector<int> ids;
        for (uint32_t id = mark; id < ovOneShotSoundPlayer::s_uniqueID; ++id)
            for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
                if (ovOneShotSoundPlayer::Node(i).GetUniqueID() == id)
                    ids.push_back(ovOneShotSoundPlayer::Node(i).GetSoundID());
        return ids;
    }

    ovPlayerAnimationHandler* m_body = nullptr;
};

TEST_F(ovPlayerAnimationHandlerTest, TheBodyIsTheAgentsModelWithItsNamedNodes)
{
    spSceneNode* node = m_body->GetNode();
    ASSERT_NE(node, nullptr);
    for (const char* name : {"Jacket_geo", "PISTOLFIRE", "PISTOLFIRE2", "RIFLEFIRE", "LHand_geo", "LElbow", "LToe",
                             "RToe", "CollGeo_Body"})
        EXPECT_NE(node->FindNode(name), nullptr) << name;
    // The pistol of weapon 0 fires from the pistol node; the clips the controls play are there.
    EXPECT_EQ(m_body->GetGun(), 4);
    EXPECT_EQ(m_body->GetFireNode(), node->FindNode("PISTOLFIRE"));
    for (const char* clip : {"Run", "Walk", "Breath", "PRun", "Death"})
        EXPECT_NE(m_body->GetActor()->GetController(kswString(clip)), nullptr) << clip;
    EXPECT_GT(m_body->GetMeshSurfaceCount(), 10);
    EXPECT_LE(m_body->GetMeshSurfaceCount(), ovPlayerAnimationHandler::c_maxMeshSurfaces);
}

// The disc's creature material rules dress the agent as it loads: each boot carries a surface glow
// sampled over its triangles, and nothing else of the body glows.
TEST_F(ovPlayerAnimationHandlerTest, TheDiscsRulesGiveTheBootsTheirGlow)
{
    spSceneNode* node = m_body->GetNode();
    ASSERT_NE(node, nullptr);
    for (const char* name : {"LFoot_geo", "RFoot_geo", "Jacket_geo"})
    {
        SCOPED_TRACE(name);
        spSceneNode* mesh = node->FindNode(name);
        ASSERT_NE(mesh, nullptr);
        const ovSurfaceGlowMaterial* glow = nullptr;
        for (spSceneNode* child = mesh->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            if (child->GetTypeInformation() == ovSurfaceGlowMaterial::GetStaticTypeInformation())
                glow = static_cast<const ovSurfaceGlowMaterial*>(child);
        if (std::string(name) == "Jacket_geo")
        {
            EXPECT_EQ(glow, nullptr);
            continue;
        }
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->GetMaterialIdentifier(), "BootGlow");
        EXPECT_GT(glow->GetSamples().size(), 10u);
    }
}

TEST_F(ovPlayerAnimationHandlerTest, VelocitiesGiveTheirMovementStates)
{
    // A vector of length 0.01 or less changes nothing, not even the speed.
    m_body->SetDirectionAndSpeed(mlVector3D(0.0f, 1.0f, 0.0f), 2.0f);
    m_body->SetVelocity(mlVector3D(0.01f, 0.0f, 0.0f));
    EXPECT_EQ(m_body->GetSpeed(), 2.0f);
    EXPECT_NEAR(m_body->GetMovementYaw(), c_mlPi / 2.0f, 1e-6f);
    m_body->SetVelocity(mlVector3D(0.0f, -3.0f, 0.0f));
    EXPECT_NEAR(m_body->GetSpeed(), 3.0f, 1e-6f);
    EXPECT_NEAR(m_body->GetMovementYaw(), -c_mlPi / 2.0f, 1e-6f);

    const struct
    {
        mlVector3D velocity;
        bool aiming;
        int32_t state;
        bool hasTarget;
    } cases[] = {
        {{0.1f, 0.0f, 0.0f}, false, Control::MovementState_Standing, false},
        {{4.22f, 0.0f, 0.0f}, false, Control::MovementState_Forwards, false},
        {{4.23f, 0.0f, 0.0f}, false, Control::MovementState_Run, false},
        {{-2.0f, 0.0f, 0.0f}, false, Control::MovementState_Backwards, false},
        // Sideways (|x| = |y| counts as sideways): strafing only while aiming.
        {{0.0f, 2.0f, 0.0f}, false, Control::MovementState_Forwards, false},
        {{1.0f, 1.0f, 0.0f}, false, Control::MovementState_Forwards, false},
        {{0.0f, 2.0f, 0.0f}, true, Control::MovementState_StrafeLeft, true},
        {{0.0f, -2.0f, 0.0f}, true, Control::MovementState_StrafeRight, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(StateAt(c.velocity, c.aiming), c.state) << c.velocity.x << ", " << c.velocity.y;
        EXPECT_EQ(m_body->GetLastUpdateData().m_hasTarget, c.hasTarget) << c.velocity.x << ", " << c.velocity.y;
    }
    // A dodge asks for its state for one step: the roll keeps it for the controls until it ends, and
    // then the velocity's state is back. The dead have no state.
    m_body->Dodge(mlVector3D(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(StateAt(mlVector3D(4.0f, 0.0f, 0.0f), false), Control::MovementState_DodgeBackwards);
    EXPECT_TRUE(m_body->IsDodging());
    m_body->GetActor()->UpdateAnimation(0.04f);
    EXPECT_EQ(StateAt(mlVector3D(4.0f, 0.0f, 0.0f), false), Control::MovementState_DodgeBackwards);
    for (int i = 0; i < 50 && m_body->IsDodging(); ++i)
    {
        m_body->GetActor()->UpdateAnimation(0.04f);
        StateAt(mlVector3D(4.0f, 0.0f, 0.0f), false);
    }
    EXPECT_FALSE(m_body->IsDodging());
    EXPECT_EQ(StateAt(mlVector3D(4.0f, 0.0f, 0.0f), false), Control::MovementState_Forwards);
    m_body->SetDead(true);
    EXPECT_EQ(StateAt(mlVector3D(4.0f, 0.0f, 0.0f), false), Control::MovementState_None);
}

TEST_F(ovPlayerAnimationHandlerTest, WeaponTraitsSetTheGunAndFireNodesOnce)
{
    spSceneNode* node = m_body->GetNode();
    const struct
    {
        int32_t type;
        int32_t gun;
        const char* fire;
    } cases[] = {{1, 3, "RIFLEFIRE"}, {2, 2, "RIFLEFIRE"}, {3, 1, "RIFLEFIRE"}, {4, 0, "RIFLEFIRE"},
                 {0, 4, "PISTOLFIRE"}, {6, 4, "PISTOLFIRE"}};
    for (const auto& c : cases)
    {
        ovPlayerWeaponTraits traits;
        traits.m_type = c.type;
        traits.m_level = 1;
        EXPECT_TRUE(m_body->SetWeaponTraits(traits));
        EXPECT_EQ(m_body->GetGun(), c.gun) << c.type;
        EXPECT_EQ(m_body->GetFireNode(), node->FindNode(c.fire)) << c.type;
    }
    // The same type and level with another flag change nothing, not even a gun set since.
    ovPlayerWeaponTraits traits = m_body->GetWeaponTraits();
    m_body->SetGun(1, true);
    traits.m_cyclic = !traits.m_cyclic;
    m_body->SetWeaponTraits(traits);
    EXPECT_EQ(m_body->GetGun(), 1);
    EXPECT_NE(m_body->GetWeaponTraits().m_cyclic, traits.m_cyclic);
}

TEST_F(ovPlayerAnimationHandlerTest, TransparencyFadesNoLowerThanThreeTenthsAndAnimateShowsTheBody)
{
    m_body->Update(0.04f);
    EXPECT_FLOAT_EQ(m_body->GetOpacity(), 1.0f);
    m_body->BlendPlayerBodyTransparency(0.1f, 0.5f);
    m_body->Update(0.25f);
    EXPECT_NEAR(m_body->GetOpacity(), 0.65f, 1e-4f);
    m_body->Update(0.25f);
    EXPECT_NEAR(m_body->GetOpacity(), 0.3f, 1e-4f);
    m_body->Update(0.25f);
    EXPECT_NEAR(m_body->GetOpacity(), 0.3f, 1e-4f);
    EXPECT_FALSE(m_body->IsFadeActive());
    // A fade of no time ends at the next step, without dividing by it.
    m_body->BlendPlayerBodyTransparency(0.8f, 0.0f);
    m_body->Update(0.0f);
    EXPECT_NEAR(m_body->GetOpacity(), 0.8f, 1e-4f);

    // Animate: facing (5, 0, 0) from where it stands, opaque after one step.
    m_body->SetPosition(mlVector3D(5.0f, -5.0f, 0.0f));
    m_body->Animate(true);
    EXPECT_NEAR(m_body->GetFacingYaw(), c_mlPi / 2.0f, 1e-5f);
    EXPECT_TRUE(m_body->HasTargetPosition());
    m_body->Update(0.04f);
    EXPECT_FLOAT_EQ(m_body->GetOpacity(), 1.0f);
    // The matrix stands where the body does, turned to the facing.
    const mlMatrix3x4& matrix = m_body->GetMatrix();
    EXPECT_NEAR(matrix[3].x, 5.0f, 1e-5f);
    EXPECT_NEAR(matrix[0].y, 1.0f, 1e-3f);
}

TEST_F(ovPlayerAnimationHandlerTest, DeathCriesOnceAndFootstepsFollowTheGround)
{
    uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
    m_body->SetDead(true);
    m_body->SetDead(true);
    EXPECT_EQ(SoundsSince(mark), std::vector<int>{ovSoundList::Quin_Die});
    mark = ovOneShotSoundPlayer::s_uniqueID;
    m_body->SetDead(false);
    m_body->SetDead(true);
    EXPECT_EQ(SoundsSince(mark), std::vector<int>{ovSoundList::Quin_Die});

    const struct
    {
        uint32_t ground;
        int sound;
    } cases[] = {{2, ovSoundList::Walk_Carpet},          {4, ovSoundList::Footstep_Steel},
                 {16, ovSoundList::Footstep_Steel},      {32, ovSoundList::Footstep_Gravel},
                 {128, ovSoundList::Footstep_Wood},      {0, ovSoundList::Footstep_Concrete},
                 {2 | 32, ovSoundList::Footstep_Concrete}};
    for (const auto& c : cases)
    {
        m_body->SetGroundType(c.ground);
        mark = ovOneShotSoundPlayer::s_uniqueID;
        m_body->RunFootstepHook(mlVector3D(1.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        EXPECT_EQ(SoundsSince(mark), std::vector<int>{c.sound}) << c.ground;
    }
}

// The body's shoe sole: standing in a slime splat it gathers gloop, so the next footstep sounds of
// goop whatever the ground and leaves a footprint in the splat's colour; off the slime, with the gloop
// still on the sole, the ground's own sound plays and the sole still prints.
TEST_F(ovPlayerAnimationHandlerTest, FootstepsInSlimeSoundOfGoopAndLeaveFootprints)
{
    plCollisionManager::Startup(16, 64, 16, 8);
    plCollisionScene::Startup();
    plCollisionScene::RegisterDatabase(new ovTest::UpFacingGround(plCollisionManager::CreateMaterial("ground")));
    {
        ovScheduledObjectArchive scheduled(nullptr, 0);
        ovMaterialAttachmentArchive attachments;
        auto* splats = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_SlimeSplatterSet>();
        auto* footprints = ovMaterialAttachmentArchive_FindSet<ovGloopFootstepAttachment>();
        ASSERT_NE(splats, nullptr);
        ASSERT_NE(footprints, nullptr);
        splats->Splatter(mlVector3D(0, 0, 0), mlVector3D(0, 0, 1), spColor(0.0f, 1.0f, 0.0f, 1.0f), 2.0f, false);
        m_body->SetGroundType(32);

        // Before the body's update the sole holds nothing.
        uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
        m_body->WalkFootstepHook(mlVector3D(0, 0, 0), mlQuaternionIdentity);
        EXPECT_EQ(SoundsSince(mark), std::vector<int>{ovSoundList::Footstep_Gravel});
        EXPECT_EQ(footprints->GetUsedCount(), 0);

        m_body->Update(0.04f);
        mark = ovOneShotSoundPlayer::s_uniqueID;
        m_body->WalkFootstepHook(mlVector3D(0, 0, 0), mlQuaternionIdentity);
        EXPECT_EQ(SoundsSince(mark), std::vector<int>{ovSoundList::Footstep_Goop});
        ASSERT_EQ(footprints->GetUsedCount(), 1);
        EXPECT_EQ(footprints->GetDecal(0).m_color, 0x00FF00u);

        m_body->TeleportPlayer(mlVector3D(5.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        m_body->Update(0.04f);
        mark = ovOneShotSoundPlayer::s_uniqueID;
        m_body->RunFootstepHook(mlVector3D(5.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        EXPECT_EQ(SoundsSince(mark), std::vector<int>{ovSoundList::Footstep_Gravel});
        EXPECT_EQ(footprints->GetUsedCount(), 2);
    }
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
}

TEST_F(ovPlayerAnimationHandlerTest, RunSpeedFollowsTheFirstPlayersAgent)
{
    EXPECT_NEAR(m_body->GetPreferredRunSpeed(), 5.082f, 1e-4f);
    EXPECT_NEAR(m_body->GetPreferredSkipSpeed(), 3.21f, 1e-4f);
    ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Wyck);
    EXPECT_NEAR(m_body->GetPreferredRunSpeed(), 4.389f, 1e-4f);
}

TEST_F(ovPlayerAnimationHandlerTest, AMissingModelIsFatal)
{
    // Wyck's model is not on the disc.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovPlayerAnimationHandler body(ovMetaGameCharacter_Wyck);
        },
        "Player model/anim weren't loaded!");
}

} // namespace
