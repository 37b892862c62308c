/*
 * Checks two logics that carry a thrown projectile: ovRigidBodyProjectileLogic2, which keeps a
 * position, a velocity and a fixed turn per step, and ovRigidBodyProjectileLogic, which drives a
 * physics body with a collision entity. Both are given a static record through SetStaticData.
 * Setup then begins a throw, velocity and spin are set after it, and Update is called once a step.
 * For the full logic an Update that answers false ends the throw, and Cleanup or destruction takes
 * its entity out of the collision world.
 */
#include "game/enemyweapons/OV_RigidBodyProjectileLogics.h"

#include "tests/game/support/OV_WeaponRecordText.h"

#include "game/core/OV_CollisionManager.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

using ovRigidBodyProjectileLogicsTest = ovTest::WeaponRecordFolder;

TEST_F(ovRigidBodyProjectileLogicsTest, TheRecordReadsDampingThenMassAndFailsWholeWithoutTheMass)
{
    ovRigidBodyProjectileLogic2 logic;
    // The logic makes a record of the type it needs and the caller owns it, which is also why the
    // downcast below holds.
    std::unique_ptr<ovProjectileLogicStaticData> made(logic.GetStaticStruct());
    auto& record = static_cast<ovProjectileLogicRigidBodyStaticData&>(*made);
    EXPECT_EQ(record.m_damping, 0.75f);
    EXPECT_EQ(record.m_mass, 1.0f);
    EXPECT_EQ(record.m_lifeTime, 5.0f);
    EXPECT_TRUE(ReadRecord(record, "~RigidBodyWeaponBlock\n{\n\tRigidBodyWeaponDamping:\t0.5\n"
                                   "\tRigidBodyWeaponMass:\t2\n}\n"));
    EXPECT_EQ(record.m_damping, 0.5f);
    EXPECT_EQ(record.m_mass, 2.0f);
    logic.SetStaticData(&record);
    EXPECT_EQ(logic.GetDampingConstant(), 0.5f);

    // The damping is read before the missing mass is noticed, yet neither it nor the earlier mass
    // of 2 remains: a failed read puts both values back to their defaults.
    EXPECT_FALSE(ReadRecord(record, "~RigidBodyWeaponBlock\n{\n\tRigidBodyWeaponDamping:\t0.5\n}\n"));
    EXPECT_EQ(record.m_damping, 0.75f);
    EXPECT_EQ(record.m_mass, 1.0f);
    EXPECT_FALSE(ReadRecord(record, "~PhysicsWeaponBlock\n{\n\tPhysicsWeaponMass:\t2\n}\n"));

    // Without a record the damping is 0, not the value of the record set before.
    logic.SetStaticData(nullptr);
    EXPECT_EQ(logic.GetDampingConstant(), 0.0f);
}

TEST_F(ovRigidBodyProjectileLogicsTest, EachStepMovesByTheOldVelocitySpinsOnceAndFalls)
{
    ovRigidBodyProjectileLogic2 logic;
    logic.Setup(mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity);
    logic.SetVelocity(mlVector3D(4.0f, 0.0f, 5.0f));
    const mlQuaternion spin(mlVector3D(0.0f, 0.0f, 1.0f), 0.25f);
    logic.SetSpin(spin);
    float turned = 0.0f;
    // The step of zero time shows which parts depend on time: position and velocity stay, but the
    // turn still happens.
    for (float dt : {0.5f, 0.0f, 0.04f})
    {
        SCOPED_TRACE(dt);
        // Kept from before the update, because the move uses the velocity that gravity has not yet
        // changed. In the first step x goes from 1 to 3 and z from 3 to 5.5, and only then does
        // the upward speed drop from 5 to 0.1.
        const mlVector3D at = logic.GetPosition();
        const mlVector3D velocity = logic.GetVelocity();
        EXPECT_TRUE(logic.Update(dt));
        turned += 0.25f;
        EXPECT_FLOAT_EQ(logic.GetPosition().x, at.x + velocity.x * dt);
        EXPECT_FLOAT_EQ(logic.GetPosition().z, at.z + velocity.z * dt);
        EXPECT_FLOAT_EQ(logic.GetVelocity().z, velocity.z - 9.8f * dt);
        EXPECT_FLOAT_EQ(logic.GetVelocity().x, 4.0f);
        // The whole spin every step, whatever its time.
        const mlVector3D forward = logic.GetOrientation().TransformVector(mlVectorX);
        EXPECT_NEAR(forward.x, std::cos(turned), 1e-4f);
        EXPECT_NEAR(forward.y, std::sin(turned), 1e-4f);
    }
}

