// The first agent's weapon effects: the road of a bolt hitting a wall through the graphics-events
// manager, the Begin settings of every started bolt, homing, spread and Zidoder effect, their
// countdowns, and the bolt dust's and homing dust's releases in draw order.

#include "game/particles/behaviours/OV_AgentBoltHomingEffects.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_AgentSpreadBeamZidoderEffects.h"

#include <functional>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using E = ovGraphicsEventsManager;
constexpr auto c_balls = spxParticleEmitterBase::RenderStyle_Balls;
constexpr auto c_streaks = spxParticleEmitterBase::RenderStyle_Streaks;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ovAgentBoltHomingEffectsTest : public ovTest::BehaviourFixture
{
};

} // namespace

// Follows one effect through its whole loan: looked up by event type, begun on a stem found for
// its request, updated until its particles have died, then offered again by the same lookup.
TEST_F(ovAgentBoltHomingEffectsTest, ABoltHittingAWallThrowsItsSparksOnceAndIsLentAgain)
{
    ovDependancyManager::Startup();
    // Two are reserved so that a second behaviour can be offered while the first is busy.
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_QuinBoltWorldImpact, 2);
    E::Startup();
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_QuinBoltWorldImpact),
                 "ovParticleEmitterBehaviour_QuinBoltWorldImpact");

    // The lookup by itself does not mark the behaviour as busy; Begin does that further down.
    ovParticleEmitterBehaviour* taken = E::GetBehaviour(E::EventType_QuinBoltWorldImpact);
    ASSERT_NE(taken, nullptr);
    const ovParticleEmitterRequest request = taken->Request();
    EXPECT_EQ(request.m_minimumCount, 20);
    EXPECT_EQ(request.m_wantedCount, 20);
    EXPECT_EQ(request.m_type, ovParticleEmitterType_Standard);
    ovParticleEmitterStem* stem = m_stems->FindStem(request);
    ASSERT_NE(stem, nullptr);
    // The manager hands out the base type, but Begin takes arguments of this class. The cast holds
    // because the event type maps to this class, as the name check above confirms.
    auto* impact = static_cast<ovParticleEmitterBehaviour_QuinBoltWorldImpact*>(taken);
    const mlVector3D hit(4.0f, 0.0f, 1.0f);
    impact->Begin(*stem, hit, mlVector3D(-2.0f, 0.0f, 0.0f));
    // With the first one running, the lookup offers another. Two calls in a row give the same
    // object, since neither result is begun.
    EXPECT_EQ(E::GetBehaviour(E::EventType_QuinBoltWorldImpact), E::GetBehaviour(E::EventType_QuinBoltWorldImpact));
    EXPECT_NE(E::GetBehaviour(E::EventType_QuinBoltWorldImpact), taken);

    // One releasing update: 600 a second for 1/30 s.
    spxEffectManager::Update(c_step);
    // 600 / 30 = 20 releases, which is the whole request, so a single update fills the stem.
    EXPECT_EQ(Alive(*stem), 20);
    // Kept to show that later updates release nothing. The index wraps round the ring, so a full
    // lap would leave it unchanged; the release flag is checked beside it for that reason.
    const int index = stem->GetReleaseIndex();
    // Starts at 1 to count the releasing update above.
    int updates = 1;
    // The limit of 60 updates, or 2 s, ends the loop with a failed check instead of a hang if the
    // effect does not go idle.
    while (impact->CheckActive() && updates < 60)
    {
        spxEffectManager::Update(c_step);
        ++updates;
        EXPECT_FALSE(stem->IsReleaseEnabled());
        EXPECT_EQ(stem->GetReleaseIndex(), index) << "no release after the first update";
    }
    // Idle again once its 0.3 s sparks have died, and the stem with it.
    EXPECT_FALSE(impact->CheckActive());
    EXPECT_GE(updates * c_step, 0.3f);
    // The slack of 2.5 steps covers the update that releases and the one that notices the last
    // death: 11 updates, about 0.367 s, still pass and 12 do not.
    EXPECT_LE(updates * c_step, 0.3f + 2.5f * c_step);
    EXPECT_FALSE(stem->InUse());
    EXPECT_TRUE(stem->IsDisabled());
    // Both reserved behaviours are idle now, and the lookup comes back to the first.
    EXPECT_EQ(E::GetBehaviour(E::EventType_QuinBoltWorldImpact), taken);

    // Shut down in the reverse order of starting.
    E::Shutdown();
    ovDependancyManager::Shutdown();
}

