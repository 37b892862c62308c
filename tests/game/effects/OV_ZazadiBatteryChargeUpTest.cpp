// The Zazadi battery's charge-up as the world-27 level builds it: its pools in the scheduled-object
// archive (bolts, cylinders, coronas, fire towers, the mist), the charge-up events pooled (eight of
// each) on stems enough for both sequences, and for the small sequence a test-made "zcharge" model in
// "host/fxmdl/" with the prototype "AnimProto_Charge" (a "ShootStart" node at (2, 0, 5)) whose clips
// "Charge" and "discharge" last a second and "Shootcyle" half of one. Steps of 1/30 s.

#include "game/effects/OV_ZazadiBatteryChargeUp.h"

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"
#include "tests/game/support/OV_ActorModelFolder.h"
#include "tests/game/support/OV_RecordedBehaviourPools.h"

#include "game/effects/OV_FireTower.h"
#include "game/effects/OV_GlowingCylinderFlash.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityBolt.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_ZazadiAreaEffectBehaviours.h"
#include "game/particles/behaviours/OV_ZazadiChargeUpBehaviours.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace
{

using ZazadiBig = ovZazadiBigBatterySequence;
using ZazadiSmall = ovZazadiSmallBatterySequence;
using ZazadiMist = ovZazadiBatteryMist;
using ZazadiCylinder = ovZazadiChargeGlowingCylinder;
using ZazadiBolt = ovZazadiElectricityBolt;

// Common ground for both sequences. It replaces the base fixture's stems and event table with ones
// large enough for the show, with recorded pools that let tests find the behaviours started, and
// then builds the object archive on top. It writes no charge model, so a small sequence made here
// has no actors.
class ovZazadiBatteryChargeUpTest : public ovTest::BossEffectFixture
{
protected:
    void SetUp() override
    {
        BossEffectFixture::SetUp();
        // The event table started by the base fixture has to be shut down before it can be started
        // again with the rows changed below.
        E::Shutdown();
        static const ovEmitterStemDistribution c_stems[] = {
            {135, 8, ovParticleEmitterType_Standard, nullptr},
            {250, 16, ovParticleEmitterType_Standard, nullptr},
            {1000, 4, ovParticleEmitterType_Standard, nullptr},
            {500, 8, ovParticleEmitterType_GeminiTrail, nullptr},
        };
        // Released first on purpose: a plain assignment would build the new archive while the old
        // one still existed.
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        // The game's own table is the starting point, and only the six rows that follow are
        // replaced by recorded pools of eight. They must be in place before the table is started.
        ovTest::CopyGameTable(m_table);
        ovTest::RecordRow<ovParticleEmitterBehaviour_ZazadiChargeTornado>(
            m_table, E::EventType_ZazadiChargeTornado, 8);
        ovTest::RecordRow<ovParticleEmitterBehaviour_ZazadiChargeUpSparks>(
            m_table, E::EventType_ZazadiChargeUpSparks, 8);
        ovTest::RecordRow<ovParticleEmitterBehaviour_ZazadiChargeUpCircleSmoke>(
            m_table, E::EventType_ZazadiChargeUpCircleSmoke, 8);
        ovTest::RecordRow<ovParticleEmitterBehaviour_ZazadiHaloParticlesGlow>(
            m_table, E::EventType_ZazadiHaloParticlesGlow, 8);
        ovTest::RecordRow<ovParticleEmitterBehaviour_ZazadiBatteryMistFall>(
            m_table, E::EventType_ZazadiBatteryMistFall, 8);
        ovTest::RecordRow<ovParticleEmitterBehaviour_ZazadiBatteryMistFallBase>(
            m_table, E::EventType_ZazadiBatteryMistFallBase, 8);
        E::Startup(m_table);
        MakeArchive();
    }
    void TearDown() override
    {
        // The scheduled objects go before the base fixture takes down what they were built on.
        m_archive.reset();
        BossEffectFixture::TearDown();
        // The recorded pools are global, so left alone they would carry this test's behaviours
        // into the next.
        ovTest::g_recordedPools.clear();
    }

    // The world-27 pools, each of its game size (two fire towers, as world 27 makes them).
    void MakeArchive()
    {
        // The number in each row is the size of the pool. The creation method also serves as the
        // key by which Active finds a pool again, so a type that a test asks for must have a row
        // here.
        const ovScheduledObjectDistribution table[] = {
            {&ZazadiSmall::CreationMethod, "ovZazadiSmallBatterySequence", 1, nullptr},
            {&ZazadiBig::CreationMethod, "ovZazadiBigBatterySequence", 1, nullptr},
            {&ZazadiCylinder::CreationMethod, "ovZazadiChargeGlowingCylinder", 5, nullptr},
            {&ZazadiMist::CreationMethod, "ovZazadiBatteryMist", 1, nullptr},
            {&ZazadiBolt::CreationMethod, "ovZazadiElectricityBolt", 30, nullptr},
            {&ovGlowingCylinderFlash::CreationMethod, "ovGlowingCylinderFlash", 10, nullptr},
            {&ovGenericStreakyCarona::CreationMethod, "ovGenericStreakyCarona", 5, nullptr},
            {&ovFireTower::CreationMethod, "ovFireTower", 2, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
    }
    template <typename T>
    std::vector<T*> Active() const
    {
        // Objects are found by their creation method, which is why the cast to T holds: the set
        // contains what that method made. The result follows the order of the pool, and tests that
        // index it, such as the two coronas of the blast, depend on that.
        std::vector<T*> active;
        for (ovScheduledObject* object : m_archive->FindSet(&T::CreationMethod)->m_objects)
            if (object->IsActive())
                active.push_back(static_cast<T*>(object));
        return active;
    }
    // The bolts started since the last call, ended so the next call sees only new ones.
    std::vector<ZazadiBolt*> NewBolts()
    {
        // The bolts belong to the archive, so the pointers stay valid after End, and tests still
        // read points and widths from them. Ending them also hands them back at once: the big
        // sequence starts 138 bolts from a pool of 30.
        std::vector<ZazadiBolt*> bolts = Active<ZazadiBolt>();
        for (ZazadiBolt* bolt : bolts)
            bolt->End();
        return bolts;
    }

    E::TableRow m_table[E::c_eventTypeCount];
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
};

// The small sequence's ground: the charge model and prototype, the model archive and the animation
// manager, the pool built after them.
class ovZazadiSmallBatterySequenceTest : public ovZazadiBatteryChargeUpTest
{
protected:
    // The model folder is itself a test fixture, with its helpers closed to outsiders. Since the
    // test class already has a fixture as its base, this one is held as a member, and the derived
    // class opens the functions needed.
    class Models : public ovTest::ActorModelFolder
    {
    public:
        void SetUp() override { ActorModelFolder::SetUp(); }
        void TearDown() override { ActorModelFolder::TearDown(); }
        using ActorModelFolder::AddPrototype;
        using ActorModelFolder::StartModels;
        using ActorModelFolder::StopModels;
        using ActorModelFolder::WriteModel;
        // Needed only so that the class can be instantiated; the framework never runs it as a
        // test.
        void TestBody() override {}
    };

    void SetUp() override
    {
        // The base already builds an archive here, before there is a model, so its small sequence
        // has no actors. That is why it is thrown away and built again at the end.
        ovZazadiBatteryChargeUpTest::SetUp();
        m_models.SetUp();
        m_models.StartModels();
        m_models.WriteModel("fxmdl", "zcharge", "AnimProto_Charge");
        // The clip names must be those the sequence looks up, "Shootcyle" in just this spelling.
        // The lengths set the phases: at 30 steps a second, one second of charge is 30 steps and
        // the shoot cycle 15.
        bkAnimationPrototype* prototype =
            m_models.AddPrototype("AnimProto_Charge", "AnimSourceSet_Charge",
                                  {{"Charge", 1.0f}, {"Shootcyle", 0.5f}, {"discharge", 1.0f}});
        // The place of this node becomes the sequence's bolt start, from which the eight starting
        // points of the bolts are turned round the axis.
        bkTest::Node("ShootStart", prototype->GetFirstChild())->SetPosition(mlVector3D(2.0f, 0.0f, 5.0f));
        // Rebuilt now that the model and prototype exist.
        m_archive.reset();
        MakeArchive();
    }
    void TearDown() override
    {
        // The sequence holds actors made from the models, so the pool must go before the models
        // are stopped. The reset in the base TearDown then finds nothing left.
        m_archive.reset();
        m_models.StopModels();
        m_models.TearDown();
        ovZazadiBatteryChargeUpTest::TearDown();
    }

    // One step of the game: the actors' animations, then the sequence.
    void Step(ZazadiSmall& sequence)
    {
        // Animations move first, so the sequence sees a clip that has just run out in the same
        // step. The null test lets the helper work for a sequence without a model.
        for (int i = 0; i < ZazadiSmall::c_actorCount; ++i)
            if (bkAnimationActor* actor = sequence.GetActor(i))
                actor->UpdateAnimation(c_step);
        sequence.Update();
    }

    Models m_models;
};

} // namespace

TEST_F(ovZazadiBatteryChargeUpTest, TheBigSequenceStartsItsShowRoundTheBattery)
{
    // There is no update after Begin, so all that is checked below was started by Begin itself.
    ovScheduledObjectArchive_FindFreeObject<ZazadiBig>()->Begin();
    const auto falls = ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_ZazadiBatteryMistFall>(
        E::EventType_ZazadiBatteryMistFall);
    ASSERT_EQ(falls.size(), 5u);
    for (size_t k = 0; k < 5; ++k)
    {
        const mlVector3D p = falls[k]->GetStem()->GetPosition();
        // Five falls stand 72 degrees apart on a ring of radius 1.35: number 1 is at (0.417,
        // 1.284).
        const float a = 6.2831855f * static_cast<float>(k) / 5.0f;
        EXPECT_NEAR(p.x, 1.35f * std::cos(a), 1e-5f) << k;
        EXPECT_NEAR(p.y, 1.35f * std::sin(a), 1e-5f) << k;
        EXPECT_EQ(p.z, 8.0f);
        EXPECT_EQ(falls[k]->m_duration, 3.0f);
    }
    const auto halo = ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_ZazadiHaloParticlesGlow>(
        E::EventType_ZazadiHaloParticlesGlow);
    ASSERT_EQ(halo.size(), 1u);
    EXPECT_EQ(halo[0]->GetStem()->GetPosition().z, 7.0f);
    const auto tornado = ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_ZazadiChargeTornado>(
        E::EventType_ZazadiChargeTornado);
    ASSERT_EQ(tornado.size(), 1u);
    EXPECT_EQ(tornado[0]->GetStem()->GetPosition().z, 8.0f);
    const auto sparks = ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_ZazadiChargeUpSparks>(
        E::EventType_ZazadiChargeUpSparks);
    ASSERT_EQ(sparks.size(), 2u);
    EXPECT_FLOAT_EQ(sparks[1]->GetStem()->GetRadius(), 0.05f);

    const auto coronas = Active<ovGenericStreakyCarona>();
    ASSERT_EQ(coronas.size(), 1u);
    EXPECT_EQ(coronas[0]->GetPosition().z, 7.0f);
    EXPECT_EQ(coronas[0]->GetDuration(), 5.0f);
    EXPECT_EQ(coronas[0]->GetStartColor().b, 1.0f);
    EXPECT_EQ(coronas[0]->GetEndColor().a, 0.0f);
    const auto flashes = Active<ovGlowingCylinderFlash>();
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->GetRadius(), 15.0f);
    EXPECT_EQ(flashes[0]->GetAxisColour(), 0x597F7FFFu);
    ASSERT_EQ(Active<ZazadiCylinder>().size(), 1u);
    EXPECT_EQ(Active<ZazadiCylinder>()[0]->GetDuration(), 5.0f);
    const auto mists = Active<ZazadiMist>();
    ASSERT_EQ(mists.size(), 1u);
    // The first particle starts on the ring of radius 5 at the mist's height. The margin of 0.125
    // allows for a spread round that point, not just for rounding.
    const mlVector3D first = mists[0]->GetParticle(0).m_body.GetPosition();
    EXPECT_NEAR(first.x, 5.0f, 0.125f);
    EXPECT_NEAR(first.z, 0.5f, 0.125f);
}

TEST_F(ovZazadiBatteryChargeUpTest, TheBigSequenceFiresSixEmittersEveryThirtyFiveHundredthsAndTheMistBaseOnce)
{
    ZazadiBig& big = *ovScheduledObjectArchive_FindFreeObject<ZazadiBig>();
    big.Begin();
    std::vector<int> firstFiring;
    int pairs = 0;
    int mistBase = 0;
    int steps = 0;
    while (big.IsActive())
    {
        big.Update();
        ++steps;
        const std::vector<ZazadiBolt*> bolts = NewBolts();
        // Each firing starts two bolts, so an odd number would mean half a pair, for instance from
        // an exhausted pool.
        ASSERT_EQ(bolts.size() % 2, 0u);
        pairs += static_cast<int>(bolts.size() / 2);
        // Seven entries are enough to see the six emitters once and emitter 0 a second time.
        // Emitter 1 is due at 0.35 / 6 = 0.0583 s and so fires on step 2 (0.0667 s), emitter 2 at
        // 0.1167 s on step 4 (0.1333 s).
        if (!bolts.empty() && firstFiring.size() < 7)
            firstFiring.push_back(steps);
        for (size_t i = 0; i < bolts.size(); i += 2)
        {
            // Ring point at 1.35 round (0, 0, 8), out and down, then to the axis below 2.
            const mlVector3D p1 = bolts[i]->GetPoint(0);
            // The first bolt of a pair runs outwards from the ring, the second from the first
            // one's end to the axis. Telling them apart by even and odd index works because every
            // bolt is ended after each step, so the pool fills from its start again.
            EXPECT_NEAR(std::hypot(p1.x, p1.y), 1.35f, 1e-4f);
            EXPECT_EQ(p1.z, 8.0f);
            EXPECT_EQ(bolts[i]->GetPoint(1).x, p1.x);
            const mlVector3D p2 = bolts[i]->GetPoint(2);
            EXPECT_EQ(bolts[i + 1]->GetPoint(0).x, p2.x);
            // The outer end lies at twice the ring's radius or more, 2.7 from the axis, and at
            // least 1.5 below the ring, so no higher than 6.5.
            EXPECT_GE(std::hypot(p2.x, p2.y), 2.0f * 1.35f - 1e-4f);
            EXPECT_LE(p2.z, 8.0f - 1.5f);
            EXPECT_EQ(bolts[i + 1]->GetPoint(3).x, 0.0f);
            EXPECT_LE(bolts[i + 1]->GetPoint(3).z, 2.0f);
            EXPECT_EQ(bolts[i]->GetWidth(), 0.1f);
            EXPECT_EQ(bolts[i + 1]->GetWidth(), 0.3f);
            EXPECT_FLOAT_EQ(bolts[i]->GetGlowColour().r, 116.0f / 255.0f);
        }
        // The search stops once the base has been seen, so the variable keeps the step of its
        // first appearance.
        if (mistBase == 0 &&
            !ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_ZazadiBatteryMistFallBase>(
                 E::EventType_ZazadiBatteryMistFallBase)
                 .empty())
            mistBase = steps;
    }
    // Emitter 0 at once, the others a sixth of 0.35 s apart, emitter 0 again 0.35 s on.
    EXPECT_EQ(firstFiring, (std::vector<int>{1, 2, 4, 6, 8, 9, 11}));
    // At one firing every 0.0583 s, number 69 falls at 68 × 0.0583 = 3.967 s, just within the four
    // seconds.
    EXPECT_EQ(pairs, 69);
    // 120 steps of 1/30 s make up four seconds; the sequence ends on the step after.
    EXPECT_EQ(steps, 121);
    // Step 45 is at 1.5 s and step 46 the first one beyond it.
    EXPECT_EQ(mistBase, 46);
    // Counted again after the end, because the loop only noted the first appearance and would miss
    // a second start.
    EXPECT_EQ(ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_ZazadiBatteryMistFallBase>(
                  E::EventType_ZazadiBatteryMistFallBase)
                  .size(),
              1u);
}

TEST_F(ovZazadiBatteryChargeUpTest, TheMistLetsGoTwoParticlesAStepAndFadesInAndOut)
{
    ZazadiMist& mist = *ovScheduledObjectArchive_FindFreeObject<ZazadiMist>();
    mist.Begin(mlVector3D(0.0f, 0.0f, 0.5f), 5.0f);
    EXPECT_EQ(mist.GetActiveCount(), 0);
    EXPECT_EQ(mist.GetColour().a, 0.0f);
    // Particle 63 is among the last pair to be released, so its position shows whether waiting
    // particles are left alone.
    const mlVector3D still = mist.GetParticle(63).m_body.GetPosition();
    for (int i = 0; i < 31; ++i)
        mist.Update();
    EXPECT_EQ(mist.GetActiveCount(), 62);
    // 31 updates at two each have released particles 0 to 61, so 62 is the next in line.
    EXPECT_FALSE(mist.GetParticle(62).m_active);
    EXPECT_EQ(mist.GetParticle(63).m_body.GetPosition().x, still.x);
    mist.Update();
    EXPECT_EQ(mist.GetActiveCount(), 64);
    mist.Update();
    // Update 32 released the particle and update 33 is the one by which it must have moved.
    EXPECT_NE(mist.GetParticle(63).m_body.GetPosition().x, still.x);
    // Swirled about the axis and pushed out, kept off the floor.
    for (int i = 0; i < 57; ++i)
        mist.Update();
    for (int k = 0; k < ZazadiMist::c_particleCount; ++k)
        EXPECT_GT(mist.GetParticle(k).m_body.GetPosition().z, 0.0f) << k;
    // Fullest at three seconds: 0.15.
    EXPECT_NEAR(mist.GetColour().a, 0.15f, 1e-3f);
    // The updates made so far: 31 + 1 + 1 + 57 = 90, which is three seconds and half of the mist's
    // life.
    int steps = 90;
    while (mist.IsActive())
    {
        mist.Update();
        ++steps;
        if (mist.IsActive())
        {
            // The fade runs down to zero at the end, where rounding may leave it a hair below;
            // anything more negative is an error. The colour is not checked once the mist has
            // ended.
            EXPECT_GE(mist.GetColour().a, -1e-6f);
        }
    }
    EXPECT_EQ(steps, 181);
}

TEST_F(ovZazadiBatteryChargeUpTest, TheChargeCylindersAlphaFallsFrom32ToNothing)
{
    // Made directly rather than taken from the archive, as nothing here needs a pool.
    ZazadiCylinder cylinder;
    cylinder.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 5.0f);
    EXPECT_EQ(cylinder.AxisAlpha(), 32u);
    int steps = 0;
    uint32_t last = 32;
    // The limit of 200 keeps a cylinder that fails to end from hanging the test.
    while (cylinder.IsActive() && steps < 200)
    {
        cylinder.Update();
        ++steps;
        // The alpha is a whole number with at most 33 values spread over 151 steps, so it must
        // stay the same for several steps at a time. Hence not above the last value, rather than
        // strictly below it.
        EXPECT_LE(cylinder.AxisAlpha(), last);
        last = cylinder.AxisAlpha();
    }
    EXPECT_EQ(steps, 151);
    EXPECT_EQ(last, 0u);
    // One step as long as the whole life puts the age exactly on the duration. There the alpha is
    // already 0 but the cylinder still active, since it ends only when the age passes the
    // duration.
    ovGame::SetStepTime(5.0f);
    cylinder.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 5.0f);
    cylinder.Update();
    EXPECT_EQ(cylinder.AxisAlpha(), 0u);
    EXPECT_TRUE(cylinder.IsActive());
}

