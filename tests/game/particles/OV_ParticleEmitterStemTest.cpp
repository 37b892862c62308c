// Stems, their archive and the behaviour base: the game's distribution by sub-level, lending by
// request, the give-back protocol through the engine effect manager, and the base behaviour's binding,
// particle start and motion; the stem variants drawn on the recording device: the corners, colours and
// order of what each sends (oriented squares across the velocity, squares on their path, shadows on the
// ground plane, the twin's second copies) and the display-list entries of the geometry stems.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_ParticleEmitterStemVariants.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/device/SP_ColorPacked.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneTraversal.h"
#include "shell/SH_GameConfig.h"

#include "platform/host/HOST_Settings.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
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

// Shared by the behaviours of this namespace, so it shows the order of hooks across several of
// them. It outlives each test: SetUp empties it, and a test that compares or counts entries clears
// it again just before the part it measures.
std::vector<std::string> g_calls;

// A behaviour with a fixed request that records the hooks the stem calls.
class Behaviour : public ovParticleEmitterBehaviour
{
public:
    explicit Behaviour(ovParticleEmitterRequest request = {1, 1, ovParticleEmitterType_Standard}) : m_request(request) {}
    ovParticleEmitterRequest Request() const override { return m_request; }
    void Update() override
    {
        // The line goes into the shared log while the counter belongs to this one behaviour, so a
        // test with several behaviours can still tell whose stem is being updated.
        g_calls.push_back("update");
        ++m_updates;
    }
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override
    {
        // Counts, then hands on to the base motion. Without that call particles would not age, and
        // the give-back test would wait for a last death that does not come.
        ++m_ticks;
        ovParticleEmitterBehaviour::Tick(dt, first, last, lifeRate, particles);
    }
    void PreRender() override { g_calls.push_back("pre"); }
    void PostRender() override { g_calls.push_back("post"); }
    void StemLost() override
    {
        // The entry depends on whether m_stem is already cleared when the hook runs. A stem still
        // bound gives a different string, so a test can count wrong ordering separately from a
        // missing or repeated call.
        g_calls.push_back(m_stem == nullptr ? "lost" : "lost while bound");
    }
    // The concrete start: the stem shown, releasing 50 a second for lives of 0.1 s.
    void Start(ovParticleEmitterStem& stem)
    {
        // Begin comes first because it binds the stem and leaves it hidden, and a hidden stem does
        // not run its owner's motion. Release is not turned on here: that is the state in which
        // FindStem hands the stem over. At 50 a second and 0.1 s of life about five particles live
        // at once, well within the ten most tests ask for.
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
        // The order matters: the transient data must be started before the sub-level is set, and
        // the world-space group must exist before an archive is built, since the archive puts its
        // stems into it. Sub-level 30 gives the plain distribution in which no conditional row
        // applies. The archive itself is left for Archive() to build.
        g_calls.clear();
        spxEffectManager::Startup();
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetSubLevel(30);
        spxEffectBase::s_isRootLevel = true;
        m_group = std::make_unique<ovWorldSpaceEffectGroup>();
    }
    void TearDown() override
    {
        // The archive goes before the group because its destruction takes the stems out of the
        // group. The behaviours are locals of the test bodies, so by now they have let go of their
        // stems. The root-level flag is static and some tests change it, hence the restore for
        // whatever runs next.
        m_archive.reset();
        m_group.reset();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovMetaGameTransientData::Shutdown();
        spxEffectManager::Startup();
        spxEffectBase::s_isRootLevel = true;
    }

    ovParticleGroupArchive& Archive()
    {
        // Built on first use, so a test can choose the sub-level or install an archive with its
        // own table beforehand. Once one exists it is returned unchanged: to see another
        // sub-level, reset m_archive first.
        if (m_archive == nullptr)
            m_archive = std::make_unique<ovParticleGroupArchive>();
        return *m_archive;
    }

    // Steps the engine effect manager, as the game's simulation does.
    static void Step(int count)
    {
        // One step is a thirtieth of a second, so a particle life of 0.1 s lasts about three
        // steps.
        for (int i = 0; i < count; ++i)
            spxEffectManager::Update(1.0f / 30.0f);
    }

    shGameConfig m_config;
    // Declared before the archive so that it is destroyed after it, the same order TearDown
    // follows by hand.
    std::unique_ptr<ovWorldSpaceEffectGroup> m_group;
    std::unique_ptr<ovParticleGroupArchive> m_archive;
};

