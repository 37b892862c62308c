// The move, keyframe, camera-interest and play-anim statements on the test level's model actor, the
// game camera and the player, driven as a thread drives them.

#include "game/cutscene/script/OV_CutSceneMotionStatements.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/game/cutscene/OV_CutSceneLevelFixture.h"
#include "tests/game/support/OV_PlayerPadFixture.h"

#include "game/creatures/OV_ScriptRoutines.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "game/sound/OV_SoundSystem3.h"

#include "animation/BK_AnimationController.h"
#include "sound/CT3_MicrophoneNode.h"

#include <gtest/gtest.h>

namespace
{

// Compares by component, so a failure names the axis. The player test passes a wider tolerance,
// since its values come from stepped distances and velocities.
void ExpectMotionNear(const mlVector3D& got, const mlVector3D& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

// The base level supplies the actors, the curve and the keyframe that the lines below name, such
// as hero, cam, path and spot.
class ovCutSceneMotionStatementsTest : public ovTest::CutSceneLevel
{
protected:
    // Dereferences the lookup unchecked, so the level's script must hold a curve named "path".
    utHermiteCurveNormalised& Path() { return *m_script->GetNamedCurve("path"); }
};

// A move returns the whole step while it runs and in the step that ends it, so completion must be
// read from IsComplete.
TEST_F(ovCutSceneMotionStatementsTest, AMoveFollowsTheCurveByTimeAndEndsAtItsEndPoint)
{
    Statement move = Load("move hero path 2.0");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->Update(0.5f), 0.5f);
    // 0.5 of 2.0 seconds over four segments: parameter 1.0.
    ExpectMotionNear(m_hero->GetPosition(), Path().CalculatePoint(1.0f));
    // Two more half seconds make 1.5 of 2.0, and over four segments that is parameter 3.0.
    for (int i = 0; i < 2; ++i)
        move->Update(0.5f);
    EXPECT_FALSE(move->IsComplete());
    ExpectMotionNear(m_hero->GetPosition(), Path().CalculatePoint(3.0f));
    // The fourth step reaches exactly 2.0 and completes the move at once, with no further update
    // needed.
    EXPECT_EQ(move->Update(0.5f), 0.5f);
    EXPECT_TRUE(move->IsComplete());
    ExpectMotionNear(m_hero->GetPosition(), Path().GetEndPoint());
    EXPECT_EQ(Source(*move), "move hero path 2\n");

    // Rewound, it starts again from the curve's start.
    move->Reset();
    // Moves the hero off the curve, so that only the update can bring it back. A step of 0 poses
    // it at parameter 0.
    m_hero->SetPosition(mlVector3D(9.0f, 9.0f, 9.0f));
    move->Update(0.0f);
    ExpectMotionNear(m_hero->GetPosition(), Path().CalculatePoint(0.0f));
}

TEST_F(ovCutSceneMotionStatementsTest, TheCameraKindWritesPositionOrientationAndFieldOfView)
{
    Statement move = Load("move cam path 2.0");
    ASSERT_NE(move, nullptr);
    // Loading the statement leaves the camera alone; the first Update takes it over.
    EXPECT_FALSE(CameraScript().m_active);
    move->Update(0.5f);
    // The first view runs the cut-scene camera script, holding what the statement writes.
    EXPECT_TRUE(CameraScript().m_active);
    EXPECT_EQ(CameraScript().GetBehaviourType(), ovCutSceneCameraScript::BehaviourType_Hold);
    ExpectMotionNear(CameraScript().GetPosition(), Path().CalculatePoint(1.0f));
    EXPECT_NEAR(CameraScript().GetFieldOfView(), Path().CalculateFOV(1.0f), 1e-4f);
    const mlQuaternion expected = Path().CalculateOrientation(1.0f);
    EXPECT_NEAR(CameraScript().GetOrientation().w, expected.w, 1e-4f);
    EXPECT_NEAR(CameraScript().GetOrientation().z, expected.z, 1e-4f);
    // Three further half seconds bring the elapsed time to the full 2.0.
    for (int i = 0; i < 3; ++i)
        move->Update(0.5f);
    EXPECT_TRUE(move->IsComplete());
    ExpectMotionNear(CameraScript().GetPosition(), Path().GetEndPoint());
    EXPECT_EQ(CameraScript().GetFieldOfView(), 100.0f);
}

// With a time of zero or less there is no fraction to compute, so the first update goes straight
// to the end pose and hands the step on.
TEST_F(ovCutSceneMotionStatementsTest, StatementsOfNoTimeEndInTheirFirstUpdateAtTheirEndPose)
{
    struct Case
    {
        const char* line;
        mlVector3D position;
    };
    // The timeToTake of -2 must behave like a keyframe without a time.
    const Case cases[] = {{"move hero path 0", Path().GetEndPoint()},
                          {"keyframe hero spot", mlVector3D(1.0f, 2.0f, 3.0f)},
                          {"keyframe hero spot timeToTake -2", mlVector3D(1.0f, 2.0f, 3.0f)}};
    for (const Case& c : cases)
    {
        // A position that none of the cases ends at, so a statement that moved nothing would fail.
        m_hero->SetPosition(mlVector3D(7.0f, 7.0f, 7.0f));
        Statement statement = Load(c.line);
        ASSERT_NE(statement, nullptr) << c.line;
        EXPECT_EQ(statement->Update(0.1f), 0.1f) << c.line;
        EXPECT_TRUE(statement->IsComplete()) << c.line;
        ExpectMotionNear(m_hero->GetPosition(), c.position);
    }
    // Play-anim of no time: at the end at once, stopped in mode 0, held in mode 1.
    for (const char* mode : {"once", "onceAndHold"})
    {
        Statement play = Load((std::string("playAnim hero walk ") + mode + " 0").c_str());
        EXPECT_EQ(play->Update(0.1f), 0.1f) << mode;
        EXPECT_TRUE(play->IsComplete());
        // 2.0 is the length of the walk animation: both modes jump to its end and differ only in
        // whether it is still playing.
        EXPECT_EQ(m_walk->GetTime(), 2.0f);
        EXPECT_EQ(m_walk->IsPlaying(), std::string(mode) == "onceAndHold") << mode;
        // No total to rescale from: the new total is only set.
        play->SetTotalTime(3.0f);
        // Scaling the speed by old total over new, as the loop in the stretching test does, would
        // have a total of 0 to start from here.
        EXPECT_EQ(play->GetTotalTime(), 3.0f);
    }
}

// A keyframe poses from the time elapsed before the step, where a move poses from the time after
// it. Its first update therefore shows fraction 0, and a 1.0 second keyframe in quarter steps
// needs a fifth update to finish.
TEST_F(ovCutSceneMotionStatementsTest, AKeyframeInQuarterStepsPosesAtEachFractionAndEndsOnTheFifth)
{
    Statement keyframe = Load("keyframe hero spot timeToTake 1.0");
    ASSERT_NE(keyframe, nullptr);
    EXPECT_EQ(Source(*keyframe), "keyframe hero spot timeToTake 1\n");
    for (float f : {0.0f, 0.25f, 0.5f, 0.75f})
    {
        EXPECT_EQ(keyframe->Update(0.25f), 0.25f);
        EXPECT_FALSE(keyframe->IsComplete()) << f;
        // The hero starts at the origin, so the blend is simply the target times the fraction: at
        // 0.5 it stands at (0.5, 1, 1.5).
        ExpectMotionNear(m_hero->GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f) * f);
    }
    keyframe->Update(0.25f);
    EXPECT_TRUE(keyframe->IsComplete());
    ExpectMotionNear(m_hero->GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f));
}