TEST_F(ovZazadiBatteryChargeUpTest, WithoutItsModelTheSmallSequenceBlastsShootsSixSecondsAndEnds)
{
    ZazadiSmall& small = *ovScheduledObjectArchive_FindFreeObject<ZazadiSmall>();
    // No model was written in this fixture, and the sequence must cope with null actors for its
    // whole run.
    for (int i = 0; i < ZazadiSmall::c_actorCount; ++i)
        EXPECT_EQ(small.GetActor(i), nullptr);
    small.Begin();
    // Without an actor there is no "ShootStart" node to read, so the start stays on the axis.
    EXPECT_EQ(small.GetBoltStart().x, 0.0f);
    int steps = 0;
    while (small.IsActive() && steps < 400)
    {
        small.Update();
        ++steps;
        // Called only to end the bolts, so that six seconds of shooting do not drain the pool.
        NewBolts();
    }
    // The blast, 181 shooting updates (the last passing six seconds), and the end.
    EXPECT_EQ(steps, 1 + 181 + 1);
}

TEST_F(ovZazadiSmallBatterySequenceTest, EightChargeActorsChargeThenBlastShootAndDischarge)
{
    ZazadiSmall& small = *ovScheduledObjectArchive_FindFreeObject<ZazadiSmall>();
    for (int i = 0; i < ZazadiSmall::c_actorCount; ++i)
    {
        ASSERT_NE(small.GetActor(i), nullptr) << i;
        ASSERT_NE(small.GetCharge(i), nullptr);
        ASSERT_NE(small.GetShootCycle(i), nullptr);
        ASSERT_NE(small.GetDischarge(i), nullptr);
        EXPECT_TRUE(small.GetActor(i)->m_alwaysApply);
    }
    // Actor 2 of eight is turned by 2 × 45 = 90 degrees about z. A quaternion holds the sine of
    // half the angle, hence the sine of a quarter of pi, 0.7071.
    EXPECT_NEAR(small.GetActor(2)->GetOrientation().z, std::sin(0.25f * 3.14159265f), 1e-5f);

    small.Begin();
    EXPECT_NEAR(small.GetBoltStart().x, 2.0f, 1e-5f);
    EXPECT_NEAR(small.GetBoltStart().z, 5.0f, 1e-5f);
    EXPECT_TRUE(small.GetCharge(7)->IsPlaying());
    // Charging for the second of "Charge".
    int steps = 0;
    while (small.IsCharging() && steps < 100)
    {
        Step(small);
        ++steps;
    }
    // Thirty steps of 1/30 s may add up to slightly less than the clip's second, in which case one
    // more step is needed.
    EXPECT_GE(steps, 30);
    EXPECT_LE(steps, 31);
    EXPECT_FALSE(small.GetCharge(3)->IsPlaying());
    EXPECT_TRUE(small.GetShootCycle(3)->IsPlaying());
    // The clip loops because it lasts only half a second while the shooting goes on for six.
    EXPECT_EQ(small.GetShootCycle(3)->GetPlaybackType(), bkAnimationPlaybackType::loop);
    // The blast.
    EXPECT_EQ(Active<ovGlowingCylinderFlash>().size(), 1u);
    EXPECT_EQ(Active<ZazadiCylinder>().size(), 1u);
    ASSERT_EQ(Active<ovFireTower>().size(), 2u);
    EXPECT_EQ(Active<ovFireTower>()[1]->GetLife(), 3.5f);
    const auto coronas = Active<ovGenericStreakyCarona>();
    ASSERT_EQ(coronas.size(), 2u);
    EXPECT_EQ(coronas[0]->GetDuration(), 2.0f);
    EXPECT_EQ(coronas[1]->GetStartSize(), 7.0f);
    EXPECT_EQ(coronas[1]->GetStartColor().a, 0.5f);
    EXPECT_EQ(coronas[1]->GetPosition().z, 3.5f);
    EXPECT_EQ(ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_ZazadiChargeTornado>(
                  E::EventType_ZazadiChargeTornado)
                  .size(),
              1u);
    const auto smoke = ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_ZazadiChargeUpCircleSmoke>(
        E::EventType_ZazadiChargeUpCircleSmoke);
    ASSERT_EQ(smoke.size(), 1u);
    EXPECT_EQ(smoke[0]->GetStem()->GetColor().a, 0.1f);
    EXPECT_EQ(smoke[0]->GetStem()->GetColorFunction(), &ovParticleColorFunction_FadeAlpha);
    // 45 steps of 1/30 s are 1.5 s.
    EXPECT_EQ(smoke[0]->m_stepsLeft, 45);
    EXPECT_EQ(smoke[0]->m_drift.z, 0.4f);
    EXPECT_EQ(ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_ZazadiChargeUpSparks>(
                  E::EventType_ZazadiChargeUpSparks)
                  .size(),
              1u);

    // Shooting: all eight at once from the start point turned round the axis to (0, 0, 3.5), then
    // staggered by 0.04375 s; sparks at 0.3 s and each second after.
    std::vector<int> sparksAt;
    // Starts at 1 because the blast has already started one behaviour, and the recorded list keeps
    // growing through the test.
    size_t sparksSeen = 1;
    int shooting = 0;
    while (!small.IsShootingDone() && shooting < 400)
    {
        Step(small);
        ++shooting;
        const std::vector<ZazadiBolt*> bolts = NewBolts();
        if (shooting == 1)
        {
            // On the first step all eight fire together. Bolt 2 is turned by 90 degrees and so
            // starts at (0, 2), bolt 4 at (-2, 0).
            ASSERT_EQ(bolts.size(), 8u);
            for (size_t i = 0; i < 8; ++i)
            {
                const float a = 6.2831855f * static_cast<float>(i) / 8.0f;
                EXPECT_NEAR(bolts[i]->GetPoint(0).x, 2.0f * std::cos(a), 1e-4f) << i;
                EXPECT_NEAR(bolts[i]->GetPoint(0).y, 2.0f * std::sin(a), 1e-4f) << i;
                EXPECT_EQ(bolts[i]->GetPoint(3).z, 3.5f);
                EXPECT_EQ(bolts[i]->GetWidth(), 0.4f);
            }
        }
        // After the common start the waits differ by 0.04375 s: the first has run out by step 2
        // (0.0667 s), the second, 0.0875 s, by step 3 (0.1 s). So each of these steps brings just
        // one bolt.
        if (shooting == 2 || shooting == 3)
        {
            EXPECT_EQ(bolts.size(), 1u) << shooting;
        }
        const size_t sparks = ovTest::StartedBehavioursOf<ovParticleEmitterBehaviour_ZazadiChargeUpSparks>(
                                  E::EventType_ZazadiChargeUpSparks)
                                  .size();
        // One entry is added for each new behaviour, so two started in the same step would show up
        // as a repeated number.
        for (; sparksSeen < sparks; ++sparksSeen)
            sparksAt.push_back(shooting);
    }
    EXPECT_EQ(shooting, 181);
    // Step 9 falls right on 0.3 s, where rounding decides, and the first sparks come on step 10.
    // The later ones fall on 1.3 s (step 39), 2.3 s (step 69) and so on, so the first gap is 29
    // steps and the others 30. The next would be step 189, after the shooting is over.
    EXPECT_EQ(sparksAt, (std::vector<int>{10, 39, 69, 99, 129, 159}));
    // Switching from loop to once lets the pass under way play to its end instead of cutting it
    // short.
    EXPECT_EQ(small.GetShootCycle(0)->GetPlaybackType(), bkAnimationPlaybackType::once);
    // Discharging until "Shootcyle" runs out; then "discharge" plays and the sequence ends.
    int discharging = 0;
    while (small.IsActive() && discharging < 100)
    {
        Step(small);
        ++discharging;
    }
    EXPECT_FALSE(small.IsActive());
    // At most one full pass of the half-second clip remains, 15 steps, plus one for rounding.
    EXPECT_LE(discharging, 16);
    // The discharge clip starts as the sequence ends, so it is still playing on the actors while
    // the sequence itself is no longer active.
    EXPECT_TRUE(small.GetDischarge(5)->IsPlaying());
    EXPECT_FALSE(small.GetShootCycle(5)->IsPlaying());
}