// Every started member of the bolt, homing, spread and Zidoder effects, against its row.
TEST_F(ovAgentBoltHomingEffectsTest, BeginSettingsOfEveryStartedEffect)
{
    const mlVector3D at(1.0f, -2.0f, 3.0f);
    const mlVector3D velocity(0.0f, 4.0f, 0.0f);
    const mlVector3D still(0.0f, 0.0f, 0.0f);
    ovParticleEmitterBehaviour_QuinBoltDust dust;
    ovParticleEmitterBehaviour_QuinHomingWorldImpact homingWorld;
    ovParticleEmitterBehaviour_QuinHomingCreatureImpact homingCreature;
    ovParticleEmitterBehaviour_QuinBoltWorldImpact boltWorld;
    ovParticleEmitterBehaviour_QuinBoltCreatureImpact boltCreature;
    ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo boltCreatureTwo;
    ovParticleEmitterBehaviour_QuinSpreadMuzzle spreadMuzzle;
    ovParticleEmitterBehaviour_QuinSpreadWorldImpact spreadWorld;
    ovParticleEmitterBehaviour_QuinSpreadCreatureImpact spreadCreature;
    ovParticleEmitterBehaviour_QuinZidoderWorldImpact zidoderWorld;
    ovParticleEmitterBehaviour_QuinZidoderCreatureImpact zidoderCreature;
    ovParticleEmitterBehaviour_QuinZidoderDust zidoderDust;
    // One row for each of the twelve effects, with the settings its Begin should leave on the
    // stem. The rows refer to the behaviours above, which therefore have to outlive the table.
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
        // The Begin methods differ in their arguments: some take a velocity, some a single number,
        // some both and one a count as well. Wrapping each in a function of the stem alone lets
        // one loop run them.
        std::function<void(ovParticleEmitterStem&)> begin;
        // A reference to the live member, so that the loop reads what Begin has set. A copy would
        // hold the value from before Begin, when the table was built.
        const int32_t& framesLeft;
        int minimum, wanted;
        float rate, life;
        // The creature impacts take no velocity in Begin, and their rows expect a release velocity
        // of zero.
        mlVector3D velocity;
        float radius, delta;
        spxParticleEmitterBase::RenderStyle style;
        // The starting countdown in updates. For the bolt dust it is the last argument of Begin,
        // here 6; the other effects choose it themselves.
        int32_t frames;
        const char* texture;
    } rows[] = {
        {"QuinBoltDust", dust, [&](ovParticleEmitterStem& s) { dust.Begin(s, at, velocity, 0.5f, 6); },
         dust.m_framesLeft, 20, 20, 120.0f, 0.5f, velocity, 0.1f, -0.05f, c_balls, 6, "/weapons/QuinBolt/dust_sprite"},
        {"QuinHomingWorldImpact", homingWorld, [&](ovParticleEmitterStem& s) { homingWorld.Begin(s, at, velocity); },
         homingWorld.m_framesLeft, 50, 50, 600.0f, 0.25f, velocity, 0.17f, -0.05f, c_streaks, 10,
         "/weapons/QuinHoming/homing_world_impact_sprite"},
        {"QuinHomingCreatureImpact", homingCreature,
         [&](ovParticleEmitterStem& s) { homingCreature.Begin(s, at, 2.0f); }, homingCreature.m_framesLeft, 50, 50,
         1500.0f, 0.35f, still, 0.3f, -0.05f, c_balls, 2, "/weapons/QuinHoming/homing_world_impact_sprite"},
        {"QuinBoltWorldImpact", boltWorld, [&](ovParticleEmitterStem& s) { boltWorld.Begin(s, at, velocity); },
         boltWorld.m_framesLeft, 20, 20, 600.0f, 0.3f, velocity, 0.17f, -0.05f, c_streaks, 2,
         "/weapons/QuinBolt/bolt_streak"},
        {"QuinBoltCreatureImpact", boltCreature, [&](ovParticleEmitterStem& s) { boltCreature.Begin(s, at, 1.5f); },
         boltCreature.m_framesLeft, 30, 30, 900.0f, 0.4f, still, 0.2f, -0.01f, c_streaks, 2,
         "/weapons/QuinBolt/bolt_streak"},
        {"QuinBoltCreatureImpactTwo", boltCreatureTwo,
         [&](ovParticleEmitterStem& s) { boltCreatureTwo.Begin(s, at, 1.5f); }, boltCreatureTwo.m_framesLeft, 20, 20,
         600.0f, 0.4f, still, 0.2f, -0.05f, c_balls, 2, "/weapons/QuinBolt/dust_sprite"},
        {"QuinSpreadMuzzle", spreadMuzzle, [&](ovParticleEmitterStem& s) { spreadMuzzle.Begin(s, at, velocity); },
         spreadMuzzle.m_framesLeft, 20, 20, 540.0f, 0.13f, velocity, 0.17f, -0.05f, c_streaks, 2,
         "/weapons/QuinSpread/q_spread_streak"},
        {"QuinSpreadWorldImpact", spreadWorld,
         [&](ovParticleEmitterStem& s) { spreadWorld.Begin(s, at, velocity, 3.0f); }, spreadWorld.m_framesLeft, 20,
         20, 60.0f, 0.45f, velocity, 0.1f, -0.1f, c_streaks, 15, "/weapons/QuinSpread/q_spread_streak"},
        {"QuinSpreadCreatureImpact", spreadCreature,
         [&](ovParticleEmitterStem& s) { spreadCreature.Begin(s, at, 5.0f); }, spreadCreature.m_framesLeft, 20, 20,
         600.0f, 0.25f, still, 0.17f, -0.05f, c_streaks, 2, "/weapons/QuinSpread/q_spread_streak"},
        {"QuinZidoderWorldImpact", zidoderWorld,
         [&](ovParticleEmitterStem& s) { zidoderWorld.Begin(s, at, velocity, 3.0f); }, zidoderWorld.m_framesLeft,
         20, 20, 600.0f, 0.3f, velocity, 0.17f, -0.05f, c_streaks, 2, "/weapons/QuinZidoder/q_zidoder_streak"},
        {"QuinZidoderCreatureImpact", zidoderCreature,
         [&](ovParticleEmitterStem& s) { zidoderCreature.Begin(s, at, 6.0f); }, zidoderCreature.m_framesLeft, 50,
         50, 1500.0f, 0.6f, still, 0.17f, -0.05f, c_streaks, 2, "/weapons/QuinZidoder/q_zidoder_creature_streak"},
        {"QuinZidoderDust", zidoderDust, [&](ovParticleEmitterStem& s) { zidoderDust.Begin(s, at, velocity); },
         zidoderDust.m_framesLeft, 50, 50, 1200.0f, 0.35f, velocity, 0.25f, -0.25f, c_balls, 2,
         "/weapons/QuinZidoder/zidoder_part_sprite"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ovParticleEmitterRequest request = row.behaviour.Request();
        EXPECT_EQ(request.m_minimumCount, row.minimum);
        EXPECT_EQ(request.m_wantedCount, row.wanted);
        EXPECT_EQ(request.m_type, ovParticleEmitterType_Standard);
        ovParticleEmitterStem& stem = Stem(row.behaviour);
        // The colour and the release flag are set wrong on purpose. Without this, the checks for
        // white and for an enabled release could pass on what the stem held before Begin.
        stem.SetColor(spColor(0.1f, 0.2f, 0.3f, 0.4f));
        stem.EnableRelease(false);
        row.begin(stem);
        EXPECT_EQ(stem.GetOwner(), &row.behaviour);
        // The stem stores the interval and the age rate, so both are turned back: a rate of 540 is
        // kept as an interval of 1/540 s.
        EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), row.rate);
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), row.life);
        EXPECT_EQ(stem.GetReleaseVelocity().x, row.velocity.x);
        EXPECT_EQ(stem.GetReleaseVelocity().y, row.velocity.y);
        EXPECT_EQ(stem.GetReleaseVelocity().z, row.velocity.z);
        EXPECT_EQ(stem.GetRadius(), row.radius);
        EXPECT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetRenderStyle(), row.style);
        EXPECT_EQ(row.framesLeft, row.frames);
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_FALSE(stem.IsDisabled());
        EXPECT_EQ(stem.GetPosition().y, at.y);
        // From here on the values have no column in the table, because the twelve effects share
        // them.
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeToBlackUpsideDownParabola);
        const spColor& colour = stem.GetColor();
        // White with full alpha sums to exactly 4; the colour put in beforehand sums to about 1.
        EXPECT_EQ(colour.a + colour.r + colour.g + colour.b, 4.0f);
        // Gives the stem back before the next row asks for one.
        row.behaviour.End();
    }
    // The two that nothing starts still look their textures up.
    ovParticleEmitterBehaviour_QuinHomingDust homingDust;
    // The texture is already there after construction, with no Begin called.
    EXPECT_EQ(TextureName(homingDust.m_texture), "/weapons/QuinHoming/q_homing_streak");
}

