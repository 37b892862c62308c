// The simple actor on a test-made model (a collision sphere "CollGeo_Body" and a "Fulcrum" node):
// health and hits, the teleport-in entrance with a held sequence from the archive, its command
// list, its fatal checks, collision normalisation and the model tree it keeps over many lives.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_RecordingEffects.h"

#include "game/actors/OV_ActorSimple.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/core/OV_DifficultyData.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_InGameShadowCaster.h"
#include "game/effects/OV_TeleportInSequence.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/sound/OV_PlaySoundDelayed.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"

#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// File-scope strings, because the actor's record stores their addresses and not their text.
const kswString c_fulcrum("Fulcrum");
const kswString c_patrol("PATROLNEUTRAL");

using ovTest::FixedDamage;
using ovTest::HeldTeleport;
using ovTest::RecordingCreature;
using ovTest::RecordingShadows;

// Counts what the body asks of it; active and moving as the test says.
class RecordingCommand : public ovCommandBase
{
public:
    void Update(float) override { ++m_updates; }
    // Clears m_active as a real command would, so a stopped command no longer counts as active;
    // m_moving stays as the test set it.
    void SnapStop() override
    {
        ++m_snapStops;
        m_active = false;
    }
    bool IsActive() override { return m_active; }
    bool IsMoving() override { return m_moving; }

    int m_updates = 0;
    int m_snapStops = 0;
    bool m_active = false;
    bool m_moving = false;
};

class RecordingDeath : public ovDeathBase
{
public:
    // The death now runs until a test clears m_active or SnapStop is called; Stop and Update do
    // not end it.
    bool Start() override
    {
        ++m_starts;
        m_active = true;
        return true;
    }
    void Stop() override {}
    void Update(float) override {}
    void SnapStop() override { m_active = false; }
    bool IsActive() override { return m_active; }
    bool IsMoving() override { return false; }

    int m_starts = 0;
    bool m_active = false;
};

// A concrete body: its update has the shape every simple actor's has.
class SimpleBody : public ovActorSimple
{
public:
    // Builds from the derived constructor, when the overrides of this class are in place. With
    // compileStateBlocks false the caller has to call CompileStateBlocks before Initialise.
    SimpleBody(const ovActorSimpleStaticData* data, bool compileStateBlocks = true)
    {
        PostBaseClassConstructor(data, compileStateBlocks);
    }
    ~SimpleBody() override { PreBaseClassDestructor(); }

    // A body without health and without a running death is marked dead and returns at once, so its
    // commands get no further update. While a death runs, the commands go on. The node's
    // stationary flag is set after the commands, so it reflects the movement of this same step.
    void Update(float dt) override
    {
        if (!(GetHealth() > 0.0f) && !IsDeathActive())
        {
            SetDead(true);
            return;
        }
        UpdateAllCommands(dt);
        CollisionNodeSetStationary(!AnyCommandMoving());
    }
    ovDeathBase* GetDeathCommand() override { return m_death; }

    // Null unless a test sets it; a lethal hit then kills the body at once without a death to
    // play.
    ovDeathBase* m_death = nullptr;
};

class ovActorSimpleTest : public bkTest::AnimationFixture
{
protected:
    // The difficulty data has to be up before a body enters play, since Initialise scales health
    // and speed with it. The record is filled with the names of the prototype, clips and collision
    // node made here.
    void SetUp() override
    {
        bkTest::AnimationFixture::SetUp();
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        MakePrototype();
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Test");
        m_set->AddAnimationSource(new bkTest::TestSource(2.0f, "DIE"));
        m_set->AddAnimationSource(new bkTest::TestSource(1.0f, "PATROLNEUTRAL"));
        // A table of one empty pool of entrances; a test may put its own entrance there.
        const ovScheduledObjectDistribution table[] = {
            {&ovTeleportInSequence::CreationMethod, "ovTeleportInSequence", 0}};
        // The table asks for 0 entrances, so TeleportIn finds none free unless the test calls
        // HoldTeleports.
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
        m_data.m_prototypeName = "AnimProto_Test";
        m_data.m_sourceSetName = "AnimSourceSet_Test";
        m_data.m_collisionNodeName = "CollGeo_Body";
        m_data.m_collisionTypeName = "AlienEntity";
        m_data.m_blobShadowRadius = 0.5f;
    }
    // The body goes first, while the archive, its clips, its prototype and the collision scene
    // still exist.
    void TearDown() override
    {
        m_body.reset();
        m_archive.reset();
        delete m_set;
        delete m_prototype;
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkTest::AnimationFixture::TearDown();
    }

