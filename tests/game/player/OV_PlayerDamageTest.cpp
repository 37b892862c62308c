// Hits, pick-ups and death of the player in play, handed in as the collision manager hands them:
// object-collision data with the other node's collision type bits and user data.

#include "game/player/OV_PlayerCreature.h"

#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_PlayerPadFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/incidentals/OV_IncidentalObject_Reusable.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "render/scene/SP_SceneUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

// Contact hands one of these bits over as the other node's type, and the user data has to fit it:
// a damage object for a weapon, the pick-up for a pick-up, the train for a rail train.
constexpr int c_damageWeaponBit = 1 << 4;  // "AlienWeaponEntity"
constexpr int c_damagePickupBit = 1 << 9;  // "PickupStationary"
constexpr int c_railTrainBit = 1 << 23;   // "IncidentalRailTrain"

class ovPlayerDamageTest : public ovTest::PlayerPadFixture
{
protected:
    void SetUp() override
    {
        // The base fixture provides m_player, so it runs before the inventory is touched.
        ovTest::PlayerPadFixture::SetUp();
        // Levels count from 0, so five of them leave room for the level 3 that the tests below ask
        // for.
        m_weapons.Start({ovWeaponSystem::WeaponType_QuinBolt}, 5);
        m_player->GetInventory().Initialise(m_player.get());
        ovMetaGameTransientData::SetPlayerHealth(0, 100.0f);
        ovMetaGameTransientData::SetPickupCount(0, 5);
    }
    void TearDown() override
    {
        // The cheat flags, the finish reason and the creature updates are static state that
        // outlives the fixture. The last death case, for one, leaves the reason at PlayerDied,
        // which the next test would otherwise inherit.
        for (int cheat : {5, 7})
            ovTransientOptions::SetCheatEnabled(cheat, false);
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        ovCreatureSystem::EnableUpdates(true);
        ovTest::PlayerPadFixture::TearDown();
    }

    // A hit by an enemy weapon of the type for the points.
    void Hit(ovWeaponSystem::WeaponType type, float points)
    {
        // Weapon and damage are locals that end with this call. What a later Step does about the
        // hit must come from what the player noted during Contact.
        ovWeaponBase weapon(type);
        ovTest::FixedDamage damage(points, &weapon);
        Contact(c_damageWeaponBit, &damage);
    }
    void Contact(int typeBits, void* userData)
    {
        plxCollisionNode::ObjectCollisionData data{};
        data.m_otherType = typeBits;
        data.m_otherUserData = userData;
        m_player->HandleObjectCollision(&data);
    }
    static float Health() { return ovMetaGameTransientData::GetPlayerHealth(0); }
    int32_t Level() const { return m_player->GetInventory().GetWeaponTraits().m_level; }
    void SetLevel(int32_t level)
    {
        // Lowering stops at level 0, so taking off 10 gives a known start whatever the level was;
        // level 3 is then reached as 0 + 3. The ASSERT leaves only this helper when it fails, not
        // the calling test.
        m_player->GetInventory().AdjustWeaponLevel(0, -10);
        m_player->GetInventory().AdjustWeaponLevel(0, level);
        ASSERT_EQ(Level(), level);
    }
};

TEST_F(ovPlayerDamageTest, TheFirstPartOfADodgeAndInvulnerabilityIgnoreHits)
{
    // The ignored values are not one block: hits do nothing at 1.0, 0.8, 0.61 and 0.3, but at 0.5
    // the 10 points count, as they do once the timer is below 0.
    const struct
    {
        float dodgeTimer;
        bool hurts;
    } cases[] = {{1.0f, false}, {0.8f, false}, {0.61f, false}, {0.5f, true}, {0.3f, false}, {-0.1f, true}};
    for (const auto& c : cases)
    {
        // Each case starts from full health, so 90 can only mean that this one hit counted.
        ovMetaGameTransientData::SetPlayerHealth(0, 100.0f);
        m_body->Dodge(mlVector3D(1.0f, 0.0f, 0.0f));
        m_player->SetDodgeTimer(c.dodgeTimer);
        Hit(ovWeaponSystem::WeaponType_RiduriLaser, 10.0f);
        EXPECT_EQ(Health(), c.hurts ? 90.0f : 100.0f) << c.dodgeTimer;
        // The dodge is ended so that the next case begins a new one, and so that the
        // invulnerability check below runs without a dodge.
        m_body->EndDodge();
    }
    ovMetaGameTransientData::SetPlayerHealth(0, 100.0f);
    m_player->SetInvulnerabilityTimer(0.2f);
    Hit(ovWeaponSystem::WeaponType_RiduriLaser, 10.0f);
    EXPECT_EQ(Health(), 100.0f);
    // The player's own shots do not hurt it.
    m_player->SetInvulnerabilityTimer(0.0f);
    ovWeaponBase own(ovWeaponSystem::WeaponType_QuinBolt);
    // The invulnerability timer is 0 and the last case left the dodge timer at -0.1, so neither
    // can be what keeps the health at 100 here.
    own.SetOwnerCreature(m_player.get());
    ovTest::FixedDamage damage(10.0f, &own);
    Contact(1 << 3, &damage);
    EXPECT_EQ(Health(), 100.0f);
}

