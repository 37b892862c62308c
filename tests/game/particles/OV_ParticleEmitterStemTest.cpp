// Stems, their archive and the behaviour base: the game's distribution by sub-level, lending by
// request, the give-back protocol through the engine effect manager, and the base behaviour's binding,
// particle start and motion.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/particles/OV_EffectsManager.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_Scene.h"
#include "shell/SH_GameConfig.h"

#include "platform/host/HOST_Settings.h"

#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stemTest
{

std::vector<std::string> g_calls;

// A behaviour with a fixed request that records the hooks the stem calls.
class Behaviour : public ovParticleEmitterBehaviour
{
public:
    explicit Behaviour(ovParticleEmitterRequest request = {1, 1, ovParticleEmitterType_Standard}) : m_request(request) {}
    ovParticleEmitterRequest Request() const override { return m_request; }
    void Update() override
    {
        g_calls.push_back("update");
        ++m_updates;
    }
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override
    {
        ++m_ticks;
        ovParticleEmitterBehaviour::Tick(dt, first, last, lifeRate, particles);
    }
    void PreRender() override { g_calls.push_back("pre"); }
    void PostRender() override { g_calls.push_back("post"); }
    void StemLost() override
    {
        g_calls.push_back(m_stem == nullptr ? "lost" : "lost while bound");
    }
    // The concrete start: the stem shown, releasing 50 a second for lives of 0.1 s.
    void Start(ovParticleEmitterStem& stem)
    {
        Begin(stem);
        stem.SetDisabled(false);
        stem.SetReleaseRate(50.0f);
        stem.SetParticleLife(0.1f);
    }

    ovParticleEmitterRequest m_request;
    int m_updates = 0;
    int m_ticks = 0;
};

class ovParticleEmitterStemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        spxEffectManager::Startup();
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetSubLevel(30);
        spxEffectBase::s_isRootLevel = true;
        m_group = std::make_unique<ovWorldSpaceEffectGroup>();
    }
    void TearDown() override
    {
        m_archive.reset();
        m_group.reset();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovMetaGameTransientData::Shutdown();
        spxEffectManager::Startup();
        spxEffectBase::s_isRootLevel = true;
    }

    ovParticleGroupArchive& Archive()
    {
        if (m_archive == nullptr)
            m_archive = std::make_unique<ovParticleGroupArchive>();
        return *m_archive;
    }

    // Steps the engine effect manager, as the game's simulation does.
    static void Step(int count)
    {
        for (int i = 0; i < count; ++i)
            spxEffectManager::Update(1.0f / 30.0f);
    }

    shGameConfig m_config;
    std::unique_ptr<ovWorldSpaceEffectGroup> m_group;
    std::unique_ptr<ovParticleGroupArchive> m_archive;
};

