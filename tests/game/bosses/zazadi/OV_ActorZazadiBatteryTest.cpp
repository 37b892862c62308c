// The Zazadi arena's batteries on their figures built in code: each wall battery's place, its modes
// from hidden to dead, the shot it fires and the recharge it gives, the damage and healing it takes,
// its explosion, the main battery's opening, and the fatal reports of a missing box or weapon.

#include "tests/game/bosses/zazadi/OV_ZazadiBed.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/bosses/zazadi/OV_ZazadiBatteries.h"
#include "game/bosses/zazadi/OV_ZazadiParts.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityWeapon.h"

#include "physics/nodes/PL_CollisionNode.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

namespace zazadiBatteryTest
{

using B = ovActorZazadiBattery;

// Runs wall batteries and the main battery through their modes with the same helpers. Step moves
// the part's clips and then updates it, and StepUntil repeats that until a condition holds or the
// time is up. Hit skips the physics and hands a contact to the battery's collision handler, which
// changes the health; the mode follows from the health in the next step. Because of that, a test
// that expects a battery to die has to step it after the damage.
class ovActorZazadiBatteryTest : public ovTest::ZazadiBed
{
protected:
    template <typename Part>
    void Step(Part& part, float dt = c_step)
    {
        ovTest::ZazadiModel::StepClips(*part.GetActor(), dt);
        part.Update(dt);
    }
    template <typename Part, typename Predicate>
    bool StepUntil(Part& part, Predicate done, float seconds)
    {
        // The condition is tested before each step and once more after the last, so one that
        // already holds costs no step and one met by the final step still counts.
        for (float t = 0.0f; t < seconds; t += c_step)
        {
            if (done())
                return true;
            Step(part);
        }
        return done();
    }
    // A weapon of the type strikes the battery's box for the points.
    void Hit(B& battery, ovWeaponSystem::WeaponType type, float points, uint32_t flags = 0x8,
             ovCreatureBase* owner = nullptr)
    {
        // The weapon and the damage live on the stack, and the contact only points at the damage.
        // Both last just for this call.
        ovWeaponBase weapon(type);
        weapon.SetOwnerCreature(owner);
        ovTest::FixedDamage damage(points, &weapon);
        plxCollisionNode::ObjectCollisionData contact{};
        contact.m_node = battery.GetCollisionNode();
        contact.m_otherUserData = &damage;
        contact.m_otherType = static_cast<int>(flags);
        // The handler is called directly, so the hit arrives even when the node is disabled. The
        // test of the dead battery relies on this to heal it.
        contact.m_node->GetCollisionHandler()->HandleObjectCollision(&contact);
    }
};

TEST_F(ovActorZazadiBatteryTest, EachBatteryStartsHiddenTurnedToItsPlaceAtAQuarterPiTimesItsIndex)
{
    for (int i : {0, 2, 5})
    {
        SCOPED_TRACE(i);
        B battery(nullptr, i);
        EXPECT_EQ(battery.GetMode(), &B::HiddenMode);
        EXPECT_TRUE(battery.GetCollisionNode()->IsDisabled());
        // Index 2 gives half pi, so its fire point lies on the y axis at (0, c_wallX - 1). Index 5
        // gives five quarter pi, where x and y are both negative.
        const float angle = 0.25f * c_mlPi * i;
        const mlVector3D fire = ovZazadiWorldPosition(battery.GetFirePoint());
        // The rotation is built with the fast sine.
        EXPECT_NEAR(fire.x, (ovTest::ZazadiModel::c_wallX - 1.0f) * std::cos(angle), 0.02f);
        EXPECT_NEAR(fire.y, (ovTest::ZazadiModel::c_wallX - 1.0f) * std::sin(angle), 0.02f);
        mlVector3D out;
        EXPECT_FALSE(battery.GetTargetPosition(0, out));
        EXPECT_FLOAT_EQ(battery.GetMaxHealth(), 10.0f);
        // The explosion waits hidden at the box.
        EXPECT_FALSE(ovZazadiIsShown(battery.GetExplosion()->GetActor()));
        EXPECT_EQ(battery.GetExplosion()->GetBattery(), &battery);
    }
}

TEST_F(ovActorZazadiBatteryTest, ItRisesClosesShootsAndRechargesThroughItsModes)
{
    ovProjectileWeaponManagerBase* pool = Start(W::WeaponType_ZazadiElectricity, 4);
    ASSERT_NE(pool, nullptr);
    B battery(nullptr, 0);
    ASSERT_NE(battery.GetWeapon(), nullptr);
    battery.SetMode(&B::RevealMode);
    // The reveal has to finish inside 1.1 seconds, and only then does the battery offer itself as
    // a target.
    EXPECT_TRUE(StepUntil(battery, [&] { return battery.GetMode() == &B::ClosedMode; }, 1.1f));
    mlVector3D out;
    EXPECT_TRUE(battery.GetTargetPosition(0, out));
    EXPECT_NEAR(out.x, ovTest::ZazadiModel::c_wallX - 1.0f, 1e-4f);

    // A shot: the shield opens after the delay, the ball leaves after the duration, the shield closes
    // after the duration again.
    battery.m_shootDelay = 0.5f;
    battery.m_shootDuration = 1.0f;
    // The delay and duration are set before the mode starts, so the shot runs with them from its
    // first step.
    battery.SetMode(&B::ShootMode);
    EXPECT_TRUE(battery.GetTargetPosition(0, out));
    // The limits leave a tenth of a second of slack: 0.6 for the delay of 0.5, then 1.1 for each
    // duration of 1.0.
    EXPECT_TRUE(StepUntil(battery, [&] { return battery.GetStep() == 1; }, 0.6f));
    // The shield has only begun to open, so no ball may be in the air yet.
    EXPECT_TRUE(Flying<ovZazadiElectricityProjectile>(*pool).empty());
    EXPECT_TRUE(StepUntil(battery, [&] { return battery.GetStep() == 2; }, 1.1f));
    EXPECT_EQ(Flying<ovZazadiElectricityProjectile>(*pool).size(), 1u);
    EXPECT_TRUE(StepUntil(battery, [&] { return battery.GetStep() == 3; }, 1.1f));
    // Closing plays the opening clip backwards; there is no separate clip to check.
    EXPECT_TRUE(battery.GetClip(B::Clip_ShieldOpen)->GetPlayReverse());
    EXPECT_TRUE(StepUntil(battery, [&] { return battery.GetMode() == &B::ClosedMode; }, 2.1f));

    // A recharge holds the shield open for the recharge time counted from the order.
    battery.m_rechargeTime = 3.0f;
    battery.SetMode(&B::RechargeZazadiMode);
    // Unlike a shooting battery, a recharging one offers no target.
    EXPECT_FALSE(battery.GetTargetPosition(0, out));
    EXPECT_TRUE(StepUntil(battery, [&] { return battery.GetStep() == 1; }, 1.1f));
    // The shield takes about a second to open, and that second is part of the 3.0. About two
    // remain, so 1.8 more is too short and a further 0.3 is enough. Counted from the open shield,
    // the wait would be three seconds and the next check would fail.
    EXPECT_FALSE(StepUntil(battery, [&] { return battery.GetStep() == 2; }, 1.8f));
    EXPECT_TRUE(StepUntil(battery, [&] { return battery.GetStep() == 2; }, 0.3f));
    EXPECT_TRUE(StepUntil(battery, [&] { return battery.GetMode() == &B::ClosedMode; }, 2.1f));
}

TEST_F(ovActorZazadiBatteryTest, OtherWeaponsWearItDownToAHundredthTheZidoderHealsAndBelowAFifthItExplodes)
{
    ovTest::RecordingCreature zazadiCreature;
    // The first two rows bracket the limit: exactly 0.2 lives, and 0.2 - 0.001 = 0.199 dies. A hit
    // of 50 on 5 stops at 0.01 instead of -45, and healing 5 by 8 stops at the maximum of 10
    // instead of 13. The last row has the right weapon type but contact flags of 0x1, which do
    // nothing.
    const struct
    {
        const char* name;
        float health;
        ovWeaponSystem::WeaponType type;
        float points;
        uint32_t flags;
        bool own;
        float after;
        bool dead;
    } cases[] = {
        {"a fifth stays alive", 0.2f, W::WeaponType_QuinBolt, 0.0f, 0x8, false, 0.2f, false},
        {"just below a fifth explodes", 0.2f, W::WeaponType_QuinBolt, 0.001f, 0x8, false, 0.199f, true},
        {"never below a hundredth", 5.0f, W::WeaponType_QuinSpread, 50.0f, 0x8, false, 0.01f, true},
        {"the Zidoder heals up to full", 5.0f, W::WeaponType_QuinZidoder, 8.0f, 0x8, false, 10.0f, false},
        {"no weapon contact", 5.0f, W::WeaponType_QuinBolt, 4.0f, 0x1, false, 5.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        B battery(nullptr, 1);
        battery.SetMode(&B::ClosedMode);
        battery.SetHealth(c.health);
        Hit(battery, c.type, c.points, c.flags, c.own ? battery.GetCreature() : &zazadiCreature);
        EXPECT_NEAR(battery.GetHealth(), c.after, 1e-4f);
        // The hit changes only the health. The battery compares it with the limit in its update,
        // so the mode is read after a step.
        Step(battery);
        EXPECT_EQ(battery.GetMode() == &B::DeadMode, c.dead);
        // A destroyed battery is in DeadMode but does not report itself dead, as its health is
        // held above zero.
        EXPECT_FALSE(battery.IsDead());
        EXPECT_EQ(ovZazadiIsShown(battery.GetExplosion()->GetActor()), c.dead);
    }
}

TEST_F(ovActorZazadiBatteryTest, ADeadBatteryStaysDeadHealedOffersNoTargetAndItsExplosionEnds)
{
    B battery(nullptr, 3);
    battery.SetMode(&B::ClosedMode);
    // Setting the health directly is enough to destroy it, as the update looks at the value and
    // not at the hit.
    battery.SetHealth(0.1f);
    Step(battery);
    ASSERT_EQ(battery.GetMode(), &B::DeadMode);
    EXPECT_TRUE(battery.GetCollisionNode()->IsDisabled());
    EXPECT_TRUE(battery.GetClip(B::Clip_Busted)->IsPlaying());
    Hit(battery, W::WeaponType_QuinZidoder, 9.0f);
    // The healing still counts, 0.1 + 9 = 9.1, but a health far above the limit must not bring the
    // battery back.
    EXPECT_NEAR(battery.GetHealth(), 9.1f, 1e-4f);
    Step(battery);
    EXPECT_EQ(battery.GetMode(), &B::DeadMode);
    mlVector3D out;
    EXPECT_FALSE(battery.GetTargetPosition(0, out));
    // The explosion sits at the box and hides when its clip has run.
    const mlVector3D at = battery.GetExplosion()->GetActor()->GetPosition();
    // Index 3 is turned by three quarter pi, whose cosine is minus the square root of one half.
    EXPECT_NEAR(at.x, -ovTest::ZazadiModel::c_wallX * std::sqrt(0.5f), 0.02f);
    for (int i = 0; i < 40; ++i)
    {
        // Step moves only the clips of the battery's own figure, so the explosion's clips are
        // advanced here, before the battery's update can find them finished.
        ovTest::ZazadiModel::StepClips(*battery.GetExplosion()->GetActor(), c_step);
        Step(battery);
    }
    EXPECT_FALSE(ovZazadiIsShown(battery.GetExplosion()->GetActor()));
}

TEST_F(ovActorZazadiBatteryTest, TheMainBatteryOpensOnceRevealedAndStaysOpen)
{
    ovActorZazadiMainBattery main(nullptr);
    EXPECT_EQ(main.GetMode(), &ovActorZazadiMainBattery::HiddenMode);
    EXPECT_EQ(main.GetTargetPositionCount(), 0);
    main.SetMode(&ovActorZazadiMainBattery::RevealMode);
    EXPECT_TRUE(StepUntil(main, [&] { return main.GetMode() == &ovActorZazadiMainBattery::OpenMode; }, 1.1f));
    // The clip rests at its end, which is what keeps the battery open.
    EXPECT_FLOAT_EQ(main.GetClip()->GetTime(), main.GetClip()->GetLength());
}

TEST_F(ovActorZazadiBatteryTest, AMissingBoxOrAnEmptyElectricityPoolIsFatal)
{
    // A death test runs its statement in a child process, so the model swapped in here does not
    // replace the one this process uses. The model must be swapped before the battery is built,
    // because the box is looked up during construction.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_model = std::make_unique<ovTest::ZazadiModel>("CollGeo_battery");
            B battery(nullptr, 0);
        },
        "Failed to find collision node for actor .*, collisionbox CollGeo_battery");
    // A pool started with 2 must have run out by the time both batteries are built.
    Start(W::WeaponType_ZazadiElectricity, 2);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            B first(nullptr, 0);
            B second(nullptr, 1);
        },
        "Failed to get a weapon for ZazadiElectricity weapon type");
}

} // namespace zazadiBatteryTest