    // root(CollGeo_Body, Fulcrum at (0, 0, 2)).
    void MakePrototype()
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Test");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        // A sphere of radius 1 around (0, 0, 1): it stands on the ground plane and reaches up to z
        // = 2, where "Fulcrum" sits.
        auto* collision = new plxCollisionNode("", mlVector3D(0.0f, 0.0f, 1.0f), 1.0f);
        collision->SetName("CollGeo_Body");
        collision->SetParent(root, spSceneNode::c_last);
        bkTest::Node("Fulcrum", root)->SetPosition(mlVector3D(0.0f, 0.0f, 2.0f));
    }

    // Built on first use, so a test can change m_data before the build reads it. The body is given
    // the address of m_data, and later changes to the record reach it too.
    SimpleBody& Body()
    {
        if (!m_body)
            m_body = std::make_unique<SimpleBody>(&m_data);
        return *m_body;
    }

    // The body in play for the creature at the position.
    SimpleBody& InPlay(const mlVector3D& at = mlVector3D(3.0f, 4.0f, 0.0f))
    {
        // Needs a body that is out of play, as entering twice is fatal.
        Body().Initialise(at, mlQuaternionIdentity, &m_creature);
        return *m_body;
    }

    // A held entrance in the archive's pool.
    HeldTeleport& HoldTeleports()
    {
        auto* held = new HeldTeleport;
        // Set 0 belongs to the table's single entry. With one object in it, one entrance can run
        // at a time. The list takes a raw pointer, and no test deletes the object.
        m_archive->GetSet(0).m_objects.push_back(held);
        return *held;
    }

    // Filled by position, in the field order of the contact record. Builds the body if there is
    // none yet; a null damage makes a contact that is no hit.
    plxCollisionNode::ObjectCollisionData Contact(ovWeaponDamageBase* damage)
    {
        return {Body().GetCollisionNode(),
                mlVector3D(0.0f, 0.0f, 0.0f),
                mlVector3D(0.0f, 0.0f, 1.0f),
                damage,
                0x8,
                nullptr};
    }

    shGameConfig m_config;
    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    ovActorSimpleStaticData m_data;
    // Stands at the origin.
    RecordingCreature m_creature{nullptr, "ovActorTest"};
    std::unique_ptr<SimpleBody> m_body;
};

TEST_F(ovActorSimpleTest, HealthNeverFallsBelowZero)
{
    SimpleBody& body = InPlay();
    // A negative value is stored as 0, not refused.
    body.SetHealth(-5.0f);
    EXPECT_EQ(body.GetHealth(), 0.0f);
    body.SetHealth(4.0f);
    // Setting health does not count as being hurt; DecrementHealth does, and 4 - 10 ends at 0 and
    // not at -6.
    EXPECT_FALSE(body.WasHurtLastFrame());
    body.DecrementHealth(10.0f);
    EXPECT_EQ(body.GetHealth(), 0.0f);
    EXPECT_TRUE(body.WasHurtLastFrame());
}