// A cut moves the camera in one step, which the sound would take for a very high speed unless the
// microphone is marked as teleported. A timed keyframe must not set that mark.
TEST_F(ovCutSceneMotionStatementsTest, AKeyframeOfNoTimeOnTheCameraCutsWithoutADopplerJump)
{
    ctxMicrophoneNode* microphone = ovSoundSystem3::GetMicrophone(0);
    ASSERT_NE(microphone, nullptr);
    // Places the microphone first, so that the mark is clear before the statements run.
    Listen(mlVector3D(0.0f, 0.0f, 0.0f));
    ASSERT_FALSE(microphone->IsTeleported());
    Statement keyframe = Load("keyframe cam spot timeToTake 2");
    keyframe->Update(0.1f);
    EXPECT_EQ(CameraScript().GetBehaviourType(), ovCutSceneCameraScript::BehaviourType_Keyframe);
    EXPECT_FALSE(microphone->IsTeleported());
    EXPECT_FALSE(keyframe->IsComplete());

    // Without timeToTake the keyframe is a cut: complete in its first update, with the mark set.
    Statement cut = Load("keyframe cam spot");
    EXPECT_EQ(cut->Update(0.1f), 0.1f);
    EXPECT_TRUE(cut->IsComplete());
    EXPECT_TRUE(CameraScript().m_active);
    EXPECT_EQ(CameraScript().GetBehaviourType(), ovCutSceneCameraScript::BehaviourType_Keyframe);
    EXPECT_TRUE(microphone->IsTeleported());
}

