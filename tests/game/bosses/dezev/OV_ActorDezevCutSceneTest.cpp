// The Dezev's cut-scene functions, called by name as script commands (and from a script's command
// statements through a named interface) with the cut-scene flag raised: the published list, signatures
// that do not match, the talk's freeze and duration, the cinema clips, the cloak, uncloaking,
// presenting the tentacles and handing the body back.

#include "tests/game/cutscene/OV_CutSceneCommandFixture.h"
#include "tests/game/support/OV_DezevBed.h"

#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"

#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationProcedural.h"

#include <gtest/gtest.h>

namespace dezevCutSceneTest
{

using D = ovActorDezev;

// Sends the Dezev text commands and watches what they do to its clips, cloak, tentacles and
// controllers. Scene has to come first in each test: it makes the body, has it publish its
// functions into m_commands and raises the cut-scene flag, and Run then looks commands up there.
// Some commands act at once, while others only leave a request or start a clip that later StepAll
// frames carry out, so many checks come in pairs, before and after a step. The last test takes the
// longer way, from script statements through an interface registered by name.
class ovActorDezevCutSceneTest : public ovTest::DezevBed
{
protected:
    // A Dezev in play, its functions published, the cut-scene flag up.
    D& Scene(float armedLength = 1.0f)
    {
        D& body = Dezev(armedLength);
        m_commands = std::make_unique<ovCutSceneInterface>();
        body.PrepareInterface(m_commands.get());
        ovCutSceneSystem::SetCutSceneActive(true);
        return body;
    }
    void TearDown() override
    {
        // Interfaces requested by name hold functions bound to the body, so the manager is shut
        // down before the bed is taken apart.
        ovCutSceneInterfaceManager::Shutdown();
        DezevBed::TearDown();
    }
    int Run(const char* line) { return ovTest::RunCommand(*m_commands, line); }
    // Both low attribute bits have to be set; a node with only one of them does not count as
    // shown.
    bool CloakShown() const { return (m_body->GetCloakNode()->GetAttributes() & 0x3u) == 0x3u; }
    int Visible(int i) const { return m_body->GetTentacle(i)->GetVisibleCount(); }

    std::unique_ptr<ovCutSceneInterface> m_commands;
};

TEST_F(ovActorDezevCutSceneTest, ElevenPausableFunctionsArePublishedInOrderOnlyTalkTakingAFloat)
{
    Scene();
    const char* const names[] = {"EndCutscene", "BeginIntro", "Uncloak", "PresentArms", "BeginDeath", "Die",
                                 "Recover",     "Point",      "Unpoint", "Talk",        "Slump"};
    ASSERT_EQ(m_commands->GetCount(), 11);
    for (int i = 0; i < 11; ++i)
    {
        SCOPED_TRACE(names[i]);
        const ovFunctionInterfaceBase* entry = m_commands->GetEntry(i);
        EXPECT_EQ(entry->GetName(), kswString(names[i]));
        EXPECT_TRUE(m_commands->GetPausable(i));
        const bool talk = i == 9;
        // The duration index names the argument that gives a command its length: argument 0 for
        // Talk, and -1 for commands that take no time. A script statement's total time follows
        // from it.
        EXPECT_EQ(entry->GetDurationIndex(), talk ? 0 : -1);
        const ovFunctionSignature& signature = entry->GetFunctionPointer()->GetSignature();
        // Stops the test before GetType(0) is asked of a signature without arguments.
        ASSERT_EQ(signature.GetNumArgs(), talk ? 1 : 0);
        if (talk)
        {
            EXPECT_EQ(signature.GetType(0), c_ovTypeFloat);
        }
    }
}

TEST_F(ovActorDezevCutSceneTest, ACommandOfTheWrongSignatureAnswersFalseAndCallsNothing)
{
    D& body = Scene();
    // Starts from a known cinema clip, so that a Die, Slump or Talk wrongly let through would show
    // as a change of clip.
    ASSERT_EQ(Run("BeginDeath"), 1);
    const int32_t cinema = body.GetCinemaAnimation();
    // The lines cover a missing argument, one of the wrong type, one too many, and arguments to
    // functions that take none.
    for (const char* line : {"Talk", "Talk Int(2)", "Talk Float(1) Float(2)", "Die Float(1)", "Slump Bool(1)"})
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), 0);
        EXPECT_EQ(body.GetCinemaAnimation(), cinema);
    }
}