TEST_F(ovParticleEmitterStemTest, TheGameTableBySubLevel)
{
    const struct
    {
        int subLevel;
        int stems;
        int particles;
        int perType[c_ovParticleEmitterTypeCount];
    } cases[] = {
        // No rule holds: the always-made rows.
        {30, 116, 22950, {60, 0, 0, 10, 1, 5, 10, 10, 0, 20, 0, 0}},
        {19, 196, 22950 + 2500 + 1800 + 600, {110, 0, 0, 10, 1, 5, 10, 25, 15, 20, 0, 0}},
        {9, 123, 22950 + 4000 + 500 + 2000, {62, 1, 0, 10, 1, 5, 10, 10, 0, 20, 4, 0}},
        {18, 151, 22950 + 1500 + 2500, {60, 0, 0, 10, 1, 5, 10, 25, 0, 20, 20, 0}},
        {27, 125, 22950 + 1250 + 2000, {60, 0, 0, 10, 1, 5, 10, 10, 0, 25, 4, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.subLevel);
        ovMetaGameTransientData::SetSubLevel(c.subLevel);
        m_archive.reset();
        ovParticleGroupArchive& archive = Archive();
        EXPECT_EQ(ovParticleGroupArchive::s_instance, &archive);
        // The world-space group holds every stem, type by type in the table's first-named order.
        std::vector<spxEffectBase*> expected;
        int particles = 0;
        for (int type : {0, 4, 5, 7, 8, 9, 1, 10, 3, 6})
            for (int i = 0; i < archive.GetStemCount(type); ++i)
            {
                ovParticleEmitterStem* stem = archive.GetStem(type, i);
                EXPECT_EQ(stem->GetType(), type);
                EXPECT_FALSE(stem->InUse());
                EXPECT_TRUE(stem->IsDisabled());
                EXPECT_FALSE(stem->IsReleaseEnabled());
                EXPECT_FALSE(spxEffectManager::IsInUpdateList(stem));
                expected.push_back(stem);
                particles += stem->GetTotalParticleCount();
            }
        std::vector<spxEffectBase*> held;
        for (int i = 0; i < m_group->GetEffectCount(); ++i)
            held.push_back(m_group->GetEffect(i));
        EXPECT_EQ(held, expected);
        EXPECT_EQ(static_cast<int>(held.size()), c.stems);
        EXPECT_EQ(particles, c.particles);
        for (int type = 0; type < c_ovParticleEmitterTypeCount; ++type)
            EXPECT_EQ(archive.GetStemCount(type), c.perType[type]) << type;
    }
    // Within type 0, the table order: 5 of 50, 20 of 100, 30 of 300, 5 of 1000 on sub-level 27.
    const int capacities[] = {50, 100, 300, 1000};
    const int firsts[] = {0, 5, 25, 55};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Archive().GetStem(0, firsts[i])->GetTotalParticleCount(), capacities[i]);
    // Deleting the archive takes its stems out of the group.
    m_archive.reset();
    EXPECT_EQ(ovParticleGroupArchive::s_instance, nullptr);
    EXPECT_EQ(m_group->GetEffectCount(), 0);
}

TEST_F(ovParticleEmitterStemTest, RequestsAreServedByTheFirstFittingThenTheLastCoveringStem)
{
    ovParticleGroupArchive& archive = Archive();
    std::vector<std::unique_ptr<Behaviour>> holders;
    auto lendAll = [&](int first, int last)
    {
        for (int i = first; i <= last; ++i)
        {
            holders.push_back(std::make_unique<Behaviour>());
            holders.back()->Begin(*archive.GetStem(0, i));
        }
    };
    const ovParticleEmitterRequest request = {20, 120, ovParticleEmitterType_Standard};
    // The first idle 300 stem.
    ovParticleEmitterStem* stem = archive.FindStem(request);
    EXPECT_EQ(stem, archive.GetStem(0, 25));
    EXPECT_EQ(stem->GetEnabledParticleCount(), 120);
    EXPECT_TRUE(stem->IsReleaseEnabled());
    EXPECT_FALSE(stem->InUse()); // readied, not lent
    // With every 300 and 1000 lent, the last idle 100, all of it enabled.
    lendAll(25, 59);
    stem = archive.FindStem(request);
    EXPECT_EQ(stem, archive.GetStem(0, 24));
    EXPECT_EQ(stem->GetEnabledParticleCount(), 100);
    // With the 100s lent too, the last idle 50.
    lendAll(5, 24);
    stem = archive.FindStem(request);
    EXPECT_EQ(stem, archive.GetStem(0, 4));
    EXPECT_EQ(stem->GetEnabledParticleCount(), 50);
    // A wanted count of 0 or less enables the capacity of the first idle stem.
    for (int wanted : {0, -3})
    {
        stem = archive.FindStem({0, wanted, ovParticleEmitterType_Standard});
        EXPECT_EQ(stem, archive.GetStem(0, 0));
        EXPECT_EQ(stem->GetEnabledParticleCount(), 50);
    }
    // Empty groups and types out of range.
    for (int type : {2, 11, -1, 12})
        EXPECT_EQ(archive.FindStem({1, 1, static_cast<ovParticleEmitterType>(type)}), nullptr) << type;
    // Nothing covers the minimum.
    EXPECT_EQ(archive.FindStem({5000, 5000, ovParticleEmitterType_Standard}), nullptr);
    // The variants answer for their own type: ten of 50, so the last covers the minimum.
    EXPECT_EQ(archive.FindStem({1, 120, ovParticleEmitterType_Gemini}), archive.GetStem(7, 9));
    EXPECT_EQ(archive.FindStem({1, 50, ovParticleEmitterType_Gemini}), archive.GetStem(7, 0));
}

