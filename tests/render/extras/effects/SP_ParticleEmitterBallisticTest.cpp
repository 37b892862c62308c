// The ballistic emitter: the shared random draws and the release spread, acceleration and damping,
// its bounding sphere, clones and stored forms.

#include "tests/render/extras/effects/SP_EffectTestFixture.h"
#include "tests/render/scene/SP_SceneFileBytes.h"

#include "render/extras/effects/SP_ParticleEmitterBallistic.h"

#include "render/scene/SP_SceneSerialise.h"

#include <cmath>
#include <memory>

namespace
{

using Ballistic = spxParticleEmitterBallistic;

// Calls Release and Tick directly instead of stepping the manager, so the static state an update
// relies on is set by hand.
class spxParticleEmitterBallisticTest : public spTest::EffectFixture
{
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // The random state is shared by all emitters. Starting each test from 0 makes its draws
        // the same whichever tests ran before.
        Ballistic::SetRandomState(0);
        spxEffectBase::s_isRootLevel = true;
    }
    void TearDown() override
    {
        // The flag is static and would otherwise carry over into the next test.
        spxEffectBase::s_isRootLevel = false;
        EffectFixture::TearDown();
    }

    // An emitter of count records releasing one particle an update at the velocity.
    static std::unique_ptr<Ballistic> Make(int count, const mlVector3D& velocity)
    {
        auto emitter = std::make_unique<Ballistic>();
        emitter->SetReleaseVelocity(velocity);
        // At 30 a second, a step of 1/30 releases one particle.
        emitter->SetReleaseRate(30.0f);
        emitter->SetParticleLife(10.0f);
        // Records come with a stored emitter or a clone; this one borrows a counted emitter's.
        spxParticleEmitterBase counted(count, false);
        counted.SetReleaseRate(30.0f);
        counted.SetParticleLife(10.0f);
        counted.SetReleaseVelocity(velocity);
        // The counted emitter has the same rate, life and velocity, so the result holds them
        // whichever side the clone takes them from. Spread, acceleration and damping are left for
        // the test to set afterwards.
        counted.CloneData(*emitter);
        return emitter;
    }
};

TEST_F(spxParticleEmitterBallisticTest, ANewEmitterDrawsStreaksAndIsMadeByItsFactory)
{
    Ballistic emitter;
    EXPECT_EQ(emitter.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Streaks);
    // Nothing here added it: constructing an emitter puts it on the manager's update set, which is
    // why the manager must be started first.
    EXPECT_TRUE(spxEffectManager::IsInUpdateList(&emitter));
    EXPECT_EQ(emitter.GetCodeVersion(), 2);
    std::unique_ptr<spxEffectBase> made(spxEffectFactory::Create("EmitterBallistic"));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetEffectType(), "EmitterBallistic");
    EXPECT_EQ(static_cast<Ballistic*>(made.get())->GetRenderStyle(),
              spxParticleEmitterBase::RenderStyle_Streaks);
}

