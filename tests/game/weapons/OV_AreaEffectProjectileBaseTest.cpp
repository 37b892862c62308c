// The area-effect bases: a projectile of product parts (static logic, the default area-effect
// handler) with an area effect that notes where it occurred; where and how often it goes off, the
// records of the area effect read from text, and deletion through every base pointer.

#include "game/weapons/OV_AreaEffectProjectileBase.h"

#include "tests/game/support/OV_GameFolder.h"

#include "game/core/OV_CollisionManager.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_QuinGrenadeProjectile.h"
#include "game/weapons/OV_QuinGrenadeVisuals.h"
#include "game/weapons/OV_WeaponBase.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionManager.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{

using State = ovAreaEffectProjectileBase::AreaEffectState;

// An area effect that runs for its steps and notes where it occurred.
class NotingAreaEffect : public ovAreaEffectBase
{
public:
    // The step count restarts here, so one object can serve several flights. The list of places is
    // kept, and a test that reuses the object has to clear it.
    void Occur(const mlVector3D& position) override
    {
        ovAreaEffectBase::Occur(position);
        m_places.push_back(position);
        m_steps = 0;
    }
    // True for the first two steps after Occur and false on the third, which lets a test count
    // exactly how long the projectile outlives its flight.
    bool Update(float) override { return ++m_steps < 3; }

    std::vector<mlVector3D> m_places;
    int m_steps = 0;
};

// A standing projectile with the base's own handler.
class StandingProjectile : public ovAreaEffectProjectileBase
{
public:
    // The parts are handed over through the base's own pointers. m_noting is a second pointer to
    // the object in m_areaEffect, kept so the tests can read its notes without a cast.
    StandingProjectile()
    {
        CreateCollisionData(ovCollisionEntity::c_strPlayerWeapon);
        m_logic = new ovProjectileLogicStatic;
        m_damage = new ovConstantDamage;
        m_areaEffect = m_noting = new NotingAreaEffect;
        DisableCollision();
    }
    // This clears the base's pointer and deletes nothing. Whoever calls it must deal with the
    // object separately.
    void ForgetAreaEffect() { m_areaEffect = nullptr; }
    NotingAreaEffect* m_noting;
};

class ovAreaEffectProjectileBaseTest : public ovTest::GameFolder
{
protected:
    void SetUp() override
    {
        GameFolder::SetUp();
        // The collision manager has to run before the projectile is built, because the
        // projectile's constructor creates collision data. TearDown goes in the reverse order.
        plCollisionManager::Startup(16, 64, 16, 8);
        m_standing = std::make_unique<StandingProjectile>();
        m_age.m_maxAge = 0.5f;
        // The logic is given a pointer to m_age, so the record has to outlive the projectile, and
        // the maximum age is filled in before the flight begins.
        P().GetLogic()->SetStaticData(&m_age);
        m_weapon.SetOwnerCreature(Thrower());
        // The three coordinates differ, so a test can recognise this place by one of them: z 3 for
        // a flight ended in the air, x 1 against a contact at x 5.
        P().Setup(&m_weapon, mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity);
    }
    void TearDown() override
    {
        m_standing.reset();
        plCollisionManager::Shutdown();
        GameFolder::TearDown();
    }

    // The creature the thrower's node carries; only compared.
    ovCreatureBase* Thrower() { return reinterpret_cast<ovCreatureBase*>(&m_throwerMark); }
    // The handler is called directly, without a collision pass, so a test decides exactly which
    // object, type and place are reported. The data lives on the stack and is valid just for this
    // call.
    void Touch(void* other, int type, const mlVector3D& at)
    {
        plxCollisionNode::ObjectCollisionData data{
            P().GetCollisionNode(), at, mlVector3DZero, other, type, nullptr};
        P().GetCollisionHandler()->HandleObjectCollision_Internal(&data);
    }

    StandingProjectile& P() { return *m_standing; }

    // The two marks lend their addresses as distinct identities. The thrower's pointer really
    // leads to an int, so code reached by these tests must compare it and not follow it.
    int m_throwerMark = 0;
    int m_otherMark = 0;
    ovProjectileLogicStaticStaticData m_age;
    ovWeaponBase m_weapon;
    // Held by pointer so that construction can wait until SetUp has started the collision manager,
    // and destruction can come before its shutdown.
    std::unique_ptr<StandingProjectile> m_standing;
};

} // namespace