// Builds the archive anew for several sub-levels and checks it from two sides: the stems it
// reports by type, and the effects the world-space group holds, compared pointer by pointer so
// that both membership and order count.
TEST_F(ovParticleEmitterStemTest, TheGameTableBySubLevel)
{
    const struct
    {
        int subLevel;
        // Equals the sum of perType; in the first row 60 + 10 + 1 + 5 + 10 + 10 + 20 = 116. A
        // change to one has to be carried into the other.
        int stems;
        // The sum of all capacities, written as the plain total plus what the sub-level adds: for
        // sub-level 19, 22950 + 2500 + 1800 + 600 = 27850.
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
        // The sub-level must be set before the archive is built, and the old archive dropped
        // before Archive() is called, or the old distribution would be returned. Dropping it also
        // empties the group, so the comparison below sees the new stems alone.
        ovMetaGameTransientData::SetSubLevel(c.subLevel);
        m_archive.reset();
        ovParticleGroupArchive& archive = Archive();
        EXPECT_EQ(ovParticleGroupArchive::s_instance, &archive);
        // The world-space group holds every stem, type by type in the table's first-named order.
        std::vector<spxEffectBase*> expected;
        // Types 2 and 11 are missing from the list below because no row gives them a stem. If one
        // appeared, the group would hold an effect that is not expected and the comparison would
        // fail.
        int particles = 0;
        for (int type : {0, 4, 5, 7, 8, 9, 1, 10, 3, 6})
            for (int i = 0; i < archive.GetStemCount(type); ++i)
            {
                ovParticleEmitterStem* stem = archive.GetStem(type, i);
                EXPECT_EQ(stem->GetType(), type);
                // These conditions together are the idle state: no owner, hidden, not releasing
                // and not updated by the effect manager. The reset test expects the same state
                // after stems have been lent and taken back.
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
    // Running sums of the counts: 0, then 5, then 5 + 20 = 25, then 25 + 30 = 55, with 60 stems in
    // all. Archive() still returns the one built for the last case. The next test relies on the
    // same index ranges.
    const int firsts[] = {0, 5, 25, 55};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Archive().GetStem(0, firsts[i])->GetTotalParticleCount(), capacities[i]);
    // Deleting the archive takes its stems out of the group.
    m_archive.reset();
    EXPECT_EQ(ovParticleGroupArchive::s_instance, nullptr);
    EXPECT_EQ(m_group->GetEffectCount(), 0);
}

// A request is served in two ways. The first idle stem whose capacity reaches the wanted count
// wins; if there is none, the last idle stem that covers the minimum is taken. For {20, 120}
// neither 50 nor 100 is enough, so the search lands on index 25, the first of 300. The stems are
// then lent group by group to force the second way.
TEST_F(ovParticleEmitterStemTest, RequestsAreServedByTheFirstFittingThenTheLastCoveringStem)
{
    ovParticleGroupArchive& archive = Archive();
    std::vector<std::unique_ptr<Behaviour>> holders;
    auto lendAll = [&](int first, int last)
    {
        // Both ends are included. Begin gives the stem an owner, which is what takes it out of the
        // search, and the behaviours stay in holders because destroying one would give its stem
        // back and make it idle again.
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
    // The stem has room for 300, but just the wanted 120 are enabled.
    EXPECT_EQ(stem->GetEnabledParticleCount(), 120);
    EXPECT_TRUE(stem->IsReleaseEnabled());
    EXPECT_FALSE(stem->InUse()); // readied, not lent
    // With every 300 and 1000 lent, the last idle 100, all of it enabled.
    lendAll(25, 59);
    stem = archive.FindStem(request);
    EXPECT_EQ(stem, archive.GetStem(0, 24));
    // The enabled count is the smaller of wanted and capacity: min(120, 100) = 100 here and
    // min(120, 50) = 50 for the next stem.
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
    // A wanted count equal to the capacity counts as fitting, so the first of the ten is taken,
    // where the 120 above had to fall back to the last.
    EXPECT_EQ(archive.FindStem({1, 50, ovParticleEmitterType_Gemini}), archive.GetStem(7, 0));
}

TEST_F(ovParticleEmitterStemTest, AnUnknownTypeIsFatal)
{
    // EXPECT_DEATH runs the statement in a child process and matches its standard error, so the
    // trace is directed there inside the block and the settings of the test process stay as they
    // were. Type 12 is the first value past the end, the valid ones being 0 to 11. FindStem
    // answers the same value with null, while the factory treats it as fatal.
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

// Follows one loan from start to end through the effect manager: release keeps the stem lent,
// turning release off lets the living particles run out, and the update that finds none left
// returns the stem by itself, without a call to End.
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
    // Tick takes a range of particles and can run more than once in a step, so its count exceeds
    // the ten updates. Do not expect one tick per step here.
    EXPECT_GT(behaviour.m_ticks, 10);
    EXPECT_TRUE(behaviour.CheckActive());
    // Release off: lent until the step in which the youngest particle's life of 0.1 s ends.
    stem->EnableRelease(false);
    // The limit of ten keeps the loop from running forever should the stem not be given back. A
    // life of 0.1 s is three steps of 1/30 s; the bounds of 2 and 4 leave room for how far the
    // youngest particle had already aged and for rounding.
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
    // Ages are measured in lives, so a value above 1 is a dead particle. Reset slots are set to
    // 2.0, and the tests use that number to recognise them.
    EXPECT_EQ(stem->GetParticleArray()[0].m_age, 2.0f);
    const int updates = behaviour.m_updates;
    // Further steps must not reach the behaviour: the stem has left the update list and no longer
    // has an owner to ask.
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
        // FindStem readies a stem without lending it, so Start has to follow before the next
        // search. Otherwise the two requests for type 0 would both be given the same first idle
        // stem.
        ovParticleEmitterStem* stem = archive.FindStem(behaviours.back()->Request());
        ASSERT_NE(stem, nullptr);
        behaviours.back()->Start(*stem);
    }
    // Two steps let particles be released, about 50 x 2/30 = 3 for each stem, so that the
    // IsFinished check after the reset shows living particles being killed too.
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
        // The inner scope ends the behaviour while its stem lives on. Its destructor has to
        // unbind, or the stem would keep a dangling owner and stay on the update list.
        Behaviour going;
        going.Start(*stem);
    }
    EXPECT_FALSE(stem->InUse());
    EXPECT_FALSE(spxEffectManager::IsInUpdateList(stem));
    Behaviour staying;
    staying.Start(*archive.FindStem({1, 10, ovParticleEmitterType_Standard}));
    // The opposite order: the stems are destroyed while a behaviour is still bound to one. The
    // stem must clear the behaviour's pointer, since both CheckActive and the behaviour's own
    // destructor run after this.
    m_archive.reset();
    EXPECT_FALSE(staying.CheckActive());
}

