/*
 * Checks a point mass against numbers worked by hand: stepping, velocity clamping, collision
 * impulse, friction and the stored form. The impulse and friction calls only return a value; a
 * test that wants the effect applies it as a force and integrates over a step of 1, which makes a
 * force act as an impulse. Tick changes velocity and position, Integrate only velocity. The
 * storage tests pass a 512 byte buffer from WriteBody to ReadBody, which wrap the contents in a
 * block of the same name.
 */
#include "physics/PL_PhysicsKinematicParticle.h"

#include "PL_TestHelpers.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <gtest/gtest.h>

namespace
{

// With the default mass of 1 an impulse equals the change of velocity, which keeps the expected
// numbers simple.
plPhysicsKinematicParticle Particle(const mlVector3D& position, const mlVector3D& velocity, float mass = 1.0f)
{
    plPhysicsKinematicParticle particle;
    particle.SetMass(mass);
    particle.SetPosition(position);
    particle.SetVelocity(velocity);
    return particle;
}

// The checks are not fatal, so a wrong vector reports each component that is off.
void ExpectVector(const mlVector3D& actual, const mlVector3D& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(plPhysicsKinematicParticleTest, StartsAtRestWithUnitMassAndIdentityOrientation)
{
    plPhysicsKinematicParticle particle;
    EXPECT_EQ(particle.GetMass(), 1.0f);
    EXPECT_EQ(particle.GetInverseMass(), 1.0f);
    // The default limit is so large that ordinary velocities pass unclamped.
    EXPECT_EQ(particle.GetMaximumVelocity(), 3.4028235e37f);
    ExpectVector(particle.GetPosition(), mlVector3DZero);

    // The rotation operations of a point mass do nothing.
    particle.SetOrientation(mlQuaternion(mlVectorZ, 1.0f));
    particle.ApplyTorque(mlVector3D(1.0f, 2.0f, 3.0f));
    particle.SetAngularMomentum(mlVector3D(1.0f, 2.0f, 3.0f));
    // A turn of 1 radian about z would give w = cos(0.5), about 0.88, so a w of exactly 1 shows
    // that the orientation was ignored.
    EXPECT_EQ(particle.GetOrientation().w, 1.0f);
    EXPECT_FALSE(particle.HasRotation());
    ExpectVector(particle.GetAngularVelocityFromMomentum(mlVector3D(1.0f, 0.0f, 0.0f)), mlVector3DZero);

    particle.SetPosition(mlVector3D(4.0f, 5.0f, 6.0f));
    // Row 3 of the matrix holds the position and row 0 the x axis, which stays unturned.
    const mlMatrix3x4& matrix = particle.GetMatrix();
    ExpectVector(matrix.m_row[3], mlVector3D(4.0f, 5.0f, 6.0f));
    ExpectVector(matrix.m_row[0], mlVectorX);
}

TEST(plPhysicsKinematicParticleTest, TickIntegratesSemiImplicitlyAndIntegrateDoesNotMove)
{
    plPhysicsKinematicParticle particle =
        Particle(mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(2.0f, 0.0f, 0.0f), 2.0f);
    // No force acts, so the mass of 2 plays no part: x = 1 + 2 × 0.5 = 2.
    particle.Tick(0.5f);
    ExpectVector(particle.GetPosition(), mlVector3D(2.0f, 0.0f, 0.0f));

    // Even a full second leaves the position alone, because Integrate applies pending forces to
    // the velocity and no more.
    particle.Integrate(1.0f);
    ExpectVector(particle.GetPosition(), mlVector3D(2.0f, 0.0f, 0.0f));
    ExpectVector(particle.GetVelocity(), mlVector3D(2.0f, 0.0f, 0.0f));

    // Forces of a step add up; the new velocity moves the particle in the same step.
    particle.ApplyForce(mlVector3D(0.0f, 4.0f, 0.0f));
    // The point of application is 100 units away, yet a point mass has no lever arm, so this force
    // simply adds to the first for a total of 8 along y.
    particle.ApplyForceAt(mlVector3D(0.0f, 4.0f, 0.0f), mlVector3D(100.0f, 0.0f, 0.0f));
    particle.Tick(0.5f);
    // 8 / 2 × 0.5 adds 2 to the y velocity.
    ExpectVector(particle.GetVelocity(), mlVector3D(2.0f, 2.0f, 0.0f));
    // The y position reaches 2 × 0.5 = 1; moving with the old velocity would have left it at 0.
    ExpectVector(particle.GetPosition(), mlVector3D(3.0f, 1.0f, 0.0f));
    // Tick uses up the accumulated force, so the next step does not apply it again.
    ExpectVector(particle.GetForce(), mlVector3DZero);
}

TEST(plPhysicsKinematicParticleTest, MaximumVelocityClampsAtOnce)
{
    // The velocity (3, 4, 0) has a speed of exactly 5, which the first limit equals.
    plPhysicsKinematicParticle particle = Particle(mlVector3DZero, mlVector3D(3.0f, 4.0f, 0.0f));
    particle.SetMaximumVelocity(5.0f);
    ExpectVector(particle.GetVelocity(), mlVector3D(3.0f, 4.0f, 0.0f)); // equality does not clamp
    // Lowering the limit rescales the velocity already stored, without waiting for a step: 2.5 / 5
    // halves each component and keeps the direction.
    particle.SetMaximumVelocity(2.5f);
    ExpectVector(particle.GetVelocity(), mlVector3D(1.5f, 2.0f, 0.0f));
    particle.SetMaximumVelocity(0.0f);
    ExpectVector(particle.GetVelocity(), mlVector3DZero);
}

// The impulse is the closing speed along the normal divided by the sum of the inverse masses.
// Heavy A closes at 2 with inverse masses 1/3 and 1, giving 2 / (4/3) = 1.5. A pair that slides
// past or separates gets 0, never a negative impulse that would pull it together.
TEST(plPhysicsKinematicParticleTest, BaseCollisionImpulse)
{
    const mlVector3D n = mlVectorX;
    struct Case
    {
        const char* name;
        mlVector3D velocityA;
        mlVector3D velocityB;
        float massA;
        float massB;
        float twoBody;
        // Without a second body only A's own speed and mass count, as if it hit something
        // immovable: 1 × 3 = 3 for heavy A.
        float world;
    };
    const Case cases[] = {
        {"head on", mlVector3D(-1.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f},
        {"heavy A", mlVector3D(-1.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), 3.0f, 1.0f, 1.5f, 3.0f},
        {"resting", mlVector3D(0.0f, 2.0f, 0.0f), mlVector3DZero, 1.0f, 1.0f, 0.0f, 0.0f},
        {"separating", mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(-1.0f, 0.0f, 0.0f), 1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The normal +x points from B to A, so a negative x velocity of A is an approach.
        const plPhysicsKinematicParticle a = Particle(mlVector3D(1.0f, 0.0f, 0.0f), c.velocityA, c.massA);
        const plPhysicsKinematicParticle b = Particle(mlVector3D(-1.0f, 0.0f, 0.0f), c.velocityB, c.massB);
        EXPECT_NEAR(a.GetBaseCollisionImpulse(mlVector3DZero, n, b), c.twoBody, 1e-6f);
        EXPECT_NEAR(a.GetBaseCollisionImpulse(mlVector3DZero, n), c.world, 1e-6f);
    }
}

// The two particles close at a speed of 2, so an x normal would give an impulse of 1. The zeros
// therefore come from the normal alone, and a division by its length would show up as a NaN that
// fails the comparisons.
TEST(plPhysicsKinematicParticleTest, ZeroNormalGivesNoImpulseAndNoFriction)
{
    const plPhysicsKinematicParticle a = Particle(mlVector3DZero, mlVector3D(-1.0f, 0.5f, 0.0f));
    const plPhysicsKinematicParticle b = Particle(mlVector3DZero, mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(a.GetBaseCollisionImpulse(mlVector3DZero, mlVector3DZero, b), 0.0f);
    EXPECT_EQ(a.GetBaseCollisionImpulse(mlVector3DZero, mlVector3DZero), 0.0f);
    ExpectVector(a.GetFrictionForce(mlVector3DZero, mlVector3DZero, b, 1.0f, 1.0f), mlVector3DZero);
    ExpectVector(a.GetFrictionForce(mlVector3DZero, mlVector3DZero, 1.0f, 1.0f), mlVector3DZero);
}

// Friction opposes the sliding part of the velocity with the smaller of normalImpulse × friction
// and the impulse that stops the sliding. In the first case 1 × 0.5 = 0.5 is below both caps; in
// the second 10 × 0.5 = 5 exceeds them, so the caps 1 and 2 apply.
TEST(plPhysicsKinematicParticleTest, FrictionIsCappedByTheStoppingImpulse)
{
    const mlVector3D n = mlVectorZ;
    struct Case
    {
        const char* name;
        // Motion along the z normal is not sliding, so (0, 0, -3) gives no friction; with no
        // sliding direction the result has to be zero, not a division by zero.
        mlVector3D velocityA;
        float normalImpulse;
        float friction;
        mlVector3D twoBody; // B at rest, both of mass 1
        mlVector3D world;
    };
    const Case cases[] = {
        // Sliding at 2 along x: stopping takes 1 between two particles, 2 against the world.
        {"below the cap", mlVector3D(2.0f, 0.0f, -1.0f), 1.0f, 0.5f, mlVector3D(-0.5f, 0.0f, 0.0f),
         mlVector3D(-0.5f, 0.0f, 0.0f)},
        {"capped", mlVector3D(2.0f, 0.0f, -1.0f), 10.0f, 0.5f, mlVector3D(-1.0f, 0.0f, 0.0f),
         mlVector3D(-2.0f, 0.0f, 0.0f)},
        {"no sliding", mlVector3D(0.0f, 0.0f, -3.0f), 10.0f, 0.5f, mlVector3DZero, mlVector3DZero},
        {"at rest", mlVector3DZero, 10.0f, 0.5f, mlVector3DZero, mlVector3DZero},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const plPhysicsKinematicParticle a = Particle(mlVector3DZero, c.velocityA);
        const plPhysicsKinematicParticle b = Particle(mlVector3DZero, mlVector3DZero);
        ExpectVector(a.GetFrictionForce(mlVector3DZero, n, b, c.normalImpulse, c.friction), c.twoBody);
        ExpectVector(a.GetFrictionForce(mlVector3DZero, n, c.normalImpulse, c.friction), c.world);
    }
}

TEST(plPhysicsKinematicParticleTest, CappedFrictionStopsAParticlePairSliding)
{
    plPhysicsKinematicParticle a = Particle(mlVector3DZero, mlVector3D(3.0f, 1.0f, 0.0f));
    plPhysicsKinematicParticle b = Particle(mlVector3DZero, mlVector3D(-1.0f, 0.0f, 0.0f));
    // The relative sliding velocity is (4, 1, 0) and the limit of 100 is far above what stopping
    // needs. With two masses of 1 the friction on A is half of it reversed, (-2, -0.5, 0).
    const mlVector3D friction = a.GetFrictionForce(mlVector3DZero, mlVectorZ, b, 100.0f, 1.0f);
    a.ApplyForce(friction);
    // B gets the opposite force, so total momentum is kept and both end at (1, 0.5, 0).
    b.ApplyForce(-friction);
    a.Integrate(1.0f);
    b.Integrate(1.0f);
    ExpectVector(a.GetVelocity() - b.GetVelocity(), mlVector3DZero);
}

namespace
{

// Writes a block "Body" whose contents the function writes, and returns the bytes written.
template <typename Write>
int WriteBody(char (&buffer)[512], Write write)
{
    // The buffer is passed as a reference to an array, so sizeof yields 512 and not the size of a
    // pointer.
    hrBinaryMemoryOutputStream stream(buffer, sizeof(buffer));
    hrSerialiser serialiser(&stream);
    serialiser.BeginBlock("Body");
    write(serialiser);
    serialiser.EndBlock();
    // The position is taken after EndBlock, so the size covers the closed block.
    return stream.Tell();
}

void ReadBody(char (&buffer)[512], int size, plPhysicsKinematicParticle& particle)
{
    hrBinaryMemoryInputStream stream(buffer, size);
    hrSerialiser serialiser(&stream);
    // The block name must match the one WriteBody used.
    serialiser.BeginBlock("Body");
    // The same Serialise call writes or reads depending on the stream behind the serialiser.
    particle.Serialise(serialiser);
    serialiser.EndBlock();
    EXPECT_TRUE(serialiser.Good());
}

} // namespace

TEST(plPhysicsKinematicParticleTest, SerialiseRoundTripKeepsTheStoredInverseMass)
{
    plPhysicsKinematicParticle written =
        Particle(mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(4.0f, 5.0f, 6.0f), 4.0f);
    written.SetMaximumVelocity(50.0f);
    written.ApplyForce(mlVector3D(7.0f, 8.0f, 9.0f));
    char buffer[512];
    const int size = WriteBody(buffer, [&](hrSerialiser& s) { written.Serialise(s); });
    // Magic, block header, then version 2 and 3 + 3 floats and three vectors of 12 bytes.
    EXPECT_GT(size, 4 + 3 * 4 + 9 * 4);

    // This particle starts with the default mass and limit, so the values checked below can only
    // come from the buffer.
    plPhysicsKinematicParticle read;
    ReadBody(buffer, size, read);
    EXPECT_EQ(read.GetMass(), 4.0f);
    // A mass of 4 has an inverse that a float holds exactly, which permits an exact comparison.
    EXPECT_EQ(read.GetInverseMass(), 0.25f);
    EXPECT_EQ(read.GetMaximumVelocity(), 50.0f);
    ExpectVector(read.GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f));
    ExpectVector(read.GetVelocity(), mlVector3D(4.0f, 5.0f, 6.0f));
    // A force not yet integrated is part of the stored state.
    ExpectVector(read.GetForce(), mlVector3D(7.0f, 8.0f, 9.0f));
}

TEST(plPhysicsKinematicParticleTest, StoredVersionOutsideTwoIsFatal)
{
    struct Case
    {
        int version;
        // The text is a regular expression, hence the escaped full stops and brackets.
        const char* message;
    };
    const Case cases[] = {
        {1, "Cannot serialise plPhysics\\.  Incorrect plSerialiseVersion\\."},
        {3, "spSerialiseVersion\\(\\) -- code/data version mismatch during serialisation\\.\nData version "
            "\\(00000003\\) is more recent than code version \\(00000002\\)\\."},
    };
    for (const Case& c : cases)
    {
        char buffer[512];
        const int size = WriteBody(buffer,
                                   [&](hrSerialiser& s)
                                   {
                                       // The version goes first, where the reader expects it, with
                                       // plain floats behind it standing in for the fields.
                                       int version = c.version;
                                       s.Serialise(version);
                                       float value = 1.0f;
                                       for (int i = 0; i < 12; ++i)
                                       {
                                           s.Serialise(value);
                                       }
                                   });
        plPhysicsKinematicParticle particle;
        // The statement runs in a child process, so the fatal exit does not end the test run. The
        // comma operator sends the fatal message to stderr before the read starts, since that is
        // where the message is matched.
        EXPECT_EXIT((plTest::FatalToStderr(), ReadBody(buffer, size, particle)), testing::ExitedWithCode(1),
                    c.message);
    }
}