TEST_F(ovActorSimpleTest, InitialiseTakesTheCreaturesHealthAndSpeed)
{
    ovInitialCreatureData data;
    data.SetHealth(80.0f);
    m_creature.SetCreatureData(&data);
    SimpleBody& body = InPlay();
    EXPECT_FALSE(body.IsDead());
    EXPECT_FALSE(body.IsAlert());
    // The expected value asks the difficulty data for its scale, so the test holds whatever that
    // scale is. The result becomes the maximum as well as the current health.
    EXPECT_FLOAT_EQ(body.GetHealth(), 80.0f * ovDifficultyData::GetHealthScale(&m_creature));
    EXPECT_EQ(body.GetMaxHealth(), body.GetHealth());
    EXPECT_EQ(body.GetGlobalSpeedScale(), ovDifficultyData::GetSpeedScale(&m_creature));
    EXPECT_EQ(body.GetPosition().y, 4.0f);
    EXPECT_FALSE(body.GetActor()->m_suspended);
    // Registered but off until the entrance is over.
    EXPECT_TRUE(body.GetCollisionNode()->IsDisabled());
    EXPECT_EQ(body.GetCollisionNode()->GetUserData(), &m_creature);
    EXPECT_EQ(body.GetCollisionNode()->GetTypeName(), kswString("AlienEntity"));

    body.Uninitialise();
    EXPECT_TRUE(body.IsDead());
    EXPECT_EQ(body.GetHealth(), 0.0f);
    EXPECT_TRUE(body.GetActor()->m_suspended);
    EXPECT_FALSE(body.GetActor()->HasAttribute(0x2));
    body.Uninitialise(); // nothing out of play
}

TEST_F(ovActorSimpleTest, HitsOnADeadOrTeleportingBodyDoNothing)
{
    // Puts a free entrance in the archive; without it TeleportIn below would finish at once and
    // the body would not be teleporting.
    HoldTeleports();
    FixedDamage damage(3.0f, nullptr);
    SimpleBody& body = InPlay();
    body.SetHealth(0.0f);
    plxCollisionNode::ObjectCollisionData contact = Contact(&damage);
    body.ProcessWeaponHit(&contact);
    EXPECT_FALSE(body.WasHurtLastFrame());

    // Health is back above zero, so now the entrance alone can be what turns the hit away.
    body.SetHealth(10.0f);
    body.TeleportIn(ovTeleportInType_Default);
    ASSERT_TRUE(body.IsTeleporting());
    EXPECT_FALSE(body.ValidTarget());
    body.ProcessWeaponHit(&contact);
    EXPECT_EQ(body.GetHealth(), 10.0f);
    EXPECT_FALSE(body.WasHurtLastFrame());

    // A contact without a damage object is no hit.
    plxCollisionNode::ObjectCollisionData empty = Contact(nullptr);
    body.ProcessWeaponHit(&empty);
    EXPECT_EQ(body.GetHealth(), 10.0f);
}

