/*
 * Puts forces, torques, velocities and momenta into kinematic bodies, dynamic bodies and
 * plPhysics, and compares what comes out with small numbers worked by hand. Tick changes the
 * velocities and then moves and turns the body, while Integrate changes velocities or momentum and
 * leaves the pose alone. In plPhysics the angular velocity follows from the angular momentum
 * through an inverse inertia that turns with the body, so setting the mass, orientation or
 * momentum changes what the others yield. The closing test writes a body, reads it into another
 * and compares the bytes of a second write.
 */
#include "physics/PL_Physics.h"
#include "physics/PL_PhysicsDynamicBody.h"
#include "physics/PL_PhysicsKinematicBody.h"
#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr float c_pi = 3.14159265f;

mlVector3D V(float x, float y, float z)
{
    return mlVector3D(x, y, z);
}

// The maths library's sine and cosine are approximations good to a few parts in ten thousand.
void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 2e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Counts the orientation updates the integrators ask for.
template <typename Body>
class Counting : public Body
{
public:
    // The override forwards to the real method, so a counted body behaves like a plain one.
    void ProcessOrientation() override
    {
        ++m_orientationCalls;
        Body::ProcessOrientation();
    }
    // Virtual calls made by Body's constructor do not reach the override, so a finished object
    // starts at 0.
    int m_orientationCalls = 0;
};

TEST(plPhysicsKinematicBodyTest, DefaultsAndTorqueFromForceAt)
{
    plPhysicsKinematicBody body;
    EXPECT_EQ(body.GetOrientation().w, 1.0f);
    EXPECT_EQ(body.GetMaximumAngularVelocity(), 3.4028235e37f);
    ExpectNear(body.GetAngularMass(), V(1, 1, 1));
    EXPECT_TRUE(body.HasRotation());

    body.SetPosition(V(1, 0, 0));
    // The arm from the position to the point is (1, 0, 0), and (1, 0, 0) × (0, 2, 0) = (0, 0, 2).
    body.ApplyForceAt(V(0, 2, 0), V(2, 0, 0));
    ExpectNear(body.GetTorque(), V(0, 0, 2));
    ExpectNear(body.GetForce(), V(0, 2, 0));
    body.SetAngularVelocity(V(0, 0, 1));
    // The force has not been integrated, so the body's own velocity is still zero and only the
    // spin counts: (0, 0, 1) × (1, 0, 0) = (0, 1, 0).
    ExpectNear(body.GetPointVelocityAt(V(2, 0, 0)), V(0, 1, 0));
    // Initialise clears the pending torque and also puts the body back at the origin.
    body.Initialise();
    ExpectNear(body.GetTorque(), V(0, 0, 0));
    ExpectNear(body.GetPosition(), V(0, 0, 0));
}

TEST(plPhysicsKinematicBodyTest, TickTurnsByTheAngularVelocityAndMovesSemiImplicitly)
{
    Counting<plPhysicsKinematicBody> body;
    body.Tick(0.5f);
    EXPECT_EQ(body.m_orientationCalls, 0) << "no turn, no orientation update";

    body.SetAngularMass(2.0f);
    body.ApplyTorque(V(0, 0, c_pi)); // ω += τ dt / I = π/2 about z over dt 1
    body.ApplyForce(V(2, 0, 0));
    body.Tick(1.0f);
    EXPECT_EQ(body.m_orientationCalls, 1);
    ExpectNear(body.GetAngularVelocity(), V(0, 0, c_pi / 2));
    // A quarter turn about z carries the x axis onto y.
    ExpectNear(body.GetOrientation().TransformVector(V(1, 0, 0)), V(0, 1, 0));
    ExpectNear(body.GetVelocity(), V(2, 0, 0));
    ExpectNear(body.GetPosition(), V(2, 0, 0)); // moved with the new velocity
    ExpectNear(body.GetTorque(), V(0, 0, 0));

    // Integrate changes velocities only.
    body.ApplyTorque(V(0, 0, 2));
    body.Integrate(1.0f);
    // The torque adds 2 × 1 / 2 = 1 to the angular velocity.
    ExpectNear(body.GetAngularVelocity(), V(0, 0, c_pi / 2 + 1));
    ExpectNear(body.GetPosition(), V(2, 0, 0));
    // The count is still 1, as Integrate does not turn the body even though it is spinning.
    EXPECT_EQ(body.m_orientationCalls, 1);
}