// A countdown of n lets the stem release during n - 1 updates: bolt dust started with 6 releases
// in 5 updates of 4 particles, 20 in total, and started with 1 it releases nothing.
TEST_F(ovAgentBoltHomingEffectsTest, CountdownsReleaseDuringOneUpdateFewerThanTheirCount)
{
    const mlVector3D at(0.0f, 0.0f, 0.0f);
    ovParticleEmitterBehaviour_QuinBoltDust dust;
    ovParticleEmitterBehaviour_QuinSpreadWorldImpact spread;
    ovParticleEmitterBehaviour_QuinHomingWorldImpact homing;
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
        std::function<void(ovParticleEmitterStem&)> begin;
        // The expected total is the number of releasing updates times the rate over 30: for the
        // homing impact 9 * 20 = 180.
        int releasingUpdates, released;
    } cases[] = {
        // Bolt dust at 120 a second: 4 an update.
        {"dust of 1", dust, [&](ovParticleEmitterStem& s) { dust.Begin(s, at, mlVector3D(1, 0, 0), 0.3f, 1); }, 0, 0},
        {"dust of 3", dust, [&](ovParticleEmitterStem& s) { dust.Begin(s, at, mlVector3D(1, 0, 0), 0.3f, 3); }, 2, 8},
        {"dust of 6", dust, [&](ovParticleEmitterStem& s) { dust.Begin(s, at, mlVector3D(1, 0, 0), 0.5f, 6); }, 5,
         20},
        // 60 a second for 14 updates: 2 an update.
        {"spread world impact", spread, [&](ovParticleEmitterStem& s) { spread.Begin(s, at, mlVector3D(), 3.0f); }, 14,
         28},
        // 600 a second for nine updates.
        {"homing world impact", homing, [&](ovParticleEmitterStem& s) { homing.Begin(s, at, mlVector3D()); }, 9, 180},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovParticleEmitterStem& stem = Stem(c.behaviour);
        c.begin(stem);
        int releasingUpdates = 0, released = 0;
        // Twenty updates outlast the longest countdown here, the 15 of the spread impact, and
        // bound the loop for effects whose particles live on after it.
        for (int update = 0; update < 20 && c.behaviour.CheckActive(); ++update)
        {
            const int before = stem.GetReleaseIndex();
            stem.Update();
            // The index wraps round the ring, so the difference can be negative. Adding the count
            // first keeps the remainder positive: from 18 to 2 in a ring of 20 is 2 - 18 + 20 = 4
            // releases.
            const int moved = (stem.GetReleaseIndex() - before + stem.GetEnabledParticleCount()) %
                              stem.GetEnabledParticleCount();
            // The give-back at the end resets the index: not a release.
            if (!c.behaviour.CheckActive())
                break;
            releasingUpdates += moved != 0 ? 1 : 0;
            released += moved;
        }
        EXPECT_EQ(releasingUpdates, c.releasingUpdates);
        // Fewer releases an update than the ring holds, so the index's moves count them all.
        // The first update may take one more for the rounding of its timer.
        EXPECT_NEAR(released, c.released, 1);
        // The loop may have ended because the effect went idle, so End can also be called on a
        // behaviour that is no longer active.
        c.behaviour.End();
    }
}