TEST_F(ovPlayerDamageTest, TwoHitsWithinThreeSecondsStripOneLevel)
{
    SetLevel(3);
    // The cool-down starts at 0: a step runs it below.
    Step(0.0f, 0.0f);
    Hit(ovWeaponSystem::WeaponType_RiduriLaser, 10.0f);
    // Health goes down inside the hit, 100 to 80 for the two, while the weapon level waits for the
    // next step.
    Hit(ovWeaponSystem::WeaponType_RiduriLaser, 10.0f);
    EXPECT_EQ(Health(), 80.0f);
    Step(0.0f, 0.0f);
    // Two hits before one step cost a single level, 3 to 2, and the pick-up count follows from 5
    // to 4.
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(ovMetaGameTransientData::GetPickupCount(0), 4);
    // A further step without a new hit must not take another level for the same two hits.
    Step(0.0f, 0.0f);
    EXPECT_EQ(Level(), 2);
    // After the cool-down a hit strips again.
    Step(0.0f, 0.0f, {}, 75);
    // At 0.04 s a step, which fits the 5 s in about 125 steps of the death test, the 75 steps
    // above make up the three seconds.
    Hit(ovWeaponSystem::WeaponType_RiduriLaser, 10.0f);
    Step(0.0f, 0.0f);
    EXPECT_EQ(Level(), 1);
}

TEST_F(ovPlayerDamageTest, SomeWeaponsStripEveryLevelSomeSilently)
{
    // These weapons take the level to 0 in one hit, and the pick-up count drops by the levels
    // lost: 5 - 3 = 2 and 5 - 1 = 4. The club does so without the explosion sound.
    const struct
    {
        ovWeaponSystem::WeaponType weapon;
        int32_t level;
        int hitSounds;
        int32_t pickupsLeft;
    } cases[] = {
        {ovWeaponSystem::WeaponType_MulkoranClub, 3, 0, 2},
        {ovWeaponSystem::WeaponType_RuvazuvaLaser, 3, 1, 2},
        // Level 1 throws nothing, yet counts.
        {ovWeaponSystem::WeaponType_RuvazuvaLaser, 1, 1, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.weapon);
        SetLevel(c.level);
        ovMetaGameTransientData::SetPickupCount(0, 5);
        // The wait of 80 steps is longer than the cool-down of 75, so the strip of the case before
        // cannot hold this one back.
        Step(0.0f, 0.0f, {}, 80);
        // The mark is taken after the waiting steps, so only sounds of the hit itself are counted.
        const uint32_t mark = SoundMark();
        // One point of damage is enough: the weapon type, not the size of the hit, decides that
        // all levels go.
        Hit(c.weapon, 1.0f);
        EXPECT_EQ(PlayedSince(mark, ovSoundList::Pea_Explode), c.hitSounds);
        Step(0.0f, 0.0f);
        EXPECT_EQ(Level(), 0);
        EXPECT_EQ(ovMetaGameTransientData::GetPickupCount(0), c.pickupsLeft);
    }
    // With flag 7 hits keep every level.
    ovTransientOptions::SetCheatEnabled(7, true);
    SetLevel(3);
    Step(0.0f, 0.0f, {}, 80);
    // The same club took three levels at once in the first case, so a level still at 3 is due to
    // the flag.
    Hit(ovWeaponSystem::WeaponType_MulkoranClub, 1.0f);
    Step(0.0f, 0.0f);
    EXPECT_EQ(Level(), 3);
}

TEST_F(ovPlayerDamageTest, GodModeKeepsTheHealth)
{
    ovTransientOptions::SetCheatEnabled(5, true);
    // The flag does not freeze the health against weapon hits: 150 points against a health of 100
    // take nothing, yet the 30 points below come off in full and leave 70.
    Hit(ovWeaponSystem::WeaponType_RiduriLaser, 150.0f);
    EXPECT_EQ(Health(), 100.0f);
    Hit(ovWeaponSystem::WeaponType_RiduriLaser, 30.0f);
    EXPECT_EQ(Health(), 70.0f);
}

