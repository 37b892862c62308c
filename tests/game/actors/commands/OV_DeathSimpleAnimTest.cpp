// The single-animation deaths on a body with a one-second "DIE" animation standing over flat ground
// at height 2, with the sound system started and gore bursts from the archive (held ones that end
// when the test says).

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_PoolBody.h"
#include "tests/game/support/OV_RecordingEffects.h"

#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/core/OV_Game.h"
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"

#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "support/ML_Euler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

// Used both as ovGame's step time and as the time passed to each update, so the step counts in the
// tests follow from it: a one-second clip takes ten steps.
constexpr float c_step = 0.1f;
const kswString c_die("DIE");
const kswString c_missing("FLY");

// Reports a flat floor at z = 2 for any position, so a body at z = 5 is 3 above the ground and one
// at z = 2 is exactly on it.
class FlatGround : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long) override
    {
        // Only the height is filled in; returning true tells the caller that ground was found.
        result.m_height = position.z - 2.0f;
        return true;
    }
    bool HasHeightTest() const override { return true; }
};

// A body of one animation actor that keeps it on the ground.
class DeathBody : public ovTest::PoolBody
{
public:
    // The body only borrows the actor, and its helper is built on the same pointer. The actor must
    // therefore outlive the body, which is why TearDown resets the body first.
    explicit DeathBody(bkAnimationActor* actor) : m_actor(actor), m_helper(actor) {}

    mlVector3D GetPosition() override { return m_actor->GetPosition(); }
    mlQuaternion GetOrientation() override { return m_actor->GetOrientation(); }
    spSceneNode* GetNode() override { return m_actor; }
    bkAnimationActor* GetActor() override { return m_actor; }
    ovSceneNodeHeightMapHelper* GetHeightMapHelper() override { return &m_helper; }

    bkAnimationActor* m_actor;
    ovSceneNodeHeightMapHelper m_helper;
};