TEST_F(ovActorSimpleTest, LethalHits)
{
    RecordingCreature attacker;
    // The body enters play at (3, 4, 0), so the way from attacker to body is (0, 4, 0), which
    // normalises to the (0, 1, 0) expected from the death.
    attacker.PlaceAt(mlVector3D(3.0f, 0.0f, 0.0f));
    ovWeaponBase weapon;
    weapon.SetOwnerCreature(&attacker);
    FixedDamage damage(6.0f, &weapon);
    RecordingCommand command;

    // Without a death command the body is dead at once and its node deregistered.
    SimpleBody& body = InPlay();
    body.AddCommand(&command);
    // This type ends the entrance at once. Hits are ignored during an entrance, so every lethal
    // case starts this way.
    body.TeleportIn(ovTeleportInType_None);
    ASSERT_NE(body.GetCollisionNode()->GetEntity(), nullptr);
    // 5 points against a damage of 6, so a single hit is enough.
    body.SetHealth(5.0f);
    command.m_active = true;
    plxCollisionNode::ObjectCollisionData contact = Contact(&damage);
    body.ProcessWeaponHit(&contact);
    EXPECT_TRUE(body.IsDead());
    EXPECT_EQ(body.GetCollisionNode()->GetEntity(), nullptr);
    EXPECT_EQ(command.m_snapStops, 1);
    body.Uninitialise();

    // With one it starts, told where the hit came from and what it cost.
    RecordingDeath death;
    // Set while the body is out of play, so the whole second life has a death command.
    body.m_death = &death;
    InPlay();
    body.TeleportIn(ovTeleportInType_None);
    body.SetHealth(5.0f);
    body.ProcessWeaponHit(&contact);
    // Health is gone, but the body is not dead as long as its death command runs.
    EXPECT_FALSE(body.IsDead());
    EXPECT_EQ(death.m_starts, 1);
    // The full damage of the hit, not the 5 points the body had left.
    EXPECT_EQ(death.GetDamagePoints(), 6.0f);
    EXPECT_FLOAT_EQ(death.GetNormalisedReactionDirection().x, 0.0f);
    EXPECT_FLOAT_EQ(death.GetNormalisedReactionDirection().y, 1.0f);

    // A second lethal hit while the death runs changes nothing further.
    body.SetHealth(1.0f);
    body.ProcessWeaponHit(&contact);
    EXPECT_EQ(death.m_starts, 1);
    // Stopped by the first death, Uninitialise, Initialise and the second death; not by this hit.
    EXPECT_EQ(command.m_snapStops, 4);

    // The body is marked dead once its death is over.
    body.Update(0.1f);
    EXPECT_FALSE(body.IsDead());
    death.m_active = false;
    body.Update(0.1f);
    // SimpleBody::Update gets to SetDead just when health is not above zero, so the second hit
    // must still have taken the last point.
    EXPECT_TRUE(body.IsDead());
}

TEST_F(ovActorSimpleTest, AnAttackerOnTheBodyLeavesTheDirection)
{
    RecordingCreature attacker;
    // The same spot as the body: the difference is (0, 0, 0), which has no length to divide by, so
    // no direction can be worked out from it.
    attacker.PlaceAt(mlVector3D(3.0f, 4.0f, 0.0f));
    ovWeaponBase weapon;
    weapon.SetOwnerCreature(&attacker);
    FixedDamage damage(6.0f, &weapon);
    RecordingDeath death;
    Body().m_death = &death;
    SimpleBody& body = InPlay(mlVector3D(3.0f, 4.0f, 0.0f));
    body.TeleportIn(ovTeleportInType_None);
    body.SetHealth(1.0f);
    plxCollisionNode::ObjectCollisionData contact = Contact(&damage);
    body.ProcessWeaponHit(&contact);
    EXPECT_EQ(death.m_starts, 1);
    const mlVector3D& direction = death.GetNormalisedReactionDirection();
    EXPECT_EQ(direction.x, 0.0f);
    EXPECT_EQ(direction.y, 0.0f);
    // The direction keeps a usable unit vector along z instead of becoming zero or not a number.
    EXPECT_EQ(direction.z, 1.0f);
}

