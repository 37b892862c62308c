// The Vovudedo's body on its test model with a player standing by: its collection by touch or by
// distance (once), the score and statistics of every player, the five points every hit takes, the
// hits it ignores once collected, its kills and the end of its fade.

#include "game/actors/kinds/OV_ActorVovudedo.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/core/OV_MetaGameStatistics.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundNode.h"

#include "shell/SH_GameConfig.h"

#include <gtest/gtest.h>

#include <memory>

namespace vovudedoBodyTest
{

// The meta-game records start with every test, and a player stands near enough to be moved into
// reach. Contacts are handed straight to the body's handler, so a test decides in which frame a
// touch or a shot arrives, while the check by distance runs only in the body's Update.
class ovActorVovudedoTest : public ovTest::EnemyBodyBed<ovActorVovudedo>
{
protected:
    ovActorVovudedoTest() : EnemyBodyBed("ovActorVovudedo") {}
    void BeforeStart() override
    {
        WriteText({{"Vovudedo_Shot", {"shot"}},
                   {"Vovudedo_Rescued", {"thanks"}},
                   {"Vovudedo_Die", {"die"}},
                   {"Alien_Spongey_Step", {"step"}}});
    }
    void SetUp() override
    {
        EnemyBodyBed::SetUp();
        m_model = std::make_unique<ovTest::EnemyTestModel>(
            "Vovudedo", std::initializer_list<ovTest::EnemyTestModel::Node>{{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 0.5f)}},
            std::initializer_list<ovTest::EnemyTestModel::Clip>{
                {"RUN", 0.7f}, {"HIT", 0.5f}, {"ANGER", 0.6f}, {"SMOKE", 1.0f}, {"DRINK", 1.0f}});
        // The records are made here for one player, as the configuration then stands. A test that
        // needs two calls TwoPlayers.
        ovMetaGameTransientData::Startup();
        // Ten units away is far outside the two units that collect the body, so nothing is
        // collected until a test moves the player or reports a touch.
        m_player = std::make_unique<ovCommandTest::Player>(mlVector3D(10.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        m_player.reset();
        ovMetaGameTransientData::Shutdown();
        EnemyBodyBed::TearDown();
    }

    // Both players' records again, from nothing.
    void TwoPlayers()
    {
        // The setting has to come before the restart: the number of records is fixed at Startup
        // and does not follow the configuration afterwards.
        m_config->m_multiplayer = true;
        ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::Startup();
        ASSERT_EQ(ovMetaGameTransientData::GetPlayerRecordCount(), 2);
    }
    static ovMetaGameStatistics& Statistics(ovMetaGamePlayer player)
    {
        return ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, player);
    }
    // A contact of the playable character (type bit 0x2).
    void Touch()
    {
        // The contact carries no damage, only the type bit, so the handler must tell a touch from
        // a shot by what kind of thing made it.
        plxCollisionNode::ObjectCollisionData contact{m_body->GetCollisionNode(), mlVector3D(0.0f, 0.0f, 1.0f),
                                                      mlVector3D(1.0f, 0.0f, 0.0f), nullptr, 0x2, nullptr};
        m_body->DoHandleObjectCollision(&contact);
    }
    // A player weapon's shot of the points.
    void Shoot(float points)
    {
        // The damage lives on the stack, and the contact only points to it. That is enough,
        // because the handler is called before this function returns.
        ovTest::FixedDamage damage(points, nullptr);
        plxCollisionNode::ObjectCollisionData contact{m_body->GetCollisionNode(), mlVector3D(0.0f, 0.0f, 1.0f),
                                                      mlVector3D(1.0f, 0.0f, 0.0f), &damage, 0x8, nullptr};
        m_body->DoHandleObjectCollision(&contact);
    }
    // One-shot sounds of the id started since the count.
    static int Sounds(ovSoundList::soundIDlist id, uint32_t since)
    {
        int count = 0;
        // The numbers run from since up to, but not including, the next one to be given out. With
        // since at 7 and the counter at 9, the sounds 7 and 8 are looked at; a number without a
        // node any more is passed over.
        for (uint32_t unique = since; unique < ovOneShotSoundPlayer::s_uniqueID; ++unique)
            if (const ovSoundNode* node = OneShotNode(unique))
                count += node->GetSoundID() == id ? 1 : 0;
        return count;
    }