// Owns everything a death needs: actor, clip, body and a pool with a single burst. A test fills a
// record, builds a death on its address, starts it and drives it with Step or RunOut, then reads
// the results from the DIE controller, the actor's position, the burst's counters and the one-shot
// sounds.
class ovDeathSimpleAnimTest : public ovSoundTest::LayerFixture
{
protected:
    void SetUp() override
    {
        ovSoundTest::LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionScene::RegisterDatabase(new FlatGround(plCollisionManager::CreateMaterial("ground")));
        // The step time is global to ovGame, so the old value is kept here and put back in
        // TearDown; otherwise it would leak into later tests.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);

        // CreateActor below finds the prototype by this name, so the two strings must match.
        m_prototype = bkTest::MakePrototype("AnimProto_D");
        m_set = new bkAnimationSourceSet;
        // The clip goes into the set, and the set onto the actor, before the DIE controller is
        // looked up by name further down.
        m_set->AddAnimationSource(new bkTest::TestSource(1.0f, "DIE"));
        m_actor = bkAnimationManager::CreateActor("AnimProto_D");
        m_actor->RegisterAnimation(m_set);
        // Standing exactly on the ground, so a test that wants to see the body put down must lift
        // it first.
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 2.0f));
        m_body = std::make_unique<DeathBody>(m_actor);
        m_die = m_actor->GetController(c_die);
        // A table of one empty pool of bursts, which then holds the test's burst.
        const ovScheduledObjectDistribution table[] = {
            {&ovAlienExplosionSequence::CreationMethod, "ovAlienExplosionSequence", 0}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
        // The pool was created with no objects, so this burst is the only one a death can be
        // given. The fixture keeps a plain pointer to watch it and does not delete it itself.
        m_burst = new ovTest::HeldBurst;
        m_archive->GetSet(0).m_objects.push_back(m_burst);
    }
    void TearDown() override
    {
        // Roughly the reverse of SetUp: the body goes before the actor it points to, the actor
        // before the set and prototype it was made from, and the managers only after the objects
        // that used them.
        m_archive.reset();
        m_body.reset();
        delete m_actor;
        delete m_set;
        delete m_prototype;
        ovGame::SetStepTime(m_savedStep);
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        ovSoundTest::LayerFixture::TearDown();
    }

    // One simulation step: the animation, then the death.
    void Step(ovCommandBase& death)
    {
        // The death does not advance the clip itself, so the test does. The clip moves first, so
        // the death sees the new time in the same step: a trigger at 0.45 s is noticed in the
        // fifth step, when the time reads 0.5.
        if (m_die->IsPlaying())
            m_die->Update(c_step);
        death.Update(c_step);
    }
    // Steps until the death ends (at most a hundred); the count.
    int RunOut(ovCommandBase& death)
    {
        // The cap is 10 s of simulated time, ten times the clip's length, so a death that never
        // ends lets the test reach its checks instead of looping forever.
        int steps = 0;
        while (death.IsActive() && steps < 100)
        {
            Step(death);
            ++steps;
        }
        return steps;
    }

    // No explosion type is set, which means no burst; tests that want one set it afterwards. The
    // record is returned by value and must stay alive in the test, because the death works through
    // its address and even writes corrected times back into it.
    ovDeathSimpleAnimStaticData SimpleRecord(float start, float stop, float speed)
    {
        ovDeathSimpleAnimStaticData data;
        data.m_actor = m_body.get();
        data.m_animationName = &c_die;
        data.m_sound = ovSoundList::Pea_Fire;
        data.m_slideSpeed = speed;
        data.m_startSlideTime = start;
        data.m_stopSlideTime = stop;
        return data;
    }

    // Sliding and sound stay at their defaults here; a test that wants the turning death to slide
    // fills in those fields itself.
    ovDeathRotateToFaceReactionDirectionStaticData TurnRecord(float startTurn, float stopTurn)
    {
        ovDeathRotateToFaceReactionDirectionStaticData data;
        data.m_actor = m_body.get();
        data.m_animationName = &c_die;
        data.m_startTurnTime = startTurn;
        data.m_stopTurnTime = stopTurn;
        return data;
    }

    // In radians about the vertical axis. The value can jump by a full turn where it wraps, so
    // differences between two readings need correcting.
    float Yaw() { return mlEulerAnglesFromQuaternion(m_actor->GetOrientation()).z; }

    float m_savedStep = 0.0f;
    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
    bkAnimationActor* m_actor = nullptr;
    bkAnimationController* m_die = nullptr;
    std::unique_ptr<DeathBody> m_body;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    ovTest::HeldBurst* m_burst = nullptr;
};

TEST_F(ovDeathSimpleAnimTest, StartingARunningDeathChangesNothing)
{
    // A slide, a sound and a burst are all requested, so a second start would have plenty to
    // disturb.
    ovDeathSimpleAnimStaticData data = SimpleRecord(0.0f, 0.5f, 1.0f);
    data.m_explosionType = static_cast<ovAlienExplosionType>(3);
    ovDeathSimpleAnim death(&data);
    EXPECT_FALSE(death.IsActive());
    EXPECT_FALSE(death.IsMoving());
    death.Update(c_step); // idle: nothing
    EXPECT_EQ(Playing(), 0);

    // Moved away from the origin before the start, so that the sound's position below shows it was
    // taken from the body.
    m_actor->SetPosition(mlVector3D(3.0f, 4.0f, 2.0f));
    EXPECT_TRUE(death.Start());
    // The death's sound and its burst's.
    EXPECT_EQ(Playing(), 2);
    // Handle 1 is the death's own sound, so it is started ahead of the burst's.
    ASSERT_NE(OneShotNode(1), nullptr);
    EXPECT_EQ(OneShotNode(1)->GetSoundID(), ovSoundList::Pea_Fire);
    EXPECT_EQ(OneShotNode(1)->GetPriority(), 5);
    EXPECT_EQ(OneShotNode(1)->GetPosition().x, 3.0f);
    EXPECT_EQ(m_burst->m_begins, 1);
    EXPECT_EQ(m_burst->m_type, 3);
    EXPECT_EQ(death.GetBurst(), m_burst);
    // Played once and held, so the body stays in its last frame instead of springing back to the
    // first.
    EXPECT_EQ(m_die->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);

    // Two steps bring the clip to 0.2 s; a restart would show as a time back at zero.
    Step(death);
    Step(death);
    float time = m_die->GetTime();
    // A refused start returns false and leaves the sounds, the burst and the clip's time as they
    // were.
    EXPECT_FALSE(death.Start());
    EXPECT_EQ(Playing(), 2);
    EXPECT_EQ(m_burst->m_begins, 1);
    EXPECT_EQ(m_die->GetTime(), time);
}

