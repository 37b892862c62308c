/*
 * Runs the tyre fire's flame, smoke base and smoke column behaviours on hand-built stems, then
 * calls four particle colour functions directly with a hand-set particle. The first test asks for
 * each request, begins each behaviour on a stem of the requested size and compares the stem and
 * the behaviour's own members with a table. The fixture sets the game's step time before each
 * test, because the expected wave steps are counted in updates. Begin ties a behaviour to its
 * stem, so End has to run while both still exist.
 */
#include "game/particles/OV_TyreFireBehaviours.h"

#include "game/core/OV_Game.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Pi rounded to a float, so that the expected wave steps are worked out in single precision, as
// the members they are compared with.
constexpr float c_pi = 3.14159274f;

class ovTyreFireBehavioursTest : public ::testing::Test
{
protected:
    // At 50 steps a second a wave of 250 steps takes 5 s, one of 75 steps 1.5 s and one of 50
    // steps 1 s. Another step time here would break the wave checks below.
    void SetUp() override { ovGame::SetStepTime(1.0f / 50.0f); }
    void TearDown() override
    {
        // The step time belongs to the class and not to an object, so it would carry over into
        // later tests of the same run if it were left at 1/50.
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
        // A reference keeps the derived behaviour whole; a copy of the base type would be sliced.
        const ovParticleEmitterBehaviour& behaviour;
        int capacity, minimum, type;
    } requests[] = {{fire, 90, 90, 0}, {base, 50, 50, 0}, {smoke, 120, 120, 7}};
    for (const auto& r : requests)
    {
        const ovParticleEmitterRequest request = r.behaviour.Request();
        EXPECT_EQ(request.m_wantedCount, r.capacity);
        EXPECT_EQ(request.m_minimumCount, r.minimum);
        EXPECT_EQ(request.m_type, r.type);
    }

    // The capacities repeat the wanted counts of the requests above. The stems are declared after
    // the behaviours and are therefore destroyed before them.
    ovParticleEmitterStem fireStem(90), baseStem(50), smokeStem(120, ovParticleEmitterType_Gemini);
    // A stem starts disabled, which gives the IsDisabled check after Begin its meaning.
    for (ovParticleEmitterStem* stem : {&fireStem, &baseStem, &smokeStem})
        EXPECT_TRUE(stem->IsDisabled());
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
        // Rate is in releases a second and life in seconds, while the stem keeps their
        // reciprocals: a life of 3 s is an age rate of 1/3.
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
        // The reciprocal is rounded twice on its way back, so rate and life need the tolerant
        // comparison; values stored unchanged are compared exactly.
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
        EXPECT_FALSE(s.stem.IsDisabled()); // every Begin shows its stem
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
    EXPECT_EQ(smokeStem.Parameter(0).x, 0.85f);
    int32_t bits = 0;
    // The bits are copied out with memcpy because reading a float through an integer pointer is
    // undefined. As a float the integer 2 is a tiny denormal, so a comparison with 2.0f would
    // fail.
    const float first = smokeStem.Parameter(1).x;
    std::memcpy(&bits, &first, sizeof(bits));
    EXPECT_EQ(bits, 2);
    EXPECT_FLOAT_EQ(smokeStem.Parameter(2).z, 0.3f * c.z);
    EXPECT_EQ(smokeStem.Parameter(2).w, 0.8f);
    EXPECT_EQ(smokeStem.Parameter(3).z, -0.5f);
    EXPECT_TRUE(fire.CheckActive());
    // The stem points back at its behaviour while it is in use.
    EXPECT_EQ(fireStem.GetOwner(), &fire);
    // Ending the behaviours gives the stems back before they go.
    fire.End();
    base.End();
    smoke.End();
}