TEST_F(ovActorDezevCutSceneTest, TalkLoopsFromTheStartAndFreezesInTheFirstFrameReachingItsTime)
{
    D& body = Scene();
    ASSERT_EQ(Run("BeginDeath"), 1);
    ASSERT_EQ(Run("Talk Float(2.0)"), 1);
    bkAnimationController* talk = body.GetClip(D::Clip_TalkLoop);
    EXPECT_EQ(body.GetCinemaAnimation(), D::Clip_TalkLoop);
    EXPECT_FLOAT_EQ(body.GetTalkTime(), 2.0f);
    EXPECT_TRUE(talk->IsPlaying());
    EXPECT_FLOAT_EQ(talk->GetTime(), 0.0f);
    // Three steps of 0.5 make 1.5 seconds, short of the 2.0 asked for, so the clip still runs at
    // full speed. The fourth reaches 2.0 exactly and freezes it in that same frame.
    for (int frame = 1; frame <= 3; ++frame)
    {
        StepAll(0.5f);
        EXPECT_FLOAT_EQ(talk->GetPlaybackSpeed(), 1.0f) << frame;
    }
    StepAll(0.5f);
    EXPECT_FLOAT_EQ(talk->GetPlaybackSpeed(), 0.0f);
    const float frozen = talk->GetTime();
    // The freeze is a playback speed of zero, not a stop: the clip keeps its pose, and further
    // frames leave its time where it was.
    StepAll(0.5f);
    EXPECT_FLOAT_EQ(talk->GetTime(), frozen);
}

TEST_F(ovActorDezevCutSceneTest, EachCinemaCommandStopsTheClipBeforeAndPlaysItsOwnFromTheStart)
{
    D& body = Scene();
    const struct
    {
        const char* line;
        D::Clip clip;
    } steps[] = {{"Die", D::Clip_Die},         {"Recover", D::Clip_Recover}, {"Point", D::Clip_Point},
                 {"Unpoint", D::Clip_Unpoint}, {"Slump", D::Clip_Slump},     {"Talk Float(1)", D::Clip_TalkLoop},
                 {"Die", D::Clip_Die}};
    // Clip_Count stands for no clip yet, so the first step has nothing to find stopped. Die comes
    // again at the end to show that a clip already used starts anew.
    D::Clip before = D::Clip_Count;
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.line);
        ASSERT_EQ(Run(s.line), 1);
        EXPECT_TRUE(body.IsInCinema());
        EXPECT_EQ(body.GetCinemaAnimation(), s.clip);
        EXPECT_TRUE(body.GetClip(s.clip)->IsPlaying());
        EXPECT_FLOAT_EQ(body.GetClip(s.clip)->GetPlaybackSpeed(), 1.0f);
        if (before != D::Clip_Count)
        {
            EXPECT_FALSE(body.GetClip(before)->IsPlaying());
        }
        StepAll();
        before = s.clip;
    }
}

TEST_F(ovActorDezevCutSceneTest, BeginDeathDecloaksAtOnceAndBeginIntroCloaksWithTheTentaclesHidden)
{
    D& body = Scene();
    ASSERT_EQ(Run("BeginDeath"), 1);
    EXPECT_TRUE(body.IsDecloaked());
    EXPECT_TRUE(body.IsInCinema());
    EXPECT_FALSE(CloakShown());
    // The cut-scene flag is still up, so this frame shows that the update does not bring the cloak
    // back on a decloaked body.
    StepAll();
    EXPECT_FALSE(CloakShown());
    EXPECT_EQ(Visible(0), D::c_segmentCount);

    ASSERT_EQ(Run("BeginIntro"), 1);
    EXPECT_FALSE(body.IsDecloaked());
    EXPECT_FALSE(body.IsInCinema());
    EXPECT_TRUE(CloakShown());
    for (int i = 0; i < D::Procedural_Count; ++i)
        EXPECT_FALSE(body.GetProcedural(i)->IsPlaying()) << i;
    for (int i = 0; i < D::c_tentacleCount; ++i)
    {
        EXPECT_EQ(body.GetAim(i).m_tool, D::Tool_GunTip);
        EXPECT_EQ(body.GetIK(i)->GetIKData().m_subChildMode, 2);
    }
    StepAll();
    for (int i = 0; i < D::c_tentacleCount; ++i)
    {
        EXPECT_EQ(Visible(i), 0) << i;
        // Each segment node's visible bit is checked as well as the count, so a count of zero that
        // never reached the nodes would be caught. The assertion ends the test at the first bad
        // segment instead of reporting every one.
        for (int k = 0; k < D::c_segmentCount; ++k)
            ASSERT_EQ(body.GetTentacle(i)->GetSegment(k)->GetAttributes() & 0x2u, 0u) << i << " " << k;
    }
}

