#include "game/enemyweapons/OV_RigidBodyProjectileLogics.h"

#include "tests/game/support/OV_WeaponRecordText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

using ovRigidBodyProjectileLogicsTest = ovTest::WeaponRecordFolder;

TEST_F(ovRigidBodyProjectileLogicsTest, TheRecordReadsDampingThenMassAndFailsWholeWithoutTheMass)
{
    ovRigidBodyProjectileLogic2 logic;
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

    EXPECT_FALSE(ReadRecord(record, "~RigidBodyWeaponBlock\n{\n\tRigidBodyWeaponDamping:\t0.5\n}\n"));
    EXPECT_EQ(record.m_damping, 0.75f);
    EXPECT_EQ(record.m_mass, 1.0f);
    EXPECT_FALSE(ReadRecord(record, "~PhysicsWeaponBlock\n{\n\tPhysicsWeaponMass:\t2\n}\n"));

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
    for (float dt : {0.5f, 0.0f, 0.04f})
    {
        SCOPED_TRACE(dt);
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

} // namespace