TEST_F(ovParticleEmitterStemTest, AnUnknownTypeIsFatal)
{
    EXPECT_DEATH(
        {
            hostSettings settings = hostSettings::Current();
            settings.trace = hostTraceTarget::Stderr;
            hostSettings::Set(settings);
            ovCreateParticleEmitterStem(static_cast<ovParticleEmitterType>(12), 10);
        },
        "ovCreateParticleEmitterStem -- cannot create particle emitter stem of type \\(\\)");
    std::unique_ptr<ovParticleEmitterStem> stem(ovCreateParticleEmitterStem(ovParticleEmitterType_Rotate, 7));
    EXPECT_EQ(stem->GetType(), ovParticleEmitterType_Rotate);
    EXPECT_EQ(stem->GetTotalParticleCount(), 7);
    EXPECT_STREQ(ovParticleEmitterTypeName(ovParticleEmitterType_Rotate), "");
}

TEST_F(ovParticleEmitterStemTest, AStemGivesItselfBackWhenItsLastParticleDies)
{
    ovParticleGroupArchive& archive = Archive();
    Behaviour behaviour;
    ovParticleEmitterStem* stem = archive.FindStem({1, 10, ovParticleEmitterType_Standard});
    ASSERT_NE(stem, nullptr);
    behaviour.Start(*stem);
    EXPECT_TRUE(behaviour.CheckActive());
    EXPECT_EQ(stem->GetOwner(), &behaviour);
    EXPECT_TRUE(spxEffectManager::IsInUpdateList(stem));
    Step(10);
    // Releasing: the behaviour is asked every step, particles live.
    EXPECT_EQ(behaviour.m_updates, 10);
    EXPECT_GT(behaviour.m_ticks, 10);
    EXPECT_TRUE(behaviour.CheckActive());
    // Release off: lent until the step in which the youngest particle's life of 0.1 s ends.
    stem->EnableRelease(false);
    int steps = 0;
    while (behaviour.CheckActive() && steps < 10)
    {
        EXPECT_FALSE(stem->IsFinished());
        Step(1);
        ++steps;
    }
    EXPECT_GE(steps, 2);
    EXPECT_LE(steps, 4);
    EXPECT_EQ(behaviour.GetStem(), nullptr);
    EXPECT_FALSE(stem->InUse());
    EXPECT_TRUE(stem->IsDisabled());
    EXPECT_FALSE(spxEffectManager::IsInUpdateList(stem));
    EXPECT_EQ(stem->GetParticleArray()[0].m_age, 2.0f);
    const int updates = behaviour.m_updates;
    Step(3);
    EXPECT_EQ(behaviour.m_updates, updates);
    EXPECT_FALSE(behaviour.CheckActive());
    // The stem is lent again.
    EXPECT_EQ(archive.FindStem({1, 10, ovParticleEmitterType_Standard}), stem);
}