TEST_F(ovCutSceneMotionStatementsTest, PlayAnimStretchesOnceModesOverItsTimeAndEndsAtTheAnimationsLength)
{
    struct Case
    {
        const char* line;
        bool playingAfter;
    };
    // The walk lasts 2 seconds, so a time of 4 gives a playback speed of 2 / 4 = 0.5.
    for (const Case& c : {Case{"playAnim hero walk once 4", false}, Case{"playAnim hero walk onceAndHold 4", true}})
    {
        Statement play = Load(c.line);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->GetTotalTime(), 4.0f);
        std::vector<float> returned;
        for (int i = 0; i < 5; ++i)
        {
            // The statement runs before the actor's animation, so the speed it sets already
            // applies to the same step.
            returned.push_back(play->Update(0.5f));
            m_hero->UpdateAnimation(0.5f);
            if (i == 0)
            {
                EXPECT_EQ(m_walk->GetPlaybackSpeed(), 0.5f) << c.line;
            }
        }
        // Done when 2.5 s passed the 2 s animation, half of it played.
        EXPECT_EQ(returned, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.5f})) << c.line;
        EXPECT_TRUE(play->IsComplete());
        EXPECT_EQ(m_walk->IsPlaying(), c.playingAfter) << c.line;
        // A step of 0.5 at speed 0.5 advances the animation by 0.25, so five steps reach 1.25 at
        // most.
        EXPECT_LT(m_walk->GetTime(), 1.5f) << c.line;
        // Reset stops and rewinds the animation, also the one that onceAndHold left playing.
        play->Reset();
        EXPECT_FALSE(m_walk->IsPlaying());
        EXPECT_EQ(m_walk->GetTime(), 0.0f);
    }
    // Without a time the animation's own length at speed 1; a longer total slows a loop in proportion.
    Statement own = Load("playAnim hero idle once");
    EXPECT_EQ(own->GetTotalTime(), 1.0f);
    EXPECT_EQ(Source(*own), "playAnim hero idle once 1\n");
    Statement loop = Load("playAnim hero idle loop 2 1.5");
    // Doubling the total from 2 to 4 halves the speed from 1.5 to 0.75.
    loop->SetTotalTime(4.0f);
    EXPECT_EQ(Source(*loop), "playAnim hero idle loop 4 0.75\n");
}

