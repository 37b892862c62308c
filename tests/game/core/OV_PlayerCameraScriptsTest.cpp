// The player-following scripts: the height correction of the third person in play and of the boss
// camera, the offset modes and their events, the boss search and a script without a target.
#include "game/core/OV_PlayerCameraScripts.h"

#include "game/bosses/mutant/OV_CreatureMutant.h"
#include "game/bosses/zazadi/OV_CreatureZazadi.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureQueen.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerCreature.h"

#include "tests/game/support/OV_MetaGameFixture.h"

#include <gtest/gtest.h>

namespace playerCameraTest
{

// A creature placed where the test wants it, without a body (spawned without an actor pool).
template <class Base>
class Placed : public Base
{
public:
    explicit Placed(const mlVector3D& position, bool onRadar = true)
        : Base(nullptr), m_position(position), m_onRadar(onRadar)
    {
    }
    mlVector3D GetPosition() const override { return m_position; }
    const kswString& GetActorName() const override
    {
        static const kswString s_none;
        return s_none;
    }
    bool AppearsOnRadar() const override { return m_onRadar; }

    mlVector3D m_position;
    bool m_onRadar;
};

class ovPlayerCameraScriptsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_ovEnableClipCameraAgainstCollisionScene = false;
        m_savedSubLevel = ovMetaGameTransientData::GetSubLevel();
    }
    void TearDown() override
    {
        g_ovEnableClipCameraAgainstCollisionScene = true;
        ovMetaGameTransientData::SetSubLevel(m_savedSubLevel);
    }

    // Enough updates for the springs and smoothings to settle.
    static void Settle(ovCameraScript& script)
    {
        for (int i = 0; i < 600; ++i)
            script.Update(1.0f / 30.0f, mlVector3DZero, mlQuaternionIdentity, 0.0f);
    }

    ovPlayerCreature m_player{nullptr};
    ovMetaGameSubLevel m_savedSubLevel = 0;
};

} // namespace playerCameraTest

using playerCameraTest::ovPlayerCameraScriptsTest;
using playerCameraTest::Placed;

TEST_F(ovPlayerCameraScriptsTest, ThirdPersonHeightFollowsTheFirstTargetOnRadar)
{
    // The player at the origin facing +x: the camera stands 3 behind at 0.7 + 1.7 unless a target
    // moves it, by at most 1.15 either way; a ratio inside (-0.3, 0.3) or a target within 1.0 of the
    // eye point changes nothing.
    struct Case
    {
        mlVector3D target;
        float height;
    };
    const Case cases[] = {
        {mlVector3D(10, 0, 1.7f + 0.5f), 2.4f},   // ratio 0.15: dead zone
        {mlVector3D(0.5f, 0, 1.7f + 0.5f), 2.4f}, // closer than 1.0
        {mlVector3D(1, 0, 100.0f), 2.4f - 1.15f}, // far above: the bound
        {mlVector3D(1, 0, -100.0f), 2.4f + 1.15f},
        {mlVector3D(3, 0, 1.7f + 3.0f), 2.4f - 0.5f * 3.0f * 3.0f / std::sqrt(18.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target.z);
        Placed<ovCreatureBase> hidden(mlVector3D(1, 0, 100.0f), false);
        Placed<ovCreatureBase> target(c.target);
        m_player.ClearPotentialTargets();
        m_player.AddPotentialTarget(nullptr);
        m_player.AddPotentialTarget(&hidden);
        m_player.AddPotentialTarget(&target);
        ovThirdPersonTestCameraScript script;
        script.SetTarget(&m_player);
        Settle(script);
        EXPECT_NEAR(script.GetPosition().x, -3.0f, 1e-3f);
        EXPECT_NEAR(script.GetPosition().z, c.height, 1e-3f);
        EXPECT_EQ(script.GetFieldOfView(), 70.0f);
    }
}

TEST_F(ovPlayerCameraScriptsTest, OffsetModesAndTheirEvents)
{
    ovEvent::Startup();
    {
        ovThirdPersonTestCameraScript script;
        script.m_active = false;
        ovEvent::TriggerEvent("FarCameraModeSwitch", nullptr);
        EXPECT_FLOAT_EQ(script.GetCameraOffset().x, -3.29f);
        EXPECT_FLOAT_EQ(script.GetLookOffset().z, 2.3f);
        // The smoothing takes it in when the script runs again.
        EXPECT_FLOAT_EQ(script.GetSmoothedCameraOffset().x, -3.0f);
        script.SetTarget(&m_player);
        Settle(script);
        EXPECT_NEAR(script.GetSmoothedCameraOffset().x, -3.29f, 1e-4f);

        script.SetOffsetMode(4);
        EXPECT_FLOAT_EQ(script.GetCameraOffset().x, -3.29f);
        ovEvent::TriggerEvent("CloseCameraModeSwitch", nullptr);
        EXPECT_FLOAT_EQ(script.GetCameraOffset().x, -1.5f);
        EXPECT_FLOAT_EQ(script.GetCameraOffset().z, 0.35f);
        ovEvent::TriggerEvent("CloseLeftCameraModeSwitch", nullptr);
        EXPECT_FLOAT_EQ(script.GetCameraOffset().x, -1.2f);
        EXPECT_FLOAT_EQ(script.GetLookOffset().z, 1.6f);
        ovEvent::TriggerEvent("NormalCameraModeSwitch", nullptr);
        EXPECT_FLOAT_EQ(script.GetCameraOffset().z, 0.7f);
    }
    // The destroyed script no longer waits.
    ovEvent::TriggerEvent("FarCameraModeSwitch", nullptr);
    ovEvent::Shutdown();
}

TEST_F(ovPlayerCameraScriptsTest, BossHeightBoundAndSearchBySubLevel)
{
    struct Case
    {
        ovMetaGameSubLevel subLevel;
        float bossHeight;
        float cameraHeight;
    };
    const Case cases[] = {
        {18, 1.7f + 100.0f, 2.5f - 2.5f}, // the queen far above: the bound
        {18, 1.7f - 100.0f, 2.5f + 2.5f},
        {13, 1.7f + 100.0f, 0.0f}, // the mutant
        {27, 1.7f, 3.25f},         // Zazadi level with the eye: the offset of its sub-level
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subLevel);
        ovMetaGameTransientData::SetSubLevel(c.subLevel);
        Placed<ovCreatureQueen> queen(mlVector3D(1, 0, c.bossHeight));
        Placed<ovCreatureMutant> mutant(mlVector3D(1, 0, c.bossHeight));
        Placed<ovCreatureZazadi> zazadi(mlVector3D(1, 0, c.bossHeight));
        for (ovCreatureBase* creature :
             {static_cast<ovCreatureBase*>(&queen), static_cast<ovCreatureBase*>(&mutant),
              static_cast<ovCreatureBase*>(&zazadi)})
            ovCreatureSystem::SpawnCreature(creature, 0);
        ovBossCameraScript script;
        script.SetTarget(&m_player);
        Settle(script);
        EXPECT_NEAR(script.GetPosition().z, c.cameraHeight, 1e-3f);
        EXPECT_NEAR(script.GetPosition().x, c.subLevel == 27 ? -4.5f : -3.0f, 1e-3f);
        // Out of the creature system's list before they go (it is not started here).
        for (ovCreatureBase* creature :
             {static_cast<ovCreatureBase*>(&queen), static_cast<ovCreatureBase*>(&mutant),
              static_cast<ovCreatureBase*>(&zazadi)})
            ovCreatureSystem::RemoveFromActiveList(creature, false);
    }
    EXPECT_EQ(ovCreatureSystem::GetFirstActiveCreature(), nullptr);

    // No boss in its sub-level: no error; sub-level 27's offset stays for the rest of the run.
    ovMetaGameTransientData::SetSubLevel(27);
    ovBossCameraScript script;
    script.SetTarget(&m_player);
    script.Update(0.1f, mlVector3DZero, mlQuaternionIdentity, 0.0f);
    ovMetaGameTransientData::SetSubLevel(18);
    Settle(script);
    EXPECT_FLOAT_EQ(script.GetOffset().x, -4.5f);
    EXPECT_NEAR(script.GetPosition().z, 3.25f, 1e-3f);
}