TEST_F(ovDeathSimpleAnimTest, WithoutBurstTheDeathEndsWithTheAnimation)
{
    // Start, stop and speed are zero and no explosion type is set, leaving the animation as the
    // only thing that can keep the death going.
    ovDeathSimpleAnimStaticData data = SimpleRecord(0.0f, 0.0f, 0.0f);
    ovDeathSimpleAnim death(&data);
    ASSERT_TRUE(death.Start());
    EXPECT_EQ(m_burst->m_begins, 0);
    EXPECT_EQ(death.GetBurst(), nullptr);
    int steps = 0;
    // Loops on the clip's end and not on the death's, so the check after it proves that both end
    // in the same step.
    while (!m_die->IsFinished())
    {
        Step(death);
        ++steps;
    }
    // Ten steps of 0.1 s reach the end; the death sees it in that step.
    EXPECT_EQ(steps, 10);
    EXPECT_FALSE(death.IsActive());
    EXPECT_EQ(m_die->GetTime(), 1.0f); // held on the last frame
}

TEST_F(ovDeathSimpleAnimTest, ARunningBurstHoldsTheDeath)
{
    ovDeathSimpleAnimStaticData data = SimpleRecord(0.0f, 0.0f, 0.0f);
    // With a type set, the death takes the pooled burst, which stays active until the test sets
    // m_done.
    data.m_explosionType = static_cast<ovAlienExplosionType>(1);
    ovDeathSimpleAnim death(&data);
    death.Start();
    // The clip ends in step 10 of 15. For at least the five steps after that, the death is only
    // waiting and asks the burst to release each time, hence the lower bound of 5.
    for (int i = 0; i < 15; ++i)
        Step(death);
    EXPECT_TRUE(death.IsActive());
    EXPECT_GE(m_burst->m_releases, 5);
    // From here the burst may finish. One more step is enough for the death to notice, let go of
    // its pointer and end.
    m_burst->m_done = true;
    Step(death);
    EXPECT_FALSE(death.IsActive());
    EXPECT_EQ(death.GetBurst(), nullptr);
    EXPECT_FALSE(m_burst->IsActive());
}

