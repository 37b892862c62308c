// The Mech's damage by part on its test model: hits that spark or break a part, the shared backpack,
// the pick-up thresholds, the hit that breaks the last part, the legs' knock-back of the player and
// the death: its smoulder, the final explosion, "MechDeadEvent" and leaving play.

#include "game/actors/kinds/OV_ActorMech.h"

#include "tests/game/support/OV_MechBed.h"

#include "game/core/OV_Event.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/player/OV_PlayerCreature.h"

#include "render/scene/SP_SceneUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace mechDamageTest
{

using E = ovGraphicsEventsManager;
using M = ovActorMech;

// Counts the triggers of "MechDeadEvent".
class DeadEventCount : public ovEventHandler
{
public:
    void CallBack(const char*, void*) override { ++m_calls; }
    int m_calls = 0;
};

// Naming the protected member through this derived struct gives a pointer to member of
// ovActorMech, so it can be applied to a mech that is not itself a MechWalkAccess. SetMoving then
// changes m_moving alone, without the side effects of a move command.
struct MechWalkAccess : ovActorMech
{
    static void SetMoving(ovActorMech& mech, bool moving) { mech.*(&MechWalkAccess::m_moving) = moving; }
};

class ovActorMechDamageTest : public ovTest::MechBed
{
protected:
    // Partition 0 counts as no partition, so a flash that the body failed to find reads as not
    // flashing instead of reporting the state of partition 0.
    bool Flashing(int32_t partition) const
    {
        return partition != 0 && m_body->GetSurfaceAnimation()->GetPartition(partition).m_flashActive;
    }
    // True if the node has one of the bits in flag. The tests pass 0x2 for forearms and launchers
    // and 0x1 for upper arms and their broken versions, so use the bit that fits the node.
    bool Shown(int part, uint32_t flag) const { return (m_body->GetPartNode(part)->GetAttributes() & flag) != 0; }
    // Adds up the begins over the whole pool of bursts, so a test can count explosions without
    // knowing which burst took which one.
    int Begun() const
    {
        int begun = 0;
        for (const ovTest::HeldBurst* burst : m_bursts)
            begun += burst->m_begins;
        return begun;
    }
};

TEST_F(ovActorMechDamageTest, AHitToExactlyZeroBreaksTheArmWithItsExplosionAndAboveZeroSparksAwayFromTheBody)
{
    // One row for each arm. The other arm's flash is there to prove that a hit does not light the
    // wrong side, and part is the index for GetPartHealth: 0 for the left arm, 1 for the right.
    const struct
    {
        int box;
        int flash;
        int other;
        int fore;
        int upper;
        int broken;
        int part;
    } arms[] = {{M::PartBox_LArm, M::Flash_LForeArm, M::Flash_RForeArm, M::PartNode_LForeArm, M::PartNode_LUpperArm,
                 M::PartNode_LUpperArmBroken, 0},
                {M::PartBox_RArm, M::Flash_RForeArm, M::Flash_LForeArm, M::PartNode_RForeArm, M::PartNode_RUpperArm,
                 M::PartNode_RUpperArmBroken, 1}};
    for (const auto& arm : arms)
    {
        // A fresh body for each arm, or the second pass would start with the first arm already
        // broken.
        m_body.reset();
        ovActorMech& body = InPlay(mlVector3D(4.0f, 0.0f, 0.0f));
        Step();
        // Read from the body because the arms differ: the left starts with 1000 points and the
        // right with 700.
        const float health = body.GetPartHealth(arm.part);
        // The sound and spark counts run on from the first arm to the second, so both are compared
        // with their value before the hit.
        const int scifi = Sounds(ovSoundList::Explosion_SciFi);
        const size_t sparks = Started(E::EventType_VerySmallPlasmaExplosionSparks).size();

        // Above 0: sparks at the contact, along the line from the body's origin, and the arm's flash.
        const mlVector3D contact(7.0f, 4.0f, 0.0f);
        // Leaves exactly 1 point, the smallest whole remainder that must still spark and not
        // break.
        Hit(body.GetPartBox(arm.box), health - 1.0f, contact);
        EXPECT_FLOAT_EQ(body.GetPartHealth(arm.part), 1.0f);
        const auto started = Started(E::EventType_VerySmallPlasmaExplosionSparks);
        ASSERT_EQ(started.size(), sparks + 1);
        const mlVector3D velocity = started.back()->GetStem()->GetReleaseVelocity();
        // The contact at (7, 4, 0) less the body at (4, 0, 0) is (3, 4, 0), of length 5. Its
        // direction is (0.6, 0.8, 0), and at a speed of 2.5 the release velocity is (1.5, 2, 0).
        EXPECT_NEAR(velocity.x, 2.5f * 0.6f, 1e-4f);
        EXPECT_NEAR(velocity.y, 2.5f * 0.8f, 1e-4f);
        EXPECT_TRUE(Flashing(body.GetFlashPartition(arm.flash)));
        EXPECT_FALSE(Flashing(body.GetFlashPartition(arm.other)));
        EXPECT_EQ(Begun(), 0);
        EXPECT_EQ(m_creature.m_contacts, 1);

        // Exactly to 0: broken, its box off, its explosion, no sparks.
        Hit(body.GetPartBox(arm.box), 1.0f, contact);
        EXPECT_FLOAT_EQ(body.GetPartHealth(arm.part), 0.0f);
        EXPECT_EQ(Started(E::EventType_VerySmallPlasmaExplosionSparks).size(), sparks + 1);
        EXPECT_FALSE(arm.part == 0 ? body.m_leftArmAlive : body.m_rightArmAlive);
        EXPECT_TRUE(body.GetPartBox(arm.box)->IsDisabled());
        // A broken arm is three changes of nodes: the forearm loses 0x2, the whole upper arm loses
        // 0x1 and the broken upper arm gains 0x1.
        EXPECT_FALSE(Shown(arm.fore, 0x2));
        EXPECT_FALSE(Shown(arm.upper, 0x1));
        EXPECT_TRUE(Shown(arm.broken, 0x1));
        // With the pool free, the first burst is the one taken, in both passes.
        EXPECT_EQ(m_bursts[0]->m_begins, 1);
        EXPECT_EQ(m_bursts[0]->m_type, 8);
        EXPECT_EQ(m_bursts[0]->m_forced, 1) << "released to finish by itself";
        EXPECT_EQ(Sounds(ovSoundList::Explosion_SciFi), scifi + 1);
        // One part's break must not spill over to the next, and with other parts left the body
        // goes on in WalkMode.
        EXPECT_FALSE(body.GetPartBox(M::PartBox_LLauncher)->IsDisabled());
        EXPECT_EQ(body.GetMode(), static_cast<ovActorBiped::Mode>(&ovActorMech::WalkMode));
        // The bursts and the creature belong to the fixture and outlive the body, so their counts
        // are cleared by hand. Otherwise the second arm would find 2 begins where it expects 1.
        m_bursts[0]->m_begins = 0;
        m_bursts[0]->m_forced = 0;
        m_creature.m_contacts = 0;
    }
}

TEST_F(ovActorMechDamageTest, TheLaunchersShareOneHealthAndBreakTogether)
{
    ovActorMech& body = InPlay();
    Step();
    const int scifi = Sounds(ovSoundList::Explosion_SciFi);
    Hit(body.GetPartBox(M::PartBox_LLauncher), 100.0f);
    // Both boxes draw on part 2, which starts at 300: the left hit leaves 200, and the right hit
    // of 200 then brings the same health to 0.
    EXPECT_FLOAT_EQ(body.GetPartHealth(2), 200.0f);
    // A hit on one launcher flashes both, since the damage is to the part they share.
    EXPECT_TRUE(Flashing(body.GetFlashPartition(M::Flash_RLauncher)));
    EXPECT_TRUE(Flashing(body.GetFlashPartition(M::Flash_LLauncher)));
    Hit(body.GetPartBox(M::PartBox_RLauncher), 200.0f);
    EXPECT_FALSE(body.m_backpackAlive);
    EXPECT_TRUE(body.GetPartBox(M::PartBox_LLauncher)->IsDisabled());
    EXPECT_TRUE(body.GetPartBox(M::PartBox_RLauncher)->IsDisabled());
    EXPECT_FALSE(Shown(M::PartNode_LLauncher, 0x2));
    EXPECT_FALSE(Shown(M::PartNode_RLauncher, 0x2));
    // One break, but an explosion and a sound for each of the two launchers.
    EXPECT_EQ(Begun(), 2);
    EXPECT_EQ(Sounds(ovSoundList::Explosion_SciFi), scifi + 2);
    EXPECT_TRUE(body.m_leftArmAlive && body.m_rightArmAlive);
}

TEST_F(ovActorMechDamageTest, AfterTheBackpackAPickUpIsThrownForEachThreeHundredPointsLost)
{
    // No creature system runs here: no pick-up pool, so none is thrown, only asked for.
    EXPECT_EQ(ovCreatureSystem::GetFreeWeaponPickup(80), nullptr);
    ovActorMech& body = InPlay();
    Step();
    // Breaking the backpack sets the threshold to the health that is left, 2005 - 300 = 1705. This
    // is checked before an update has run.
    Hit(body.GetPartBox(M::PartBox_RLauncher), 300.0f);
    EXPECT_FLOAT_EQ(body.GetPickupThreshold(), 2005.0f - 300.0f);
    // The threshold steps down by 300 for each pick-up asked for.
    const struct
    {
        // Health after each row is 1705, 1704, 1405, 1404 and 804. A pick-up is asked for when
        // health is below the threshold, so rows one and three, where the two are equal, leave it
        // alone. The last row asks twice in one update: 804 is below 1105 and also below 805,
        // which gives 505. Neither arm breaks on the way, as they lose 601 of 1000 and 300 of 700.
        int box;
        float points;
        float threshold;
    } hits[] = {{M::PartBox_LArm, 0.0f, 1705.0f},  {M::PartBox_LArm, 1.0f, 1405.0f},
                {M::PartBox_RArm, 299.0f, 1405.0f}, {M::PartBox_RArm, 1.0f, 1105.0f},
                {M::PartBox_LArm, 600.0f, 505.0f}};
    for (const auto& hit : hits)
    {
        if (hit.points > 0.0f)
            Hit(body.GetPartBox(hit.box), hit.points);
        Step();
        EXPECT_FLOAT_EQ(body.GetPickupThreshold(), hit.threshold) << hit.points;
    }

    // The backpack last: no pick-up at all.
    m_body.reset();
    ovActorMech& last = InPlay();
    Step();
    Hit(last.GetPartBox(M::PartBox_LArm), 1000.0f);
    Hit(last.GetPartBox(M::PartBox_RArm), 700.0f);
    Step();
    // While the backpack is whole the threshold stays 0, even with both arms gone.
    EXPECT_FLOAT_EQ(last.GetPickupThreshold(), 0.0f);
    Hit(last.GetPartBox(M::PartBox_LLauncher), 300.0f);
    // Taken after the break, so the loop shows that no update lowers it, whatever the break itself
    // set.
    const float threshold = last.GetPickupThreshold();
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FLOAT_EQ(last.GetPickupThreshold(), threshold);
}

TEST_F(ovActorMechDamageTest, TheHitThatBreaksTheLastPartExplodesStompsFlashesAndKillsAtOnce)
{
    ovActorMech& body = InPlay();
    Step();
    Hit(body.GetPartBox(M::PartBox_LArm), 1000.0f);
    Hit(body.GetPartBox(M::PartBox_RLauncher), 300.0f);
    // Two parts are gone but the right arm still holds, so the body must be alive here. That makes
    // the next hit the deciding one.
    EXPECT_GT(body.GetHealth(), 0.0f);
    const int explosions = Sounds(ovSoundList::Mech_Explosion);
    const int stomps = Sounds(ovSoundList::Mech_Stomp);
    Hit(body.GetPartBox(M::PartBox_RArm), 700.0f);
    // No Step runs between the hit and these checks: the zero health and the change to DeathMode
    // come from handling the hit, not from the next update.
    EXPECT_FLOAT_EQ(body.GetHealth(), 0.0f);
    EXPECT_EQ(body.GetMode(), static_cast<ovActorBiped::Mode>(&ovActorMech::DeathMode));
    // One burst for the left arm, two for the launchers and one for the right arm.
    EXPECT_EQ(Begun(), 4);
    EXPECT_EQ(Sounds(ovSoundList::Mech_Explosion), explosions + 1);
    EXPECT_EQ(Sounds(ovSoundList::Mech_Stomp), stomps + 1);
    EXPECT_TRUE(Flashing(body.GetFlashPartition(M::Flash_RForeArm)));
    // Later shots change nothing.
    Hit(body.GetPartBox(M::PartBox_Legs), 50.0f);
    // This box belongs to a part that is already broken. A hit on it must not explode the arm a
    // second time.
    Hit(body.GetPartBox(M::PartBox_RArm), 50.0f);
    EXPECT_FLOAT_EQ(body.GetHealth(), 0.0f);
    EXPECT_EQ(Begun(), 4);
}

TEST_F(ovActorMechDamageTest, TheLegsKnockThePlayerBackOnlyWhenChargingAndKeepTheirContacts)
{
    // Takes the bed's player off the player manager before a real ovPlayerCreature is made for
    // this test.
    ovPlayerManager::GetInstance()->DeregisterPlayer(m_player);
    // The player's health is kept in this shared data, so it is started before the player exists
    // and shut down after the inner scope has destroyed it.
    ovMetaGameTransientData::Startup();
    ovMetaGameTransientData::SetPlayerHealth(0, 100.0f);
    {
        auto player = std::make_unique<ovPlayerCreature>(nullptr);
        ovActorMech& body = InPlay();
        // Hands the body's collision handler a made-up contact between the legs and the player,
        // and returns the health left. Health is not restored between calls, so the expected
        // values run down from 100.
        auto touch = [&]() {
            plxCollisionNode::ObjectCollisionData contact{};
            contact.m_node = body.GetPartBox(M::PartBox_Legs);
            contact.m_otherUserData = player.get();
            contact.m_otherType = 0x2;
            body.GetBipedCollisionHandler()->HandleObjectCollision(&contact);
            return ovMetaGameTransientData::GetPlayerHealth(0);
        };
        EXPECT_FLOAT_EQ(touch(), 100.0f) << "standing";
        body.MoveCommand(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(touch(), 100.0f) << "walking: a push of 0";
        body.StopMoveCommand();
        // Clears the walk flag directly, so that the next touch meets the charge alone.
        MechWalkAccess::SetMoving(body, false);
        body.ChargeCommand(mlVector3D(10.0f, 0.0f, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(touch(), 99.0f) << "charging";
        MechWalkAccess::SetMoving(body, true);
        // Both states apply here. The charge takes 1 point and the walk's push takes 0, so health
        // goes from 99 to 98 and not to 97.
        EXPECT_FLOAT_EQ(touch(), 98.0f) << "charging and moving: 1, then 0";
        // The legs' contacts stop in the body's own handler, unlike the arm hit in the first test,
        // which the creature counts.
        EXPECT_EQ(m_creature.m_contacts, 0);
        // The fixture owns the body, which would otherwise last until TearDown. It is destroyed
        // here while the player and the shared data still exist.
        m_body.reset();
    }
    ovMetaGameTransientData::Shutdown();
}

class ovActorMechDyingTest : public ovTest::MechBed
{
protected:
    void SetUp() override
    {
        MechBed::SetUp();
        // The event system is given the address of a fixture member, so TearDown takes it back
        // before the rest of the bed goes.
        ovEvent::WaitEvent("MechDeadEvent", &m_dead);
    }
    void TearDown() override
    {
        ovEvent::UnwaitEvent(&m_dead);
        MechBed::TearDown();
    }
    // Takes exactly the starting health of the three parts. The launchers come last, the order in
    // which no pick-up is asked for.
    void BreakAll(ovActorMech& body)
    {
        Hit(body.GetPartBox(M::PartBox_LArm), 1000.0f);
        Hit(body.GetPartBox(M::PartBox_RArm), 700.0f);
        Hit(body.GetPartBox(M::PartBox_LLauncher), 300.0f);
    }

    DeadEventCount m_dead;
};

TEST_F(ovActorMechDyingTest, ThreeSecondsOfSmoulderThenTheFinalExplosionThenDeadOnceAndOutOfPlay)
{
    ovActorMech& body = InPlay();
    Step();
    BreakAll(body);
    for (ovTest::HeldBurst* burst : m_bursts)
        burst->m_begins = 0;
    Step();
    EXPECT_EQ(body.GetMode(), static_cast<ovActorBiped::Mode>(&ovActorMech::WaitDeathAnimEndMode));
    // The swivel sound has been let go by the time the death clip plays.
    EXPECT_EQ(body.GetSwivelVoice(), 0u);
    EXPECT_TRUE(body.GetDeathAnimation()->IsPlaying());
    // The clip (1 s), then 3 s of smoke and lightning.
    int steps = 0;
    // The cap of 200 steps ends the loop if the death time stops advancing, and the time check
    // below then fails instead of the test hanging.
    while (body.GetDeathTime() <= 3.0f && steps < 200)
    {
        Step();
        ++steps;
    }
    // 1 s of clip and 3 s of smoulder are 4 s, about 120 updates at 30 a second. The tolerance of
    // 0.1 s allows three updates either way.
    EXPECT_NEAR(static_cast<float>(steps) / 30.0f, 4.0f, 0.1f);
    EXPECT_EQ(m_dead.m_calls, 0);
    EXPECT_FALSE(body.IsDead());
    // The first update past 3 s begins the final explosion and its three sounds.
    ASSERT_NE(body.GetFinalExplosion(), nullptr);
    // The bed's bursts end when told to, so the test decides how long the body has to wait.
    auto* final = static_cast<ovTest::HeldBurst*>(body.GetFinalExplosion());
    EXPECT_EQ(final->m_type, 7);
    EXPECT_EQ(Sounds(ovSoundList::Mech_FinalExplosion), 3);
    Step();
    Step();
    EXPECT_FALSE(body.IsDead()) << "until the explosion is done";
    final->m_done = true;
    Step();
    EXPECT_TRUE(body.IsDead());
    EXPECT_FALSE(body.IsInitialised());
    EXPECT_EQ(m_dead.m_calls, 1);
    // The body drops its pointer once the burst is done, since the burst goes back to a pool that
    // others use.
    EXPECT_EQ(body.GetFinalExplosion(), nullptr);
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(m_dead.m_calls, 1);
    EXPECT_EQ(Sounds(ovSoundList::Mech_FinalExplosion), 3);
}

TEST_F(ovActorMechDyingTest, WithNoFreeExplosionOnlyTheSequenceIsRetried)
{
    ovActorMech& body = InPlay();
    Step();
    // Every burst busy.
    for (ovTest::HeldBurst* burst : m_bursts)
        burst->Begin(ovAlienExplosionType_Default, nullptr, mlTransformIdentity,
                     ovSurfaceParticleTestManager::SurfaceParticleObject_Default, ovCharacterGibSetType_Default,
                     nullptr, ovAlienExplosionSequence::s_defaultBaseColor);
    // The parts break and the body dies as usual even though no burst can be had for their
    // explosions.
    BreakAll(body);
    // About 120 updates reach the end of the smoulder. The other ten are spent asking for an
    // explosion in vain.
    for (int i = 0; i < 30 * 4 + 10; ++i)
        Step();
    EXPECT_EQ(body.GetFinalExplosion(), nullptr);
    // The three sounds belong to the first attempt, so the later attempts must not play them
    // again.
    EXPECT_EQ(Sounds(ovSoundList::Mech_FinalExplosion), 3);
    EXPECT_FALSE(body.IsDead());
    // Frees a single burst, so the next update has just this one to take.
    m_bursts[3]->End();
    Step();
    EXPECT_EQ(body.GetFinalExplosion(), m_bursts[3]);
    EXPECT_EQ(Sounds(ovSoundList::Mech_FinalExplosion), 3);
}

TEST_F(ovActorMechDyingTest, TheSmoulderSmokesFromAboveTheBodyAndMakesNoGroundSmokeWithoutAGroundPlane)
{
    ovActorMech& body = InPlay();
    Step();
    BreakAll(body);
    int steps = 0;
    // Stops on the update that ends the smoulder, so the whole 3 s of smoke chances have been
    // used.
    while (body.GetDeathTime() <= 3.0f && steps < 200)
    {
        Step();
        ++steps;
    }
    // Over 90 updates of 5 % some body smoke starts; with no ground under it, no ground smoke.
    EXPECT_FALSE(Started(E::EventType_PointSourceStreamSmoke).empty());
    EXPECT_TRUE(Started(E::EventType_PointSourceStreamGroundSmoke).empty());
}

// Changes one answer to the bed, that the model has no death clip. The event count and BreakAll
// are inherited.
class ovActorMechNoDeathClipTest : public ovActorMechDyingTest
{
protected:
    bool WithDeathClip() const override { return false; }
};

TEST_F(ovActorMechNoDeathClipTest, WithoutADeathClipItIsDeadAtOnceWithOneEvent)
{
    ovActorMech& body = InPlay();
    Step();
    BreakAll(body);
    // With a clip, the first update after the break enters WaitDeathAnimEndMode. Here the second
    // already finds the body dead, with no smoulder and no final explosion to wait for.
    Step();
    Step();
    EXPECT_TRUE(body.IsDead());
    EXPECT_FALSE(body.IsInitialised());
    EXPECT_EQ(m_dead.m_calls, 1);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(m_dead.m_calls, 1);
}

} // namespace mechDamageTest
