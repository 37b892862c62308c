// The Enthoran gloop splash: its settings, the two updates of release (restarted by a second Begin),
// the cone out of the surface whatever the normal's length, its fall and the device states around its
// drawing.

#include "game/particles/behaviours/OV_EnthoranGloopBehaviour.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/render/SP_TestRenderDevice.h"

#include "game/materials/OV_RenderStateManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include "files/HR_Directory.h"

#include <cmath>
#include <string>

namespace
{

using ovEnthoranGloopBehaviourTest = ovTest::BehaviourFixture;

// The velocity of the next release of the behaviour, without moving the game's sequence.
mlVector3D NextVelocity(ovParticleEmitterBehaviour_EnthoranImpactGloopOne& gloop, uint32_t state)
{
    shRandom* random = shRandom::GetInstance();
    random->Seed(state);
    ovParticleEmitterBehaviour::ParticleBase p = {};
    gloop.Release(p, nullptr, 0);
    random->Seed(state);
    return mlVector3D(p.m_velocity);
}

} // namespace

TEST_F(ovEnthoranGloopBehaviourTest, Settings)
{
    ovParticleEmitterBehaviour_EnthoranImpactGloopOne gloop;
    EXPECT_EQ(gloop.Request().m_wantedCount, 100);
    EXPECT_EQ(gloop.Request().m_minimumCount, 100);
    // Looked up in the Enthoran gun's folder, which is left again.
    EXPECT_EQ(TextureName(gloop.m_texture), "Enthoran_gloop");
    ASSERT_FALSE(m_archive.m_lookups.empty());
    const std::string& lookup = m_archive.m_lookups.back();
    EXPECT_NE(lookup.find("/weapons/EnthoranGun"), std::string::npos) << lookup;
    EXPECT_EQ(std::string(hrDirectory::Get().c_str()).find("Enthoran"), std::string::npos);
    ovParticleEmitterStem& stem = Stem(gloop);
    gloop.Begin(stem, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 3000.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 0.8f);
    EXPECT_EQ(stem.GetRadius(), 0.25f);
    EXPECT_EQ(stem.GetRadiusDelta(), 0.15f);
    EXPECT_EQ(stem.GetColor().a, 0.5f);
    EXPECT_EQ(stem.GetColor().r, 1.0f);
    EXPECT_EQ(stem.GetPixelBlend(), 10);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeAlpha);
    EXPECT_EQ(stem.GetTexture(), gloop.m_texture);
    EXPECT_EQ(stem.GetPosition().y, 2.0f);
    EXPECT_EQ(stem.GetReleaseTimer(), 0.0f);
    EXPECT_FALSE(stem.IsDisabled());
    EXPECT_EQ(gloop.m_framesLeft, 2);
    gloop.End();
}

TEST_F(ovEnthoranGloopBehaviourTest, TwoUpdatesFillTheStemAndASecondBeginRestartsTheCount)
{
    ovParticleEmitterBehaviour_EnthoranImpactGloopOne gloop;
    ovParticleEmitterStem& stem = Stem(gloop);
    gloop.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    stem.Update();
    EXPECT_TRUE(stem.IsReleaseEnabled());
    // Begun again before the first burst died: two more updates.
    gloop.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    stem.Update();
    EXPECT_TRUE(stem.IsReleaseEnabled());
    stem.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_EQ(Alive(stem), 100);
    // A count already past 0 stays stopped.
    gloop.m_framesLeft = -3;
    stem.EnableRelease(true);
    gloop.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    // The splash dies 0.8 s after its last release, in the update before the count ran out.
    int steps = 0;
    while (gloop.CheckActive() && steps < 60)
    {
        stem.Update();
        ++steps;
    }
    EXPECT_FALSE(gloop.CheckActive());
    EXPECT_NEAR(static_cast<float>(steps + 1) * c_step, 0.8f, 2.0f * c_step);
}

TEST_F(ovEnthoranGloopBehaviourTest, TheConeHasTheSameShapeForAnyNormalLength)
{
    ovParticleEmitterBehaviour_EnthoranImpactGloopOne gloop;
    ovParticleEmitterStem& stem = Stem(gloop);
    const mlVector3D direction(0.6f, 0.0f, 0.8f);
    gloop.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), direction);
    const mlVector3D unit = NextVelocity(gloop, 4242);
    for (float length : {0.01f, 3.0f, 250.0f})
    {
        SCOPED_TRACE(length);
        gloop.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), direction * length);
        EXPECT_NEAR(gloop.m_normal.Magnitude(), 1.0f, 1e-6f);
        const mlVector3D v = NextVelocity(gloop, 4242);
        EXPECT_NEAR(v.x, unit.x, 1e-4f);
        EXPECT_NEAR(v.y, unit.y, 1e-4f);
        EXPECT_NEAR(v.z, unit.z, 1e-4f);
    }
    // 2.5 to 5 out of the surface and up to 5 either way along it.
    for (uint32_t state = 1; state < 4000; state += 97)
    {
        const mlVector3D v = NextVelocity(gloop, state);
        const float out = v * gloop.m_normal;
        EXPECT_GE(out, 2.5f - 1e-4f);
        EXPECT_LE(out, 5.0f + 1e-4f);
        EXPECT_LE(std::fabs(v * gloop.m_axisU), 5.0f + 1e-4f);
        EXPECT_LE(std::fabs(v * gloop.m_axisV), 5.0f + 1e-4f);
    }
    // A zero normal (no surface) throws upwards.
    gloop.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(gloop.m_normal.z, 1.0f);
    EXPECT_FALSE(std::isnan(NextVelocity(gloop, 7).x));
    // Pulled down at one and a half gravity.
    ovParticleEmitterBehaviour::ParticleBase p = {};
    gloop.Tick(c_step, 0, 0, 1.25f, &p);
    EXPECT_FLOAT_EQ(p.m_velocity.z, -14.7f * c_step);
    gloop.End();
}

TEST_F(ovEnthoranGloopBehaviourTest, DrawnWithoutDepthWritesInThirtyTwoBitColourDithered)
{
    spTest::TestRenderDevice device;
    ovParticleEmitterBehaviour_EnthoranImpactGloopOne gloop;
    gloop.PreRender();
    EXPECT_FALSE(device.GetRenderOption(spRenderOption_DepthWrite));
    EXPECT_TRUE(device.GetRenderOption(spRenderOption_VertexColor32));
    EXPECT_EQ(device.GetRenderState(spRenderState_DitherMatrixType), 1);
    gloop.PostRender();
    EXPECT_TRUE(device.GetRenderOption(spRenderOption_DepthWrite));
    EXPECT_EQ(device.GetRenderOption(spRenderOption_VertexColor32), ovRenderStateDefault::PS2_32BitVertexColour);
    EXPECT_EQ(device.GetRenderState(spRenderState_DitherMatrixType), ovRenderStateDefault::DitherMatrixType);
}
