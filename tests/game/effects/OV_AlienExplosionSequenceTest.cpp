// The death explosion's clock over a pool of two sequences from the archive, the sound system started
// with the explosion sounds and the step at 0.125 s.

#include "tests/game/sound/OV_SoundFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Exact in binary, so that the clock lands on the durations without rounding.
constexpr float c_step = 0.125f;

// Each test gets a fresh sound system and a fresh archive. The archive stays alive for the whole
// test, so the references that Begin returns stay valid until TearDown, and a released sequence
// can be handed out again.
class ovAlienExplosionSequenceTest : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        ovSoundTest::Fixture::SetUp();
        WriteText({{"Rocket_Explode", {"boom"}},
                   {"GoopExplode", {"goop"}},
                   {"GoopExplode2", {"goop2"}},
                   {"GoopExplode_Pop", {"pop"}},
                   {"Death_Fire", {"fire"}}});
        Start();
        ovSoundNode::SetMasterSfxVolume(1.0f);
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
        // The step is global to ovGame, so the old value is kept here and put back in TearDown.
        // Otherwise later tests in the same process would run at 0.125 s.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        // One row makes a pool of two, so a test can hold at most two sequences at once and has to
        // release them before it begins more.
        const ovScheduledObjectDistribution table[] = {
            {&ovAlienExplosionSequence::CreationMethod, "ovAlienExplosionSequence", 2, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    void TearDown() override
    {
        // The archive goes first, while the sound system its sequences have used is still up; the
        // base fixture is torn down last, mirroring SetUp.
        m_archive.reset();
        ovGame::SetStepTime(m_savedStep);
        ovSoundTest::Fixture::TearDown();
    }

    // Takes the type as a plain number so that tables can list it, and fixes every other argument
    // except the node. The sequence comes from the archive, so only Steps moves its clock.
    ovAlienExplosionSequence& Begin(int type, spSceneNode* node = nullptr)
    {
        ovAlienExplosionSequence* sequence = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>();
        EXPECT_NE(sequence, nullptr);
        sequence->Begin(static_cast<ovAlienExplosionType>(type), node, mlTransformIdentity,
                        ovSurfaceParticleTestManager::SurfaceParticleObject_Default, ovCharacterGibSetType_Default,
                        nullptr, ovAlienExplosionSequence::s_defaultBaseColor);
        return *sequence;
    }
    // Steps the archive's objects n times.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            m_archive->Update();
    }
    // Number of one-shot voices started so far, read from the next id to be given out. Tests
    // compare two readings, so voices started earlier cancel out.
    static uint32_t Started() { return ovOneShotSoundPlayer::s_uniqueID - 1; }
    // The sound of the latest one-shot voice; -1 when none was started.
    static int32_t LatestSound()
    {
        // The counter holds the next id, so the latest voice has the one before: with the counter
        // at 4, the voice with id 3 is looked for. An id of 0 means that nothing has started, and
        // the check in the loop keeps a node carrying 0 from matching.
        const uint32_t id = ovOneShotSoundPlayer::s_uniqueID - 1;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            if (ovOneShotSoundPlayer::Node(i).GetUniqueID() == id && id != 0)
                return ovOneShotSoundPlayer::Node(i).GetSoundID();
        return -1;
    }

    float m_savedStep = 0.0f;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
};