TEST_F(ovActorDezevCutSceneTest, PresentArmsWaitsForTheUncloakingAndForNoCinemaThenGrowsOverTheArmedClip)
{
    D& body = Scene();
    ASSERT_EQ(Run("BeginIntro"), 1);
    ASSERT_EQ(Run("PresentArms"), 1);
    // The request is kept, not dropped: after five frames under the cloak it is still pending and
    // nothing has grown.
    for (int frame = 0; frame < 5; ++frame)
        StepAll();
    EXPECT_TRUE(body.IsPresentingArms());
    EXPECT_EQ(Visible(0), 0);

    ASSERT_EQ(Run("Uncloak"), 1);
    EXPECT_TRUE(body.IsUncloaking());
    EXPECT_TRUE(body.GetClip(D::Clip_Decloak)->IsPlaying());
    EXPECT_FALSE(body.GetProcedural(D::Procedural_WristA)->IsPlaying());
    // A second "Uncloak" does not restart the clip.
    StepAll();
    const float decloakTime = body.GetClip(D::Clip_Decloak)->GetTime();
    ASSERT_EQ(Run("Uncloak"), 1);
    EXPECT_FLOAT_EQ(body.GetClip(D::Clip_Decloak)->GetTime(), decloakTime);

    // Nothing else moves until "DECLOAK" ends; that frame restarts the histories.
    D::TemporalState& t = body.GetTemporal();
    // Marker values that the running simulation would alter. They have to stay untouched through
    // the uncloaking and be zero after the frame that ends it.
    t.m_sway[5] = mlVector3D(3.0f, 3.0f, 3.0f);
    t.m_altitudeTimer = 1.5f;
    int frames = 0;
    while (body.IsUncloaking() && frames < 100)
    {
        EXPECT_EQ(t.m_sway[5].x, 3.0f);
        StepAll();
        ++frames;
    }
    // One frame was already stepped before the loop, so 29 more make about 30 in all. The cap of
    // 100 ends the loop if the clip never finishes.
    EXPECT_NEAR(frames, 29, 1);
    EXPECT_TRUE(body.IsDecloaked());
    EXPECT_FALSE(body.GetClip(D::Clip_Decloak)->IsPlaying());
    EXPECT_FALSE(CloakShown());
    EXPECT_EQ(t.m_sway[5].x, 0.0f);
    EXPECT_FLOAT_EQ(t.m_altitudeTimer, 0.0f);
    EXPECT_TRUE(body.IsPresentingArms());

    // Decloaked and free: the arms come out, eased, over the one second of "ARMED".
    StepAll();
    // The flag covers only the waiting. It drops in the first free frame, when the armed clip
    // starts, while the tentacles go on growing for about 30 frames.
    EXPECT_FALSE(body.IsPresentingArms());
    EXPECT_TRUE(body.GetClip(D::Clip_Armed)->IsPlaying());
    int steps = 0;
    while (Visible(0) < D::c_segmentCount && steps < 100)
    {
        StepAll();
        ++steps;
    }
    EXPECT_NEAR(steps, 30, 1);
    for (int i = 0; i < D::c_tentacleCount; ++i)
        EXPECT_EQ(Visible(i), D::c_segmentCount);
}

TEST_F(ovActorDezevCutSceneTest, PresentArmsUnderACinemaClipWaitsAndAnArmedClipOfNoLengthGrowsAtOnce)
{
    D& body = Scene(0.0f);
    // BeginDeath decloaks the body, so the Point clip is all that holds the request back here. It
    // also leaves the tentacles fully grown, which is why they are hidden by hand below.
    ASSERT_EQ(Run("BeginDeath"), 1);
    ASSERT_EQ(Run("Point"), 1);
    ASSERT_EQ(Run("PresentArms"), 1);
    for (int i = 0; i < D::c_tentacleCount; ++i)
        body.GetTentacle(i)->SetVisibleCount(0);
    StepAll();
    EXPECT_TRUE(body.IsPresentingArms());
    EXPECT_EQ(Visible(0), 0);
    // Out of the cinema (as the intro leaves it), the clip of no length presents them at once.
    ASSERT_EQ(Run("BeginIntro"), 1);
    // PresentArms is not sent again: the request made under the Point clip lasts through the intro
    // and the uncloaking, and is met one frame after they end.
    ASSERT_EQ(Run("Uncloak"), 1);
    while (body.IsUncloaking())
        StepAll();
    StepAll();
    EXPECT_FALSE(body.IsPresentingArms());
    for (int i = 0; i < D::c_tentacleCount; ++i)
        EXPECT_EQ(Visible(i), D::c_segmentCount);
}