TEST_F(ovActorSimpleTest, TheTeleportHoldFreezesTheBodyUntilItsEntranceEnds)
{
    RecordingShadows shadows;
    HeldTeleport& held = HoldTeleports();
    RecordingCommand command;
    SimpleBody& body = InPlay();
    body.AddCommand(&command);
    // This type holds the body, while ovTeleportInType_Default in the next test lets its commands
    // run.
    body.TeleportIn(static_cast<ovTeleportInType>(3));
    EXPECT_EQ(held.m_begins, 1);
    EXPECT_EQ(held.m_body, body.GetNode());
    EXPECT_TRUE(body.IsTeleporting());
    EXPECT_FALSE(body.IsAttackReady(0));

    // Sets the hurt flag before the hold, to see that frozen updates do not clear it.
    body.DecrementHealth(1.0f);
    body.Update(0.1f);
    body.Update(0.1f);
    EXPECT_EQ(command.m_updates, 0);
    // Two updates have passed and the flag still stands; the first update after the entrance
    // clears it.
    EXPECT_TRUE(body.WasHurtLastFrame());
    EXPECT_TRUE(body.GetCollisionNode()->IsDisabled());
    EXPECT_TRUE(shadows.m_requests.empty());

    held.End();
    // Ending the entrance changes the body at its next update. That one step switches the
    // collision node on, asks for the shadow and already updates the commands.
    body.Update(0.1f);
    EXPECT_FALSE(body.IsTeleporting());
    EXPECT_FALSE(body.GetCollisionNode()->IsDisabled());
    ASSERT_EQ(shadows.m_requests.size(), 1u);
    EXPECT_EQ(shadows.m_requests[0], body.GetNode());
    // The radius comes from m_blobShadowRadius in the record.
    EXPECT_EQ(shadows.m_radius, 0.5f);
    EXPECT_EQ(command.m_updates, 1);
    EXPECT_FALSE(body.WasHurtLastFrame());

    body.Uninitialise();
    // One request, one release: leaving play gives the shadow back.
    EXPECT_EQ(shadows.m_releases.size(), 1u);
}

TEST_F(ovActorSimpleTest, AnEntranceThatWorksWhileAnimatingDoesNotHold)
{
    HoldTeleports();
    RecordingCommand command;
    SimpleBody& body = InPlay();
    body.AddCommand(&command);
    body.TeleportIn(ovTeleportInType_Default);
    EXPECT_TRUE(body.IsTeleporting());
    body.Update(0.1f);
    EXPECT_EQ(command.m_updates, 1);
    // The commands run during this entrance, but the body still cannot be hit.
    EXPECT_TRUE(body.GetCollisionNode()->IsDisabled());
}

TEST_F(ovActorSimpleTest, EntrancesThatFinishAtOnce)
{
    // Each case departs from a normal entrance in one field, so that field alone must be enough to
    // skip the sequence. The name labels a failure.
    struct Case
    {
        const char* name;
        ovTeleportInType type;
        bool placementTeleportIn;
        ovSurfaceParticleTestManager::SurfaceParticleObject surface;
        ovCharacterGibSetType gibSet;
    };
    const auto defaultSurface = ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    const Case cases[] = {
        {"type 8", ovTeleportInType_None, true, defaultSurface, ovCharacterGibSetType_Default},
        {"TeleportIn false", ovTeleportInType_Default, false, defaultSurface, ovCharacterGibSetType_Default},
        {"surface 24", ovTeleportInType_Default, true,
         ovSurfaceParticleTestManager::SurfaceParticleObject_None, ovCharacterGibSetType_Default},
        {"gib set 10", ovTeleportInType_Default, true, defaultSurface, ovCharacterGibSetType_None},
    };
    RecordingShadows shadows;
    HeldTeleport& held = HoldTeleports();
    for (const Case& c : cases)
    {
        ovInitialCreatureData data;
        data.SetBool(ovInitialCreatureData::DataElementTeleportIn, c.placementTeleportIn);
        m_creature.SetCreatureData(&data);
        // The same body serves all the cases, so these changes work only because it reads the
        // record anew in each life.
        m_data.m_teleportSurfaceObject = c.surface;
        m_data.m_teleportGibSet = c.gibSet;
        SimpleBody& body = InPlay();
        body.TeleportIn(c.type);
        EXPECT_FALSE(body.IsTeleporting()) << c.name;
        EXPECT_FALSE(body.GetCollisionNode()->IsDisabled()) << c.name;
        body.Uninitialise();
        // The creature holds a pointer to data, which ends with this pass of the loop, so the
        // pointer is taken back first.
        m_creature.SetCreatureData(nullptr);
    }
    EXPECT_EQ(held.m_begins, 0);
    // One shadow for each of the four cases: a skipped sequence still finishes the entrance
    // completely.
    EXPECT_EQ(shadows.m_requests.size(), 4u);

    // No free sequence: the body comes in at once too.
    m_data.m_teleportSurfaceObject = defaultSurface;
    m_data.m_teleportGibSet = ovCharacterGibSetType_Default;
    // Started by hand without a body, so the single entrance in the pool is busy and the archive
    // has none to give.
    held.Begin(ovTeleportInType_Default, nullptr, mlTransformIdentity, defaultSurface,
               ovCharacterGibSetType_Default, nullptr);
    SimpleBody& body = InPlay();
    body.TeleportIn(ovTeleportInType_Default);
    EXPECT_FALSE(body.IsTeleporting());
    EXPECT_FALSE(body.GetCollisionNode()->IsDisabled());
}

