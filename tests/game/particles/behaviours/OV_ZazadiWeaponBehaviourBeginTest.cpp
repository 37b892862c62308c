// The sixteen starts of the Zazadi weapons' and the smokey grenade's particle behaviours, each taken and
// begun as its starter does, in one table: request, pool texture and what Begin puts on the stem; the
// battery mist fall's release; and the finders of pooled Zazadi effects answering null when all are busy.

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"

#include "game/effects/OV_ZazadiBatteryChargeUp.h"
#include "game/enemyweapons/zazadi/OV_ZazadiBoltTrailRings.h"
#include "game/enemyweapons/zazadi/OV_ZazadiImpactEffects.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_LilZazadiExplosionBehaviours.h"
#include "game/particles/behaviours/OV_SmokeyGrenadeBehaviours.h"
#include "game/particles/behaviours/OV_ZazadiAreaEffectBehaviours.h"
#include "game/particles/behaviours/OV_ZazadiChargeUpBehaviours.h"
#include "game/particles/behaviours/OV_ZazadiElectricityBehaviours.h"

#include <vector>

namespace zazadiWeaponBehaviourBeginTest
{

using ovZazadiWeaponBehaviourBeginTest = ovTest::BossEffectFixture;
using ovZazadiEffectFindersTest = ovTest::BossEffectFixture;

} // namespace zazadiWeaponBehaviourBeginTest

using namespace zazadiWeaponBehaviourBeginTest;