TEST_F(ovAreaEffectProjectileBaseTest, AFlightThatEndsInTheAirGoesOffWhereTheLogicIs)
{
    EXPECT_EQ(P().GetCollisionNode()->GetUserData(), nullptr);
    EXPECT_EQ(P().GetAreaEffectState(), State::AreaEffectState_InFlight);
    // Ages 0.25 and 0.5: the second ends the flight; the projectile stays for its area effect.
    EXPECT_TRUE(P().Update(0.25f));
    // Both steps of 0.25 are exact in binary, so the age reaches the limit of 0.5 without
    // rounding. The update still answers true, because the area effect has yet to run.
    EXPECT_TRUE(P().Update(0.25f));
    ASSERT_EQ(P().GetAreaEffectState(), State::AreaEffectState_GoneOff);
    // One entry shows that Occur ran a single time.
    ASSERT_EQ(P().m_noting->m_places.size(), 1u);
    EXPECT_EQ(P().m_noting->m_places[0].z, 3.0f);
    EXPECT_FALSE(P().GetLogic()->IsActive());
    EXPECT_TRUE(P().GetCollisionNode()->IsDisabled());
    // Then the area effect's steps: the projectile ends with it.
    EXPECT_TRUE(P().Update(0.25f));
    EXPECT_TRUE(P().Update(0.25f));
    // The area effect answers false on its third step. That this is the third update after going
    // off shows that the update which set it off didn't also step it.
    EXPECT_FALSE(P().Update(0.25f));
    // Cleanup brings the state back to idle, from which Setup can start another flight, as the
    // contact test does for each case.
    P().Cleanup();
    EXPECT_EQ(P().GetAreaEffectState(), State::AreaEffectState_Idle);
}

TEST_F(ovAreaEffectProjectileBaseTest, WithoutAnAreaEffectItEndsWithItsFlight)
{
    // A projectile that lost its area effect has nothing to run after its flight: it ends, not stays.
    delete P().m_noting;
    P().m_noting = nullptr;
    // The area effect was deleted above, so the base's pointer must be cleared before the next
    // Update or the destructor could reach the dead object.
    P().ForgetAreaEffect();
    EXPECT_TRUE(P().Update(0.25f));
    EXPECT_FALSE(P().Update(0.25f));
    // The state stays in flight: with no area effect to run, the going-off state isn't entered and
    // the false answer alone ends the projectile.
    EXPECT_EQ(P().GetAreaEffectState(), State::AreaEffectState_InFlight);
}