TEST_F(ovRigidBodyProjectileLogicsTest, TheFullLogicEndsWhenItHardlyMovesSidewaysOrAtItsLifeTime)
{
    // Only the speed in x and y counts: straight up at 10 ends at once, and (0.6, -0.79) is 0.992
    // and ends too, while exactly 1 goes on. At 0.25 s a step, 19 updates reach 4.75 s and the
    // twentieth reaches the life time of 5 s.
    const struct
    {
        const char* name;
        mlVector3D velocity;
        float step;
        int trueSteps; // updates answering true before the first false
    } cases[] = {
        {"never thrown", mlVector3DZero, 1.0f / 30.0f, 0},
        {"straight up", {0.0f, 0.0f, 10.0f}, 1.0f / 30.0f, 0},
        {"rolling below 1", {0.6f, -0.79f, 0.0f}, 1.0f / 30.0f, 0},
        {"rolling at 1", {1.0f, 0.0f, 0.0f}, 0.25f, 19},
        {"fast", {10.0f, 0.0f, 5.0f}, 0.25f, 19},
        {"at once to the life time", {10.0f, 0.0f, 5.0f}, 5.0f, 0},
    };
    ovProjectileLogicRigidBodyStaticData record;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovRigidBodyProjectileLogic logic;
        logic.SetStaticData(&record);
        logic.Setup(mlVector3D(0.0f, 0.0f, 100.0f), mlQuaternionIdentity);
        logic.SetVelocity(c.velocity);
        for (int i = 0; i < c.trueSteps; ++i)
            ASSERT_TRUE(logic.Update(c.step)) << i;
        const mlVector3D before = logic.GetBody().GetPosition();
        // Worked out before the update, since the two endings differ. The age is tested before the
        // body moves. The sideways speed ends the throw after a move, with gravity already in it,
        // so the body lies lower than its starting speed alone would put it.
        const bool atLifeTime = logic.GetAge() + c.step >= record.m_lifeTime;
        EXPECT_FALSE(logic.Update(c.step));
        // Ended by age: the body did not move.
        if (atLifeTime)
            EXPECT_EQ(logic.GetBody().GetPosition().z, before.z);
        else
            EXPECT_LT(logic.GetBody().GetPosition().z, before.z + c.velocity.z * c.step);
    }
}

TEST_F(ovRigidBodyProjectileLogicsTest, TheFullLogicTakesASphereInertiaTheRecordMassAndSpinsAt30AboutTurnedX)
{
    ovProjectileLogicRigidBodyStaticData record;
    record.m_mass = 2.0f;
    ovRigidBodyProjectileLogic logic;
    logic.SetStaticData(&record);
    // Set before Setup on purpose: the zero read afterwards shows that a new throw drops the speed
    // of the last one.
    logic.GetBody().SetVelocity(mlVector3D(5.0f, 0.0f, 0.0f));
    logic.Setup(mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity);
    // A solid sphere of density 0.1 and radius 0.5 weighs 52.36: 0.4 x 52.36 x 0.25 about each axis.
    EXPECT_NEAR(logic.GetBody().GetAngularMass().x, 5.236f, 1e-3f);
    EXPECT_NEAR(logic.GetBody().GetAngularMass().z, 5.236f, 1e-3f);
    // The record's mass replaces the sphere's weight but leaves the inertia alone; worked out from
    // a mass of 2 it would be only 0.2.
    EXPECT_EQ(logic.GetBody().GetMass(), 2.0f);
    EXPECT_EQ(logic.GetVelocity().x, 0.0f);
    EXPECT_EQ(logic.GetBody().GetMaximumVelocity(), 100.0f);
    EXPECT_EQ(logic.GetBody().GetMaximumAngularVelocity(), 100.0f);
    EXPECT_EQ(logic.GetAge(), 0.0f);

    // Only the direction of the turn is used, not its angle as a rate: a quarter turn about z
    // takes the x axis to y, and the body spins about that at 30.
    logic.SetSpin(mlQuaternion(mlVectorZ, 1.5707963f));
    const mlVector3D& spin = logic.GetBody().GetAngularVelocity();
    EXPECT_NEAR(spin.x, 0.0f, 0.02f);
    EXPECT_NEAR(spin.y, 30.0f, 0.02f);
    EXPECT_NEAR(spin.z, 0.0f, 0.02f);
    EXPECT_NEAR(spin.Magnitude(), 30.0f, 0.02f);
    // Gravity of its own mass: 9.8 a second downwards whatever the mass.
    logic.SetVelocity(mlVector3D(5.0f, 0.0f, 0.0f));
    ASSERT_TRUE(logic.Update(0.5f));
    EXPECT_NEAR(logic.GetVelocity().z, -4.9f, 1e-4f);
    EXPECT_NEAR(logic.GetPosition().x, 3.5f, 1e-4f);
}