TEST_F(ovDeathSimpleAnimTest, TriggerTimesArePulledIntoTheAnimationInTheRecord)
{
    // The constructor corrects the times, so the record already holds the new values before any
    // start: -1.0 becomes 0.0, and 5.0 becomes 0.9 on the one-second clip.
    ovDeathSimpleAnimStaticData data = SimpleRecord(-1.0f, 5.0f, 1.0f);
    ovDeathSimpleAnim death(&data);
    EXPECT_EQ(data.m_startSlideTime, 0.0f);
    EXPECT_FLOAT_EQ(data.m_stopSlideTime, 0.9f);

    ovDeathRuvazuvaStyleStaticData ruvazuva;
    ruvazuva.m_actor = m_body.get();
    // This record holds the name by value, while the other two hold a pointer to it.
    ruvazuva.m_animationName = c_die;
    ruvazuva.m_timedSoundTime = -2.0f; // no lower limit
    ruvazuva.m_stopSlideTime = 3.0f;
    ovDeathRuvazuvaStyle second(&ruvazuva);
    EXPECT_EQ(ruvazuva.m_timedSoundTime, -2.0f);
    EXPECT_FLOAT_EQ(ruvazuva.m_stopSlideTime, 0.9f);

    ovDeathRotateToFaceReactionDirectionStaticData turn = TurnRecord(-0.5f, 2.0f);
    ovDeathRotateToFaceReactionDirection third(&turn);
    EXPECT_EQ(turn.m_startTurnTime, 0.0f);
    EXPECT_FLOAT_EQ(turn.m_stopTurnTime, 0.9f);
    // Computed from the corrected times, 0.9 - 0.0, and not from the 2.5 s first asked for.
    EXPECT_FLOAT_EQ(third.GetTurnDuration(), 0.9f);

    // The slide ends before the animation does.
    death.SetNormalisedReactionDirection(mlVector3D(1.0f, 0.0f, 0.0f));
    death.Start();
    float lastX = 0.0f;
    bool slidAfterEnd = false;
    while (death.IsActive())
    {
        Step(death);
        // The slide should be over by 0.9 s, so any change of x seen after 0.95 s means it ran on
        // too long. The margin keeps rounding in the summed time from mattering.
        if (m_die->GetTime() > 0.95f && m_actor->GetPosition().x != lastX)
            slidAfterEnd = true;
        lastX = m_actor->GetPosition().x;
    }
    EXPECT_FALSE(slidAfterEnd);
    // Guards against a pass without any slide: at speed 1 for nearly 0.9 s the body gets well past
    // 0.5.
    EXPECT_GT(lastX, 0.5f);
}

TEST_F(ovDeathSimpleAnimTest, SlidesAlongTheReactionDirectionOnTheGround)
{
    struct Case
    {
        const char* name;
        float start, stop, speed;
        bool turning;
        // At speed 2 a moving step covers 2.0 x 0.1 = 0.2, so 0.4 means two moving steps and 0.2
        // means one. A z of 2 shows that the slide put the body on the ground; a z of 5 shows that
        // it never ran and the body still hangs where it was placed.
        float expectedX, expectedZ; // after the death
    };
    // Steps of 0.1 s; a trigger fires in the step whose time passes it.
    const Case cases[] = {
        {"slide", 0.15f, 0.45f, 2.0f, false, 0.4f, 2.0f},
        // Stop at or before start: no slide, or one step for the turning death.
        {"stop at start", 0.25f, 0.25f, 2.0f, false, 0.0f, 5.0f},
        {"stop before start", 0.45f, 0.15f, 2.0f, false, 0.0f, 5.0f},
        {"turning, stop before start", 0.45f, 0.15f, 2.0f, true, 0.2f, 2.0f},
        // Standing still, but still put back on the ground.
        {"speed 0", 0.0f, 0.45f, 0.0f, false, 0.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        // Above the ground at height 2.
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 5.0f));
        // The actor is shared by the cases, and the turning death leaves it rotated, so each case
        // starts from the same pose.
        m_actor->SetOrientation(mlQuaternionIdentity);
        // Held through the base class so that one loop can run both kinds of death.
        std::unique_ptr<ovDeathBase> death;
        ovDeathSimpleAnimStaticData simple = SimpleRecord(c.start, c.stop, c.speed);
        // Equal turn times make the turn immediate; only the slide is checked here.
        ovDeathRotateToFaceReactionDirectionStaticData turn = TurnRecord(0.0f, 0.0f);
        turn.m_slideSpeed = c.speed;
        turn.m_startSlideTime = c.start;
        turn.m_stopSlideTime = c.stop;
        if (c.turning)
            death = std::make_unique<ovDeathRotateToFaceReactionDirection>(&turn);
        else
            death = std::make_unique<ovDeathSimpleAnim>(&simple);
        // The slide follows this direction and not the body's facing: the turning death ends up
        // looking along -x and is still pushed along +x.
        death->SetNormalisedReactionDirection(mlVector3D(1.0f, 0.0f, 0.0f));
        ASSERT_TRUE(death->Start()) << c.name;
        RunOut(*death);
        EXPECT_FALSE(death->IsActive()) << c.name;
        // x is a sum of small moves and needs a tolerance, while z is either the ground height or
        // the untouched start height and can be compared exactly.
        EXPECT_NEAR(m_actor->GetPosition().x, c.expectedX, 1e-4f) << c.name;
        EXPECT_EQ(m_actor->GetPosition().z, c.expectedZ) << c.name;
    }
}