// Checks the random releases by replaying them: a copy of the generator makes the same draws in
// the same order, and the expected values are built from those.
TEST_F(ovAgentBoltHomingEffectsTest, BoltDustLeadsTheBoltAndDriftsBack)
{
    ovParticleEmitterBehaviour_QuinBoltDust dust;
    ovParticleEmitterStem& stem = Stem(dust);
    const mlVector3D flight(0.0f, 10.0f, 0.0f);
    dust.Begin(stem, mlVector3D(1.0f, 1.0f, 1.0f), flight, 0.3f, 3);
    for (int i = 0; i < 16; ++i)
    {
        // Copied afresh before each Release, so that both start from the same state and the copy's
        // draws leave the real generator untouched.
        shRandomGenerator g = Copy();
        // The particle is placed this many seconds of flight in front of the bolt. A draw of 0.5
        // gives 0.2 + 0.8 = 1.0, and so a y of 1 + 10 * 1.0 = 11.
        const float ahead = 0.2f + 1.6f * R(g);
        // The order is part of the check: z is drawn before y and y before x. Swapping two of them
        // would pair the draws with the wrong components. The x range is shifted to end at 0,
        // unlike the other two, which are centred on it.
        const float z = -0.8f + 1.6f * R(g), y = -0.8f + 1.6f * R(g), x = -1.0f + R(g);
        Particle p{};
        // Release is called directly, without an update of the stem, so one particle can be
        // matched with one set of draws.
        dust.Release(p, nullptr, 0);
        EXPECT_FLOAT_EQ(p.m_position.y, 1.0f + 10.0f * ahead);
        EXPECT_FLOAT_EQ(p.m_position.x, 1.0f);
        EXPECT_FLOAT_EQ(p.m_velocity.x, x);
        EXPECT_FLOAT_EQ(p.m_velocity.y, y);
        EXPECT_FLOAT_EQ(p.m_velocity.z, z);
        EXPECT_LE(p.m_velocity.x, 0.0f);
        // Equal states show that Release made exactly four draws. One more or one fewer would
        // shift the random numbers of whatever draws next.
        EXPECT_EQ(State(), g.GetState());
    }
    dust.End();

    // Homing dust with its axes unset gives every particle exactly its release velocity.
    ovParticleEmitterBehaviour_QuinHomingDust homing;
    ovParticleEmitterStem& homingStem = Stem(homing);
    // The qualified name picks the base class's Begin, which ties the behaviour to the stem; the
    // release velocity is then set by hand below.
    homing.ovParticleEmitterBehaviour::Begin(homingStem);
    homingStem.SetReleaseVelocity(mlVector3D(1.0f, 2.0f, 3.0f));
    Particle p{};
    homing.Release(p, nullptr, 0);
    EXPECT_EQ(p.m_velocity.x, 1.0f);
    EXPECT_EQ(p.m_velocity.z, 3.0f);
    // Perpendicular axes along x and z keep the two random parts in separate components, so each
    // can be checked alone.
    homing.m_axisU = mlVector3D(1.0f, 0.0f, 0.0f);
    homing.m_axisV = mlVector3D(0.0f, 0.0f, 1.0f);
    // Copied after the first Release, so whatever that one drew is already behind both generators.
    shRandomGenerator g = Copy();
    // The first draw scales the V axis and the second the U axis, which is why b turns up in x and
    // a in z. A draw of 0.75 adds -2 + 3 = 1 along its axis.
    const float a = -2.0f + 4.0f * R(g), b = -2.0f + 4.0f * R(g);
    homing.Release(p, nullptr, 0);
    EXPECT_FLOAT_EQ(p.m_velocity.x, 1.0f + b);
    EXPECT_FLOAT_EQ(p.m_velocity.z, 3.0f + a);
    homing.End();
}