TEST(plPhysicsKinematicBodyTest, ClampsAndScalarAngularMass)
{
    plPhysicsKinematicBody body;
    body.SetMaximumAngularVelocity(2.0f);
    body.SetAngularVelocity(V(0, 2, 0));
    ExpectNear(body.GetAngularVelocity(), V(0, 2, 0)); // equal to the maximum: kept
    body.SetAngularVelocity(V(0, 0, 4));
    ExpectNear(body.GetAngularVelocity(), V(0, 0, 2));

    // Only the x component of the angular mass counts here.
    plPhysicsKinematicBody spinner;
    // A radius of 0.5 gives a volume of 4/3 π × 0.125 = 0.5236, so a density of 1 counts as 1000
    // per unit of volume and the mass is 523.6. The angular mass is 2/5 m r² = 0.4 × 523.6 × 0.25
    // = 52.36, the same on each axis.
    spinner.SetInertiaAsSphere(1.0f, 0.5f);
    EXPECT_NEAR(spinner.GetMass(), 523.599f, 1e-2f);
    EXPECT_NEAR(spinner.GetAngularMass().y, 52.36f, 1e-2f);
    EXPECT_NEAR(spinner.GetInverseAngularMass().z, 1.0f / 52.36f, 1e-5f);
    spinner.SetAngularVelocity(V(1, 2, 3));
    // The momentum is the angular velocity times the x component alone, the scalar rule of this
    // body.
    ExpectNear(spinner.GetAngularMomentum(), V(1, 2, 3) * spinner.GetAngularMass().x, 1e-3f);
    spinner.SetAngularMomentum(V(52.36f, 0, 0));
    EXPECT_NEAR(spinner.GetAngularVelocity().x, 1.0f, 1e-4f);
}

TEST(plPhysicsKinematicBodyTest, OrientationIsStoredAsGivenAndGetMatrixIsShared)
{
    plPhysicsKinematicBody a;
    plPhysicsKinematicBody b;
    // The first argument is w, so this quaternion has length 2 and a normalising step would be
    // noticed.
    a.SetOrientation(mlQuaternion(2.0f, 0, 0, 0));
    a.Tick(1.0f);
    EXPECT_EQ(a.GetOrientation().w, 2.0f) << "a kinematic body never normalises";

    a.SetOrientation(mlQuaternion(mlVectorZ, c_pi / 2));
    a.SetPosition(V(1, 2, 3));
    // The reference points at a matrix shared between bodies, so it holds a's values only until
    // another body asks for its matrix.
    const mlMatrix3x4& m = a.GetMatrix();
    // Row 0 is the body's x axis in the world, here turned onto y.
    ExpectNear(m.m_row[0], V(0, 1, 0));
    ExpectNear(m.m_row[3], V(1, 2, 3));
    b.GetMatrix();
    EXPECT_EQ(&m, &b.GetMatrix());
    ExpectNear(m.m_row[3], V(0, 0, 0)); // the next call overwrote it
}

TEST(plPhysicsDynamicBodyTest, OriginAndCentreOfMass)
{
    plPhysicsDynamicBody body;
    body.SetOrientation(mlQuaternion(mlVectorZ, c_pi / 2));
    body.SetCenterOfMassOffset(V(1, 0, 0));
    // The position set is that of the origin, not the centre of mass. The offset (1, 0, 0) turned
    // by 90 degrees is (0, 1, 0), which puts the centre at (5, 6, 0).
    body.SetPosition(V(5, 5, 0));
    ExpectNear(body.GetPosition(), V(5, 5, 0));
    ExpectNear(body.GetCenterOfMassPosition(), V(5, 6, 0));
    EXPECT_EQ(&body.GetMatrix(), &body.GetMatrix());
    ExpectNear(body.GetMatrix().m_row[3], V(5, 5, 0));

    // Turning about the origin carries the centre of mass around it.
    body.SetAngularVelocity(V(0, 0, c_pi / 2));
    // A second quarter turn makes 180 degrees in all, so the offset points along -x and the centre
    // moves to (4, 5, 0) while the origin stays.
    body.Tick(1.0f);
    ExpectNear(body.GetPosition(), V(5, 5, 0));
    ExpectNear(body.GetCenterOfMassPosition(), V(4, 5, 0));
}