// With no time given, the first update ends the loop and returns 0.25 + 1.0 = 1.25. That is more
// than the step, so a caller cannot take the step as the upper limit of what Update returns.
TEST_F(ovCutSceneMotionStatementsTest, ALoopWithoutATimeEndsAtOnceHandingOnTheStepAndASecond)
{
    for (const char* line : {"playAnim hero idle loop", "playAnim hero idle pingPong"})
    {
        Statement loop = Load(line);
        EXPECT_FLOAT_EQ(loop->Update(0.25f), 1.25f) << line;
        EXPECT_TRUE(loop->IsComplete());
        // The loop does not go on playing after its statement has ended.
        EXPECT_FALSE(m_idle->IsPlaying());
    }
}

// Loading accepts the name of an animation the actor lacks; the controller is first required by
// Update, which ends the program.
TEST_F(ovCutSceneMotionStatementsTest, PlayingAnAnimationTheActorLacksIsFatal)
{
    Statement play = Load("playAnim hero run once 1");
    ASSERT_NE(play, nullptr);
    // The statement runs in a child process, so switching fatal errors to stderr there does not
    // affect the tests that follow. The brackets are escaped because the text is a regular
    // expression.
    EXPECT_DEATH((hrTest::FatalToStderr(), play->Update(0.1f)),
                 "\\[ovCutSceneSystem\\] Cannot play \"run\" anim on \"hero\" - no such controller");
}

TEST_F(ovCutSceneMotionStatementsTest, CameraInterestHoldsItsThreadReleasesOnItselfAndSkipsAMissingNode)
{
    Statement interest = Load("cameraInterest cam hero head timeToTake 1.5");
    ASSERT_NE(interest, nullptr);
    EXPECT_EQ(Source(*interest), "cameraInterest cam hero head timeToTake 1.5\n");
    // The three steps add up to exactly 1.5, the timeToTake, and the statement is still not
    // complete after them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(interest->Update(0.5f), 0.5f);
    EXPECT_FALSE(interest->IsComplete());
    EXPECT_EQ(CameraScript().GetBehaviourType(), ovCutSceneCameraScript::BehaviourType_Interest);

    // Naming the camera as its own target ends the interest: the statement completes at once and
    // the behaviour returns to Hold.
    Statement release = Load("cameraInterest cam cam head");
    EXPECT_EQ(release->Update(0.5f), 0.5f);
    EXPECT_TRUE(release->IsComplete());
    EXPECT_EQ(CameraScript().GetBehaviourType(), ovCutSceneCameraScript::BehaviourType_Hold);

    // The missing node does not stop the line from loading. The update completes and the log names
    // the node, so a thread is not held up by it.
    Statement missing = Load("cameraInterest cam hero neck");
    EXPECT_EQ(missing->Update(0.5f), 0.5f);
    EXPECT_TRUE(missing->IsComplete());
    EXPECT_NE(Log().find("neck"), std::string::npos);
    // The release above had already set Hold, so this shows that the failed interest did not
    // change the behaviour.
    EXPECT_EQ(CameraScript().GetBehaviourType(), ovCutSceneCameraScript::BehaviourType_Hold);
}

TEST_F(ovCutSceneMotionStatementsTest, LinesNamingWhatTheScriptLacksAreDroppedWithTheirLine)
{
    // Unknown actors, curves, keyframes and targets, then two lines with too few words.
    for (const char* line : {"move ghost path 1", "move hero nowhere 1", "keyframe hero nowhere", "keyframe ghost spot",
                             "cameraInterest cam ghost head", "cameraInterest ghost hero head", "playAnim ghost walk once",
                             "move hero path", "playAnim hero walk"})
    {
        // Emptied for every line, so that the text found below was logged by that line.
        ClearLog();
        EXPECT_EQ(Load(line), nullptr) << line;
        EXPECT_TRUE(ovCutSceneSystem::m_compileErrorFound) << line;
        EXPECT_NE(Log().find(line), std::string::npos) << Log();
    }
}