TEST_F(ovPlayerCameraScriptsTest, BossCameraOutsideABossLevelIsFatal)
{
    ovMetaGameTransientData::SetSubLevel(5);
    ovBossCameraScript script;
    script.SetTarget(&m_player);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            script.Update(0.1f, mlVector3DZero, mlQuaternionIdentity, 0.0f);
        },
        "Boss camera script started, but no boss exists!");
}

TEST_F(ovPlayerCameraScriptsTest, ScriptsWithoutAPlayerTargetContributeNothingNew)
{
    // A creature that is not a player is no target either.
    Placed<ovCreatureQueen> queen(mlVector3D(1, 2, 3));
    ovFirstPersonCameraScript first(&queen);
    EXPECT_EQ(first.GetTarget(), nullptr);
    ovThirdPersonCameraScript third(nullptr);
    ovThirdPersonTestCameraScript test;
    ovStaticCameraScript watcher;
    ovMetaGameTransientData::SetSubLevel(5);
    ovBossCameraScript boss;
    for (ovCameraScript* script :
         {static_cast<ovCameraScript*>(&first), static_cast<ovCameraScript*>(&third),
          static_cast<ovCameraScript*>(&test), static_cast<ovCameraScript*>(&watcher),
          static_cast<ovCameraScript*>(&boss)})
    {
        const mlVector3D before = script->GetPosition();
        script->Update(0.1f, mlVector3DZero, mlQuaternionIdentity, 0.0f);
        EXPECT_EQ(script->GetPosition().x, before.x);
        EXPECT_EQ(script->GetPosition().z, before.z);
    }

    // With the player: first person at the eye offset, looking at the aim point (500 ahead).
    m_player.SetPosition(mlVector3D(1, 1, 0));
    first.SetTarget(&m_player);
    first.Update(0.1f, mlVector3DZero, mlQuaternionIdentity, 0.0f);
    EXPECT_NEAR(first.GetPosition().x, 1.2f, 1e-5f);
    EXPECT_NEAR(first.GetPosition().z, 1.6f, 1e-5f);
    const mlVector3D look = first.GetOrientation().TransformVector(mlVectorX);
    EXPECT_NEAR(look.x, 1.0f, 1e-3f);
}