TEST(plPhysicsDynamicBodyTest, VelocityKeepsSpeedAndDirection)
{
    plPhysicsDynamicBody body;
    body.SetVelocity(V(3, 4, 0));
    // (3, 4, 0) splits into a speed of 5 and the unit direction (0.6, 0.8, 0).
    EXPECT_FLOAT_EQ(body.GetSpeed(), 5.0f);
    ExpectNear(body.GetDirection(), V(0.6f, 0.8f, 0));
    // A limit of zero clears the direction too, so no old direction survives a stopped body.
    body.SetMaximumVelocity(0.0f);
    ExpectNear(body.GetVelocity(), V(0, 0, 0));
    EXPECT_EQ(body.GetSpeed(), 0.0f);
    ExpectNear(body.GetDirection(), V(0, 0, 0));
}

struct DampingCase
{
    const char* name;
    float linear;
    float angular;
    float dt;
    // One Tick multiplies the velocity by 1 - linear × dt, but not by less than 0: 1 - 3 × 1 = -2
    // becomes 0, and a damping of -1 over 0.5 gives 1.5.
    float linearFactor;
    // Follows the same rule, except that a negative damping leaves the factor at 1.
    float angularFactor;
};

TEST(plPhysicsDynamicBodyTest, DampingNeverReversesAMotion)
{
    const DampingCase cases[] = {
        {"half a second of 1", 1.0f, 1.0f, 0.5f, 0.5f, 0.5f},
        {"exactly stops", 2.0f, 2.0f, 0.5f, 0.0f, 0.0f},
        // A long step clamps the factor at 0 instead of turning the motion round.
        {"long step", 3.0f, 3.0f, 1.0f, 0.0f, 0.0f},
        {"negative linear speeds up, negative angular does nothing", -1.0f, -1.0f, 0.5f, 1.5f, 1.0f},
    };
    for (const DampingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        plPhysicsDynamicBody body;
        body.SetLinearDamping(c.linear);
        body.SetAngularDamping(c.angular);
        body.SetVelocity(V(2, 0, 0));
        body.SetAngularVelocity(V(0, 0, 1));
        body.Tick(c.dt);
        ExpectNear(body.GetVelocity(), V(2 * c.linearFactor, 0, 0));
        ExpectNear(body.GetAngularVelocity(), V(0, 0, c.angularFactor));

        // plPhysics is checked through its momentum, which the same angular factor has to scale.
        plPhysics rigid;
        rigid.SetAngularDamping(c.angular);
        rigid.SetAngularMomentum(V(0, 0, 1));
        rigid.Tick(c.dt);
        ExpectNear(rigid.GetAngularMomentum(), V(0, 0, c.angularFactor));
    }
}

TEST(plPhysicsTest, InverseInertiaFollowsTheOrientation)
{
    plPhysics body;
    body.SetAngularMass(V(1, 2, 4));
    // The reference is kept through the changes below, so the later checks see the matrix being
    // updated in place.
    const mlMatrix3x3& i = body.GetInverseInertia();
    ExpectNear(i.m_row[0], V(1, 0, 0));
    ExpectNear(i.m_row[1], V(0, 0.5f, 0));
    ExpectNear(i.m_row[2], V(0, 0, 0.25f));

    // Body x now along world y: the world y axis gets the body's x inertia.
    body.SetOrientation(mlQuaternion(mlVectorZ, c_pi / 2));
    // World x now lies along the body's y axis, whose angular mass of 2 gives 0.5.
    ExpectNear(i.m_row[0], V(0.5f, 0, 0));
    ExpectNear(i.m_row[1], V(0, 1, 0));
    ExpectNear(i.m_row[2], V(0, 0, 0.25f));

    body.SetAngularMomentum(V(2, 2, 2));
    // Each component is the world-space inverse inertia times 2: 0.5 × 2, 1 × 2 and 0.25 × 2.
    ExpectNear(body.GetAngularVelocity(), V(1, 2, 0.5f));
    ExpectNear(body.GetAngularVelocityFromMomentum(V(2, 0, 0)), V(1, 0, 0));

    // From ω back to the momentum through the body-space masses.
    body.SetAngularVelocity(V(1, 1, 1));
    // World x carries the body's y mass of 2 and world y the x mass of 1, hence (2, 1, 4).
    ExpectNear(body.GetAngularMomentum(), V(2, 1, 4));
    ExpectNear(body.GetAngularVelocity(), V(1, 1, 1));
}