TEST_F(ovDeathSimpleAnimTest, ADirectionNeverSetIsUp)
{
    ovDeathSimpleAnimStaticData data = SimpleRecord(0.0f, 0.5f, 1.0f);
    ovDeathSimpleAnim death(&data);
    // The default is a unit vector without a horizontal part, so a death whose direction was never
    // set has no sideways direction to follow.
    const mlVector3D& up = death.GetNormalisedReactionDirection();
    EXPECT_EQ(up.x, 0.0f);
    EXPECT_EQ(up.y, 0.0f);
    EXPECT_EQ(up.z, 1.0f);
    EXPECT_EQ(death.GetDamagePoints(), 1.0f);
}

TEST_F(ovDeathSimpleAnimTest, SnapStopEndsTheDeathButNotItsBurst)
{
    ovDeathSimpleAnimStaticData data = SimpleRecord(0.0f, 0.0f, 0.0f);
    data.m_explosionType = static_cast<ovAlienExplosionType>(1);
    ovDeathSimpleAnim death(&data);
    death.Start();
    // Two steps take the clip to 0.2 s, so the zero time checked below can only come from a
    // rewind.
    Step(death);
    Step(death);
    death.SnapStop();
    EXPECT_FALSE(death.IsActive());
    EXPECT_FALSE(m_die->IsPlaying());
    EXPECT_EQ(m_die->GetTime(), 0.0f);
    EXPECT_TRUE(m_burst->IsActive());
    // The burst was neither asked to release nor forced to end; it simply carries on without the
    // death.
    EXPECT_EQ(m_burst->m_releases + m_burst->m_forced, 0);

    // The no-animation death ends its burst at once.
    m_burst->End();
    // The burst was ended by hand just above, so the only object in the pool is free again for
    // this death.
    ovDeathNoAnimStaticData none;
    none.m_actor = m_body.get();
    none.m_explosionType = static_cast<ovAlienExplosionType>(2);
    ovDeathNoAnim noAnim(&none);
    ASSERT_TRUE(noAnim.Start());
    EXPECT_FALSE(noAnim.Start());
    noAnim.Update(c_step);
    // There is no clip to wait for, so the held burst alone keeps this death active.
    EXPECT_TRUE(noAnim.IsActive());
    EXPECT_FALSE(noAnim.IsMoving());
    noAnim.SnapStop();
    EXPECT_FALSE(noAnim.IsActive());
    // Here SnapStop forces the burst to end, unlike the simple death above, which left it running.
    EXPECT_EQ(m_burst->m_forced, 1);
    EXPECT_FALSE(m_burst->IsActive());

    // Without a burst it is over in its first update.
    none.m_explosionType = ovAlienExplosionType_None;
    // The same command sees the type changed in the record after it was built. Start reads the
    // record anew, so the record must outlive the command.
    noAnim.Start();
    noAnim.Update(c_step);
    EXPECT_FALSE(noAnim.IsActive());
}

