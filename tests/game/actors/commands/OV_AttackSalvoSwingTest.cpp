// The Ruvazuva's salvo on the command test body with two guns on recording weapons: the shots of
// each gun by shot count, the fade from the second gun's last frame, the hold without a fire request
// and the fatal records; the Mulkoran's swing: its restart, its end and its unknown state.

#include "game/actors/commands/OV_AttackSalvoSwing.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using ovCommandTest::c_step;
using W = ovWeaponSystem;

class ovAttackSalvoSwingTest : public ovCommandTest::Fixture
{
protected:
    void BeforeStart() override { WriteText({{"Mulkoran_Bat", {"bat"}}}); }
    void SetUp() override
    {
        Fixture::SetUp();
        MakeBody({{"WINDUP", 0.5f}, {"FIRST", 0.4f}, {"SECOND", 0.4f}, {"CLOSE", 0.5f}, {"ATTACK", 0.6f}});
        m_weapons.Start({W::WeaponType_RuvazuvaLaser}, 3, 100, 2);
        m_weaponRecord.m_actor = m_body.get();
        m_first = std::make_unique<ovActorWeapon>(&m_weaponRecord);
        m_second = std::make_unique<ovActorWeapon>(&m_weaponRecord);
        m_first->Initialise(nullptr);
        m_second->Initialise(nullptr);
        m_salvo.m_actor = m_body.get();
        m_salvo.m_firstWeapon = m_first.get();
        m_salvo.m_secondWeapon = m_second.get();
        m_salvo.m_windUpAnimName = "WINDUP";
        m_salvo.m_firstGunAnimName = "FIRST";
        m_salvo.m_secondGunAnimName = "SECOND";
        m_salvo.m_closingAnimName = "CLOSE";
        m_salvo.m_firstGunReleaseTime = 0.2f;
        m_salvo.m_secondGunReleaseTime = 0.1f;
        m_salvo.m_closingReleaseTime = 0.3f;
        m_swing.m_actor = m_body.get();
        m_swing.m_animationName = "ATTACK";
        m_swing.m_playbackSpeed = 1.35f;
    }
    void TearDown() override
    {
        ovTest::RecordingWeapon::s_refuse = false;
        m_first.reset();
        m_second.reset();
        m_weapons.Stop();
        Fixture::TearDown();
    }

    static int Fired(const ovActorWeapon& gun) { return static_cast<ovTest::RecordingWeapon*>(gun.GetWeapon())->m_fired; }
    // Both guns asked for a request, then the salvo started.
    void Arm(ovAttackRuvazuvaOne& salvo)
    {
        m_first->CacheFireRequest();
        m_second->CacheFireRequest();
        ASSERT_TRUE(salvo.Start());
    }
    // The shots of the salvo, step by step until it ends: "a" the first gun in its own animation,
    // "c" in the closing one, "b" the second gun.
    std::string Shots(ovAttackRuvazuvaOne& salvo, int most = 600)
    {
        std::string shots;
        for (int step = 0; salvo.IsActive() && step < most; ++step)
        {
            const int first = Fired(*m_first);
            const int second = Fired(*m_second);
            Step(salvo);
            if (Fired(*m_first) != first)
                shots += Controller("CLOSE")->IsPlaying() ? "c" : "a";
            if (Fired(*m_second) != second)
                shots += "b";
        }
        return shots;
    }

    ovTest::RecordingWeapons m_weapons;
    kswString m_muzzle{"arm"};
    ovActorWeaponStaticData m_weaponRecord{nullptr, W::WeaponType_RuvazuvaLaser, &m_muzzle, 0.0f};
    std::unique_ptr<ovActorWeapon> m_first;
    std::unique_ptr<ovActorWeapon> m_second;
    ovAttackRuvazuvaOneStaticData m_salvo;
    ovAttackMulkoranStaticData m_swing;
};

