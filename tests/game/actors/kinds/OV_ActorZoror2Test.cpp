// The blue Zoror's body on the test model of the Zoror (no model archive, so no glow is built), with
// the sound system started and the game's random sequence: its explosion, giant and normal bodies,
// the giggles while it runs, the countdown's beeps and the end of its life.

#include "tests/files/HR_TestFolder.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_ZororModel.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/kinds/OV_ActorZoror2.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/effects/OV_TeleportInSequence.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

constexpr float c_step = 1.0f / 30.0f;

class ovActorZoror2Test : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Zoror_Die", {"die"}},
                   {"Zoror_Giggle", {"giggle"}},
                   {"Zoror_BombBeep", {"beep"}},
                   {"Footstep_Water", {"splash"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_random = std::make_unique<shRandom>();
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        m_body.reset();
        m_model.reset();
        m_random.reset();
        ovGame::SetStepTime(m_savedStep);
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }

    ovActorZoror2& Body()
    {
        if (!m_model)
            m_model = std::make_unique<ovTest::ZororModel>();
        if (!m_body)
            m_body = std::make_unique<ovActorZoror2>();
        return *m_body;
    }
    ovActorZoror2& InPlay()
    {
        Body().Initialise(mlVector3D(2.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    // The clips, then the body.
    void Step(float dt = c_step)
    {
        ovTest::ZororModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    // The sound of the one-shot started last, or None when none started since the mark.
    ovSoundList::soundIDlist SoundSince(uint32_t mark) const
    {
        const uint32_t last = ovOneShotSoundPlayer::s_uniqueID - 1;
        if (last < mark)
            return ovSoundList::None;
        const ovSoundNode* node = OneShotNode(last);
        return node != nullptr ? node->GetSoundID() : ovSoundList::None;
    }
    static uint32_t Mark() { return ovOneShotSoundPlayer::s_uniqueID; }

    float m_savedStep = 0.0f;
    std::unique_ptr<shRandom> m_random;
    std::unique_ptr<ovTest::ZororModel> m_model;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorZoror"};
    std::unique_ptr<ovActorZoror2> m_body;
};

} // namespace

TEST_F(ovActorZoror2Test, ItsOnlyAttackIsTheExplosionThatEndsIt)
{
    ovActorZoror2& body = InPlay();
    EXPECT_FALSE(body.IsAttackReady(0));
    EXPECT_FALSE(body.IsAttackActive(0));
    EXPECT_EQ(body.GetTargetControl(0), nullptr);
    EXPECT_FALSE(body.IsTurnOnSpotReady());
    EXPECT_EQ(body.GetTurnOnSpotControl(), nullptr);
    EXPECT_EQ(body.GetDeathCommand(), nullptr);
    mlVector3D target;
    EXPECT_TRUE(body.GetTargetPosition(0, target));
    EXPECT_EQ(target.z, 1.0f);
    ASSERT_EQ(body.GetBombNode()->GetAttributes() & 0x3u, 0x3u);

    body.TeleportIn(ovTeleportInType_None);
    ASSERT_NE(body.GetCollisionNode()->GetEntity(), nullptr);

    const uint32_t mark = Mark();
    body.StartAttack(0);
    EXPECT_FALSE(body.IsAttackReady(0));
    EXPECT_TRUE(body.IsExploded());
    EXPECT_TRUE(body.IsDeathActive());
    EXPECT_EQ(body.GetHealth(), 0.0f);
    EXPECT_EQ(body.GetBombNode()->GetAttributes() & 0x3u, 0u);
    // Blown up, the body no longer stops shots while its death plays.
    EXPECT_EQ(body.GetCollisionNode()->GetEntity(), nullptr);
    // No explosion weapon without its manager: no shot, but the death plays with its cry.
    EXPECT_EQ(body.GetWeapon()->GetWeapon(), nullptr);
    EXPECT_FALSE(body.GetWeapon()->IsReadyToFire());
    EXPECT_TRUE(body.GetDeath()->IsActive());
    EXPECT_EQ(SoundSince(mark), ovSoundList::Zoror_Die);

    // A second death only stops and zeroes.
    body.SetHealth(5.0f);
    const uint32_t second = Mark();
    body.StartDeath();
    EXPECT_EQ(body.GetHealth(), 0.0f);
    EXPECT_EQ(Mark(), second);
    EXPECT_TRUE(body.IsExploded());

    // Once the death animation is over the body leaves play, ready for its next life.
    for (int i = 0; i < 40 && body.IsInitialised(); ++i)
        Step();
    EXPECT_FALSE(body.IsInitialised());
    EXPECT_TRUE(body.IsDead());
    EXPECT_FALSE(body.IsExploded());
    InPlay();
    EXPECT_FALSE(body.IsDead());
    EXPECT_EQ(body.GetBombNode()->GetAttributes() & 0x3u, 0x3u);
}

TEST_F(ovActorZoror2Test, WithItsManagerStartedTheExplosionGoesOffAndTheTraceSaysSo)
{
    using W = ovWeaponSystem;
    Write("host/weapons/OtassiExplosion/OtassiExplosion.txt", "");
    // Earlier tests may have left their own makers: the game's are registered at start-up.
    for (int32_t type = 0; type < W::c_weaponTypeCount; ++type)
        if (const char* name = W::GetManagerClassName(type))
            W::RemoveManagerMaker(name);
    W::Startup();
    W::ManagerStartupDetails details{1, 1};
    W::InitWeaponManager(W::WeaponType_OtassiExplosion, &details);
    ovProjectileWeaponManagerBase* manager = W::GetWeaponManager(W::WeaponType_OtassiExplosion)->AsProjectileManager();
    ASSERT_NE(manager, nullptr);
    ovActorZoror2& body = InPlay();
    ASSERT_NE(body.GetWeapon()->GetWeapon(), nullptr);
    ovProjectileBase* blast = manager->GetProjectileStore()->GetProjectileAtIndex(0);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->GetState(), ovProjectileState_Free);
    std::string trace;
    {
        hrTest::DebugCapture capture;
        body.StartAttack(0);
        trace = capture.text;
    }
    EXPECT_EQ(blast->GetState(), ovProjectileState_InFlight);
    EXPECT_NE(trace.find("ovActorZoror -- explodes at (2.000, 0.000, 0.000)\n"), std::string::npos) << trace;
    body.Uninitialise();
    W::Shutdown();
}

TEST_F(ovActorZoror2Test, MoreThanAThousandScorePointsMakeAGiant)
{
    struct Case
    {
        int scorePoints; // 0: no data of its own
        bool big;
        float scale;
        float factor;
    };
    ovInitialCreatureData data;
    for (const Case& c : {Case{0, false, 1.0f, 1.0f}, Case{1000, false, 1.0f, 1.0f}, Case{1001, true, 5.0f, 0.5f},
                          Case{1000, false, 1.0f, 1.0f}})
    {
        SCOPED_TRACE(c.scorePoints);
        data.SetInteger(ovInitialCreatureData::DataElementScorePoints, c.scorePoints);
        m_creature.SetCreatureData(c.scorePoints != 0 ? &data : nullptr);
        ovActorZoror2& body = InPlay();
        EXPECT_EQ(body.IsBig(), c.big);
        EXPECT_FLOAT_EQ(body.GetActor()->GetScale(), c.scale);
        EXPECT_FLOAT_EQ(body.GetGlobalSpeedScale(), c.scale * ovDifficultyData::GetSpeedScale(&m_creature));
        // The drawn speed factor is replaced.
        EXPECT_EQ(body.GetMoveRecord()->m_animationSpeedFactor, c.factor);
        body.Uninitialise();
    }
    m_creature.SetCreatureData(nullptr);
}

TEST_F(ovActorZoror2Test, TheFirstMoveGigglesAndTheNextGiggleComesAfterADrawnCount)
{
    // From state 0 the body draws its speed factor (state 13867); each giggle then draws the count
    // to the next one, 30 + state x 20 / 65536, from the state the giggle's voice leaves.
    m_random->Seed(0);
    ovActorZoror2& body = InPlay();
    EXPECT_FLOAT_EQ(body.GetMoveRecord()->m_animationSpeedFactor, 1.0f);
    std::vector<int> giggles;
    int next = 0;
    for (int move = 1; move <= 50; ++move)
    {
        const uint32_t mark = Mark();
        body.StartMove(mlVector3D(10.0f, static_cast<float>(move), 0.0f));
        if (SoundSince(mark) == ovSoundList::Zoror_Giggle)
            giggles.push_back(move);
        if (move == 1)
        {
            EXPECT_EQ(body.GetMovesUntilVoice(),
                      30 + static_cast<int>(m_random->GetGenerator().GetState() * 20u / 65536u));
            EXPECT_NE(body.GetVoice(), 0u);
            next = move + body.GetMovesUntilVoice();
        }
    }
    EXPECT_EQ(giggles, (std::vector<int>{1, next}));
    body.StopMove();
    EXPECT_FALSE(body.IsMoveActive());

    // Idling, exploded or dead, a move is ignored.
    const int left = body.GetMovesUntilVoice();
    body.StartIdle(ActorIdle_Alert);
    ASSERT_TRUE(body.IsIdleActive());
    body.StartMove(mlVector3D(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(body.GetMovesUntilVoice(), left);
    EXPECT_FALSE(body.IsMoveActive());
}

TEST_F(ovActorZoror2Test, TheCountdownBeepsFasterUntilEveryOtherUpdate)
{
    ovActorZoror2& body = InPlay();
    EXPECT_TRUE(body.IsSpecificReady(0));
    body.StartSpecific(0);
    EXPECT_TRUE(body.IsSpecificActive(0));
    EXPECT_FALSE(body.IsSpecificReady(0));
    // Without the model archive's edge set there is no glow to show.
    EXPECT_EQ(body.GetGlow(), nullptr);
    std::vector<int> beeps;
    for (int update = 1; update <= 53; ++update)
    {
        const uint32_t mark = Mark();
        Step();
        if (SoundSince(mark) == ovSoundList::Zoror_BombBeep)
            beeps.push_back(update);
    }
    EXPECT_EQ(beeps, (std::vector<int>{10, 18, 25, 31, 36, 40, 43, 45, 47, 49, 51, 53}));
    EXPECT_FLOAT_EQ(body.GetGlowTime(), 53 * c_step);

    // Stopped: no more pulse or beeps.
    body.StopSpecific(0);
    EXPECT_FALSE(body.IsSpecificActive(0));
    const uint32_t mark = Mark();
    for (int update = 0; update < 10; ++update)
        Step();
    EXPECT_EQ(body.GetGlowFrames(), 53);
    EXPECT_EQ(SoundSince(mark), ovSoundList::None);
}

TEST_F(ovActorZoror2Test, AModelWithoutTheBombStopsTheBuild)
{
    m_model = std::make_unique<ovTest::ZororModel>(nullptr, false);
    EXPECT_DEATH((ovTest::FatalToStderr(), ovActorZoror2()), "ovActorZoror: can't find bomb node!\n");
}
