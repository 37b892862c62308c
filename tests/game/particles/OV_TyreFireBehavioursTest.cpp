#include "game/particles/OV_TyreFireBehaviours.h"

#include "game/core/OV_Game.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

constexpr float c_pi = 3.14159274f;

class ovTyreFireBehavioursTest : public ::testing::Test
{
protected:
    void SetUp() override { ovGame::SetStepTime(1.0f / 50.0f); }
    void TearDown() override
    {
        ovParticleGroupArchive::Shutdown();
        ovGame::SetStepTime(1.0f / 30.0f);
    }
};

TEST_F(ovTyreFireBehavioursTest, RequestsAndBeginSettings)
{
    ovParticleEmitterBehaviour_TyreFire fire;
    ovParticleEmitterBehaviour_TyreFireSmokeBase base;
    ovParticleEmitterBehaviour_TyreFireSmoke smoke;
    const struct
    {
        const ovParticleEmitterBehaviour& behaviour;
        int capacity, minimum, type;
    } requests[] = {{fire, 90, 90, 0}, {base, 50, 50, 0}, {smoke, 120, 120, 7}};
    for (const auto& r : requests)
    {
        const ovParticleEmitterRequest request = r.behaviour.Request();
        EXPECT_EQ(request.m_capacity, r.capacity);
        EXPECT_EQ(request.m_minimumCapacity, r.minimum);
        EXPECT_EQ(request.m_stemType, r.type);
    }

    ovParticleEmitterStem fireStem(90, 0), baseStem(50, 0), smokeStem(120, 7);
    for (ovParticleEmitterStem* stem : {&fireStem, &baseStem, &smokeStem})
        stem->SetFlags(0xFF);
    const mlVector3D p(1.0f, 2.0f, 3.0f);
    fire.Begin(fireStem, p, 120.0f);
    base.Begin(baseStem, p, 120.0f);
    smoke.Begin(smokeStem, p, 120.0f);

    const mlVector3D c = ovTyreFireSmokeColour();
    EXPECT_FLOAT_EQ(c.x, 0x88 / 255.0f);
    EXPECT_FLOAT_EQ(c.z, 0xB4 / 255.0f);
    const struct
    {
        const ovParticleEmitterStem& stem;
        float rate, life, velocityZ, radius, radiusDelta;
        spColor colour;
        spxParticleEmitterBase::ColorFunction function;
    } settings[] = {
        // Flames: the life stays what the stem had (the per-step drive sets it).
        {fireStem, 60.0f, 1.0f, 1.0f, 0.2f, 1.35f, spColor(1.0f, 1.0f, 0.4f, 1.0f),
         ovParticleColorFunction_TyreFire},
        {baseStem, 30.0f, 1.0f, 4.0f, 0.75f, 0.2f, spColor(0.6f * c.x, 0.6f * c.y, 0.6f * c.z, 1.0f),
         ovParticleColorFunction_TyreFireSmokeBase},
        {smokeStem, 40.0f, 3.0f, 6.0f, 0.6f, 2.15f, spColor(c.x, c.y, c.z, 0.5f),
         ovParticleColorFunction_TyreFireSmoke},
    };
    for (const auto& s : settings)
    {
        EXPECT_FLOAT_EQ(1.0f / s.stem.GetReleaseInterval(), s.rate);
        EXPECT_FLOAT_EQ(1.0f / s.stem.GetAgeRate(), s.life);
        EXPECT_EQ(s.stem.GetReleaseVelocity().z, s.velocityZ);
        EXPECT_EQ(s.stem.GetReleaseVelocity().x, 0.0f);
        EXPECT_EQ(s.stem.GetRadius(), s.radius);
        EXPECT_EQ(s.stem.GetRadiusDelta(), s.radiusDelta);
        EXPECT_FLOAT_EQ(s.stem.GetColor().a, s.colour.a);
        EXPECT_FLOAT_EQ(s.stem.GetColor().r, s.colour.r);
        EXPECT_FLOAT_EQ(s.stem.GetColor().b, s.colour.b);
        EXPECT_EQ(s.stem.GetColorFunction(), s.function);
        EXPECT_EQ(s.stem.GetVertexFunction(), spxParticleEmitterBase::VertexFunction_Default);
        EXPECT_TRUE(s.stem.IsReleaseEnabled());
        EXPECT_EQ(s.stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
        EXPECT_EQ(s.stem.GetPixelBlend(), 2);
        EXPECT_EQ(s.stem.GetPosition().y, 2.0f);
        EXPECT_EQ(s.stem.GetFlags(), 0);
    }
    // Waves at 50 steps a second; the gusts start after one second.
    EXPECT_FLOAT_EQ(fire.m_waves[0].m_step, 2.0f * c_pi / 250.0f);
    EXPECT_FLOAT_EQ(fire.m_waves[1].m_step, 2.0f * c_pi / 50.0f);
    EXPECT_FLOAT_EQ(base.m_wave.m_step, 2.0f * c_pi / 75.0f);
    EXPECT_FLOAT_EQ(smoke.m_wave.m_step, 2.0f * c_pi / 50.0f);
    EXPECT_EQ(fire.m_launch.z, 1.0f);
    EXPECT_EQ(fire.m_nextChange, 1.0f);
    EXPECT_EQ(smoke.m_nextChange, 1.0f);
    EXPECT_EQ(base.m_nextChange, 0.0f);
    EXPECT_EQ(smoke.m_duration, 120.0f);
    // The column's shader parameters, the integer 2 as the first component's bits.
    EXPECT_EQ(smokeStem.GetParameter(0).x, 0.85f);
    int32_t bits = 0;
    const float first = smokeStem.GetParameter(1).x;
    std::memcpy(&bits, &first, sizeof(bits));
    EXPECT_EQ(bits, 2);
    EXPECT_FLOAT_EQ(smokeStem.GetParameter(2).z, 0.3f * c.z);
    EXPECT_EQ(smokeStem.GetParameter(2).w, 0.8f);
    EXPECT_EQ(smokeStem.GetParameter(3).z, -0.5f);
    EXPECT_TRUE(fire.IsActive());
    EXPECT_EQ(fireStem.GetBehaviour(), &fire);
    // Ending the behaviours gives the stems back before they go.
    fire.End();
    base.End();
    smoke.End();
}

TEST_F(ovTyreFireBehavioursTest, StemsGoToTheBestFittingRequest)
{
    auto* small = new ovParticleEmitterStem(60, 0);
    auto* exact = new ovParticleEmitterStem(90, 0);
    auto* other = new ovParticleEmitterStem(200, 7);
    ovParticleGroupArchive::AddStem(small);
    ovParticleGroupArchive::AddStem(exact);
    ovParticleGroupArchive::AddStem(other);
    EXPECT_EQ(ovParticleGroupArchive::FindStem({90, 50, 0}), exact);
    EXPECT_EQ(ovParticleGroupArchive::FindStem({90, 50, 0}), small); // only the minimum fits
    EXPECT_EQ(ovParticleGroupArchive::FindStem({90, 50, 0}), nullptr);
    EXPECT_EQ(ovParticleGroupArchive::FindStem({10, 10, 12}), nullptr);
    EXPECT_EQ(ovParticleGroupArchive::FindStem({120, 120, 7}), other);
    EXPECT_EQ(other->GetEnabledParticleCount(), 120);
    ovParticleGroupArchive::Reset();
    EXPECT_FALSE(exact->IsInUse());
    EXPECT_EQ(ovParticleGroupArchive::FindStem({90, 90, 0}), exact);
}

} // namespace