TEST_F(ovDeathSimpleAnimTest, TheTurningDeathFacesTheAttackerTheShortWay)
{
    // The direction points away from the attacker, so facing the attacker means facing the
    // opposite way: a direction of 10 degrees puts the attacker at 190, which is -170.
    struct Case
    {
        float startYawDegrees;
        mlVector3D direction; // from the attacker to the body
        float changeSign;     // the way it turns
    };
    // Facing 170 degrees, attacked from 190 (-170): 20 degrees to the left, not 340 to the right.
    const Case cases[] = {
        {170.0f,
         mlVector3D(std::cos(10.0f * 3.14159265f / 180.0f), std::sin(10.0f * 3.14159265f / 180.0f), 0.0f),
         1.0f},
        {-170.0f,
         mlVector3D(std::cos(-10.0f * 3.14159265f / 180.0f), std::sin(-10.0f * 3.14159265f / 180.0f), 0.0f),
         -1.0f},
    };
    for (const Case& c : cases)
    {
        const float start = c.startYawDegrees * 3.14159265f / 180.0f;
        m_actor->SetOrientation(mlQuaternion(mlAxis_Z, start));
        // The turn lasts from 0.2 to 0.6 s, several steps, so its direction can be followed on the
        // way.
        ovDeathRotateToFaceReactionDirectionStaticData data = TurnRecord(0.2f, 0.6f);
        ovDeathRotateToFaceReactionDirection death(&data);
        death.SetNormalisedReactionDirection(c.direction);
        ASSERT_TRUE(death.Start());
        float previous = Yaw();
        float largestStep = 0.0f;
        while (death.IsActive())
        {
            Step(death);
            // Where the yaw wraps, the raw difference is off by a full turn: from 179 to -179
            // degrees it reads -358, and adding 360 gives the true 2.
            float delta = Yaw() - previous;
            if (delta > 3.14159265f)
                delta -= 2.0f * 3.14159265f;
            if (delta < -3.14159265f)
                delta += 2.0f * 3.14159265f;
            // Steps before and after the turn change nothing, so zero must pass; the small
            // tolerance absorbs rounding.
            EXPECT_GE(delta * c.changeSign, -1e-3f);
            largestStep = std::fmax(largestStep, std::fabs(delta));
            previous = Yaw();
        }
        float target = std::atan2(-c.direction.y, -c.direction.x);
        // Compared by cosine and sine, because the same heading can be read as two angles a full
        // turn apart.
        EXPECT_NEAR(std::cos(Yaw()), std::cos(target), 1e-3f);
        EXPECT_NEAR(std::sin(Yaw()), std::sin(target), 1e-3f);
        // Spread evenly over 0.4 s, 20 degrees is about 0.09 radians a step, while 340 degrees
        // would be about 1.5.
        EXPECT_LT(largestStep, 0.2f); // never the long way round
    }
}

TEST_F(ovDeathSimpleAnimTest, AZeroLengthTurnTurnsAtOnce)
{
    m_actor->SetOrientation(mlQuaternionIdentity);
    // Equal times leave a turn of no duration, so there is nothing to spread over steps and the
    // body must still reach its full target.
    ovDeathRotateToFaceReactionDirectionStaticData data = TurnRecord(0.3f, 0.3f);
    ovDeathRotateToFaceReactionDirection death(&data);
    death.SetNormalisedReactionDirection(mlVector3D(0.0f, 1.0f, 0.0f));
    death.Start();
    RunOut(death);
    // Pushed along +y, the attacker stands at -y, which is a yaw of minus a quarter turn.
    EXPECT_NEAR(Yaw(), -3.14159265f / 2.0f, 1e-3f);
}

