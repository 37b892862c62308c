// The Zazadi bolt through its manager: it flies straight at 30 a second and dies at the first step
// past 3 s; without free rings it still flies with its trails and light; the sustain loops from Setup
// to Cleanup and the attack plays once, and either player missing is fatal; a world hit begins the
// blast and flash plaquards, the burst, the impact rings and two glows; a creature hit the creature
// impact and its sparks; the light flickers between 75 and 100 %.

#include "tests/game/enemyweapons/zazadi/OV_ZazadiWeaponsFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/enemyweapons/zazadi/OV_ZazadiBoltWeapon.h"
#include "game/particles/behaviours/OV_ZazadiElectricityBehaviours.h"

#include <vector>

namespace zazadiBoltWeaponTest
{

// Launches single bolts and then drives them by hand, calling Update, the impact methods and
// Cleanup on the projectile itself instead of stepping the manager. Fire starts the manager on
// first use and returns the bolt its weapon launched. The results are read from what the bolt
// shares with the rest of the game: the active objects in the archive's pools, the emitter
// behaviours found by event type, and the nodes of the two sound players. Whatever a bolt takes at
// launch it must give back in Cleanup, so several tests look at these both before and after that
// call.
const mlVector3D c_launch(0.0f, 0.0f, 5.0f);

class ovZazadiBoltWeaponTest : public ovTest::ZazadiWeaponsFixture
{
protected:
    // A bolt fired from the launch point along +x by the manager's weapon; null when none flew.
    ovZazadiBoltProjectile* Fire(int32_t projectiles = 4)
    {
        // The manager is started once per test, so the projectile count matters only on the first
        // call.
        if (m_manager == nullptr)
            m_manager = Start(W::WeaponType_ZazadiBolt, projectiles);
        auto& weapon = *static_cast<ovZazadiBoltWeapon*>(m_manager->GetWeaponAtIndex(0));
        ovWeaponFireRequestBase* request = weapon.GetFireRequest();
        // The bolt is fetched before the launch, because the weapon's return value only tells
        // whether it fired. A request may be null, and then the result is null whatever the weapon
        // returns.
        auto* bolt = static_cast<ovZazadiBoltProjectile*>(request != nullptr ? request->GetProjectile() : nullptr);
        return weapon.FireWeaponPrimaryAt(request, c_launch, mlQuaternionIdentity) == &weapon ? bolt : nullptr;
    }
    static int Playing(ovSoundList::soundIDlist id)
    {
        int playing = 0;
        // A node counts only if it has the sound's ID and its voice is still playing.
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            playing += OneShot().Node(i).GetSoundID() == id && OneShot().IsVoicePlaying(OneShot().Node(i).GetUniqueID()) ? 1 : 0;
        return playing;
    }

    ovProjectileWeaponManagerBase* m_manager = nullptr;
};

TEST_F(ovZazadiBoltWeaponTest, ItFliesStraightAtThirtyAndDiesAtTheFirstStepPastThreeSeconds)
{
    ovZazadiBoltProjectile* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    EXPECT_NEAR(bolt->GetPhysicalLogic()->GetBody().GetVelocity().x, 30.0f, 1e-3f);
    EXPECT_NE(bolt->GetTrailRings(), nullptr);
    EXPECT_NE(bolt->GetTrail2(), nullptr);
    EXPECT_NE(bolt->GetTrail3(), nullptr);
    EXPECT_EQ(bolt->GetBoltVisual()->GetLaunchPosition().z, c_launch.z);
    EXPECT_NEAR(bolt->GetBoltVisual()->GetLaunchVelocity().x, 30.0f, 1e-3f);
    int steps = 0;
    // Only updates that return true are counted. The ninety-first returns false but still moves
    // the bolt, so it ends at 91 steps of 30 / 30 = 1 unit, x = 91.
    while (bolt->Update(c_step))
        ++steps;
    EXPECT_EQ(steps, 90);
    EXPECT_GT(bolt->GetFlightTime(), 3.0f);
    EXPECT_NEAR(bolt->GetPosition().x, 91.0f, 1e-2f);
    EXPECT_NEAR(bolt->GetPosition().z, c_launch.z, 1e-4f);
    // The trail holds 15 points after 91 updates, so it is capped and does not grow with the
    // flight.
    EXPECT_EQ(bolt->GetBoltVisual()->GetTrail().GetCount(), 15);
    bolt->Cleanup();
    EXPECT_EQ(bolt->GetTrailRings(), nullptr);
    // The rings live until killed, so Cleanup has to end them or their pool would run dry.
    EXPECT_EQ(Active(Pool_TrailRings), 0);
}

TEST_F(ovZazadiBoltWeaponTest, WithoutFreeRingsItStillFliesWithTrailsAndALightThatFlickers)
{
    // Beginning every ring object in the pool leaves none free, and this must happen before Fire
    // because the bolt looks for its rings at launch.
    for (ovScheduledObject* rings : m_archive->GetSet(Pool_TrailRings).m_objects)
        rings->Begin();
    ovZazadiBoltProjectile* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->GetTrailRings(), nullptr);
    ASSERT_NE(bolt->GetTrail2(), nullptr);
    EXPECT_NE(bolt->GetTrail3(), nullptr);
    ASSERT_TRUE(bolt->IsLit());
    // Both start at the opposite end of the range, so the first sample replaces them.
    float least = 1.0f;
    float most = 0.0f;
    for (int i = 0; i < 30; ++i)
    {
        ASSERT_TRUE(bolt->Update(c_step));
        const spColor& c = bolt->GetLight().GetColor();
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.r, c.b);
        // Each channel is 0.125 at full brightness, so dividing by that gives the flicker as a
        // fraction: 0.1 would be 0.8.
        least = std::fmin(least, c.r / 0.125f);
        most = std::fmax(most, c.r / 0.125f);
        EXPECT_EQ(bolt->GetLight().GetPosition().x, bolt->GetPosition().x);
    }
    EXPECT_GE(least, 0.75f);
    EXPECT_LE(most, 1.0f);
    // The two checks above hold for a steady light as well; these two require that it really
    // varies over the 30 frames.
    EXPECT_LT(least, 0.85f);
    EXPECT_GT(most, 0.9f);
    // The trails let go at the clean-up.
    ovParticleEmitterStem* stem = bolt->GetTrail2()->GetStem();
    // The stem is kept from before this call, since the bolt drops its trail pointers here and the
    // stem could not be reached through them afterwards.
    bolt->Cleanup();
    EXPECT_FALSE(stem->IsReleaseEnabled());
    EXPECT_EQ(bolt->GetTrail2(), nullptr);
    EXPECT_FALSE(bolt->IsLit());
}

