// The alien explosion's point-source behaviours, row by row: what each Begin writes into its stem
// (rate, life, radius and its growth, release velocity, colour, blend, colour function, render style,
// texture and position), over a stem left in another behaviour's state.

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_ElectricalDestructionBehaviours.h"
#include "game/particles/behaviours/OV_GloopSurfaceExplosionBehaviours.h"
#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"
#include "game/particles/behaviours/OV_SparkySprayBehaviours.h"
#include "game/particles/behaviours/OV_WateryGloopExplosionBehaviours.h"

#include <functional>
#include <memory>
#include <string>

namespace
{

// Swaps the stock of stems for a single large one that all rows of the table share in turn.
class ovAlienExplosionBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // One stem of 1000 particles. The table is static, so it stays valid after SetUp returns,
        // and the 1 passed below is its number of rows.
        static const ovEmitterStemDistribution c_stems[] = {{1000, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    }
};

} // namespace

TEST_F(ovAlienExplosionBehavioursTest, EachBeginWritesItsRowIntoTheStem)
{
    using S = spxParticleEmitterBase;
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    const mlVector3D direction(0.0f, 1.0f, 0.0f);
    // Red, green, blue, alpha; blue above 1/1.1.
    const spColor c(0.5f, 0.6f, 0.95f, 0.8f);

    ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion3 watery;
    ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion4 cloud;
    ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion3 streaks;
    ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion2 blots;
    ovParticleEmitterBehaviour_SmallPlasmaExplosionSparks plasma;
    ovParticleEmitterBehaviour_ElectricalDestructionSparks electrical;
    ovParticleEmitterBehaviour_BigSparkySpray big;
    ovParticleEmitterBehaviour_InitialSparkySpray initial;
    // Each Begin takes a different set of arguments (position alone, with a colour, with a
    // direction, or with both), so a lambda hides the call and the loop can treat the rows alike.
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
        std::function<void(ovParticleEmitterStem&)> begin;
        // Rate and life are written as plain figures, while the stem keeps their reciprocals: a
        // rate of 400 is an interval of 0.0025, a life of 0.5 an age rate of 2.
        float rate, life, radius, delta;
        // Rows without a direction expect zero, which they reach only if Begin clears the velocity
        // left on the stem. With direction along y, the watery row expects (0, 6, 0) and the
        // plasma row (0, 5, 0).
        mlVector3D velocity;
        // Where Begin takes c, the row shows what becomes of it. The cloud scales red, green and
        // blue by 0.75 and halves alpha (0.5 to 0.375, 0.8 to 0.4). The blots scale by 1.1, where
        // blue would be 1.045 and is held at 1. Watery keeps the colour but has alpha 1, and both
        // sprays take c unchanged.
        spColor colour;
        int blend;
        S::ColorFunction function;
        S::RenderStyle style;
        // Null means that the row makes no claim about the texture.
        const char* texture;
    } rows[] = {
        {"watery 3", watery, [&](ovParticleEmitterStem& s) { watery.Begin(s, at, c, direction); }, 400.0f, 0.5f,
         0.017f, 0.01f, 6.0f * direction, spColor(0.5f, 0.6f, 0.95f, 1.0f), 2, ovParticleColorFunction_FadeAlpha,
         S::RenderStyle_Balls, "gloopblot"},
        {"cloud", cloud, [&](ovParticleEmitterStem& s) { cloud.Begin(s, at, c); }, 200.0f, 1.0f, 0.25f, 0.35f,
         mlVector3DZero, spColor(0.375f, 0.45f, 0.7125f, 0.4f), 2, S::ColorFunction_Default, S::RenderStyle_Balls,
         "mediumgloop"},
        {"streaks", streaks, [&](ovParticleEmitterStem& s) { streaks.Begin(s, at); }, 400.0f, 0.5f, 0.03f, -0.03f,
         mlVector3DZero, spColor(0.6f, 0.8f, 1.0f, 1.0f), 10, S::ColorFunction_Default, S::RenderStyle_Streaks,
         "haloparticle"},
        {"blots", blots, [&](ovParticleEmitterStem& s) { blots.Begin(s, at, c); }, 133.0f, 0.75f, 0.055f, -0.055f,
         mlVector3DZero, spColor(0.55f, 0.66f, 1.0f, 1.0f), 2, S::ColorFunction_Default, S::RenderStyle_Balls,
         "gloopblot"},
        {"plasma sparks", plasma, [&](ovParticleEmitterStem& s) { plasma.Begin(s, at, direction); }, 750.0f, 1.0f,
         0.03f, -0.01f, 5.0f * direction, spColor(1.0f, 0.7f, 0.55f, 1.0f), 10, ovParticleColorFunction_FadeToColor,
         S::RenderStyle_Streaks, "atom"},
        {"electrical sparks", electrical, [&](ovParticleEmitterStem& s) { electrical.Begin(s, at); }, 1000.0f, 0.75f,
         0.08f, -0.08f, mlVector3DZero, spColor(1.0f, 1.0f, 1.0f, 1.0f), 10, S::ColorFunction_Default,
         S::RenderStyle_Balls, nullptr},
        {"big spray", big, [&](ovParticleEmitterStem& s) { big.Begin(s, at, c); }, 60.0f, 1.0f, 0.02f, -0.02f,
         mlVector3DZero, c, 10, ovParticleColorFunction_FadeComplementParabola, S::RenderStyle_Streaks, "spark"},
        {"initial spray", initial, [&](ovParticleEmitterStem& s) { initial.Begin(s, at, c); }, 240.0f, 0.4f, 0.12f,
         -0.12f, mlVector3DZero, c, 10, ovParticleColorFunction_FadeComplementParabola, S::RenderStyle_Streaks,
         "spark"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ovParticleEmitterStem& stem = Stem(row.behaviour);
        // Left as another behaviour would leave it.
        stem.SetReleaseVelocity(mlVector3D(5.0f, 5.0f, 5.0f));
        // The style is set to the one the row does not expect, so a Begin that forgot to write it
        // would fail whichever style it wants.
        stem.SetRenderStyle(row.style == S::RenderStyle_Balls ? S::RenderStyle_Streaks : S::RenderStyle_Balls);
        // Disabled on purpose, so that the check at the end of the row passes only if Begin
        // enables the stem again.
        stem.SetDisabled(true);
        row.begin(stem);
        // The reciprocal of a stored float is not exact, and its error grows with the figure.
        // Rates of up to 1000 therefore get a wider tolerance than lives of at most 1.
        EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, 1e-2f);
        EXPECT_NEAR(1.0f / stem.GetAgeRate(), row.life, 1e-6f);
        EXPECT_FLOAT_EQ(stem.GetRadius(), row.radius);
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), row.delta);
        // Compared by component, so a leftover 5 on any one axis shows up by itself.
        EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().x, row.velocity.x);
        EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().y, row.velocity.y);
        EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().z, row.velocity.z);
        EXPECT_FLOAT_EQ(stem.GetColor().a, row.colour.a);
        EXPECT_FLOAT_EQ(stem.GetColor().r, row.colour.r);
        EXPECT_FLOAT_EQ(stem.GetColor().g, row.colour.g);
        EXPECT_FLOAT_EQ(stem.GetColor().b, row.colour.b);
        EXPECT_EQ(stem.GetPixelBlend(), row.blend);
        // Colour functions are compared by identity: the default and the two fades must be the
        // very function named in the row.
        EXPECT_EQ(stem.GetColorFunction(), row.function);
        EXPECT_EQ(stem.GetRenderStyle(), row.style);
        if (row.texture != nullptr)
        {
            EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
        }
        // The components of the position all differ, so a mix-up of x and z would be caught.
        EXPECT_EQ(stem.GetPosition().x, at.x);
        EXPECT_EQ(stem.GetPosition().z, at.z);
        EXPECT_FALSE(stem.IsDisabled());
        // The archive has only this one stem, so the row must end its behaviour before the next
        // row asks for a stem.
        row.behaviour.End();
    }
}
