// The colours of the tyre fire's flames and smokes and of the third phase of turning to dust, over a
// particle's age.

#include "game/particles/OV_TyreFireColours.h"

#include <gtest/gtest.h>

// The four colours over a particle's age, from an emitter colour of (0.8, 0.6, 0.4, 1).
TEST(ovTyreFireColoursTest, ColourFunctionsOverTheParticleLife)
{
    spxParticleEmitterBase emitter(1, false);
    emitter.SetColor(spColor(0.8f, 0.6f, 0.4f, 1.0f));
    spxParticleEmitterBase::ParticleBase particle = {};
    auto at = [&](spxParticleEmitterBase::ColorFunction function, float t, uint32_t user = 0)
    {
        particle.m_age = t;
        particle.m_user = user;
        return function(emitter, particle);
    };
    const auto byte = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(255.0f * v)) & 0xFFu; };
    const auto pack = [&](float a, float r, float g, float b)
    { return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b); };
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
    for (float t = 0.0f; t <= 1.0f; t += 0.05f)
        EXPECT_EQ(at(ovParticleColorFunction_TyreFire, t) >> 16 & 0xFFu, 204u) << t;

    // Turn to dust: the particle's own colour at release, the emitter's at the end, alpha falling.
    const uint32_t own = 0x4000FF00u;
    EXPECT_EQ(at(ovParticleColorFunction_TurnToDustPhaseThree, 0.0f, own), 0xFF00FF00u);
    EXPECT_EQ(at(ovParticleColorFunction_TurnToDustPhaseThree, 1.0f, own), pack(0.0f, 0.8f, 0.6f, 0.4f));
    const float w = 1.0f - 0.25f;
    EXPECT_EQ(at(ovParticleColorFunction_TurnToDustPhaseThree, 0.5f, own),
              pack(w, 0.8f + w * (0.0f - 0.8f), 0.6f + w * (1.0f - 0.6f), 0.4f + w * (0.0f - 0.4f)));
}