TEST_F(ovDeathSimpleAnimTest, TheRuvazuvaDeathPlaysItsTimedSoundAndEndsRewound)
{
    ovDeathRuvazuvaStyleStaticData data;
    data.m_actor = m_body.get();
    data.m_animationName = c_die;
    data.m_startSound = ovSoundList::Quin_Die;
    data.m_timedSound = ovSoundList::UI_Select;
    // Between two steps on purpose: after four steps the clip is at 0.4 s and the sound has not
    // played, and the fifth reaches 0.5 s and starts it.
    data.m_timedSoundTime = 0.45f;
    ovDeathRuvazuvaStyle death(&data);
    ASSERT_TRUE(death.Start());
    EXPECT_EQ(Playing(), 1);
    for (int i = 0; i < 4; ++i)
        Step(death);
    EXPECT_EQ(Playing(), 1);
    Step(death);
    EXPECT_EQ(Playing(), 2);
    ASSERT_NE(OneShotNode(2), nullptr);
    EXPECT_EQ(OneShotNode(2)->GetSoundID(), ovSoundList::UI_Select);
    RunOut(death);
    EXPECT_FALSE(death.IsActive());
    // The simple death holds its last frame; this one stops the clip and returns it to the start.
    EXPECT_FALSE(m_die->IsPlaying());
    EXPECT_EQ(m_die->GetTime(), 0.0f);
}

// EXPECT_DEATH runs its statement in a child process, so a fatal error there does not end the
// test. FatalToStderr comes first in each statement because the pattern is matched against the
// error output, and the extra parentheses keep the comma inside one macro argument.
TEST_F(ovDeathSimpleAnimTest, ConstructorFatals)
{
    ovDeathSimpleAnimStaticData noActor = SimpleRecord(0.0f, 0.0f, 0.0f);
    noActor.m_actor = nullptr;
    ovDeathSimpleAnimStaticData noController = SimpleRecord(0.0f, 0.0f, 0.0f);
    noController.m_animationName = &c_missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathSimpleAnim(nullptr)),
                 "ovDeathSimpleAnim::ovDeathSimpleAnim no static data");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathSimpleAnim(&noActor)),
                 "ovDeathSimpleAnim::ovDeathSimpleAnim no actorBase");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathSimpleAnim(&noController)),
                 "ovDeathSimpleAnim::ovDeathSimpleAnim could not find a controller");

    ovDeathRuvazuvaStyleStaticData ruvazuva;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathRuvazuvaStyle(nullptr)),
                 "ovDeathRuvazuvaStyle::ovDeathRuvazuvaStyle no static data");
    // A record with nothing filled in has no actor, and that is reported before the missing
    // animation name.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathRuvazuvaStyle(&ruvazuva)),
                 "ovDeathRuvazuvaStyle::ovDeathRuvazuvaStyle no actorBase");
    ruvazuva.m_actor = m_body.get();
    ruvazuva.m_animationName = c_missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathRuvazuvaStyle(&ruvazuva)),
                 "ovDeathRuvazuvaStyle::ovDeathRuvazuvaStyle could not find a controller");

    ovDeathRotateToFaceReactionDirectionStaticData turn = TurnRecord(0.0f, 0.0f);
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathRotateToFaceReactionDirection(nullptr)),
                 "ovDeathRotateToFaceReactionDirection::ovDeathRotateToFaceReactionDirection no static data");
    // A null name ends in the same message as a name that matches no clip.
    turn.m_animationName = nullptr;
    EXPECT_DEATH(
        (ovTest::FatalToStderr(), ovDeathRotateToFaceReactionDirection(&turn)),
        "ovDeathRotateToFaceReactionDirection::ovDeathRotateToFaceReactionDirection could not find a "
        "controller");
    // The name is still null here, yet the message is about the actor, so the actor is checked
    // first.
    turn.m_actor = nullptr;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovDeathRotateToFaceReactionDirection(&turn)),
                 "ovDeathRotateToFaceReactionDirection::ovDeathRotateToFaceReactionDirection no actorBase");

    // A sound without the one-shot player.
    ovDeathSimpleAnimStaticData data = SimpleRecord(0.0f, 0.0f, 0.0f);
    // Built in the parent process without trouble; the missing player only matters once Start
    // wants to play the record's sound. Clearing the instance happens in the child and does not
    // affect later tests.
    ovDeathSimpleAnim death(&data);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovOneShotSoundPlayer::s_instance = nullptr;
            death.Start();
        },
        "ovOneShotSoundPlayer not instantiated!");
}

} // namespace