TEST_F(ovAreaEffectProjectileBaseTest, TheThrowerAndIncidentalsChangeNothingAnyOtherContactSetsItOff)
{
    // The thrower and creature rows use the same type, 4, and differ just in the object, so it is
    // the owner's identity that is ignored. The incidental row uses the same object as the
    // creature row, so there the type decides.
    const struct
    {
        const char* name;
        std::function<void()> contact;
        bool goesOff;
    } cases[] = {
        {"thrower", [&] { Touch(Thrower(), 4, mlVector3D(5.0f, 0.0f, 0.0f)); }, false},
        {"incidental", [&] { Touch(&m_otherMark, 128, mlVector3D(5.0f, 0.0f, 0.0f)); }, false},
        {"creature", [&] { Touch(&m_otherMark, 4, mlVector3D(5.0f, 0.0f, 0.0f)); }, true},
        {"world",
         [&]
         {
             // A contact with the world carries no other object and reaches the handler through a
             // separate function, so it needs its own data and call.
             plxCollisionNode::WorldCollisionData data{P().GetCollisionNode(), mlVector3D(5.0f, 0.0f, 0.0f),
                                                       mlVector3DZero, 0, nullptr};
             P().GetCollisionHandler()->HandleWorldCollision_Internal(&data);
         },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case begins a new flight on the same projectile. Cleanup ends the previous one, and
        // clearing the notes keeps an earlier case's place out of the count.
        P().Cleanup();
        P().m_noting->m_places.clear();
        P().Setup(&m_weapon, mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity);
        c.contact();
        EXPECT_EQ(P().GetAreaEffectState(),
                  c.goesOff ? State::AreaEffectState_GoneOff : State::AreaEffectState_InFlight);
        if (!c.goesOff)
        {
            EXPECT_TRUE(P().m_noting->m_places.empty());
            continue;
        }
        // At the contact, once: the node is off, so no later contact reaches the handler.
        ASSERT_EQ(P().m_noting->m_places.size(), 1u);
        EXPECT_EQ(P().m_noting->m_places[0].x, 5.0f);
        // The projectile itself is moved to the contact as well: it was set up at x 1 and now
        // stands at 5.
        EXPECT_EQ(P().GetPosition().x, 5.0f);
        EXPECT_TRUE(P().GetCollisionNode()->IsDisabled());
        // Besides being disabled, the node is taken out of its parent.
        EXPECT_EQ(P().GetCollisionNode()->GetParent(), nullptr);
    }
}

TEST_F(ovAreaEffectProjectileBaseTest, ARecordWithoutABlockTakesItsDefaultsAndTheNextIsStillRead)
{
    // The grenade's splash records: a visual record that reads nothing, then the logic's block.
    ovQuinGrenadeProjectile grenade;
    // GetStaticStruct makes a new record that the caller owns, hence the unique_ptr. Its visual
    // and logic parts are already there, while a damage part is absent for this grenade.
    std::unique_ptr<ovAreaEffectStaticData> record(grenade.GetAreaEffect()->GetStaticStruct());
    ASSERT_NE(record->m_visual, nullptr);
    ASSERT_NE(record->m_logic, nullptr);
    EXPECT_EQ(record->m_damage, nullptr);
    Write("host/splash.txt", "~QuinGrenadeAreaEffectLogicBlock\n{\n\tDamageRadius:    \t3.5\n"
                             "\tMaxActiveTime:   \t2\n}\n");
    hrTextFileInputStream in(kswString("splash.txt"));
    hrSerialiser s(&in);
    // The overall answer is false although the logic's values arrive below. A caller can't take
    // false to mean that nothing was read.
    EXPECT_FALSE(record->Serialise(s));
    const auto* logic = static_cast<const ovQuinGrenadeAreaEffectLogicStaticData*>(record->m_logic);
    // Both values come from the text. The radius of 3.5 is far from its default of 0.025, so a
    // skipped block would show.
    EXPECT_EQ(logic->m_damageRadius, 3.5f);
    EXPECT_EQ(logic->m_maxActiveTime, 2.0f);
    // A stream bad from the start leaves every record at its defaults.
    hrTextFileInputStream missing(kswString("missing.txt"));
    // No file of this name was written, so the stream has failed before the first record is tried.
    hrSerialiser bad(&missing);
    std::unique_ptr<ovAreaEffectStaticData> fresh(grenade.GetAreaEffect()->GetStaticStruct());
    EXPECT_FALSE(fresh->Serialise(bad));
    EXPECT_EQ(static_cast<const ovQuinGrenadeAreaEffectLogicStaticData*>(fresh->m_logic)->m_damageRadius,
              0.025f);
}

TEST_F(ovAreaEffectProjectileBaseTest, DeletingThroughEachBaseRunsTheDerivedDestructor)
{
    // Member functions of a local class can't use the enclosing function's automatic variables,
    // but they can use a static one. It is set to zero separately, so a repeated run in the same
    // process starts afresh.
    static int s_deleted;
    s_deleted = 0;
    // The local types stub out what they override and count their destruction. Marking the
    // destructors override also makes the compiler reject a base whose destructor isn't virtual.
    struct Visual : ovAreaEffectWeaponVisualBase
    {
        ~Visual() override { ++s_deleted; }
        void Render(const mlVector3D&, const mlQuaternion&) const override {}
        ovAreaEffectWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
        ovAreaEffectWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    };
    struct VisualData : ovAreaEffectWeaponVisualStaticData
    {
        ~VisualData() override { ++s_deleted; }
        void Construct() override {}
        bool Serialise(hrSerialiser&) override { return false; }
        void SetDefault() override {}
    };
    struct Traits : ovAreaEffectWeaponVisualTraitsBase
    {
        ~Traits() override { ++s_deleted; }
        bool Serialise(hrSerialiser&) override { return false; }
        void SetDefault() override {}
    };
    struct LogicData : ovAreaEffectLogicStaticData
    {
        ~LogicData() override { ++s_deleted; }
        bool Serialise(hrSerialiser&) override { return false; }
        void SetDefault() override {}
    };
    struct Logic : ovAreaEffectLogicBase
    {
        ~Logic() override { ++s_deleted; }
        ovAreaEffectLogicStaticData* GetStaticStruct() override { return nullptr; }
        float GetRadius() const override { return 0.0f; }
    };
    // Each object is deleted through its base type. Without a virtual destructor this would be
    // undefined, and the derived part might not be destroyed.
    const std::function<void()> deletions[] = {
        [] { delete static_cast<ovAreaEffectWeaponVisualBase*>(new Visual); },
        [] { delete static_cast<ovAreaEffectWeaponVisualStaticData*>(new VisualData); },
        [] { delete static_cast<ovAreaEffectWeaponVisualTraitsBase*>(new Traits); },
        [] { delete static_cast<ovAreaEffectLogicStaticData*>(new LogicData); },
        [] { delete static_cast<ovAreaEffectLogicBase*>(new Logic); },
    };
    int expected = 0;
    for (const auto& deletion : deletions)
    {
        deletion();
        // The expected count rises by one per deletion, so a destructor that is skipped or runs
        // twice fails at its own entry.
        EXPECT_EQ(s_deleted, ++expected);
    }
}