TEST_F(ovAttackSalvoSwingTest, EachGunFiresTheShotCountTheFirstClosingItsRunAndTheSecondFadesFromItsLastFrame)
{
    struct Case
    {
        int32_t count;
        const char* shots;
    } const cases[] = {{3, "aacbbb"}, {1, "cb"}, {0, "c"}, {-2, "c"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        m_salvo.m_shotCount = c.count;
        // As a body put into play leaves it.
        Controller("SECOND")->SetWeight(1.0f);
        ovAttackRuvazuvaOne salvo(&m_salvo);
        Arm(salvo);
        EXPECT_FALSE(salvo.Start()) << "refused while active";
        Step(salvo);
        EXPECT_TRUE(Controller("WINDUP")->IsPlaying());
        // The fade: the second gun held at its end, still, its weight falling to nothing.
        std::string shots;
        bool faded = false;
        for (int step = 0; salvo.IsActive() && step < 600; ++step)
        {
            shots += Shots(salvo, 1);
            if (salvo.GetState() == ovAttackRuvazuvaOne::State_FadeOut && !faded)
            {
                faded = true;
                bkAnimationController* second = Controller("SECOND");
                EXPECT_EQ(second->GetTime(), second->GetLength());
                EXPECT_EQ(second->GetPlaybackSpeed(), 0.0f);
                EXPECT_TRUE(second->IsPlaying());
            }
        }
        EXPECT_EQ(shots, c.shots);
        EXPECT_TRUE(faded);
        EXPECT_FALSE(salvo.IsActive());
        for (const char* clip : {"WINDUP", "FIRST", "SECOND", "CLOSE"})
            EXPECT_FALSE(Controller(clip)->IsPlaying()) << clip;
    }
}

TEST_F(ovAttackSalvoSwingTest, AGunWithoutAFireRequestHoldsTheSalvoUntilSnapStop)
{
    m_salvo.m_shotCount = 3;
    ovAttackRuvazuvaOne salvo(&m_salvo);
    // Without requests in hand the salvo does not start.
    EXPECT_FALSE(salvo.Start());
    EXPECT_FALSE(salvo.IsActive());

    // The requests at the start serve one shot of each gun; later ones are refused.
    Arm(salvo);
    ovTest::RecordingWeapon::s_refuse = true;
    EXPECT_EQ(Shots(salvo, 200), "a");
    EXPECT_EQ(salvo.GetState(), ovAttackRuvazuvaOne::State_FirstGunReady);
    salvo.SnapStop();
    EXPECT_FALSE(salvo.IsActive());
    for (const char* clip : {"WINDUP", "FIRST", "SECOND", "CLOSE"})
        EXPECT_FALSE(Controller(clip)->IsPlaying()) << clip;

    ovTest::RecordingWeapon::s_refuse = false;
    m_salvo.m_shotCount = 1;
    Arm(salvo);
    std::string shots;
    for (int step = 0; step < 300 && shots.find('b') == std::string::npos; ++step)
        shots += Shots(salvo, 1);
    ovTest::RecordingWeapon::s_refuse = true;
    shots += Shots(salvo, 200);
    EXPECT_EQ(shots, "cb");
    EXPECT_EQ(salvo.GetState(), ovAttackRuvazuvaOne::State_SecondGunReady);
    salvo.SnapStop();
    EXPECT_EQ(salvo.GetState(), ovAttackRuvazuvaOne::State_Idle);
}

TEST_F(ovAttackSalvoSwingTest, TheSwingRestartsWhileSwingingAndEndsWithItsAnimation)
{
    m_body->m_speedScale = 2.0f;
    ovAttackMulkoran swing(&m_swing);
    bkAnimationController* clip = Controller("ATTACK");
    const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
    ASSERT_TRUE(swing.Start());
    EXPECT_TRUE(swing.IsActive());
    EXPECT_TRUE(swing.IsMoving());
    EXPECT_TRUE(clip->IsPlaying());
    EXPECT_FLOAT_EQ(clip->GetPlaybackSpeed(), 2.7f);
    for (int i = 0; i < 4; ++i)
        Step(swing);
    ASSERT_GT(clip->GetTime(), 0.0f);
    // Again while swinging: from the start, with a second swish.
    ASSERT_TRUE(swing.Start());
    EXPECT_EQ(clip->GetTime(), 0.0f);
    EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID - before, 2u);
    const ovSoundNode* swish = OneShotNode(ovOneShotSoundPlayer::s_uniqueID - 1);
    ASSERT_NE(swish, nullptr);
    EXPECT_EQ(swish->GetSoundID(), ovSoundList::Mulkoran_Bat);
    // 0.6 s at 2.7 times a step of 1/30 s: seven steps.
    int steps = 0;
    while (swing.IsActive() && steps < 100)
    {
        Step(swing);
        ++steps;
    }
    EXPECT_EQ(steps, 7);
    swing.Start();
    swing.SnapStop();
    EXPECT_FALSE(swing.IsActive());
    EXPECT_FALSE(clip->IsPlaying());
}

TEST_F(ovAttackSalvoSwingTest, MissingRecordsActorsOrClipsAndUnknownStatesAreFatal)
{
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackRuvazuvaOne{nullptr}),
                 "ovAttackRuvazuvaOne::ovAttackRuvazuvaOne no static data\n");
    ovAttackRuvazuvaOneStaticData ownerless = m_salvo;
    ownerless.m_actor = nullptr;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackRuvazuvaOne{&ownerless}),
                 "ovAttackRuvazuvaOne::ovAttackRuvazuvaOne no actor\n");
    // Any of the four clips missing names the clip and the model.
    for (kswString ovAttackRuvazuvaOneStaticData::*clip :
         {&ovAttackRuvazuvaOneStaticData::m_windUpAnimName, &ovAttackRuvazuvaOneStaticData::m_firstGunAnimName,
          &ovAttackRuvazuvaOneStaticData::m_secondGunAnimName, &ovAttackRuvazuvaOneStaticData::m_closingAnimName})
    {
        ovAttackRuvazuvaOneStaticData missing = m_salvo;
        missing.*clip = "SHOOTLOOPR";
        EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackRuvazuvaOne{&missing}),
                     "ovAttackRuvazuvaOne::ovAttackRuvazuvaOne no animation SHOOTLOOPR in AnimProto_Cmd\n");
    }
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackMulkoran{nullptr}), "ovAttackMulkoran::ovAttackMulkoran no static data\n");
    ovAttackMulkoranStaticData noClip = m_swing;
    noClip.m_animationName = "SWING";
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackMulkoran{&noClip}),
                 "ovAttackMulkoran::ovAttackMulkoran no animation SWING in AnimProto_Cmd\n");

    ovAttackMulkoran swing(&m_swing);
    swing.SetState(2);
    EXPECT_DEATH((ovTest::FatalToStderr(), swing.Update(c_step)), "\\[ovAttackMulkoran::Update\\] - Entered an unknown state.");
    m_salvo.m_shotCount = 1;
    ovAttackRuvazuvaOne salvo(&m_salvo);
    salvo.SetState(12);
    EXPECT_DEATH((ovTest::FatalToStderr(), salvo.Update(c_step)),
                 "\\[ovAttackRuvazuvaOne::Update\\] - Entered an unknown state.");
}

} // namespace