TEST_F(ovCutSceneMotionStatementsTest, TheStoredFormLooksItsNamesUpAgain)
{
    for (const char* line : {"move hero path 2", "keyframe hero spot timeToTake 1", "cameraInterest cam hero head",
                             "playAnim hero walk loop 3"})
    {
        Statement written = Load(line);
        bool good = false;
        // The script is passed in because the stored names have to be found in it again.
        Statement read = ovTest::ReadBack(*written, *m_script, good);
        EXPECT_TRUE(good) << line;
        // Checked apart from the stream result, since a readable stream may still name something
        // that the script lacks.
        EXPECT_FALSE(read->IsDropped()) << line;
        EXPECT_EQ(Source(*read), Source(*written));
    }
}

// The player on the curve: moved at constant speed along its polyline.
class ovCutSceneMotionStatementsPlayerTest : public ovTest::PlayerPadFixture
{
};

// The player is driven through its body: a move sets the velocity that reaches the next point on
// the polyline, and distance rather than the curve parameter grows evenly with time.
TEST_F(ovCutSceneMotionStatementsPlayerTest, ThePlayerMovesAtConstantSpeedAlongThePolyline)
{
    // The actor line below names the Player, so the script routines must already know the
    // fixture's one.
    ASSERT_EQ(ovScriptRoutines::GetPlayer(), m_player.get());
    // Declared before the move that points at it, so it is destroyed after it.
    ovCutSceneScript script;
    auto* actor = new ovCutSceneNamedActor;
    ASSERT_TRUE(actor->LoadSource("actor agent Player", 0));
    EXPECT_EQ(actor->GetType(), ovCutSceneNamedActor::Kind_Player);
    EXPECT_EQ(actor->GetCreatureNoBorrow(), m_player.get());
    script.AddActor(actor);
    auto* bend = new utHermiteCurveNormalised("bend");
    bend->AppendPoint(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(4.0f, 0.0f, 0.0f));
    bend->AppendPoint(mlVector3D(4.0f, 0.0f, 0.0f), mlVector3D(0.0f, 4.0f, 0.0f));
    bend->AppendPoint(mlVector3D(4.0f, 4.0f, 0.0f), mlVector3D(0.0f, 4.0f, 0.0f));
    // Called after the last point is appended and before the length is measured. The bend has a
    // corner, so a straight line from start to end would miss the targets.
    bend->Initialise();
    script.AddCurve(bend);
    ovCutSceneWords words;
    ovCutSceneRoutines::Split(words, "move agent bend 2");
    ovStatementMove move;
    // Must come before LoadSource, which looks up "agent" and "bend" in the parent script.
    move.SetParentScript(&script);
    ASSERT_TRUE(move.LoadSource(words));
    // Split fills the container with pointers that are freed here. The move is updated afterwards,
    // so it must not keep hold of the words.
    kswClearContainerOfPointers(words);

    const float length = bend->GetPolylinePhysicalLength();
    const float dt = 0.25f;
    // Seven steps of 0.25 make 1.75 of the 2 seconds, so the move is still running throughout the
    // loop.
    for (int i = 1; i <= 7; ++i)
    {
        // Taken before Update, because the expected velocity is measured from where the body stood
        // when the step began.
        const mlVector3D before = m_body->GetPosition();
        move.Update(dt);
        // Every step covers an eighth of the length: for i = 4 it is 4 * 0.25 / 2, half of the
        // way.
        const mlVector3D target = bend->CalculatePositionOnPolyline(length * static_cast<float>(i) * dt / 2.0f);
        ExpectMotionNear(m_player->GetPosition(), target, 1e-3f);
        // The body runs to the target within the step: (target - where it stood) / dt.
        ExpectMotionNear(m_body->GetVelocity(), (target - before) * (1.0f / dt), 1e-3f);
    }
    // The eighth step reaches 2.0 seconds. The body must be stopped as well, or its last velocity
    // would carry the player past the end of the curve.
    move.Update(dt);
    EXPECT_TRUE(move.IsComplete());
    EXPECT_EQ(m_body->GetSpeed(), 0.0f);
}

} // namespace