TEST_F(ovParticleEmitterStemTest, ResetAndDestructionGiveEveryStemBack)
{
    ovParticleGroupArchive& archive = Archive();
    std::vector<std::unique_ptr<Behaviour>> behaviours;
    for (int type : {0, 0, 4, 7, 9, 3})
    {
        behaviours.push_back(std::make_unique<Behaviour>(
            ovParticleEmitterRequest{1, 10, static_cast<ovParticleEmitterType>(type)}));
        ovParticleEmitterStem* stem = archive.FindStem(behaviours.back()->Request());
        ASSERT_NE(stem, nullptr);
        behaviours.back()->Start(*stem);
    }
    Step(2);
    archive.Reset();
    for (const auto& behaviour : behaviours)
        EXPECT_FALSE(behaviour->CheckActive());
    for (int type = 0; type < c_ovParticleEmitterTypeCount; ++type)
        for (int i = 0; i < archive.GetStemCount(type); ++i)
        {
            const ovParticleEmitterStem* stem = archive.GetStem(type, i);
            EXPECT_FALSE(stem->InUse());
            EXPECT_TRUE(stem->IsDisabled());
            EXPECT_FALSE(stem->IsReleaseEnabled());
            EXPECT_FALSE(spxEffectManager::IsInUpdateList(const_cast<ovParticleEmitterStem*>(stem)));
            EXPECT_TRUE(stem->IsFinished());
        }
    // A behaviour destroyed while it holds a stem gives it back; a stem destroyed under its behaviour
    // leaves the behaviour idle.
    ovParticleEmitterStem* stem = archive.FindStem({1, 10, ovParticleEmitterType_Standard});
    {
        Behaviour going;
        going.Start(*stem);
    }
    EXPECT_FALSE(stem->InUse());
    EXPECT_FALSE(spxEffectManager::IsInUpdateList(stem));
    Behaviour staying;
    staying.Start(*archive.FindStem({1, 10, ovParticleEmitterType_Standard}));
    m_archive.reset();
    EXPECT_FALSE(staying.CheckActive());
}