TEST_F(ovZazadiBoltWeaponTest, TheSustainLoopsFromSetupToCleanupAndTheAttackPlaysOnce)
{
    ovZazadiBoltProjectile* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    ASSERT_NE(bolt->GetLoopingVoice(), 0u);
    EXPECT_EQ(Looping().GetUniqueIDFromSoundID(ovSoundList::Vuzado_Weapon_Sustain), bolt->GetLoopingVoice());
    EXPECT_EQ(Playing(ovSoundList::Vuzado_Weapon_Attack), 1);
    for (int i = 0; i < 10; ++i)
        bolt->Update(c_step);
    // Ten more updates leave the count at one, so the attack belongs to the launch and is not
    // started again in flight.
    EXPECT_EQ(Playing(ovSoundList::Vuzado_Weapon_Attack), 1);
    bolt->Cleanup();
    EXPECT_EQ(bolt->GetLoopingVoice(), 0u);
    // A zero voice on the bolt only shows that it forgot its loop. The player's slots are searched
    // as well, to show that no sustain is left running without an owner.
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(ovLoopingSoundPlayer::Slot(i).inUse && ovLoopingSoundPlayer::Slot(i).node != nullptr &&
                     ovLoopingSoundPlayer::Slot(i).node->GetSoundID() == ovSoundList::Vuzado_Weapon_Sustain);
    // No primed projectile: nothing flies.
    ovZazadiBoltWeapon weapon;
    EXPECT_EQ(weapon.FireWeaponPrimaryAt(weapon.GetFireRequestObject(), c_launch, mlQuaternionIdentity), nullptr);
}

TEST_F(ovZazadiBoltWeaponTest, EitherSoundPlayerMissingIsFatal)
{
    ovZazadiBoltProjectile bolt;
    // The death test runs its statement in a child process, so clearing the instance there leaves
    // this process's player in place for the next check. The message is matched against the
    // child's stderr, which is why fatal output is sent there first.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovLoopingSoundPlayer::s_instance = nullptr;
            bolt.TriggerSound(c_launch);
        },
        "ovLoopingSoundPlayer not instantiated!!\n");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovOneShotSoundPlayer::s_instance = nullptr;
            bolt.TriggerSound(c_launch);
        },
        "ovOneShotSoundPlayer not instantiated!\n");
}

TEST_F(ovZazadiBoltWeaponTest, AWorldHitBeginsItsBurstAndACreatureHitItsImpact)
{
    ovZazadiBoltProjectile* bolt = Fire();
    ASSERT_NE(bolt, nullptr);
    ovParticleEmitterBehaviour* burst = E::GetBehaviour(E::EventType_ZazadiBoltImpact);
    ASSERT_NE(burst, nullptr);
    bolt->WorldImpactOccur(Contact(mlVector3D(20.0f, 0.0f, 5.0f), mlVector3D(-1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(burst->CheckActive());
    const auto plaquards = ActiveObjects<ovIndependentPlaquard>(Pool_Plaquard);
    ASSERT_EQ(plaquards.size(), 2u);
    EXPECT_EQ(Active(Pool_ImpactRings), 1);
    EXPECT_EQ(Active(Pool_Glow), 2);
    const auto glows = ActiveObjects<ovGenericStreakyGlow>(Pool_Glow);
    // The glow stands 0.05 off the surface along the contact normal: 20 + 0.05 * -1 = 19.95.
    EXPECT_NEAR(glows[0]->GetCentre().x, 19.95f, 1e-4f);
    EXPECT_EQ(glows[0]->GetDuration(), 0.4f);
    EXPECT_EQ(Active(Pool_CreatureImpact), 0);

    ovParticleEmitterBehaviour* sparks = E::GetBehaviour(E::EventType_ZazadiBoltCreatureImpact);
    ASSERT_NE(sparks, nullptr);
    bolt->CreatureImpactOccur(Contact(mlVector3D(10.0f, 0.0f, 5.0f), mlVector3D(0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(sparks->CheckActive());
    EXPECT_EQ(Active(Pool_CreatureImpact), 1);
    // Still the two plaquards of the world hit: a creature contact adds none.
    EXPECT_EQ(Active(Pool_Plaquard), 2);
}

} // namespace zazadiBoltWeaponTest