// Fifteen cases run through a pool of two, which works because each pass ends with a release that
// frees its sequence.
TEST_F(ovAlienExplosionSequenceTest, EachTypePlaysItsSoundOnceAndRunsForItsDuration)
{
    struct Case
    {
        int type;
        int32_t sound; // -1: silent
        float duration;
    };
    const Case cases[] = {
        {0, ovSoundList::GoopExplode, 0.25f},     {1, ovSoundList::Rocket_Explode, 0.25f},
        {2, ovSoundList::Rocket_Explode, 0.25f},  {4, ovSoundList::Death_Fire, 5.0f},
        {5, ovSoundList::GoopExplode, 1.8f},      {7, ovSoundList::Rocket_Explode, 8.3f},
        {9, -1, 0.25f},                           {12, ovSoundList::GoopExplode, 1.2f},
        {13, ovSoundList::GoopExplode, 0.6f},     {14, ovSoundList::GoopExplode, 0.25f},
        {18, ovSoundList::Death_Fire, 0.25f},     {20, ovSoundList::GoopExplode2, 0.25f},
        {21, ovSoundList::GoopExplode, 0.25f},    {24, ovSoundList::GoopExplode_Pop, 0.25f},
        {27, ovSoundList::GoopExplode_Pop, 0.25f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const uint32_t before = Started();
        ovAlienExplosionSequence& sequence = Begin(c.type);
        // The sound starts inside Begin, before any step has run. The same count is checked again
        // after the last step, so a sound repeated during the run would fail the test.
        EXPECT_EQ(Started() - before, c.sound >= 0 ? 1u : 0u);
        if (c.sound >= 0)
        {
            EXPECT_EQ(LatestSound(), c.sound);
        }
        EXPECT_FLOAT_EQ(sequence.Duration(), c.duration);
        // Finished in the first step whose time passes the duration.
        const int steps = static_cast<int>(c.duration / c_step) + 1;
        Steps(steps - 1);
        EXPECT_FALSE(sequence.IsFinished());
        Steps(1);
        EXPECT_TRUE(sequence.IsFinished());
        EXPECT_EQ(Started() - before, c.sound >= 0 ? 1u : 0u);
        EXPECT_TRUE(sequence.Release(false));
        EXPECT_FALSE(sequence.IsActive());
    }
}

TEST_F(ovAlienExplosionSequenceTest, AnUnforcedReleaseWaitsForTheDurationAndAForcedOneLetsTheSequenceEndItself)
{
    // Type 14 lasts 0.25 s, so at 0.125 s an unforced release is refused and changes nothing.
    ovAlienExplosionSequence& held = Begin(14);
    Steps(1);
    EXPECT_FALSE(held.Release(false));
    EXPECT_TRUE(held.IsActive());
    EXPECT_FLOAT_EQ(held.GetElapsedTime(), 0.125f);
    Steps(2);
    EXPECT_TRUE(held.IsFinished());
    // The clock of a finished sequence stands still.
    Steps(3);
    // Three steps brought the clock to 0.375 s, and the three after the finish added nothing. The
    // sequence also stays active until somebody releases it.
    EXPECT_FLOAT_EQ(held.GetElapsedTime(), 0.375f);
    EXPECT_TRUE(held.IsActive());
    EXPECT_TRUE(held.Release(false));
    EXPECT_FALSE(held.IsActive());

    // Type 12 lasts 1.2 s. Forced at 0.625 s, the release returns true but only records the
    // request; the sequence plays on and frees itself in the tenth step, at 1.25 s.
    ovAlienExplosionSequence& forced = Begin(12);
    Steps(5);
    EXPECT_TRUE(forced.Release(true));
    EXPECT_TRUE(forced.IsActive());
    EXPECT_TRUE(forced.IsReleaseRequested());
    Steps(4); // 1.125 s: not past the duration yet
    EXPECT_TRUE(forced.IsActive());
    Steps(1);
    EXPECT_FALSE(forced.IsActive());
    // A sequence that ended itself no longer reports finished, so a caller that forced the release
    // must look at IsActive instead.
    EXPECT_FALSE(forced.IsFinished());
}

TEST_F(ovAlienExplosionSequenceTest, TypeEightNeedsItsNodeInAScene)
{
    // This node has no parent and so no scene. Type 8 then gets a duration of zero and finishes in
    // the very first step.
    spSceneNode loose;
    ovAlienExplosionSequence& off = Begin(8, &loose);
    EXPECT_FLOAT_EQ(off.Duration(), 0.0f);
    Steps(1);
    EXPECT_TRUE(off.IsFinished());
    EXPECT_TRUE(off.Release(false));

    spScene scene;
    auto* node = new spSceneNode;
    node->SetParent(&scene);
    node->SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    ovAlienExplosionSequence& on = Begin(8, node);
    EXPECT_FLOAT_EQ(on.Duration(), 4.0f);
    EXPECT_FLOAT_EQ(on.GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(on.GetPosition().z, 3.0f);
    // 32 steps make exactly 4.0 s, which does not yet pass the duration; step 33 does.
    Steps(32);
    EXPECT_FALSE(on.IsFinished());
    Steps(1);
    EXPECT_TRUE(on.IsFinished());
    // On a finished sequence a forced release takes effect at once, unlike one made while the
    // clock is still running.
    on.Release(true);
    EXPECT_FALSE(on.IsActive());
}

TEST_F(ovAlienExplosionSequenceTest, ANodeLendsTheSurfaceAnimationItCarriesFirst)
{
    spSceneNode body;
    auto* surface = new ovCharacterSurfacePropertiesAnimation;
    surface->SetParent(&body);
    ovAlienExplosionSequence& sequence = Begin(9, &body);
    EXPECT_EQ(sequence.GetSurfaceAnimation(), surface);
    EXPECT_EQ(sequence.GetPosition().x, 0.0f);
    sequence.End();

    // A child of another kind is not taken for a surface animation, so the lookup yields null.
    spSceneNode plain;
    (new spSceneNode)->SetParent(&plain);
    EXPECT_EQ(Begin(9, &plain).GetSurfaceAnimation(), nullptr);
}

TEST_F(ovAlienExplosionSequenceTest, DefaultsAreThoseOfAnUnbegunSequence)
{
    // Built directly, without the archive or Begin, so the getters show what the constructor alone
    // sets.
    ovAlienExplosionSequence sequence;
    EXPECT_EQ(sequence.GetType(), 21);
    EXPECT_EQ(sequence.GetSurfaceObject(), 23);
    EXPECT_EQ(sequence.GetGibSetType(), 9);
    EXPECT_FLOAT_EQ(sequence.GetBaseColor().r, 87.0f / 255.0f);
    EXPECT_FLOAT_EQ(sequence.GetBaseColor().g, 230.0f / 255.0f);
    EXPECT_FLOAT_EQ(sequence.GetBaseColor().b, 1.0f);
    EXPECT_FLOAT_EQ(sequence.GetBaseColor().a, 1.0f);
}

TEST_F(ovAlienExplosionSequenceTest, ConstructionBuildsThreeLensFlareFlashes)
{
    ovAlienExplosionSequence sequence;
    using F = ovSpriteBehaviour_GenericFlash;
    // Expected values in flash order. The first grows from 1 to 60 while its alpha falls to zero,
    // the second keeps its size and colour throughout, and the third shrinks from 2.75 to 1 as its
    // alpha halves.
    const struct
    {
        float duration;
        spColor start;
        spColor end;
        float startSize;
        float endSize;
        F::FadeType fade;
    } flashes[] = {
        {0.55f, spColor(0.85f, 0.85f, 1.0f, 1.0f), spColor(0.85f, 0.85f, 1.0f, 0.0f), 1.0f, 60.0f, F::FadeType_Cube},
        {0.15f, spColor(0.85f, 0.85f, 1.0f, 1.0f), spColor(0.85f, 0.85f, 1.0f, 1.0f), 40.0f, 40.0f, F::FadeType_Linear},
        {0.15f, spColor(1.0f, 1.0f, 1.0f, 1.0f), spColor(1.0f, 1.0f, 1.0f, 0.5f), 2.75f, 1.0f, F::FadeType_Linear},
    };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const F& flash = sequence.GetFlash(i);
        const auto& c = flashes[i];
        EXPECT_EQ(flash.m_duration, c.duration);
        EXPECT_EQ(flash.m_startColor.a, c.start.a);
        EXPECT_EQ(flash.m_startColor.r, c.start.r);
        EXPECT_EQ(flash.m_startColor.b, c.start.b);
        EXPECT_EQ(flash.m_endColor.a, c.end.a);
        EXPECT_EQ(flash.m_endColor.g, c.end.g);
        EXPECT_EQ(flash.m_startRadius, c.startSize);
        EXPECT_EQ(flash.m_endRadius, c.endSize);
        EXPECT_EQ(flash.m_fadeType, c.fade);
        EXPECT_EQ(flash.m_spriteType, ovSpriteType_Standard);
        EXPECT_EQ(flash.m_cameraOffset, 0.0f);
    }
}

TEST_F(ovAlienExplosionSequenceTest, ASoundWithoutItsPlayerIsFatal)
{
    // The statement runs in a child process, so clearing the player's instance there leaves the
    // parent's intact for TearDown. Type 21 is used because it plays a sound; a silent type such
    // as 9 starts no voice.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovOneShotSoundPlayer::s_instance = nullptr;
            Begin(21);
        },
        "ovOneShotSoundPlayer not instantiated!");
}

} // namespace