TEST_F(ovParticleEmitterStemTest, ReleaseParticleWrapsAndTransformsBelowTheRoot)
{
    ovParticleEmitterStem stem(8);
    stem.Initialise({1, 3, ovParticleEmitterType_Standard});
    ASSERT_EQ(stem.GetEnabledParticleCount(), 3);
    for (int i = 0; i < 4; ++i)
        stem.ReleaseParticle(mlVector3D(static_cast<float>(i), 0.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f), 10 + i,
                             0.25f);
    // The fourth overwrote the oldest slot; the timer is untouched.
    const auto* particles = stem.GetParticleArray();
    const float xs[] = {3.0f, 1.0f, 2.0f};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(particles[i].m_position.x, xs[i]);
    EXPECT_EQ(particles[0].m_user, 13u);
    EXPECT_EQ(particles[0].m_age, 0.25f);
    EXPECT_EQ(particles[3].m_age, 2.0f);
    EXPECT_EQ(stem.GetReleaseIndex(), 1);
    EXPECT_EQ(stem.GetReleaseTimer(), 0.0f);

    // Below a turned and moved node the position and velocity go through the group's transform.
    spScene scene;
    spSceneNode* holder = new spSceneNode;
    holder->SetParent(&scene);
    holder->SetPosition(mlVector3D(10, 0, 0));
    holder->SetOrientation(mlQuaternion(std::cos(0.7853982f), 0, 0, std::sin(0.7853982f)));
    auto* group = new spxEffectGroup;
    group->SetParent(holder);
    auto* below = new ovParticleEmitterStem(2);
    group->AddEffect(below);
    below->Initialise({1, 2, ovParticleEmitterType_Standard});
    spxEffectBase::s_isRootLevel = false;
    below->ReleaseParticle(mlVector3D(1, 0, 0), mlVector3D(2, 0, 0), -1, 0.0f);
    const auto& p = below->GetParticleArray()[0];
    EXPECT_NEAR(p.m_position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.m_position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.m_velocity.y, 2.0f, 1e-5f);
    EXPECT_EQ(p.m_user, 0xFFFFFFFFu);
    // The stem's own Release hands its owner the same transform; at root level none.
    struct Seeing : Behaviour
    {
        void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override
        {
            m_transformed = toWorld != nullptr;
            m_index = index;
            ovParticleEmitterBehaviour::Release(particle, toWorld, index);
        }
        bool m_transformed = false;
        int m_index = -1;
    } seeing;
    seeing.Begin(*below);
    below->SetPosition(mlVector3D(1, 0, 0));
    below->SetReleaseVelocity(mlVector3D(0, 0, 3));
    below->Release(1);
    EXPECT_TRUE(seeing.m_transformed);
    EXPECT_EQ(seeing.m_index, 1);
    EXPECT_NEAR(below->GetParticleArray()[1].m_position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(below->GetParticleArray()[1].m_velocity.z, 3.0f, 1e-5f);
    spxEffectBase::s_isRootLevel = true;
    below->ReleaseParticle(mlVector3D(1, 0, 0), mlVector3D(2, 0, 0), 0, 0.0f);
    EXPECT_EQ(below->GetParticleArray()[1].m_position.x, 1.0f);
    below->Release(0);
    EXPECT_FALSE(seeing.m_transformed);
    EXPECT_EQ(below->GetParticleArray()[0].m_position.x, 1.0f);
    seeing.End();
}

TEST_F(ovParticleEmitterStemTest, HiddenStemsTickNothingAndDrawingIsBracketedByTheOwner)
{
    spTest::TestRenderDevice device;
    ovParticleEmitterStem stem(4);
    Behaviour behaviour;
    stem.Initialise({1, 4, ovParticleEmitterType_Standard});
    behaviour.Begin(stem);
    stem.ReleaseParticle(mlVector3D(0, 0, 0), mlVector3D(1, 0, 0), 0, 0.0f);
    // Begun but hidden: the owner's motion is not run.
    stem.Tick(0.5f, 0, 3);
    EXPECT_EQ(behaviour.m_ticks, 0);
    EXPECT_EQ(stem.GetParticleArray()[0].m_position.x, 0.0f);
    stem.SetDisabled(false);
    stem.Tick(0.5f, 0, 3);
    EXPECT_EQ(behaviour.m_ticks, 1);
    EXPECT_EQ(stem.GetParticleArray()[0].m_position.x, 0.5f);
    EXPECT_EQ(stem.GetParticleArray()[0].m_age, 0.5f);
    g_calls.clear();
    stem.Render(mlMatrix3x4Identity);
    const std::vector<std::string> around = {"pre", "post"};
    EXPECT_EQ(g_calls, around);
    behaviour.End();
}

TEST_F(ovParticleEmitterStemTest, ParameterSlots)
{
    ovParticleEmitterStem stem(1);
    for (int slot : {0, 31})
    {
        EXPECT_EQ(stem.Parameter(slot).w, 0.0f);
        stem.SetParameter(slot, mlVector4D(1, 2, 3, static_cast<float>(slot)));
        EXPECT_EQ(stem.Parameter(slot).w, static_cast<float>(slot));
    }
    // Out of range: not written, read as zero.
    stem.SetParameter(32, mlVector4D(9, 9, 9, 9));
    stem.SetParameter(-1, mlVector4D(9, 9, 9, 9));
    EXPECT_EQ(stem.Parameter(32).x, 0.0f);
    EXPECT_EQ(stem.Parameter(-1).x, 0.0f);
    // A whole host pointer survives a slot.
    int target = 0;
    stem.SetParameterPointer(5, &target);
    EXPECT_EQ(stem.ParameterPointer(5), &target);
    EXPECT_EQ(stem.ParameterPointer(40), nullptr);
}

using ovParticleEmitterBehaviourTest = ovParticleEmitterStemTest;

TEST_F(ovParticleEmitterBehaviourTest, BindingAndTheDefaultStartAndMotion)
{
    ovParticleEmitterStem first(4), second(4);
    for (ovParticleEmitterStem* stem : {&first, &second})
        stem->Initialise({1, 4, ovParticleEmitterType_Standard});
    Behaviour a, b;
    EXPECT_FALSE(a.CheckActive());
    EXPECT_FALSE(a.Interruptable());
    // Idle End and ResetParticles do nothing.
    a.End();
    a.ResetParticles();
    EXPECT_FALSE(a.CheckActive());

    // Begin twice: the first stem goes back hidden, reset and off the update set.
    a.Start(first);
    first.ReleaseParticle(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), 0, 0.5f);
    a.Start(second);
    EXPECT_EQ(a.GetStem(), &second);
    EXPECT_FALSE(first.InUse());
    EXPECT_TRUE(first.IsDisabled());
    EXPECT_FALSE(first.IsReleaseEnabled());
    EXPECT_EQ(first.GetParticleArray()[0].m_age, 2.0f);
    EXPECT_FALSE(spxEffectManager::IsInUpdateList(&first));
    EXPECT_TRUE(spxEffectManager::IsInUpdateList(&second));

    // Begin on another's stem: the other is left idle, the stem reset and bound to the new one.
    second.ReleaseParticle(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), 0, 0.5f);
    b.Begin(second);
    EXPECT_FALSE(a.CheckActive());
    EXPECT_EQ(second.GetOwner(), &b);
    EXPECT_TRUE(spxEffectManager::IsInUpdateList(&second));
    EXPECT_EQ(second.GetParticleArray()[0].m_age, 2.0f);
    EXPECT_TRUE(second.IsDisabled()); // the base Begin does not show it

    // ResetParticles keeps the binding.
    second.ReleaseParticle(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), 0, 0.5f);
    b.ResetParticles();
    EXPECT_EQ(second.GetParticleArray()[0].m_age, 2.0f);
    EXPECT_TRUE(b.CheckActive());

    // Default start without a transform: exactly the emitter's position and release velocity.
    second.SetPosition(mlVector3D(1.5f, -2.0f, 3.0f));
    second.SetReleaseVelocity(mlVector3D(0.0f, 4.0f, -1.0f));
    ovParticleEmitterBehaviour::ParticleBase particle = {7.0f, {}, {}, 9};
    b.Release(particle, nullptr, 3);
    EXPECT_EQ(particle.m_age, 0.0f);
    EXPECT_EQ(particle.m_position.x, 1.5f);
    EXPECT_EQ(particle.m_position.z, 3.0f);
    EXPECT_EQ(particle.m_velocity.y, 4.0f);
    EXPECT_EQ(particle.m_user, 9u);

    // Default motion, and none with first above last.
    ovParticleEmitterBehaviour::ParticleBase particles[3] = {};
    for (auto& p : particles)
        p.m_velocity = mlVector3DPacked(2.0f, 0.0f, 0.0f);
    b.Tick(0.5f, 2, 1, 4.0f, particles);
    for (const auto& p : particles)
        EXPECT_EQ(p.m_age, 0.0f);
    b.Tick(0.5f, 1, 2, 4.0f, particles);
    EXPECT_EQ(particles[0].m_age, 0.0f);
    EXPECT_EQ(particles[1].m_age, 2.0f);
    EXPECT_EQ(particles[2].m_position.x, 1.0f);
    b.End();
    EXPECT_FALSE(second.InUse());
}

TEST_F(ovParticleEmitterBehaviourTest, EveryWayOfLosingTheStemRunsTheHookOnceUnbound)
{
    const ovEmitterStemDistribution table[] = {{4, 2, ovParticleEmitterType_Standard, nullptr}};
    m_archive = std::make_unique<ovParticleGroupArchive>(table, 1);
    Behaviour first;
    Behaviour second;
    const struct
    {
        const char* name;
        std::function<void()> lose;
    } ways[] = {
        {"End", [&] { first.End(); }},
        {"its own second Begin", [&] { first.Begin(*m_archive->FindStem(first.Request())); }},
        {"another's Begin on the stem", [&] { second.Begin(*first.GetStem()); }},
        {"the archive's reset", [&] { m_archive->Reset(); }},
        {"the stem finished", [&] {
             first.GetStem()->EnableRelease(false);
             first.GetStem()->Update();
         }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        second.End();
        first.Start(*m_archive->FindStem(first.Request()));
        g_calls.clear();
        way.lose();
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "lost"), 1);
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "lost while bound"), 0);
    }
    // Ending an idle behaviour loses nothing.
    first.End();
    g_calls.clear();
    first.End();
    EXPECT_TRUE(g_calls.empty());
    second.End();
}

} // namespace stemTest