    std::unique_ptr<ovCommandTest::Player> m_player;
};

TEST_F(ovActorVovudedoTest, TouchedAndWithinTwoUnitsInOneFrameItIsCollectedOnceForEveryPlayer)
{
    TwoPlayers();
    // The second player starts with 40, so the 140 expected later shows that the collection adds
    // 100 and does not set the score.
    ovMetaGameTransientData::SetScore(1, 40);
    ovActorVovudedo& body = InPlay();
    body.StartMove(mlVector3D(0.0f, 5.0f, 0.0f));
    Step();
    ASSERT_TRUE(body.IsMoveActive());
    EXPECT_TRUE(body.ValidTarget());
    // Taken before the contact, so that only sounds started by the collection are counted.
    const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
    m_player->MoveTo(mlVector3D(1.2f, 1.5f, 3.0f)); // within 2 on the ground, whatever the height
    // The touch collects at once and the step then finds the player in range as well: 1.2 and 1.5
    // give about 1.92 on the ground. The second cause must add nothing to the counts, the scores
    // or the sounds.
    Touch();
    Step();
    EXPECT_TRUE(body.IsCollected());
    EXPECT_FALSE(body.ValidTarget());
    EXPECT_FALSE(body.IsMoveActive()) << "stopped by the collection";
    for (ovMetaGamePlayer player : {0, 1})
        EXPECT_EQ(Statistics(player).GetVovudedoCollected(), 1u) << player;
    EXPECT_EQ(ovMetaGameTransientData::GetScore(0), 100u);
    EXPECT_EQ(ovMetaGameTransientData::GetScore(1), 140u);
    EXPECT_EQ(Sounds(ovSoundList::Vovudedo_Rescued, before), 1);
    // Collected, it neither moves nor idles.
    EXPECT_FALSE(body.IsMoveReady());
    EXPECT_FALSE(body.IsIdleReady());
    // A start given to a collected body is ignored, not just reported as not ready.
    body.StartIdle(ActorIdle_Alert);
    EXPECT_FALSE(body.IsIdleActive());
}

TEST_F(ovActorVovudedoTest, TheDistanceAloneCollectsItAtTwoUnitsOnTheGround)
{
    // The limit itself still collects: 2.0 does and 2.01 does not. The third player is 1.9 away on
    // the ground but more than 5 in space, so height is left out of the distance.
    struct Case
    {
        mlVector3D player;
        bool collected;
    } const cases[] = {{{2.0f, 0.0f, 0.0f}, true}, {{2.01f, 0.0f, 0.0f}, false}, {{0.0f, -1.9f, 5.0f}, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.player.x);
        // The miss comes after a case that collected, so InPlay must also give back a body that is
        // no longer marked as collected.
        ovActorVovudedo& body = InPlay();
        m_player->MoveTo(c.player);
        Step();
        EXPECT_EQ(body.IsCollected(), c.collected);
    }
}

TEST_F(ovActorVovudedoTest, EveryHitTakesFivePointsUntilItIsCollected)
{
    ovActorVovudedo& body = InPlay();
    float health = body.GetHealth();
    // Three hits of five points follow. With more than 15 the body survives all of them, and none
    // of the results is cut short by death.
    ASSERT_GT(health, 15.0f);
    for (float points : {1.0f, 5.0f, 500.0f})
    {
        SCOPED_TRACE(points);
        Shoot(points);
        // The points of the shot do not matter: 1, 5 and 500 each take 5, so 15 are gone after the
        // loop.
        health -= 5.0f;
        EXPECT_EQ(body.GetHealth(), health);
    }
    // The angry turn towards the player.
    EXPECT_TRUE(body.IsHitActive());
    EXPECT_TRUE(body.GetHitReaction()->IsTurnWanted());
    // Despite its name this is no question: the call performs the collection, and it ends the hit
    // reaction that is running.
    body.HasBeenCollected();
    EXPECT_FALSE(body.IsHitActive());
    Shoot(5.0f);
    EXPECT_EQ(body.GetHealth(), health);
}

TEST_F(ovActorVovudedoTest, KilledItCountsOneKillForEveryPlayerAndLeavesPlayAfterItsDeath)
{
    TwoPlayers();
    ovActorVovudedo& body = InPlay();
    // Each shot takes five points whatever it carries, so the health falls steadily and the loop
    // ends.
    while (body.GetHealth() > 0.0f)
        Shoot(1.0f);
    EXPECT_TRUE(body.IsDeathActive());
    for (ovMetaGamePlayer player : {0, 1})
    {
        // Every player's record gets the one kill, no matter whose shot it was. The collection
        // count and the score stay at zero.
        EXPECT_EQ(Statistics(player).GetVovudedoKilled(), 1u) << player;
        EXPECT_EQ(Statistics(player).GetVovudedoCollected(), 0u) << player;
    }
    EXPECT_EQ(ovMetaGameTransientData::GetScore(0), 0u);
    // The death takes time, so the body stays in play for some steps after the kill. The limit of
    // 200 only ends a wait that would not end, and the next line decides the result.
    StepWhile([&body] { return body.IsInitialised(); }, 200);
    EXPECT_FALSE(body.IsInitialised());
    EXPECT_FALSE(body.IsCollected());
}

TEST_F(ovActorVovudedoTest, CollectedItLeavesPlayAtTheFirstUpdatePastTwoAndAHalfSeconds)
{
    // Both lengths are exact in binary, so their sums reach 2.5 without rounding and the
    // comparison below can ask for equality.
    for (float dt : {0.5f, 0.125f})
    {
        SCOPED_TRACE(dt);
        ovActorVovudedo& again = InPlay();
        again.HasBeenCollected();
        int taken = 0;
        while (again.IsInitialised() && taken < 100)
        {
            Step(dt);
            ++taken;
        }
        // At 0.5 s the fifth step reaches 2.5 exactly, which is not yet past it, so the sixth ends
        // the body: (6 - 1) * 0.5 = 2.5. At 0.125 s it is the twenty-first step, and 20 * 0.125 is
        // again 2.5.
        EXPECT_EQ(static_cast<float>(taken - 1) * dt, 2.5f) << "the last step passed 2.5 s";
        // A collected body also counts as dead once it has left play, though nothing killed it.
        EXPECT_TRUE(again.IsDead());
    }
}

TEST_F(ovActorVovudedoTest, PlayersWithoutAMetaGameRecordAreNotCounted)
{
    // Records made for one player; the configuration names two afterwards.
    ASSERT_EQ(ovMetaGameTransientData::GetPlayerRecordCount(), 1);
    // The configuration now speaks of two players while one record exists. The collection must go
    // by the records, or it would reach for a second one that was not made.
    m_config->m_multiplayer = true;
    ovActorVovudedo& body = InPlay();
    body.HasBeenCollected();
    EXPECT_EQ(Statistics(0).GetVovudedoCollected(), 1u);
    EXPECT_EQ(ovMetaGameTransientData::GetScore(0), 100u);
    // Without the meta-game nothing is counted, and the collection still plays out.
    ovMetaGameTransientData::Shutdown();
    ovActorVovudedo& again = InPlay();
    again.HasBeenCollected();
    // The death is started on top of the collection to show that this path, too, gets by without
    // any records.
    again.StartDeath();
    EXPECT_TRUE(again.IsCollected());
    EXPECT_TRUE(again.IsDeathActive());
    // Started again so that the Shutdown in TearDown finds the records running.
    ovMetaGameTransientData::Startup();
}

TEST_F(ovActorVovudedoTest, ItIsDrawnAtOneAndAQuarterAndTheFactoryMakesIt)
{
    ovActorVovudedo& body = InPlay();
    EXPECT_FLOAT_EQ(body.GetActor()->GetScale(), 1.25f);
    ovRegisterActorKinds();
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorVovudedo")));
    ASSERT_NE(made, nullptr);
    // The name of the prototype tells which kind was made; that the pointer is not null would not.
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_Vovudedo"));
}

} // namespace vovudedoBodyTest