// The sixteen effects run side by side on the fixture's pools, so each start has to find a free
// behaviour and a free stem while the earlier ones still hold theirs.
TEST_F(ovZazadiWeaponBehaviourBeginTest, TheSixteenStarts)
{
    using S = spxParticleEmitterBase;
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    // Handed to the two arms, 168 and 192, which take a launch velocity as well as a place.
    const mlVector3D launch(0.0f, 0.0f, 4.0f);
    auto& e163 = Start<ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail>(
        E::EventType_ZazadiElectricityProjectileTrail, at);
    // Stands in for the texture that a starter passes along. The arms 168 and 192 and the trails
    // 176 and 191 receive it, so all four rows expect "atom". It is read from the first trail,
    // which therefore has to be started before them.
    spTexture* given = e163.m_texture;
    auto& e164 = Start<ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail2>(
        E::EventType_ZazadiElectricityProjectileTrail2, at);
    auto& e165 = Start<ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3>(
        E::EventType_ZazadiElectricityProjectileTrail3, at);
    auto& e167 =
        Start<ovParticleEmitterBehaviour_LilZazadiExplosion2Ring>(E::EventType_LilZazadiExplosion2Ring, at);
    auto& e168 = Start<ovParticleEmitterBehaviour_LilZazadiExplosionArm>(E::EventType_LilZazadiExplosionArm,
                                                                         at, launch, given);
    auto& e169 = Start<ovParticleEmitterBehaviour_LilZazadiExplosionHaloParticles>(
        E::EventType_LilZazadiExplosionHaloParticles, at);
    auto& e170 =
        Start<ovParticleEmitterBehaviour_LilZazadiExplosionSparks>(E::EventType_LilZazadiExplosionSparks, at);
    auto& e171 = Start<ovParticleEmitterBehaviour_ZazadiBoltImpact>(E::EventType_ZazadiBoltImpact, at);
    auto& e172 =
        Start<ovParticleEmitterBehaviour_ZazadiBoltCreatureImpact>(E::EventType_ZazadiBoltCreatureImpact, at);
    auto& e173 = Start<ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRing>(
        E::EventType_ZazadiElectricityBoltImpactRing, at, 0.5f);
    auto& e174 = Start<ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRings2>(
        E::EventType_ZazadiElectricityBoltImpactRings2, at);
    auto& e175 = Start<ovParticleEmitterBehaviour_ZazadiAreaEffectCreatureImpact>(
        E::EventType_ZazadiAreaEffectCreatureImpact, at);
    auto& e176 = Start<ovParticleEmitterBehaviour_ZazadiBoltTrail2>(E::EventType_ZazadiBoltTrail2, at, given);
    auto& e177 = Start<ovParticleEmitterBehaviour_ZazadiBoltTrail3>(E::EventType_ZazadiBoltTrail3, at);
    auto& e191 =
        Start<ovParticleEmitterBehaviour_SmokeyGrenadeTrail>(E::EventType_SmokeyGrenadeTrail, at, given);
    auto& e192 = Start<ovParticleEmitterBehaviour_SmokeyExplosionArm>(E::EventType_SmokeyExplosionArm, at,
                                                                      launch, given);
    const auto fade = ovParticleColorFunction_FadeAlpha;
    const auto plain = S::ColorFunction_Default;
    const auto standard = ovParticleEmitterType_Standard;
    const struct
    {
        // Only labels a failure through the trace below; nothing compares it with the event type
        // of the effect.
        int id;
        const ovParticleEmitterBehaviour& behaviour;
        // The values follow the order count, type, life, rate, radius, radius delta, colour, a
        // whole number, colour function, style and texture. Life comes before rate: 0.25 and 1000
        // in row 163 mean a quarter of a second at 1000 a second, which is just the 250 particles
        // of its stem.
        StemRow stem;
    } rows[] = {
        {163,
         e163,
         {250, standard, 0.25f, 1000.0f, 0.075f, -0.075f, spColor(0.5f, 0.55f, 1.0f, 0.5f), 10, fade,
          S::RenderStyle_Balls, "atom"}},
        {164,
         e164,
         {250, standard, 0.5f, 500.0f, 0.125f, 0.225f, spColor(0.2f, 0.6f, 1.0f, 0.08f), 10, fade,
          S::RenderStyle_Balls, "haloparticle"}},
        {165,
         e165,
         {250, standard, 0.5f, 500.0f, 0.125f, 0.225f, spColor(0.2f, 0.5f, 1.0f, 0.12f), 10, fade,
          S::RenderStyle_Streaks, "haloparticle"}},
        {167,
         e167,
         {250, standard, 0.75f, 1000.0f, 0.375f, -0.375f, spColor(0.2f, 0.8f, 1.0f, 0.15f), 10, plain,
          S::RenderStyle_Balls, "haloparticle"}},
        {168,
         e168,
         {100, standard, 1.0f, 100.0f, 0.2f, -0.2f, spColor(1.0f, 0.35f, 0.15f, 0.25f), 10, plain,
          S::RenderStyle_Balls, "atom"}},
        {169,
         e169,
         {250, standard, 0.5f, 500.0f, 0.25f, -0.25f, spColor(1.0f, 0.55f, 0.4f, 0.5f), 10, plain,
          S::RenderStyle_Balls, "haloparticle"}},
        {170,
         e170,
         {100, standard, 0.5f, 400.0f, 0.05f, -0.05f, spColor(1.0f, 0.55f, 0.4f, 1.0f), 10, fade,
          S::RenderStyle_Streaks, "zazadistreakspark"}},
        // The swirling cloud is procedural: none without its archive, so the impact draws untextured.
        {171,
         e171,
         {250, standard, 0.5f, 1000.0f, 0.05f, 0.5f, spColor(0.3f, 0.25f, 1.0f, 0.25f), 10, fade,
          S::RenderStyle_Balls, "(none)"}},
        {172,
         e172,
         {100, standard, 2.0f, 400.0f, 0.005f, -0.0025f, spColor(0.75f, 0.25f, 1.0f, 0.75f), 10, fade,
          S::RenderStyle_Balls, "atom"}},
        {173,
         e173,
         {200, ovParticleEmitterType_GeminiTrail, 2.0f, 800.0f, 0.015f, -0.015f,
          spColor(0.3f, 0.3f, 1.0f, 1.0f), 10, plain, S::RenderStyle_Balls, "haloparticle"}},
        {174,
         e174,
         {25, ovParticleEmitterType_Fixed2, 0.5f, 50.0f, 0.0f, 1.0f, spColor(1.0f, 1.0f, 1.0f, 0.5f), 10,
          fade, S::RenderStyle_Balls, "zazadiareaeffectglowring"}},
        {175,
         e175,
         {100, standard, 0.5f, 400.0f, 0.02f, -0.02f, spColor(0.5f, 0.5f, 1.0f, 0.5f), 10, plain,
          S::RenderStyle_Balls, "atom"}},
        {176,
         e176,
         {250, standard, 1.5f, 166.0f, 0.4f, 0.4f, spColor(0.2f, 0.1f, 1.0f, 0.4f), 10, fade,
          S::RenderStyle_Balls, "atom"}},
        {177,
         e177,
         {100, standard, 0.25f, 400.0f, 0.1f, 0.1f, spColor(1.0f, 0.7f, 0.7f, 0.4f), 10, fade,
          S::RenderStyle_Balls, "zazadiglowtwirl"}},
        {191,
         e191,
         {200, standard, 1.33f, 150.0f, 0.3f, 0.6f, spColor(1.0f, 1.0f, 1.0f, 0.2f), 2, fade,
          S::RenderStyle_Balls, "atom"}},
        {192,
         e192,
         {100, standard, 1.0f, 200.0f, 0.15f, 0.05f, spColor(1.0f, 1.0f, 1.0f, 0.125f), 2, fade,
          S::RenderStyle_Balls, "atom"}},
    };
    // The rows refer to behaviours that are still running, and no update comes between the starts
    // and this loop, so the stems are seen exactly as they were begun.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.id);
        ExpectStem(row.behaviour, row.stem);
    }
    // Every trail starts where it was begun; the arms' bodies carry them away at the launch velocity.
    for (const ovParticleEmitterBehaviour* trail :
         std::vector<const ovParticleEmitterBehaviour*>{&e163, &e164, &e165, &e176, &e177, &e191})
        EXPECT_EQ(trail->GetStem()->GetPosition().z, 3.0f);
    // The velocity factor belongs to the behaviour and not to the stem, so the table cannot cover
    // it. The two arms differ here: 168 has 0.3, while 192 has 0.
    EXPECT_EQ(e163.m_velocityFactor, 0.6f);
    EXPECT_EQ(e168.m_velocityFactor, 0.3f);
    EXPECT_EQ(e176.m_velocityFactor, 0.25f);
    EXPECT_EQ(e191.m_velocityFactor, 0.25f);
    EXPECT_EQ(e192.m_velocityFactor, 0.0f);
}