TEST_F(ovParticleEmitterStemTest, ReleaseParticleWrapsAndTransformsBelowTheRoot)
{
    // The capacity is 8 but three are enabled, and the ring of slots wraps at the enabled count.
    // Four releases therefore go to slots 0, 1, 2 and 0 again.
    ovParticleEmitterStem stem(8);
    stem.Initialise({1, 3, ovParticleEmitterType_Standard});
    ASSERT_EQ(stem.GetEnabledParticleCount(), 3);
    for (int i = 0; i < 4; ++i)
        stem.ReleaseParticle(mlVector3D(static_cast<float>(i), 0.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f), 10 + i,
                             0.25f);
    // The fourth overwrote the oldest slot; the timer is untouched.
    const auto* particles = stem.GetParticleArray();
    // Slot 0 holds x = 3 from the fourth release, whose user value is 10 + 3 = 13. Slot 3 lies
    // past the enabled count and keeps its dead age of 2.0. The release index is the next slot to
    // be written, now 1.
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
    // The quaternion takes half angles, so the cosine and sine of 0.785 make a quarter turn about
    // z. Position (1, 0, 0) turns to (0, 1, 0) and moves to (10, 1, 0); velocity (2, 0, 0) turns
    // to (0, 2, 0) and is not moved.
    holder->SetOrientation(mlQuaternion(std::cos(0.7853982f), 0, 0, std::sin(0.7853982f)));
    auto* group = new spxEffectGroup;
    group->SetParent(holder);
    auto* below = new ovParticleEmitterStem(2);
    group->AddEffect(below);
    below->Initialise({1, 2, ovParticleEmitterType_Standard});
    // This static flag decides whether a released particle goes through the group's transform. It
    // is switched back further down to compare both cases on the same stem.
    spxEffectBase::s_isRootLevel = false;
    below->ReleaseParticle(mlVector3D(1, 0, 0), mlVector3D(2, 0, 0), -1, 0.0f);
    const auto& p = below->GetParticleArray()[0];
    EXPECT_NEAR(p.m_position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.m_position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.m_velocity.y, 2.0f, 1e-5f);
    // The user value is stored unsigned, so -1 reads back with every bit set.
    EXPECT_EQ(p.m_user, 0xFFFFFFFFu);
    // The stem's own Release hands its owner the same transform; at root level none.
    struct Seeing : Behaviour
    {
        // Notes whether a transform was passed and for which slot, then lets the base start the
        // particle, so the resulting position can be checked as well.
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
    // The argument is the slot to fill, so this writes slot 1 and does not follow the ring. The
    // emitter's (1, 0, 0) becomes y = 1 after the turn, while the velocity along z is the turn's
    // own axis and stays 3.
    below->Release(1);
    EXPECT_TRUE(seeing.m_transformed);
    EXPECT_EQ(seeing.m_index, 1);
    EXPECT_NEAR(below->GetParticleArray()[1].m_position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(below->GetParticleArray()[1].m_velocity.z, 3.0f, 1e-5f);
    spxEffectBase::s_isRootLevel = true;
    // The ring index still stands at 1, so this overwrites the slot just filled. Its x was 10
    // through the transform; reading 1 now shows that none was applied at root level.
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
    // Neither the owner's count nor the particle may change while the stem is hidden, although it
    // is bound and has a living particle.
    EXPECT_EQ(behaviour.m_ticks, 0);
    EXPECT_EQ(stem.GetParticleArray()[0].m_position.x, 0.0f);
    stem.SetDisabled(false);
    stem.Tick(0.5f, 0, 3);
    // The range 0 to 3 includes both ends. Half a second ages the particle by 0.5, so the life in
    // force here is one second, and it moves 1 x 0.5 along x.
    EXPECT_EQ(behaviour.m_ticks, 1);
    EXPECT_EQ(stem.GetParticleArray()[0].m_position.x, 0.5f);
    EXPECT_EQ(stem.GetParticleArray()[0].m_age, 0.5f);
    // The comparison below is of the whole log, so it must start empty; it then proves both the
    // order of the two hooks and that no other hook ran during drawing.
    g_calls.clear();
    stem.Render(mlMatrix3x4Identity);
    const std::vector<std::string> around = {"pre", "post"};
    EXPECT_EQ(g_calls, around);
    behaviour.End();
}

TEST_F(ovParticleEmitterStemTest, ParameterSlots)
{
    ovParticleEmitterStem stem(1);
    // The first and last of the 32 slots. A new stem reads zero in both.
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
    // Pointers go through their own pair of accessors, since a host pointer can be wider than one
    // float. A slot out of range reads back as null, as a vector does as zero.
    stem.SetParameterPointer(5, &target);
    EXPECT_EQ(stem.ParameterPointer(5), &target);
    EXPECT_EQ(stem.ParameterPointer(40), nullptr);
}

using ovParticleEmitterBehaviourTest = ovParticleEmitterStemTest;

TEST_F(ovParticleEmitterBehaviourTest, BindingAndTheDefaultStartAndMotion)
{
    // The stems are declared before the behaviours and so are destroyed after them, which means a
    // behaviour still bound at the end can reach its stem.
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
    // Without a living particle the later check for age 2.0 would prove nothing, as an unused slot
    // already holds that value. The same is done before each of the resets below.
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
    // Taking over a stem keeps it on the update list with a new owner, but its particles are
    // killed and it is hidden again, so nothing the earlier owner showed carries over.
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
    // The fields are age, position, velocity and user value. The age of 7 must be replaced by 0,
    // while the user value 9 must survive, since the default start leaves it to whoever released
    // the particle.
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
    // With first above last the range is empty and no particle may be touched; this happens before
    // the real range so that the zero ages are still the starting ones.
    b.Tick(0.5f, 2, 1, 4.0f, particles);
    for (const auto& p : particles)
        EXPECT_EQ(p.m_age, 0.0f);
    // Age grows by dt x lifeRate = 0.5 x 4 = 2 and position by velocity x dt = 2 x 0.5 = 1. Slot 0
    // is outside the range and keeps its age.
    b.Tick(0.5f, 1, 2, 4.0f, particles);
    EXPECT_EQ(particles[0].m_age, 0.0f);
    EXPECT_EQ(particles[1].m_age, 2.0f);
    EXPECT_EQ(particles[2].m_position.x, 1.0f);
    b.End();
    EXPECT_FALSE(second.InUse());
}

// Each round lends a stem to the first behaviour, takes it away in one particular way and counts
// the hook. The hook must run exactly once, after the binding is cleared, whichever side ended the
// loan.
TEST_F(ovParticleEmitterBehaviourTest, EveryWayOfLosingTheStemRunsTheHookOnceUnbound)
{
    const ovEmitterStemDistribution table[] = {{4, 2, ovParticleEmitterType_Standard, nullptr}};
    // Installed directly, so Archive() and the game's own table are not used here. At least two
    // stems are needed: in the second way the first behaviour asks for another stem while it still
    // holds one, and the search returns idle ones.
    m_archive = std::make_unique<ovParticleGroupArchive>(table, 1);
    Behaviour first;
    Behaviour second;
    const struct
    {
        const char* name;
        // The lambdas capture by reference and ask for the stem when they are called, because each
        // round may hand out a different one.
        std::function<void()> lose;
    } ways[] = {
        {"End", [&] { first.End(); }},
        {"its own second Begin", [&] { first.Begin(*m_archive->FindStem(first.Request())); }},
        {"another's Begin on the stem", [&] { second.Begin(*first.GetStem()); }},
        {"the archive's reset", [&] { m_archive->Reset(); }},
        {"the stem finished", [&] {
             // With release off and no particle ever released, a single Update finds the stem
             // finished and returns it; no time has to pass.
             first.GetStem()->EnableRelease(false);
             first.GetStem()->Update();
         }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        // Frees the stem the second behaviour took in the round with its own Begin; in the other
        // rounds it has nothing to end.
        second.End();
        first.Start(*m_archive->FindStem(first.Request()));
        // Must come after Start. After the round with a second Begin the first behaviour is still
        // bound, so Start itself gives a stem back and logs an entry that does not belong to this
        // round.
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

namespace stemVariantsTest
{

// Holds a stem and counts what the stem asks of it.
class VariantOwner : public ovParticleEmitterBehaviour
{
public:
    explicit VariantOwner(ovParticleEmitterType type) : m_type(type) {}
    // Asks for eight particles, the capacity Make gives its stems, so all of them are enabled.
    ovParticleEmitterRequest Request() const override { return {1, 8, m_type}; }
    void Update() override { ++m_updates; }
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override
    {
        // Counts and still starts the particle through the base, so that a count of zero means the
        // stem did not ask, and any release it does ask for works normally.
        ++m_releases;
        ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    }
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override
    {
        ++m_ticks;
        ovParticleEmitterBehaviour::Tick(dt, first, last, lifeRate, particles);
    }
    void PreRender() override { m_log += "pre "; }
    void PostRender() override { m_log += "post "; }

    ovParticleEmitterType m_type;
    int m_updates = 0;
    int m_releases = 0;
    int m_ticks = 0;
    std::string m_log;
};

// The camera of the recorded drawing: at (-50, 0, 0) looking along +x, y to its left, z up.
const mlMatrix3x4 c_variantCamera(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1), mlVector3D(-50, 0, 0));

class ovParticleEmitterStemVariantsTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        spxEffectManager::Startup();
        spxEffectBase::s_isRootLevel = true;
    }
    void TearDown() override
    {
        // The owner goes first, while the stem it has to give back still exists.
        m_owner.reset();
        m_stem.reset();
        spxEffectManager::Startup();
        PrimitiveFixture::TearDown();
    }

    // A shown stem of the type with eight particles, held by a counting owner.
    ovParticleEmitterStem& Make(ovParticleEmitterType type)
    {
        // A second call within a test destroys the earlier stem while its old owner still holds
        // it, which works because a dying stem unbinds its behaviour. References returned by
        // earlier calls are invalid from here on.
        m_stem.reset(ovCreateParticleEmitterStem(type, 8));
        m_owner = std::make_unique<VariantOwner>(type);
        m_stem->Initialise(m_owner->Request());
        m_owner->Begin(*m_stem);
        // Begin leaves the stem hidden, so it is shown here. Release is turned off so that the
        // particles drawn are exactly those the test releases by hand.
        m_stem->SetDisabled(false);
        m_stem->EnableRelease(false);
        return *m_stem;
    }
    // The quads the generic stream sent, four corners each.
    std::vector<std::vector<spPrimitiveVertex>> GenericQuads() const
    {
        // Returns copies cut into groups of four vertices; primitives of other types are skipped
        // and an incomplete group at the end is dropped. The recorder keeps collecting, so a test
        // with several cases clears the primitives between them.
        std::vector<std::vector<spPrimitiveVertex>> quads;
        for (const auto& primitive : m_device->m_primitives)
            if (primitive.type == spRenderPrimitive_QuadList)
                for (size_t i = 0; i + 4 <= primitive.vertices.size(); i += 4)
                    quads.emplace_back(primitive.vertices.begin() + static_cast<long>(i),
                                       primitive.vertices.begin() + static_cast<long>(i + 4));
        return quads;
    }
    // Returns the recorder's own storage, one entry of four corners for each strip. It follows
    // later drawing and is emptied when a test clears the recorder, unlike the copies from
    // GenericQuads.
    const std::vector<std::vector<ovTest::StreamVertex>>& NativeQuads() const { return m_device->m_recorder.m_strips; }
    const std::vector<ovTest::StreamVertex>& Sprites() const { return m_device->m_recorder.m_sprites; }

    std::unique_ptr<ovParticleEmitterStem> m_stem;
    std::unique_ptr<VariantOwner> m_owner;
};

// The corners M - A - B, M + A - B, M - A + B, M + A + B of a quad.
template <typename Vertex>
void ExpectVariantQuad(const std::vector<Vertex>& corners, const mlVector3D& m, const mlVector3D& a, const mlVector3D& b)
{
    // A failure here leaves this helper but not the calling test; it prevents reading past the end
    // below.
    ASSERT_EQ(corners.size(), 4u);
    // The order is that of a triangle strip, with A changing sign fastest. For M = (1, 2, 3), A =
    // (0.5, 0, 0) and B = (0, 0.5, 0) the corners run from (0.5, 1.5, 3) to (1.5, 2.5, 3). The
    // same square with its corners in another order fails.
    const mlVector3D expected[4] = {m - a - b, m + a - b, m - a + b, m + a + b};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(corners[static_cast<size_t>(i)].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(corners[static_cast<size_t>(i)].y, expected[i].y, 1e-4f) << i;
        EXPECT_NEAR(corners[static_cast<size_t>(i)].z, expected[i].z, 1e-4f) << i;
    }
}

void ExpectVariantVector(const mlVector3D& actual, const mlVector3D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

} // namespace stemVariantsTest

using namespace stemVariantsTest;

TEST_F(ovParticleEmitterStemVariantsTest, TheFactoryMakesEachTypesClassAnsweringOnlyItsOwnRequests)
{
    for (int type = 0; type < c_ovParticleEmitterTypeCount; ++type)
    {
        SCOPED_TRACE(type);
        std::unique_ptr<ovParticleEmitterStem> stem(
            ovCreateParticleEmitterStem(static_cast<ovParticleEmitterType>(type), 10));
        EXPECT_EQ(stem->GetType(), type);
        // With a capacity of 10, a wanted 10 fits and scores 2; a wanted 20 does not, but the
        // minimum of 5 is covered, which scores 1.
        EXPECT_EQ(stem->Matches({5, 10, static_cast<ovParticleEmitterType>(type)}), 2);
        EXPECT_EQ(stem->Matches({5, 20, static_cast<ovParticleEmitterType>(type)}), 1);
        // The counts alone would fit, so the 0 comes from the type. The modulo wraps the last
        // type, 11, round to 0.
        EXPECT_EQ(stem->Matches({10, 10, static_cast<ovParticleEmitterType>((type + 1) % 12)}), 0);
    }
    // The defaults the variants start with.
    std::unique_ptr<ovParticleEmitterStem> fixed(ovCreateParticleEmitterStem(ovParticleEmitterType_Fixed2, 1));
    EXPECT_EQ(fixed->Parameter(0).x, 1.0f);
    EXPECT_EQ(fixed->Parameter(1).x, 0.0f);
    std::unique_ptr<ovParticleEmitterStem> shadow(ovCreateParticleEmitterStem(ovParticleEmitterType_SimpleShadow, 1));
    EXPECT_EQ(shadow->Parameter(0).z, 0.0f);
    EXPECT_EQ(shadow->Parameter(2).x, 0.25f);
    EXPECT_EQ(shadow->Parameter(3).x, 1.0f);
}

TEST_F(ovParticleEmitterStemVariantsTest, AnOrientedSquareLiesAcrossTheVelocityAndAParallelOneTakesThePermutedReference)
{
    struct Case
    {
        mlVector3D velocity, reference;
        bool drawn;
        // Expected directions of unit length, scaled by the half size of 0.5 in the check. In the
        // drawn rows x is the velocity's direction crossed with w: for velocity +z and w = +x that
        // is +y. The lengths 2 and 3 in the third row must not show in the result.
        mlVector3D w, x;
    };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, true, {1, 0, 0}, {0, 1, 0}},
        // Parallel: (P.z, P.x, P.y) = (0, 1, 0) in place of P.
        {{1, 0, 0}, {1, 0, 0}, true, {0, 1, 0}, {0, 0, 1}},
        // Opposite: (0, -3, 0) in place of P.
        {{2, 0, 0}, {-3, 0, 0}, true, {0, -1, 0}, {0, 0, -1}},
        // No velocity or no reference: no orientation.
        {{0, 0, 0}, {1, 0, 0}, false, {}, {}},
        {{0, 1, 0}, {0, 0, 0}, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z);
        mlVector3D w, x;
        // The two output vectors are compared just when the function returns true; for a refused
        // orientation nothing is said about them.
        ASSERT_EQ(ovParticleEmitterStem_Fixed::OrientedAxes(c.velocity, c.reference, 0.5f, w, x), c.drawn);
        if (!c.drawn)
            continue;
        ExpectVariantVector(w, c.w * 0.5f);
        ExpectVariantVector(x, c.x * 0.5f);
    }
}

TEST_F(ovParticleEmitterStemVariantsTest, FixedStemsDrawSquaresAndFixed2SpinsThemBySecondsSinceRelease)
{
    struct Case
    {
        ovParticleEmitterType type;
        float spin;
        // Half edges of the square. With velocity +z and the reference along +x they start as +x
        // and +y, as in the first row of the orientation test; a quarter turn about the velocity
        // takes them to +y and -x.
        mlVector3D a, b;
    };
    // A particle moving up at (1, 2, 3), radius 0.5, half its 2 s life gone: one second old.
    const Case cases[] = {
        {ovParticleEmitterType_Fixed, 0.0f, {0.5f, 0, 0}, {0, 0.5f, 0}},
        {ovParticleEmitterType_Fixed2, 0.0f, {0.5f, 0, 0}, {0, 0.5f, 0}},
        // A quarter turn in that second.
        {ovParticleEmitterType_Fixed2, 1.5707963f, {0, 0.5f, 0}, {-0.5f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.spin);
        m_device->m_primitives.clear();
        ovParticleEmitterStem& stem = Make(c.type);
        // The x of slot 1 is the spin in radians a second. The angle is spin x age x life = 1.5708
        // x 0.5 x 2, so the particle's life enters it as well as its age.
        stem.SetParameter(1, mlVector4D(c.spin, 0, 0, 0));
        stem.SetParticleLife(2.0f);
        stem.SetRadius(0.5f);
        stem.SetColor(spColor(1.0f, 0.0f, 0.0f, 1.0f));
        stem.ReleaseParticle(mlVector3D(1, 2, 3), mlVector3D(0, 0, 4), 0, 0.5f);
        stem.ReleaseParticle(mlVector3D(9, 9, 9), mlVector3D(0, 0, 4), 0, 1.5f); // dead: not drawn
        m_owner->m_log.clear();
        stem.Render(c_variantCamera);
        const auto quads = GenericQuads();
        ASSERT_EQ(quads.size(), 1u);
        ExpectVariantQuad(quads[0], mlVector3D(1, 2, 3), c.a, c.b);
        // Coloured by the vertex function from the colour function.
        EXPECT_EQ(quads[0][0].colour, spColorToPacked(spColor(1.0f, 0.0f, 0.0f, 1.0f)));
        EXPECT_EQ(m_owner->m_log, "pre post ");
    }
}

// Release is enabled at a high rate and both Update and Tick are called, so a stem that ran the
// ordinary path would reach the owner's counters or age the particle.
TEST_F(ovParticleEmitterStemVariantsTest, AFixedStemNeverRunsItsOwnerNorGivesItselfBack)
{
    ovParticleEmitterStem& stem = Make(ovParticleEmitterType_Fixed);
    stem.EnableRelease(true);
    stem.SetReleaseRate(100.0f);
    stem.ReleaseParticle(mlVector3D(1, 2, 3), mlVector3D(0, 0, 1), 7, 0.25f);
    for (int i = 0; i < 10; ++i)
        stem.Update();
    stem.Tick(1.0f, 0, 7);
    EXPECT_EQ(m_owner->m_updates, 0);
    EXPECT_EQ(m_owner->m_releases, 0);
    EXPECT_EQ(m_owner->m_ticks, 0);
    EXPECT_EQ(stem.GetParticleArray()[0].m_age, 0.25f);
    EXPECT_EQ(stem.GetParticleArray()[0].m_position.z, 3.0f);
    // Every particle dead: still held.
    stem.GetParticleArray()[0].m_age = 2.0f;
    stem.Update();
    EXPECT_TRUE(stem.InUse());
    EXPECT_TRUE(m_owner->CheckActive());

    // Fixed2 is released and moved as a base stem.
    ovParticleEmitterStem& spinning = Make(ovParticleEmitterType_Fixed2);
    spinning.EnableRelease(true);
    spinning.SetReleaseRate(30.0f);
    // One update of 0.1 s at 30 a second is enough for about three releases, so a single call
    // shows releases and motion. The step is static and shared by all emitters, which is why it is
    // put back at the end.
    spxParticleEmitterBase::SetTimeStep(0.1f);
    spinning.Update();
    EXPECT_EQ(m_owner->m_updates, 1);
    EXPECT_GT(m_owner->m_releases, 0);
    EXPECT_GT(m_owner->m_ticks, 0);
    spxParticleEmitterBase::SetTimeStep(1.0f / 30.0f);
}

TEST_F(ovParticleEmitterStemVariantsTest, APathSquareIsDrawnWhereThePathPutsItAndThePositionStays)
{
    ovParticleEmitterStem& stem = Make(ovParticleEmitterType_SimplePath);
    // Slot 0 is the starting velocity and slot 1 the acceleration. At age 0.5 of a 2 s life t is
    // 1, giving x = 1, y = 4 / 2 = 2 and z = 2 - 2 / 2 = 1. The second particle has age 0 and is
    // drawn where it was released.
    stem.SetParameter(0, mlVector4D(1, 0, 2, 0));
    stem.SetParameter(1, mlVector4D(0, 4, -2, 0));
    stem.SetParticleLife(2.0f);
    stem.SetRadius(0.25f);
    stem.ReleaseParticle(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), 0, 0.5f);
    stem.ReleaseParticle(mlVector3D(3, 0, 0), mlVector3D(0, 0, 0), 0, 0.0f);
    stem.Render(c_variantCamera);
    const auto quads = GenericQuads();
    ASSERT_EQ(quads.size(), 2u);
    // t = 1 s: V0 t + A t^2 / 2; camera-facing (the camera's left and up).
    ExpectVariantQuad(quads[0], mlVector3D(1, 2, 1), mlVector3D(0, 0.25f, 0), mlVector3D(0, 0, 0.25f));
    ExpectVariantQuad(quads[1], mlVector3D(3, 0, 0), mlVector3D(0, 0.25f, 0), mlVector3D(0, 0, 0.25f));
    // The path is worked out from the release position at each drawing. Writing the result back
    // would add the path on top of itself in the next frame.
    EXPECT_EQ(stem.GetParticleArray()[0].m_position.x, 0.0f);
    EXPECT_EQ(stem.GetParticleArray()[0].m_position.z, 0.0f);
}

TEST_F(ovParticleEmitterStemVariantsTest, ShadowsLieOnTheHorizontalPlaneAlongTheLightBeforeTheParticles)
{
    struct Case
    {
        const char* name;
        // The normal in xyz and the plane's height along it in w, so w = -1 puts the shadow at z =
        // -1.
        mlVector4D plane;
        // The direction in which the light travels. In the slanted row the particle at height 3
        // needs three times (1, 0, -1) to reach the plane, so the shadow lands at (1 + 3, 2, 0).
        mlVector3D light;
        // False unless the normal is within 0.001 of vertical: 0.0005 passes and 0.002 does not. A
        // light running along the plane casts none either, since its line does not meet the plane.
        bool cast;
        mlVector3D centre; // of the shadow of the particle at (1, 2, 3)
    };
    const Case cases[] = {
        {"defaults", mlVector4D(0, 0, 0, 0), mlVector3D(0, 0, 0), false, {}},
        {"straight down", mlVector4D(0, 0, 1, -1), mlVector3D(0, 0, -1), true, {1, 2, -1}},
        {"slanted", mlVector4D(0, 0, 1, 0), mlVector3D(1, 0, -1), true, {4, 2, 0}},
        {"within 0.001", mlVector4D(0, 0.0005f, 1, -1), mlVector3D(0, 0, -1), true, {1, 2, -1}},
        {"tilted", mlVector4D(0, 0.002f, 1, -1), mlVector3D(0, 0, -1), false, {}},
        {"light along the plane", mlVector4D(0, 0, 1, -1), mlVector3D(1, 0, 0), false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_device->m_recorder.m_strips.clear();
        m_device->m_recorder.m_sprites.clear();
        ovParticleEmitterStem& stem = Make(ovParticleEmitterType_SimpleShadow);
        // The first row has an all-zero plane and leaves the slots alone, so it tests the values a
        // new stem starts with.
        if (c.plane.z != 0.0f)
        {
            stem.SetParameter(0, c.plane);
            stem.SetParameter(1, mlVector4D(c.light.x, c.light.y, c.light.z, 0));
            stem.SetParameter(3, mlVector4D(1.5f, 0, 0, 0));
        }
        stem.SetRadius(0.5f);
        stem.SetColor(spColor(0.2f, 0.4f, 0.6f, 0.8f));
        stem.ReleaseParticle(mlVector3D(1, 2, 3), mlVector3D(0, 0, 0), 0, 0.5f);
        // Drops what was logged so far, so that the log taken after the drawing holds that
        // drawing's calls alone.
        Take();
        stem.Render(c_variantCamera);
        const std::vector<std::string> log = Take();
        // The particle itself, always.
        ASSERT_EQ(Sprites().size(), 1u);
        EXPECT_EQ(Sprites()[0].x, 1.0f);
        ASSERT_EQ(NativeQuads().size(), c.cast ? 1u : 0u);
        // The shadow pass draws in black with a reduced alpha, so the stem's own colour must be
        // back in place afterwards.
        EXPECT_EQ(stem.GetColor().a, 0.8f);
        EXPECT_EQ(stem.GetColor().b, 0.6f);
        if (!c.cast)
            continue;
        // Half the shadow's edge is the size factor in slot 3 times the stem's radius, 1.5 x 0.5 =
        // 0.75. The alpha checked below is likewise a product, the factor 0.25 from slot 2 times
        // the stem's 0.8.
        const float h = 1.5f * 0.5f;
        ExpectVariantQuad(NativeQuads()[0], c.centre, mlVector3D(h, 0, 0), mlVector3D(0, h, 0));
        // Black at a quarter of the stem's alpha, with the default texture coordinates.
        EXPECT_EQ(NativeQuads()[0][0].nativeColour, ovNativeColour(spColorToPacked(spColor(0, 0, 0, 0.2f))));
        EXPECT_EQ(NativeQuads()[0][3].u, 1.0f);
        EXPECT_EQ(NativeQuads()[0][3].v, 1.0f);
        // The shadows' strips before the particles' sprites.
        const auto strips = std::find(log.begin(), log.end(), "StartTriStripSet");
        const auto sprites = std::find(log.begin(), log.end(), "StartSpriteSet");
        EXPECT_LT(strips - log.begin(), sprites - log.begin());
    }
}

TEST_F(ovParticleEmitterStemVariantsTest, ShadowsWithTheirOwnVertexFunctionGoThroughTheGenericStream)
{
    ovParticleEmitterStem& stem = Make(ovParticleEmitterType_SimpleShadow);
    stem.SetParameter(0, mlVector4D(0, 0, 1, 0));
    stem.SetParameter(1, mlVector4D(0, 0, -1, 0));
    stem.SetVertexFunction(spxParticleEmitterBase::VertexFunction_8FramesInU);
    stem.SetColor(spColor(1, 1, 1, 1));
    stem.SetRadius(1.0f);
    stem.ReleaseParticle(mlVector3D(1, 2, 3), mlVector3D(0, 0, 0), 0, 0.5f);
    stem.Render(c_variantCamera);
    EXPECT_TRUE(NativeQuads().empty());
    const auto quads = GenericQuads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectVariantQuad(quads[0], mlVector3D(1, 2, 0), mlVector3D(1, 0, 0), mlVector3D(0, 1, 0));
    // The vertex function's frame of age 0.5 and the shadow's colour.
    EXPECT_EQ(quads[0][0].u, 0.5f);
    EXPECT_EQ(quads[0][0].colour, spColorToPacked(spColor(0, 0, 0, 0.25f)));
}

TEST_F(ovParticleEmitterStemVariantsTest, GeometryStemsListTheirNodesTurnedOntoTheVelocityAndScaledByTheRadius)
{
    spDisplayListPerNode list(16);
    spDisplayList* lists[] = {&list};
    // Cull finds the display list through this static traversal info, which points at a local. It
    // has to be cleared before the test returns, as the last line does.
    spSceneTraversalInfo info(lists, 1, m_viewport, 0, 0, *m_camera);
    info.PushMatrix(mlMatrix3x4Identity);
    spSceneTraversalInfo::SetTraversalInfo(&info);
    spSceneNode first, third;

    struct Case
    {
        const char* name;
        ovParticleEmitterType type;
        bool hidden;
        bool node;
        // Five particles are released, one of them dead. The geometry stem lists the other four
        // with one node; the multiple stem uses each particle's user value as a slot, and just
        // slots 0 and 3 hold a node, which leaves two.
        int entries;
    };
    const Case cases[] = {
        // Every live particle draws slot 0's node.
        {"geometry", ovParticleEmitterType_Geometry, false, true, 4},
        {"geometry without a node", ovParticleEmitterType_Geometry, false, false, 0},
        {"hidden geometry", ovParticleEmitterType_Geometry, true, true, 0},
        // Slots 0 and 3 hold nodes; users 0, 3, 4 (empty) and 40 (no slot).
        {"multiple", ovParticleEmitterType_MultipleGeometry, false, true, 2},
        {"hidden multiple", ovParticleEmitterType_MultipleGeometry, true, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list.Clear();
        ovParticleEmitterStem& stem = Make(c.type);
        if (c.node)
        {
            stem.SetParameterPointer(0, &first);
            stem.SetParameterPointer(3, &third);
        }
        stem.SetDisabled(c.hidden);
        stem.SetRadius(0.5f);
        // The order of release is the order of the entries checked below: the particle moving
        // along x is entry 0, the one moving along y is entry 1.
        stem.ReleaseParticle(mlVector3D(1, 2, 3), mlVector3D(4, 0, 0), 0, 0.5f);
        stem.ReleaseParticle(mlVector3D(5, 6, 7), mlVector3D(0, 2, 0), 3, 0.5f);
        stem.ReleaseParticle(mlVector3D(0, 0, 0), mlVector3D(0, 2, 0), 4, 0.5f);
        stem.ReleaseParticle(mlVector3D(0, 0, 0), mlVector3D(0, 2, 0), 40, 0.5f);
        stem.ReleaseParticle(mlVector3D(0, 0, 0), mlVector3D(0, 2, 0), 0, 1.5f); // dead
        stem.Cull();
        ASSERT_EQ(list.GetNodeCount(), c.entries);
        if (c.entries == 0)
            continue;
        // Along +X: unturned, scaled by the radius, at the particle.
        const spSceneNodeBinEntry& along = list.GetEntry(0);
        EXPECT_EQ(along.m_node, &first);
        EXPECT_EQ(along.m_clipCode, 63u);
        // The first three rows are the node's axes, each with the radius 0.5 as its length, and
        // the fourth is the particle's position.
        ExpectVariantVector(along.m_matrix[0], mlVector3D(0.5f, 0, 0));
        ExpectVariantVector(along.m_matrix[1], mlVector3D(0, 0.5f, 0));
        ExpectVariantVector(along.m_matrix[2], mlVector3D(0, 0, 0.5f));
        ExpectVariantVector(along.m_matrix[3], mlVector3D(1, 2, 3));
        // Along +Y: the node's x axis turned onto +Y; the multiple stem's particle takes slot 3.
        const spSceneNodeBinEntry& turned = list.GetEntry(1);
        EXPECT_EQ(turned.m_node, c.type == ovParticleEmitterType_Geometry ? &first : &third);
        // (The turn's angle comes from the fast arc cosine.)
        EXPECT_NEAR(turned.m_matrix[0].x, 0.0f, 1e-3f);
        EXPECT_NEAR(turned.m_matrix[0].y, 0.5f, 1e-3f);
        EXPECT_NEAR(turned.m_matrix[0].z, 0.0f, 1e-3f);
        ExpectVariantVector(turned.m_matrix[3], mlVector3D(5, 6, 7));
    }
    // Neither draws anything itself.
    m_stem->Render(c_variantCamera);
    EXPECT_TRUE(m_device->m_recorder.m_sprites.empty());
    // Since these stems draw through the display list, their Render does not call the owner's
    // hooks either, unlike that of the stems that draw squares or sprites.
    EXPECT_TRUE(m_owner->m_log.empty());
    spSceneTraversalInfo::SetTraversalInfo(nullptr);
}

TEST_F(ovParticleEmitterStemVariantsTest, TheTwinsSecondCopiesTakeItsColourOffsetSizeBlendAndTexture)
{
    struct Case
    {
        const char* name;
        spxParticleEmitterBase::ColorFunction colour;
        // The default row is the colour of slot 2 with alpha in the top byte and fractions cut
        // off: 0.4 x 255 = 102 is 0x66, 0.3 x 255 = 76.5 is 0x4C, 0.2 gives 0x33 and 0.1 gives
        // 0x19. Fading to black at age 0.5 halves all four parts.
        uint32_t expected; // packed colour of the second copy of the particle of age 0.5
    };
    const Case cases[] = {
        // One colour G for all, whatever the particles' own.
        {"default", spxParticleEmitterBase::ColorFunction_Default, 0x664C3319u},
        // Another colour function is applied with G in place of the stem's colour.
        {"fade to black", spxParticleEmitterBase::ColorFunction_FadeToBlack,
         spColorToPacked(spColor(0.15f, 0.1f, 0.05f, 0.2f))},
    };
    // Just an address to recognise again; the check at the end compares the pointer and does not
    // look at what it points to.
    spTexture* texture = reinterpret_cast<spTexture*>(&m_device);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_device->m_recorder.m_sprites.clear();
        ovParticleEmitterStem& stem = Make(ovParticleEmitterType_Gemini);
        stem.SetColorFunction(c.colour);
        stem.SetColor(spColor(1, 1, 1, 1));
        stem.SetRadius(2.0f);
        stem.SetParameter(0, mlVector4D(0.5f, 0, 0, 0));
        // The blend mode is an integer carried in a float slot by its bits, so it must be written
        // with ovParameterBits; a plain 4.0f would be read back as another number.
        stem.SetParameter(1, mlVector4D(ovParameterBits(4), 0, 0, 0));
        stem.SetParameter(2, mlVector4D(0.3f, 0.2f, 0.1f, 0.4f));
        stem.SetParameter(3, mlVector4D(-0.1f, 0.0f, -0.5f, 0));
        // Added to each particle's position for the second copy: (1, 2, 3) becomes (0.9, 2, 2.5).
        stem.SetParameterPointer(4, texture);
        stem.ReleaseParticle(mlVector3D(1, 2, 3), mlVector3D(0, 0, 0), 0, 0.5f);
        stem.ReleaseParticle(mlVector3D(4, 5, 6), mlVector3D(0, 0, 0), 0, 0.5f);
        m_owner->m_log.clear();
        stem.Render(c_variantCamera);
        EXPECT_EQ(m_owner->m_log, "pre post ");
        // The first copies, then the second.
        ASSERT_EQ(Sprites().size(), 4u);
        // In a sprite's vertex u carries the radius. The first copy has the stem's 2.0, the second
        // 2.0 x 0.5 = 1.0 from the factor in slot 0.
        EXPECT_EQ(Sprites()[0].u, 2.0f);
        for (int i = 2; i < 4; ++i)
        {
            EXPECT_NEAR(Sprites()[static_cast<size_t>(i)].x, i == 2 ? 0.9f : 3.9f, 1e-5f);
            EXPECT_NEAR(Sprites()[static_cast<size_t>(i)].z, i == 2 ? 2.5f : 5.5f, 1e-5f);
            EXPECT_EQ(Sprites()[static_cast<size_t>(i)].u, 1.0f);
            EXPECT_EQ(Sprites()[static_cast<size_t>(i)].nativeColour, ovNativeColour(c.expected));
        }
        // Blend mode and texture are those of the second pass, which comes last and leaves them
        // set on the device.
        EXPECT_EQ(m_device->GetRenderState(spRenderState_PixelBlendMode), 4);
        EXPECT_EQ(m_device->GetTexture(0), texture);
        EXPECT_EQ(stem.GetColor().g, 1.0f);
    }
}

TEST_F(ovParticleEmitterStemVariantsTest, TwinStreaksLieAcrossTheLineOfSightOrAlongTheCamerasLeftWhenHeadOn)
{
    struct Case
    {
        const char* name;
        mlVector3D velocity;
        mlVector3D w; // half width of the second copy of radius 0.5 x 2
    };
    const Case cases[] = {
        // Seen from (-50, 0, 0): a step along +z crosses the line of sight.
        {"across", {0, 0, 30}, {0, 0, 1}},
        // Straight at the viewer: the fallback along the matrix's second row.
        {"head on", {-30, 0, 0}, {0, 1, 0}},
    };
    // The streak's length comes from this static step: a speed of 30 for a thirtieth of a second
    // is one unit, which keeps the expected corners simple.
    spxParticleEmitterBase::SetTimeStep(1.0f / 30.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_device->m_recorder.m_strips.clear();
        ovParticleEmitterStem& stem = Make(ovParticleEmitterType_Gemini);
        stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Streaks);
        stem.SetRadius(2.0f);
        stem.SetParameter(0, mlVector4D(0.5f, 0, 0, 0));
        stem.SetParameter(2, mlVector4D(1, 1, 1, 1));
        stem.SetParameter(3, mlVector4D(0, 0, 1, 0));
        stem.ReleaseParticle(mlVector3D(0, 0, 0), c.velocity, 0, 0.5f);
        stem.Render(c_variantCamera);
        ASSERT_EQ(NativeQuads().size(), 1u);
        // One half axis is the step plus the half width, the other the half width crossed with the
        // viewing direction +x. Across: (0, 0, 1) + (0, 0, 1) = (0, 0, 2) and (0, 1, 0). Head on:
        // (-1, 0, 0) + (0, 1, 0) = (-1, 1, 0) and (0, 0, -1). The centre is the offset from slot
        // 3.
        const mlVector3D step = c.velocity * (1.0f / 30.0f);
        ExpectVariantQuad(NativeQuads()[0], mlVector3D(0, 0, 1), step + c.w, mlVectorCross(c.w, mlVector3D(1, 0, 0)));
    }
}