TEST_F(ovPlayerDamageTest, HealthPickupsHealUpToFullAndSpeakOnlyWhenTheyHeal)
{
    // A pick-up gives 25 points with a ceiling of 100: 60 becomes 85, while 90 would reach 115 and
    // stops at 100.
    const struct
    {
        float health;
        float after;
        int voices;
    } cases[] = {{100.0f, 100.0f, 0}, {60.0f, 85.0f, 1}, {90.0f, 100.0f, 0}};
    for (const auto& c : cases)
    {
        ovMetaGameTransientData::SetPlayerHealth(0, c.health);
        // Acceptance is remembered in the pick-up, so each case needs a new one.
        ovPickupHealth pickup(nullptr);
        pickup.SetPoints(25);
        const uint32_t mark = SoundMark();
        Contact(c_damagePickupBit, &pickup);
        // At full health the pick-up is still accepted and still plays its sound, though it heals
        // nothing.
        EXPECT_TRUE(pickup.IsAccepted());
        EXPECT_EQ(Health(), c.after) << c.health;
        EXPECT_EQ(PlayedSince(mark, ovSoundList::Pickup_Health), 1);
        // The voice line still playing from the case before stays the only one.
        EXPECT_LE(PlayedSince(mark, ovSoundList::Quin_HealthPickup), c.voices);
        // Taken once.
        Contact(c_damagePickupBit, &pickup);
        // The mark dates from before the first contact, so a count of 1 covers both contacts.
        EXPECT_EQ(PlayedSince(mark, ovSoundList::Pickup_Health), 1);
    }
}

TEST_F(ovPlayerDamageTest, AWeaponPickupRaisesTheWeaponOnceCollectable)
{
    ovPickupWeapon pickup(nullptr);
    pickup.SetTypeAndLevel(0, 1);
    // While this time is above 0 the contact is refused and changes nothing; the same object can
    // be collected later, once the time is negative.
    pickup.SetUntouchableTime(1.0f);
    Contact(c_damagePickupBit, &pickup);
    EXPECT_FALSE(pickup.IsAccepted());
    EXPECT_EQ(Level(), 0);
    pickup.SetUntouchableTime(-1.0f);
    const uint32_t mark = SoundMark();
    Contact(c_damagePickupBit, &pickup);
    EXPECT_TRUE(pickup.IsAccepted());
    // No step runs in between: the contact itself raises the inventory, the body's copy of the
    // traits and the pick-up count, 5 to 6.
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(m_body->GetWeaponTraits().m_level, 1);
    EXPECT_EQ(ovMetaGameTransientData::GetPickupCount(0), 6);
    EXPECT_EQ(PlayedSince(mark, ovSoundList::Pickup_Weapon), 1);
}

TEST_F(ovPlayerDamageTest, DeathRespawnsWithALifeLessOrEndsTheRun)
{
    // Sub-level 7 has no death line: the dead mode waits its 5 s only.
    ovMetaGameTransientData::SetSubLevel(7);
    ovMetaGameTransientData::SetMode(1);
    // The order matters: the first case hands back a controllable player for the second, which
    // stays in the dead mode.
    const struct
    {
        int32_t lives;
        bool respawns;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lives);
        // Level 2 makes the loss visible, since a respawned player is expected at level 0.
        SetLevel(2);
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        ovMetaGameTransientData::SetPlayerLives(0, c.lives);
        // Setting the health only stores a number; the player turns to the dead mode in the step
        // that follows.
        ovMetaGameTransientData::SetPlayerHealth(0, 0.0f);
        Step(0.0f, 0.0f);
        ASSERT_EQ(m_player->GetModeNumber(), ovPlayerCreature::ModeNumber_Dead);
        EXPECT_EQ(m_player->GetPotentialTargetListCount(), 0);
        // One step has entered the dead mode. At 0.04 s each, 124 more end just around the 5 s, so
        // the player is still dead, and the two steps after them carry it past the limit.
        Step(0.0f, 0.0f, {}, 124);
        EXPECT_EQ(m_player->GetModeNumber(), ovPlayerCreature::ModeNumber_Dead);
        EXPECT_TRUE(m_player->IsDeathFaded());
        Step(0.0f, 0.0f, {}, 2);
        EXPECT_EQ(m_player->GetTimeDead(), 0.0f);
        // A life is taken in both cases: 1 becomes 0 and respawns, 0 becomes -1 and ends the run.
        // The health is refilled either way.
        EXPECT_EQ(ovMetaGameTransientData::GetPlayerLives(0), c.lives - 1);
        EXPECT_EQ(Health(), 100.0f);
        if (c.respawns)
        {
            EXPECT_EQ(m_player->GetModeNumber(), ovPlayerCreature::ModeNumber_Controllable);
            EXPECT_FALSE(m_body->IsDead());
            // The bound sits a little below 5 s to leave room for time that has run since the
            // respawn.
            EXPECT_GT(m_player->GetInvulnerabilityTimer(), 4.9f);
            EXPECT_TRUE(ovCreatureSystem::AreUpdatesEnabled());
            EXPECT_FALSE(m_player->IsDeathFaded());
            EXPECT_EQ(Level(), 0);
            EXPECT_EQ(ovMetaGameTransientData::GetPickupCount(0), 0);
            EXPECT_EQ(ovTransientOptions::GetSubLevelFinishReason(), ovSubLevelFinishReason_None);
        }
        else
        {
            EXPECT_EQ(m_player->GetModeNumber(), ovPlayerCreature::ModeNumber_Dead);
            EXPECT_EQ(ovTransientOptions::GetSubLevelFinishReason(), ovSubLevelFinishReason_PlayerDied);
        }
    }
}