TEST_F(spxParticleEmitterBallisticTest, DrawsFollowTheSharedSequenceFromMinusOneToJustBelowOne)
{
    // From state 0 the first draw is exactly -1 and leaves 12345 behind; the spread test below
    // counts on that first value.
    EXPECT_EQ(Ballistic::Random(), -1.0f);
    EXPECT_EQ(Ballistic::GetRandomState(), 12345u);
    // Each bound starts at the opposite end, so the loop has to reach both extremes itself; the -1
    // drawn above does not count.
    float low = 1.0f;
    float high = -1.0f;
    for (int i = 0; i < 100000; ++i)
    {
        const float r = Ballistic::Random();
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_EQ(low, -1.0f);
    // The largest draw is 1 - 1/128, so 1 itself is not reached.
    EXPECT_EQ(high, 127.0f / 128.0f);
}

TEST_F(spxParticleEmitterBallisticTest, TheSpreadMovesEachComponentByAtMostItsSize)
{
    auto still = Make(4, mlVector3D(1, 2, 3));
    still->Release(0);
    const auto& p = still->GetParticleArray()[0];
    EXPECT_EQ(p.m_velocity.x, 1.0f);
    EXPECT_EQ(p.m_velocity.y, 2.0f);
    EXPECT_EQ(p.m_velocity.z, 3.0f);
    // No draw was taken.
    EXPECT_EQ(Ballistic::GetRandomState(), 0u);

    auto spread = Make(4, mlVector3D(1, 2, 3));
    spread->SetReleaseVelocitySpread(2.0f);
    spread->Release(1);
    // The first draw of the sequence is -1: x moves by the whole spread downwards.
    EXPECT_EQ(spread->GetParticleArray()[1].m_velocity.x, -1.0f);
    float low = 0.0f;
    float high = 0.0f;
    for (int i = 0; i < 20000; ++i)
    {
        // The same record is overwritten on each pass, and three components a release give 60000
        // draws, enough to meet both ends of the range.
        spread->Release(2);
        const auto& v = spread->GetParticleArray()[2].m_velocity;
        for (float d : {v.x - 1.0f, v.y - 2.0f, v.z - 3.0f})
        {
            low = std::min(low, d);
            high = std::max(high, d);
        }
    }
    EXPECT_EQ(low, -2.0f);
    // The spread times the largest draw: 2 * 127/128 = 1.984375, which a float holds exactly, as
    // it does -2.
    EXPECT_EQ(high, 1.984375f);
}

TEST_F(spxParticleEmitterBallisticTest, ATickMovesByTheOldVelocityThenAcceleratesAndDamps)
{
    auto emitter = Make(2, mlVector3D(0, 0, 0));
    emitter->SetAcceleration(mlVector3D(0, 0, -30));
    emitter->SetDamping(0.5f);
    // The record is filled by hand rather than released, so the starting values are exact.
    auto& p = emitter->GetParticleArray()[0];
    p.m_age = 0.0f;
    p.m_position = mlVector3DPacked(0, 0, 0);
    p.m_velocity = mlVector3DPacked(3, 0, 0);
    const float dt = 1.0f / 30.0f;
    emitter->Tick(dt, 0, 0);
    // Age is a fraction of the particle's life: 1/30 of a second out of 10 adds 1/300.
    EXPECT_FLOAT_EQ(p.m_age, 0.1f * dt);
    EXPECT_FLOAT_EQ(p.m_position.x, 0.1f);
    // Still 0 because the move used the velocity from before the acceleration; accelerating first
    // would have given -1/30.
    EXPECT_EQ(p.m_position.z, 0.0f);
    const float keep = 1.0f - 0.5f / 30.0f;
    EXPECT_FLOAT_EQ(p.m_velocity.x, 3.0f * keep);
    // Acceleration comes before damping: -30 / 30 = -1 is added first, then scaled by keep (about
    // 0.983) to about -0.983. Damping first would leave exactly -1.
    EXPECT_FLOAT_EQ(p.m_velocity.z, -1.0f * keep);

    // A damped part beyond the whole velocity stops the particle instead of turning it round.
    emitter->SetAcceleration(mlVector3D(0, 0, 0));
    // 1000 / 30 is about 33 times the velocity. Without the limit the factor would be about -32,
    // and the 2.95 left in x would turn into about -95.
    emitter->SetDamping(1000.0f);
    emitter->Tick(dt, 0, 0);
    EXPECT_EQ(p.m_velocity.x, 0.0f);
    EXPECT_EQ(p.m_velocity.z, 0.0f);
}

TEST_F(spxParticleEmitterBallisticTest, TheBoundingSphereCoversLifeSpreadAndAcceleration)
{
    Ballistic emitter;
    emitter.SetPosition(mlVector3D(1, 2, 3));
    emitter.SetParticleLife(2.0f);
    emitter.SetReleaseVelocity(mlVector3D(3, 4, 0));
    emitter.SetReleaseVelocitySpread(1.0f);
    emitter.SetAcceleration(mlVector3D(0, 0, -2));
    emitter.SetRadiusDelta(0.5f);
    const spBoundingVolume volume = emitter.GetBoundingVolume();
    EXPECT_EQ(volume.GetSphereCentre().z, 3.0f);
    // The velocity (3, 4, 0) has length 5; with the spread of 1 it lasts for a life of 2, which
    // gives 12. The other two terms bring the radius to 14.5.
    EXPECT_FLOAT_EQ(volume.GetSphereRadius(), 0.5f + 2.0f * (1.0f + 5.0f) + 2.0f);
}

TEST_F(spxParticleEmitterBallisticTest, ClonesTransformsAndStoredFormsKeepTheBallisticSettings)
{
    Ballistic emitter;
    // These three values are exact in binary, so they can be compared with EXPECT_EQ after cloning
    // and after a trip through either stored form.
    emitter.SetReleaseVelocitySpread(0.75f);
    emitter.SetAcceleration(mlVector3D(0, 0, -9.5f));
    emitter.SetDamping(0.25f);
    Ballistic copy;
    emitter.CloneData(copy);
    EXPECT_EQ(copy.GetReleaseVelocitySpread(), 0.75f);
    EXPECT_EQ(copy.GetAcceleration().z, -9.5f);
    EXPECT_EQ(copy.GetDamping(), 0.25f);

    mlTransform turn;
    // Turning z onto y carries the downward acceleration from z to y. The tolerance allows for
    // rounding in the rotation.
    turn.SetRotation(mlQuaternionFromVectorRotation(mlVector3D(0, 0, 1), mlVector3D(0, 1, 0)));
    copy.TransformCoordinates(turn);
    EXPECT_NEAR(copy.GetAcceleration().y, -9.5f, 1e-2f);

    std::unique_ptr<spxEffectGroup> group(new spxEffectGroup);
    group->SetName("spray");
    auto* stored = new Ballistic;
    // Cloned from emitter, not from copy, whose acceleration has just been turned; the stored z
    // must still be -9.5.
    emitter.CloneData(*stored);
    group->AddEffect(stored);
    const std::string bytes = spTest::WriteNodeBytes(*group);
    const std::unique_ptr<spSceneNode> owned(spTest::ReadNodeBytes(bytes));
    spSceneNode* node = owned.get();
    ASSERT_NE(node, nullptr);
    auto* read = static_cast<Ballistic*>(static_cast<spxEffectGroup*>(node)->GetEffect(0));
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetEffectType(), "EmitterBallistic");
    EXPECT_EQ(read->GetReleaseVelocitySpread(), 0.75f);
    EXPECT_EQ(read->GetAcceleration().z, -9.5f);
    EXPECT_EQ(read->GetDamping(), 0.25f);

    // Each of the three Version lines opens the settings of one layer, the ballistic ones last.
    // Settings the test never touched appear with the values a new emitter has, such as a count of
    // 0 and the render style 1 for streaks.
    const std::string text = "~EffectGroup \"spray\"\n"
                             "{\n"
                             "\teffect count: 1\n"
                             "\t~EmitterBallistic\n"
                             "\t{\n"
                             "\t\tVersion\t2\n"
                             "\t\tPosition: (0 0 0 )\n"
                             "\t\tRadius: 1\n"
                             "\t\tColor: (1 1 1 1 )\n"
                             "\t\tPixelBlend      0\n"
                             "\t\tTexture\t\"\"\n"
                             "\t\tVersion\t2\n"
                             "\t\tParticle count: 0\n"
                             "\t\tRelease rate: 1\n"
                             "\t\tParticle life: 1\n"
                             "\t\tRelease velocity: (0 0 0 )\n"
                             "\t\tRadius delta: 0\n"
                             "\t\tRelease enabled: true\n"
                             "\t\t Update in world space: true\n"
                             "\t\t RenderStyle:    1\n"
                             "\t\tRadiusFunction: 0\n"
                             "\t\tColorFunction:  0\n"
                             "\t\tVertexFunction: 0\n"
                             "\t\tVersion\t2\n"
                             "\t\tRelease velocity spread: 0.75\n"
                             "\t\tAcceleration: (0 0 -9.5 )\n"
                             "\t\tDamping: 0.25\n"
                             "\t}\n" +
                             spTest::PlainNodeText() + "}\n";
    const std::unique_ptr<spSceneNode> fromText = ReadNodeText(text);
    ASSERT_NE(fromText, nullptr);
    // Writing the text's node back as binary compares all stored settings at once, including those
    // not checked one by one above.
    EXPECT_EQ(spTest::WriteNodeBytes(*fromText), bytes);
}

} // namespace