// The four colours over a particle's age, from an emitter colour of (0.8, 0.6, 0.4, 1).
TEST_F(ovTyreFireBehavioursTest, ColourFunctionsOverTheParticleLife)
{
    spxParticleEmitterBase emitter(1, false);
    emitter.SetColor(spColor(0.8f, 0.6f, 0.4f, 1.0f));
    spxParticleEmitterBase::ParticleBase particle = {};
    // Both fields are written on each call, so nothing carries over from the case before, although
    // the cases share one particle.
    auto at = [&](spxParticleEmitterBase::ColorFunction function, float t, uint32_t user = 0)
    {
        particle.m_age = t;
        particle.m_user = user;
        return function(emitter, particle);
    };
    // Truncates instead of rounding: 0.92 gives 234.6 and so 234. The step through a signed
    // integer keeps small negative values defined before the mask.
    const auto byte = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(255.0f * v)) & 0xFFu; };
    // Alpha goes in the top byte, then red, green and blue: (0, 0.8, 0.6, 0.4) packs to
    // 0x00CC9966.
    const auto pack = [&](float a, float r, float g, float b)
    { return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b); };
    // At 0.4 this gives 1.4 - 9 = -7.6, then -3.04 + 5.5 = 2.46, then 0.984, close to the curve's
    // highest point. At 1 the sum 3.5 - 9 + 5.5 is 0.
    const float peak = ((3.5f * 0.4f - 9.0f) * 0.4f + 5.5f) * 0.4f;
    const struct
    {
        spxParticleEmitterBase::ColorFunction function;
        float t;
        uint32_t expected;
    } cases[] = {
        // The flame polynomial is 0 at both ends; the red never fades.
        {ovParticleColorFunction_TyreFire, 0.0f, pack(0.0f, 0.8f, 0.6f, 0.4f)},
        {ovParticleColorFunction_TyreFire, 0.4f, pack(peak, 0.8f, 0.6f * 0.8f, 0.4f * 0.8f)},
        {ovParticleColorFunction_TyreFire, 1.0f, pack(0.0f, 0.8f, 0.3f, 0.2f)},
        {ovParticleColorFunction_TyreFireSmokeBase, 0.0f, pack(0.0f, 0.8f, 0.6f, 0.4f)},
        {ovParticleColorFunction_TyreFireSmokeBase, 0.4f, pack(peak, 0.8f * 0.6f, 0.6f * 0.6f, 0.4f * 0.6f)},
        {ovParticleColorFunction_TyreFireSmokeBase, 1.0f, 0u},
        // The column rises to full alpha just before 0.08 and drops to 0.92 there.
        {ovParticleColorFunction_TyreFireSmoke, 0.0f, pack(0.0f, 0.8f, 0.6f, 0.4f)},
        {ovParticleColorFunction_TyreFireSmoke, 0.0799f, pack(0.0799f / 0.08f, 0.8f, 0.6f, 0.4f)},
        {ovParticleColorFunction_TyreFireSmoke, 0.08f, pack(0.92f, 0.8f, 0.6f, 0.4f)},
        {ovParticleColorFunction_TyreFireSmoke, 1.0f, pack(0.0f, 0.8f, 0.6f, 0.4f)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(c.function, c.t), c.expected) << c.t;
    EXPECT_GE(at(ovParticleColorFunction_TyreFireSmoke, 0.0799f) >> 24, 254u);
    EXPECT_EQ(at(ovParticleColorFunction_TyreFireSmoke, 0.08f) >> 24, 234u);
    // The shift binds tighter than the mask, so red is moved down first; 204 is 255 * 0.8.
    for (float t = 0.0f; t <= 1.0f; t += 0.05f)
        EXPECT_EQ(at(ovParticleColorFunction_TyreFire, t) >> 16 & 0xFFu, 204u) << t;

    // Turn to dust: the particle's own colour at release, the emitter's at the end, alpha falling.
    const uint32_t own = 0x4000FF00u;
    // The particle's own alpha of 0x40 is ignored: the result starts fully opaque.
    EXPECT_EQ(at(ovParticleColorFunction_TurnToDustPhaseThree, 0.0f, own), 0xFF00FF00u);
    EXPECT_EQ(at(ovParticleColorFunction_TurnToDustPhaseThree, 1.0f, own), pack(0.0f, 0.8f, 0.6f, 0.4f));
    // The weight is 1 - t * t, so 0.75 at half the life. Red goes from the emitter's 0.8 towards
    // the particle's 0 and gives 0.8 - 0.6 = 0.2; green gives 0.6 + 0.3 = 0.9.
    const float w = 1.0f - 0.25f;
    EXPECT_EQ(at(ovParticleColorFunction_TurnToDustPhaseThree, 0.5f, own),
              pack(w, 0.8f + w * (0.0f - 0.8f), 0.6f + w * (1.0f - 0.6f), 0.4f + w * (0.0f - 0.4f)));
}

} // namespace