TEST_F(ovActorDezevCutSceneTest, EndCutsceneGrowsEveryTentacleAtOnceAndGivesTheControllersBack)
{
    D& body = Scene();
    ASSERT_EQ(Run("BeginIntro"), 1);
    StepAll();
    // Makes sure the tentacles are hidden beforehand, or the growth below would prove nothing.
    ASSERT_EQ(Visible(2), 0);
    ASSERT_EQ(Run("EndCutscene"), 1);
    // No frame is stepped after the command, so the full growth, the progress of 1 and the
    // sub-child mode going from the intro's 2 back to 0 are the command's own work.
    for (int i = 0; i < D::c_tentacleCount; ++i)
    {
        EXPECT_EQ(Visible(i), D::c_segmentCount);
        EXPECT_FLOAT_EQ(body.GetTentacle(i)->GetProgress(), 1.0f);
        EXPECT_EQ(body.GetIK(i)->GetIKData().m_subChildMode, 0);
    }
    for (int i = 0; i < D::Procedural_Count; ++i)
        EXPECT_TRUE(body.GetProcedural(i)->IsPlaying()) << i;
    // The script giving the creature back afterwards leaves them playing.
    EXPECT_TRUE(body.KeepsAnimationAfterCutScene());
    // Out of the cut-scene the cloak goes and the body is in play again.
    ovCutSceneSystem::SetCutSceneActive(false);
    // The body was never uncloaked, so the cloak is still up when the flag drops; the next update
    // outside a cut-scene takes it away.
    body.StartSpecific(0);
    StepAll();
    EXPECT_FALSE(CloakShown());
    EXPECT_TRUE(body.IsSpecificActive(0));
    body.StopSpecific(0);
}

TEST_F(ovActorDezevCutSceneTest, AScriptsTalkLineReachesTheBodyAndLastsItsTalkTime)
{
    D& body = Scene();
    // The body's functions under a name scripts give.
    ovCutSceneInterface* named = ovCutSceneInterfaceManager::RequestInterface("Dezev");
    // Separate from m_commands, though both lead to the same body. The statements below find it by
    // the name "Dezev", so it has to be filled before they run.
    ASSERT_NE(named, nullptr);
    body.PrepareInterface(named);
    ovCutSceneScript script;
    auto death = ovTest::LoadStatement(script, "command Dezev BeginDeath");
    auto talk = ovTest::LoadStatement(script, "command Dezev Talk Float(2.0)");
    auto die = ovTest::LoadStatement(script, "command Dezev Die Float(1.0)");
    ASSERT_NE(death, nullptr);
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(die, nullptr);
    EXPECT_FLOAT_EQ(death->GetTotalTime(), 0.0f);
    // Talk lasts as long as its argument says. The 1.0 given to Die adds no time, since that
    // function has no duration argument.
    EXPECT_FLOAT_EQ(talk->GetTotalTime(), 2.0f);
    EXPECT_FLOAT_EQ(die->GetTotalTime(), 0.0f);

    death->Update(0.0f);
    EXPECT_TRUE(body.IsDecloaked());
    // The half second goes to the statement alone and the body is not stepped, so its talk still
    // needs four frames of 0.5 to reach 2.0 and freeze.
    EXPECT_FLOAT_EQ(talk->Update(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(body.GetTalkTime(), 2.0f);
    EXPECT_EQ(body.GetCinemaAnimation(), D::Clip_TalkLoop);
    // A "Die" with an argument reaches the body and changes nothing.
    die->Update(0.0f);
    EXPECT_EQ(body.GetCinemaAnimation(), D::Clip_TalkLoop);
    for (int frame = 0; frame < 3; ++frame)
        StepAll(0.5f);
    EXPECT_FLOAT_EQ(body.GetClip(D::Clip_TalkLoop)->GetPlaybackSpeed(), 1.0f);
    StepAll(0.5f);
    EXPECT_FLOAT_EQ(body.GetClip(D::Clip_TalkLoop)->GetPlaybackSpeed(), 0.0f);
}

} // namespace dezevCutSceneTest