TEST(plPhysicsTest, TickNormalisesAndRefreshesEvenAtRest)
{
    Counting<plPhysics> body;
    body.SetOrientation(mlQuaternion(2.0f, 0, 0, 0));
    // Setters may ask for an orientation update as well, so the step is measured against the count
    // before it.
    const int before = body.m_orientationCalls;
    body.Tick(0.1f);
    EXPECT_EQ(body.m_orientationCalls, before + 1);
    // The length of 2 is brought back to 1 although nothing turns, unlike the kinematic body,
    // which skips the update at rest.
    EXPECT_FLOAT_EQ(body.GetOrientation().w, 1.0f);

    // A torque impulse: Integrate(1) changes the momentum at once and moves nothing.
    body.SetPosition(V(1, 1, 1));
    body.ApplyTorque(V(0, 0, 3));
    body.ApplyForce(V(1, 0, 0));
    body.Integrate(1.0f);
    ExpectNear(body.GetAngularMomentum(), V(0, 0, 3));
    ExpectNear(body.GetAngularVelocity(), V(0, 0, 3));
    ExpectNear(body.GetVelocity(), V(1, 0, 0));
    ExpectNear(body.GetPosition(), V(1, 1, 1));
    EXPECT_EQ(body.GetOrientation().w, 1.0f);
}

TEST(plPhysicsTest, ClampScalesMomentumAndVelocityTogether)
{
    plPhysics body;
    body.SetAngularMass(V(2, 2, 2));
    body.SetMaximumAngularVelocity(1.0f);
    body.SetAngularMomentum(V(0, 0, 8));
    // A momentum of 8 over a mass of 2 would spin at 4. The limit of 1 scales by 1/4, and the
    // momentum must shrink from 8 to 2 with it or the two would disagree.
    ExpectNear(body.GetAngularVelocity(), V(0, 0, 1));
    ExpectNear(body.GetAngularMomentum(), V(0, 0, 2));
}

// With three different masses the angular velocity shifts as the body turns, yet without torque
// the momentum must stay put. The 600 steps of 1/60 cover ten seconds, long enough for drift to
// show.
TEST(plPhysicsTest, FreeSpinKeepsItsMomentum)
{
    plPhysics body;
    body.SetAngularMass(V(1, 2, 3));
    body.SetAngularMomentum(V(0.3f, 0.5f, 0.2f));
    for (int i = 0; i < 600; ++i)
    {
        body.Tick(1.0f / 60.0f);
    }
    ExpectNear(body.GetAngularMomentum(), V(0.3f, 0.5f, 0.2f));
    const mlQuaternion& q = body.GetOrientation();
    // The squared length of the quaternion stays 1 as well, so the orientation remains a pure
    // rotation.
    EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0f, 1e-5f);
}

class plPhysicsSerialiseTest : public hrTest::SerialiserFolder
{
};

TEST_F(plPhysicsSerialiseTest, RoundTripsEveryField)
{
    // The values set here differ from a fresh body's, so a field that is not stored shows up in
    // the copy.
    plPhysics body;
    body.SetMass(3.0f);
    body.SetAngularMass(V(1, 2, 4));
    body.SetOrientation(mlQuaternion(mlVectorY, 0.7f));
    body.SetCenterOfMassOffset(V(0.5f, 0, 0));
    body.SetPosition(V(1, 2, 3));
    body.SetVelocity(V(0, 3, 0));
    body.SetAngularMomentum(V(1, 0, 1));
    body.SetLinearDamping(0.25f);
    body.SetAngularDamping(0.5f);
    const std::string bytes = WriteBinary([&](hrSerialiser& s) { body.Serialise(s); });

    plPhysics copy;
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { copy.Serialise(s); }));
    EXPECT_EQ(copy.GetMass(), 3.0f);
    EXPECT_EQ(copy.GetOrientation().y, body.GetOrientation().y);
    ExpectNear(copy.GetPosition(), V(1, 2, 3));
    ExpectNear(copy.GetCenterOfMassPosition(), body.GetCenterOfMassPosition());
    ExpectNear(copy.GetAngularMomentum(), body.GetAngularMomentum());
    // The inverse inertia depends on both mass and orientation, so it must match them after
    // reading and not keep the values of a fresh body.
    ExpectNear(copy.GetInverseInertia().m_row[2], body.GetInverseInertia().m_row[2]);
    EXPECT_EQ(copy.GetLinearDamping(), 0.25f);
    EXPECT_EQ(copy.GetAngularDamping(), 0.5f);
    EXPECT_EQ(copy.GetSpeed(), 3.0f);
    // The whole run again: nothing is left over or missing.
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { copy.Serialise(s); }), bytes);
}

} // namespace