// A rail train's carriage hands the train as its user data. Unplaced, its carriage travels along x: the
// player turns to face it (half a turn), loses a third of its health and is thrown aside, dodging; a
// second blow while it dodges does nothing; in god mode the blow takes no health but still throws.
TEST_F(ovPlayerDamageTest, ARailTrainsBlowTurnsThePlayerToItHurtsAndThrowsItAside)
{
    ovIncidentalSceneInGame scene;
    std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord(nullptr, "train", mlVector3D(0.0f, 0.0f, 0.0f)));
    // Locals are destroyed in reverse order, so the train goes before the record and the scene it
    // was built from.
    ovIncidentalObjectStreamlined_RailTrain train(*record, scene);
    // The start angle is away from the expected half turn, so the turn shows.
    m_player->SetFacingAngle(0.5f);
    Contact(c_railTrainBit, &train);
    EXPECT_NEAR(Health(), 100.0f - 33.333332f, 1e-4f);
    // Half a turn may come out as plus or minus pi, hence the absolute value.
    EXPECT_NEAR(std::fabs(m_player->GetFacingAngle()), c_mlPi, 1e-5f);
    EXPECT_TRUE(m_player->IsDodging());
    EXPECT_EQ(m_player->GetDodgeTimer(), 1.0f);
    Contact(c_railTrainBit, &train);
    EXPECT_NEAR(Health(), 100.0f - 33.333332f, 1e-4f);

    // Both the body's dodge and the player's timer are cleared; otherwise the blow below would be
    // ignored as the second one was, and prove nothing about god mode.
    m_body->EndDodge();
    m_player->SetDodgeTimer(0.0f);
    ovTransientOptions::SetCheatEnabled(5, true);
    Contact(c_railTrainBit, &train);
    // The value is still the one left by the first blow, about 66.67.
    EXPECT_NEAR(Health(), 100.0f - 33.333332f, 1e-4f);
    EXPECT_TRUE(m_player->IsDodging());
}


TEST_F(ovPlayerDamageTest, APushOutOfAnAlienBodyMovesThePlayerByThePushAlone)
{
    plxCollisionNode* box = m_player->GetCollisionNodeOfBody();
    ASSERT_NE(box, nullptr);
    // The box hangs from the body itself, so the place the library keeps for it is where the body stands.
    EXPECT_EQ(box->GetParent(), m_body->GetNode());
    // Both places are read before the push, because the expected position is the old one plus the
    // push.
    const mlVector3D body = spSceneUtil::GetWorldSpacePosition(m_body->GetNode());
    const mlVector3D at = spSceneUtil::GetWorldSpacePosition(box);
    EXPECT_NEAR(at.x, body.x, 1e-4f);
    EXPECT_NEAR(at.y, body.y, 1e-4f);
    EXPECT_NEAR(at.z, body.z, 1e-4f);
    // The library pushes a character out of an alien's box (a leaping Skrag's) sideways only.
    box->GetCollisionHandler()->HandleCollisionNormalisation(box, at + mlVector3D(0.25f, -0.1f, 0.0f));
    // The handler was given the box's new place, not a distance. The player has to move by new
    // minus old, here 0.25, -0.1 and 0; any offset mixed in would show up as a change in z.
    const mlVector3D pushed = m_player->GetPosition();
    EXPECT_NEAR(pushed.x, body.x + 0.25f, 1e-4f);
    EXPECT_NEAR(pushed.y, body.y - 0.1f, 1e-4f);
    EXPECT_NEAR(pushed.z, body.z, 1e-4f) << "the push does not lift the player";
}

} // namespace