TEST_F(ovActorSimpleTest, TheCommandListKeepsOneOfEachInOrder)
{
    RecordingCommand a, b, c;
    SimpleBody& body = InPlay();
    body.AddCommand(&a);
    body.AddCommand(&b);
    // Adding a again changes nothing, neither a second entry nor a new place. Removing c before it
    // was added is harmless too. The list goes a; a, b; a, b; a, b; a, b, c; a, c.
    body.AddCommand(&a);
    body.RemoveCommand(&c);
    body.AddCommand(&c);
    body.RemoveCommand(&b);
    ASSERT_EQ(body.GetCommands().size(), 2u);
    EXPECT_EQ(body.GetCommands()[0], &a);
    EXPECT_EQ(body.GetCommands()[1], &c);

    // The entrance is over before the update, so nothing but the list decides who is updated: b
    // was removed and stays at 0.
    body.TeleportIn(ovTeleportInType_None);
    body.Update(0.1f);
    EXPECT_EQ(a.m_updates, 1);
    EXPECT_EQ(b.m_updates, 0);
    EXPECT_FALSE(body.IsAnyCommandActive());
    EXPECT_TRUE(body.IsAlertReady() || body.IsAlert());
    c.m_active = true;
    EXPECT_TRUE(body.IsAnyCommandActive());
    // The active command is the one left out, and a is idle.
    EXPECT_FALSE(body.AnyCommandActiveOtherThan(&c));
    EXPECT_FALSE(body.IsAlertReady());
    c.m_moving = true;
    EXPECT_TRUE(body.AnyCommandMoving());
    body.StopAllCommands();
    // One was idle and the other active, yet both have been stopped equally often: the stop goes
    // to the whole list.
    EXPECT_EQ(a.m_snapStops, c.m_snapStops);
    EXPECT_FALSE(body.IsAnyCommandActive());
}

TEST_F(ovActorSimpleTest, TheAlertSoundWaitsForTheEntranceOfAnAlertBody)
{
    shRandom random;
    // Set before InPlay builds the body, because the sound command is made from the record and
    // then stands first in the list.
    m_data.m_alertSound = ovSoundList::Pea_Fire;
    m_data.m_nonAlertPoseController = &c_patrol;
    SimpleBody& body = InPlay();
    ovPlaySoundDelayed* sound = body.GetAlertSoundCommand();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(body.GetCommands()[0], sound);
    // Not alert: the pose holds its first frame.
    bkAnimationController* pose = body.GetActor()->GetController(c_patrol);
    EXPECT_TRUE(pose->IsPlaying());
    // Playing at speed 0 keeps the pose applied without letting it move on.
    EXPECT_EQ(pose->GetPlaybackSpeed(), 0.0f);
    body.TeleportIn(ovTeleportInType_None);
    // The entrance has ended, but the body is not alert, so there is no sound.
    EXPECT_FALSE(sound->IsStarted());
    body.Uninitialise();

    InPlay();
    // Made alert before the entrance: the pose stops now, while the sound still waits for
    // TeleportIn to finish.
    body.SetAlert(true, false);
    EXPECT_FALSE(pose->IsPlaying());
    body.TeleportIn(ovTeleportInType_None);
    EXPECT_TRUE(sound->IsStarted());
}