// Both rings get the same point and scale, so nothing in the arguments can tell them apart; the
// difference has to come from the plane each start picks.
TEST_F(ovZazadiWeaponBehaviourBeginTest, TwoImpactRingsBegunAtOnePointLieInDifferentPlanes)
{
    const mlVector3D at(0.0f, 0.0f, 1.0f);
    auto& first = Start<ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRing>(
        E::EventType_ZazadiElectricityBoltImpactRing, at, 1.0f);
    auto& second = Start<ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRing>(
        E::EventType_ZazadiElectricityBoltImpactRing, at, 1.0f);
    // The cross product of the two in-plane axes is the normal of the ring's plane, which lets two
    // planes be compared by a single vector each.
    const mlVector3D n1 = mlVectorCross(first.m_ringAxisA, first.m_ringAxisB);
    const mlVector3D n2 = mlVectorCross(second.m_ringAxisA, second.m_ringAxisB);
    EXPECT_NEAR(n1.Magnitude(), 1.0f, 1e-4f);
    // The product of two unit normals is the cosine of the angle between them. The sign is dropped
    // because opposite normals describe the same plane. Staying below 0.999 asks for a tilt of
    // more than about 2.6 degrees.
    EXPECT_LT(std::fabs(n1 * n2), 0.999f);
}

// Two separate reasons for a start to fail are covered: every behaviour of the class is in use, or
// no stem of the requested type exists. Both have to give null.
TEST_F(ovZazadiWeaponBehaviourBeginTest, WithNoPoolOrNoStemNothingStarts)
{
    // A third electricity trail: the pool holds two.
    for (int i = 0; i < 2; ++i)
        Start<ovParticleEmitterBehaviour_ZazadiBoltTrail3>(E::EventType_ZazadiBoltTrail3,
                                                           mlVector3D(0, 0, 0));
    // Called directly rather than through the fixture's Start, which hands back a reference and so
    // cannot express the null expected here.
    EXPECT_EQ(ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiBoltTrail3>(E::EventType_ZazadiBoltTrail3,
                                                                            mlVector3D(0, 0, 0)),
              nullptr);
    // Stems of type 0 only: the glow rings' request for a Fixed2 stem finds none.
    static const ovEmitterStemDistribution c_plain[] = {{250, 2, ovParticleEmitterType_Standard, nullptr}};
    // The old archive is destroyed before the new one is built. Assigning the new one straight
    // away would have both alive for a moment.
    m_stems.reset();
    m_stems = std::make_unique<ovParticleGroupArchive>(c_plain, 1);
    // The two Standard stems are free, yet they must not be handed out in place of the type asked
    // for.
    EXPECT_EQ(ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRings2>(
                  E::EventType_ZazadiElectricityBoltImpactRings2, mlVector3D(0, 0, 0)),
              nullptr);
}