TEST_F(ovRigidBodyProjectileLogicsTest, EachThrowHasAFreshCharacterGibEntityThatCleanupRemoves)
{
    plCollisionManager::Startup(16, 64, 16, 8);
    {
        // Lives in its own block, so that it is destroyed while the collision manager is still
        // running. The count after the block shows that the destructor removes the entity as well.
        ovRigidBodyProjectileLogic logic;
        EXPECT_EQ(logic.GetCollisionEntity(), nullptr);
        logic.Setup(mlVector3D(4.0f, 0.0f, 1.0f), mlQuaternionIdentity);
        plCollisionEntity* entity = logic.GetCollisionEntity();
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->GetMaterial()->m_name, ovCollisionEntity::c_strCharacterGib);
        // The entity points at the body inside the logic, so it must not outlive the logic.
        EXPECT_EQ(entity->GetParticle(), &logic.GetBody());
        EXPECT_EQ(entity->GetTorqueAttenuation(), 0.75f);
        EXPECT_EQ(
            entity->GetFlags() & (plCollisionEntity::Flag_Invisible | plCollisionEntity::Flag_Stationary), 0);
        // A second throw without a Cleanup between replaces the entity; the count stays at 1.
        logic.Setup(mlVector3D(4.0f, 0.0f, 1.0f), mlQuaternionIdentity);
        EXPECT_EQ(plCollisionManager::GetEntityCount(), 1);
        // A finished grenade leaves nothing in the world to block bodies.
        logic.Cleanup();
        EXPECT_EQ(logic.GetCollisionEntity(), nullptr);
        EXPECT_EQ(plCollisionManager::GetEntityCount(), 0);
        logic.Setup(mlVector3D(4.0f, 0.0f, 1.0f), mlQuaternionIdentity);
        EXPECT_EQ(plCollisionManager::GetEntityCount(), 1);
    }
    EXPECT_EQ(plCollisionManager::GetEntityCount(), 0);
    plCollisionManager::Shutdown();
}

TEST_F(ovRigidBodyProjectileLogicsTest, EachContactShrinksTheTumbleByTheDampingAndDrawsItAnew)
{
    shRandom random;
    random.Seed(4321);
    // A second generator with the same seed foretells the logic's draws. Each contact takes
    // exactly three, for x, y and z in that order, and one more or one fewer would put all later
    // contacts out of step.
    shRandomGenerator draws(4321);
    ovProjectileLogicRigidBodyStaticData record;
    ovRigidBodyProjectileLogic2 logic;
    logic.SetStaticData(&record);
    logic.Setup(mlVector3DZero, mlQuaternionIdentity);
    EXPECT_EQ(logic.GetSpinScale(), 0.75f);
    float bound = 0.75f;
    for (int n = 1; n <= 6; ++n)
    {
        SCOPED_TRACE(n);
        logic.Collide();
        // The scale shrinks before the draw, so the first contact already uses 0.5625: at most 5.6
        // degrees about x and 25.3 about y and z. After the sixth it is down to about 0.13.
        bound *= 0.75f;
        EXPECT_FLOAT_EQ(logic.GetSpinScale(), bound);
        const float r1 = static_cast<float>(draws.Get()) / 65535.0f;
        const float r2 = static_cast<float>(draws.Get()) / 65535.0f;
        const float r3 = static_cast<float>(draws.Get()) / 65535.0f;
        // A draw divided by 65535 lies between 0 and 1 and is spread over -10 to 10 degrees here,
        // over -45 to 45 for the other two axes, then turned into radians.
        const float ax = bound * (-10.0f + 20.0f * r1) * 0.017453292f;
        const float ay = bound * (-45.0f + 90.0f * r2) * 0.017453292f;
        const float az = bound * (-45.0f + 90.0f * r3) * 0.017453292f;
        EXPECT_LE(std::fabs(ax), bound * 10.0f * 0.017453292f);
        EXPECT_LE(std::fabs(ay), bound * 45.0f * 0.017453292f);
        // Turns about different axes do not commute, so the product has to keep this order to
        // match the logic's spin.
        const mlQuaternion expected =
            mlQuaternion(mlVectorX, ax) * mlQuaternion(mlVectorY, ay) * mlQuaternion(mlVectorZ, az);
        EXPECT_NEAR(logic.GetSpin().x, expected.x, 1e-5f);
        EXPECT_NEAR(logic.GetSpin().y, expected.y, 1e-5f);
        EXPECT_NEAR(logic.GetSpin().z, expected.z, 1e-5f);
        EXPECT_NEAR(logic.GetSpin().w, expected.w, 1e-5f);
        // The whole turn stays within the bound's three angles.
        EXPECT_LE(2.0f * std::acos(std::min(1.0f, std::fabs(logic.GetSpin().w))),
                  bound * (10.0f + 45.0f + 45.0f) * 0.017453292f + 1e-4f);
    }
    // A new throw starts from the full tumble again.
    logic.Setup(mlVector3DZero, mlQuaternionIdentity);
    EXPECT_EQ(logic.GetSpinScale(), 0.75f);
}

} // namespace