TEST_F(ovActorSimpleTest, TargetsAreTheFulcrumOrTheBody)
{
    SimpleBody& body = InPlay(mlVector3D(3.0f, 4.0f, 0.0f));
    // Filled with 9s, so a call that returned true without writing a position would be noticed.
    mlVector3D out(9.0f, 9.0f, 9.0f);
    EXPECT_EQ(body.GetTargetPositionCount(), 1);
    EXPECT_TRUE(body.GetTargetPosition(0, out));
    EXPECT_EQ(out.x, 3.0f);
    EXPECT_EQ(out.y, 4.0f);
    EXPECT_EQ(out.z, 0.0f);
    body.Uninitialise();
    // Dropped so that the next Body() is built from the record with the target node in it.
    m_body.reset();

    m_data.m_targetNodeName = &c_fulcrum;
    m_data.m_targetOffset = mlVector3D(1.0f, 0.0f, 0.0f);
    // Turned a quarter about Z: the offset points along y.
    Body().Initialise(mlVector3D(3.0f, 4.0f, 0.0f), mlQuaternion(mlAxis_Z, 1.5707963f), &m_creature);
    // World placements count from the scene's root, as under the scene tree.
    spSceneNode world;
    m_body->GetActor()->SetParent(&world);
    EXPECT_TRUE(m_body->GetTargetPosition(0, out));
    // The quarter turn takes the offset (1, 0, 0) to (0, 1, 0). Added to the body at (3, 4, 0) and
    // the fulcrum at (0, 0, 2), this gives (3, 5, 2); the tolerance takes up the rounding of the
    // rotation.
    EXPECT_NEAR(out.x, 3.0f, 1e-3f);
    EXPECT_NEAR(out.y, 5.0f, 1e-3f);
    EXPECT_NEAR(out.z, 2.0f, 1e-3f);
    // The root is a local that is gone before TearDown deletes the body, so the actor has to leave
    // it here.
    m_body->Uninitialise(); // out of the world again
}