// The release window of 1.5 s and the life of 3 s are told apart by counting live particles at 2,
// 3 and 5 seconds.
TEST_F(ovZazadiWeaponBehaviourBeginTest, TheMistFallReleasesForItsDurationParticlesLivingThreeSeconds)
{
    auto& mist = Start<ovParticleEmitterBehaviour_ZazadiBatteryMistFall>(E::EventType_ZazadiBatteryMistFall,
                                                                         mlVector3D(0.0f, 0.0f, 10.0f), 1.5f);
    ovParticleEmitterStem& stem = *mist.GetStem();
    // The stem stores the inverse of the life, a third of a life per second, so it is inverted
    // again to compare seconds.
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 3.0f);
    EXPECT_FLOAT_EQ(stem.GetRadius(), 0.9f);
    EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), -0.2f);
    EXPECT_EQ(stem.GetReleaseVelocity().z, -4.0f);
    EXPECT_EQ(TextureName(stem.GetTexture()), "(none)");
    // 60 steps are 2 s: past the end of the 1.5 s release, but before the first particle reaches 3
    // s. Everything released is still alive, so the live count is the total released.
    Steps(stem, 60);
    const int released = Alive(stem);
    // A range rather than one number, since the count depends on how the release rate falls on
    // whole steps. 120 to 128 over 1.5 s is about 80 to 85 a second.
    EXPECT_GE(released, 120);
    EXPECT_LE(released, 128);
    // Nothing more after the duration; all gone three seconds after the last.
    Steps(stem, 30);
    // At 3 s the earliest particles may just have expired, so the count may fall but must not
    // rise.
    EXPECT_LE(Alive(stem), released);
    // This brings the time to 5 s. The last particle, released at about 1.5 s, is gone by about
    // 4.5 s, which leaves half a second to spare.
    Steps(stem, 60);
    EXPECT_EQ(Alive(stem), 0);
    // Confirms the reason for the "(none)" above: without a procedural texture archive the lookup
    // gives null.
    EXPECT_EQ(ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>(), nullptr);
}

// Each finder is drained in turn and then asked once more. The effects taken earlier stay busy, so
// the later classes also show that one class running out does not affect another.
TEST_F(ovZazadiEffectFindersTest, TheFindersAnswerNullWhileEveryInstanceIsBusy)
{
    // Declared before the archive, so it outlives it. Its data pointer is taken only after the
    // last entry is added, as adding more could move the entries.
    std::vector<ovScheduledObjectDistribution> table;
    table.emplace_back(&ovZazadiSmallBatterySequence::CreationMethod, "ovZazadiSmallBatterySequence", 2);
    table.emplace_back(&ovZazadiBigBatterySequence::CreationMethod, "ovZazadiBigBatterySequence", 2);
    table.emplace_back(&ovZazadiBoltTrailRings::CreationMethod, "ovZazadiBoltTrailRings", 2);
    table.emplace_back(&ovLilZazadiExplosionShockwaveRing::CreationMethod,
                       "ovLilZazadiExplosionShockwaveRing", 2);
    ovScheduledObjectArchive archive(table.data(), static_cast<int32_t>(table.size()));
    // Generic, so that each lambda below can be passed with its own type. An ASSERT inside it
    // leaves only this lambda, not the whole test, and needs it to return void.
    const auto takeAll = [](auto find)
    {
        for (int i = 0; i < 2; ++i)
        {
            ovScheduledObject* object = find();
            ASSERT_NE(object, nullptr) << i;
            // The qualified name skips virtual dispatch and runs the base class's Begin alone.
            // That is enough to make the object busy, without starting the effect itself and
            // whatever it would need.
            object->ovScheduledObject::Begin();
        }
        // The table gives two of each class, so the third request has to come back empty.
        EXPECT_EQ(find(), nullptr);
    };
    // Each lambda converts its result to the base class pointer that takeAll works with. The cast
    // keeps null as null, so the final check still sees an empty answer.
    takeAll(
        []
        {
            return static_cast<ovScheduledObject*>(
                ovScheduledObjectArchive_FindFreeObject<ovZazadiSmallBatterySequence>());
        });
    takeAll(
        []
        {
            return static_cast<ovScheduledObject*>(
                ovScheduledObjectArchive_FindFreeObject<ovZazadiBigBatterySequence>());
        });
    takeAll(
        []
        {
            return static_cast<ovScheduledObject*>(
                ovScheduledObjectArchive_FindFreeObject<ovZazadiBoltTrailRings>());
        });
    takeAll(
        []
        {
            return static_cast<ovScheduledObject*>(
                ovScheduledObjectArchive_FindFreeObject<ovLilZazadiExplosionShockwaveRing>());
        });
}