TEST_F(ovActorSimpleTest, NormalisationMovesTheBodyOnlyPastAThousandth)
{
    m_data.m_followNormalisation = true;
    SimpleBody& body = InPlay(mlVector3D(0.0f, 0.0f, 5.0f));
    plxCollisionNode* node = body.GetCollisionNode();
    // Exactly a thousandth on both axes, once negative: the limit itself does not move the body,
    // and the size counts, not the sign.
    body.DoHandleCollisionNormalisation(node, mlVector3D(0.001f, -0.001f, 0.0f));
    EXPECT_EQ(body.GetPosition().x, 0.0f);
    EXPECT_EQ(body.GetPosition().y, 0.0f);
    // A push of 2 is far over the limit, so it is the null node that makes the body ignore it.
    body.DoHandleCollisionNormalisation(nullptr, mlVector3D(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(body.GetPosition().x, 0.0f);
    // One axis over the limit is enough, and the body moves by the whole push. From y = 0 the sum
    // is exactly 0.0011, so plain equality holds.
    body.DoHandleCollisionNormalisation(node, mlVector3D(0.0f, 0.0011f, 0.0f));
    EXPECT_EQ(body.GetPosition().x, 0.0f);
    EXPECT_EQ(body.GetPosition().y, 0.0011f);
    EXPECT_EQ(body.GetPosition().z, 5.0f);

    // Changed while the body is in play: the flag is looked up in the record at each contact.
    m_data.m_followNormalisation = false;
    body.DoHandleCollisionNormalisation(node, mlVector3D(7.0f, 7.0f, 0.0f));
    EXPECT_EQ(body.GetPosition().x, 0.0f);
}

TEST_F(ovActorSimpleTest, TheModelTreeSurvivesManyLives)
{
    // Made before the body, so that it exists when the model tree is built.
    ovDynamicLightingControl lighting;
    RecordingShadows shadows;
    HeldTeleport& held = HoldTeleports();
    SimpleBody& body = Body();
    bkAnimationActor* root = body.GetActor();
    // Expects one chain without siblings: actor, surface animation, lighting switcher, then the
    // model's own root. A failed ASSERT leaves this lambda and not the test around it.
    auto expectTree = [&]
    {
        spSceneNode* surface = root->GetFirstChild();
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface, body.GetSurfacePropertiesAnimation());
        EXPECT_EQ(surface->GetNextSibling(), nullptr);
        spSceneNode* switcher = surface->GetFirstChild();
        ASSERT_NE(switcher, nullptr);
        EXPECT_EQ(&switcher->GetTypeInformation(),
                  &ovDynamicLightingDomainSwitcher::GetStaticTypeInformation());
        EXPECT_EQ(switcher->GetNextSibling(), nullptr);
        ASSERT_NE(switcher->GetFirstChild(), nullptr);
        EXPECT_STREQ(switcher->GetFirstChild()->GetName(), "root");
        EXPECT_EQ(root->FindNode("CollGeo_Body"), body.GetCollisionNode());
    };
    expectTree();
    // Taken before the first life. A single node left behind in each life would make the count 100
    // higher at the end.
    const int nodes = ovSceneNodeUtil::CountChildNodes(*root);
    for (int i = 0; i < 100; ++i)
    {
        body.Initialise(mlVector3D(static_cast<float>(i), 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        body.TeleportIn(ovTeleportInType_Default);
        // Frees the only entrance in the pool. Without this the next life would find none and come
        // in at once.
        held.End();
        // The body learns of the end here and asks for its shadow, which Uninitialise then
        // releases; hence 100 of each.
        body.Update(0.1f);
        body.Uninitialise();
    }
    expectTree();
    EXPECT_EQ(ovSceneNodeUtil::CountChildNodes(*root), nodes);
    EXPECT_EQ(shadows.m_requests.size(), 100u);
    EXPECT_EQ(shadows.m_releases.size(), 100u);
}

TEST_F(ovActorSimpleTest, Fatals)
{
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            SimpleBody body(nullptr);
        },
        "ovActorSimple::ovActorSimple no static data");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Body().PostBaseClassConstructor(&m_data, true);
        },
        "\\[ovActorSimple::PostBaseClassConstructor\\] This startup function should not be called twice.");
    // Works on a copy of the record, so the wrong node name stays out of m_data.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovActorSimpleStaticData data = m_data;
            data.m_collisionNodeName = "CollGeo_Head";
            SimpleBody body(&data);
        },
        "ovActorSimple::Initialise Failed to find collision node for actor .*, collisionbox CollGeo_Head");
    // Needs a body that is out of play, which is why this case comes before the InPlay below.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Body().Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, nullptr);
        },
        "\\[ovActorSimple::Initialise\\] no creature");
    // Entered in the test process, so the call inside the next death test is the second one. The
    // body stays in play from here on.
    InPlay();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            InPlay();
        },
        "\\[ovActorSimple::Initialise\\] already initialised");
    // Uses a fresh body of its own: the fixture's has its state blocks compiled and is already in
    // play.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            SimpleBody body(&m_data, false);
            body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        },
        "\\[ovActorSimple::Initialise\\] Actor ovActorTest, has not had state blocks compiled.");

    // A body that finishes its model itself compiles once it is ready.
    SimpleBody late(&m_data, false);
    // Has to come before Initialise, which is fatal for a body whose state blocks are not
    // compiled.
    late.CompileStateBlocks();
    late.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
    EXPECT_TRUE(late.IsInitialised());
}

} // namespace
