// The creature system over test-written sub-levels and the demo level of the repository's disc:
// building, spawning with bodies from the actor pool, the step, lending, restarting, attack tokens
// and sector generators.

#include "game/creatures/OV_CreatureSystem.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_PlacedTestCreature.h"
#include "tests/game/support/OV_PoolBody.h"
#include "tests/game/support/OV_TestLevelFiles.h"

#include "game/actors/OV_ActorPool.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/creatures/OV_CommandNodeSystem.h"
#include "game/creatures/OV_CreatureAi2.h"
#include "game/bosses/dezev/OV_CreatureDezev.h"
#include "game/creatures/kinds/OV_CreatureRiduri2.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/creatures/OV_CreatureFactory.h"
#include "game/creatures/OV_CreatureLiftCrane.h"
#include "game/creatures/OV_CreatureObstacle.h"
#include "game/creatures/OV_CreatureSectorGenerator.h"
#include "game/creatures/OV_CreatureSpawner.h"
#include "game/creatures/OV_TriggerCreature.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/effects/OV_TeleportInSequence.h"
#include "game/enemies/OV_EnemyCreatures.h"
#include "game/incidentals/OV_PickupManager.h"
#include "game/incidentals/OV_PickupPlaced.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"

#include "files/DK_Dictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace creatureSystemTest
{

namespace
{

// Each call of Update passes this step. The checks mostly count calls, so the length matters
// chiefly where play has to run on for a while, as in the demo level's 300 steps.
constexpr float c_step = 1.0f / 30.0f;
// One name used in three places that must agree: the actor name a Walker asks for, the entry
// StartPool writes into the pool file, and the name m_makers registers TeleportBody under. With a
// different name in one of them, a walker would ask for a body the pool does not stock.
const char* const c_body = "ovActorRiduri2";

// A creature made outside the placement data: with an actor name it borrows a body of that name;
// it counts its steps and runs what a test gives it in its update.
class Walker : public ovCreatureBase
{
public:
    // The base gets a null placement, so a walker has no placement ID to be found by. An empty
    // actor name means it needs no body: such a walker can be spawned when StartPool was never
    // called or the pool is used up.
    explicit Walker(const char* actorName = "", float x = 0.0f) : ovCreatureBase(nullptr), m_actorName(actorName)
    {
        m_position = mlVector3D(x, 0.0f, 0.0f);
    }
    // BorrowCreature picks a creature by this name, so changing m_actorName during a test also
    // changes which walker it can find.
    const kswString& GetActorName() const override { return m_actorName; }
    // The count goes up before the callback runs, so a walker that ends its own life in m_onUpdate
    // still shows that update. The base's Update is not called; a walker does nothing of its own
    // in a step.
    void Update(float) override
    {
        ++m_updates;
        if (m_onUpdate)
            m_onUpdate();
    }
    // Unlike Update, this passes on to the base, so the base's work after the step still takes
    // place for a walker.
    void PostUpdate() override
    {
        ++m_postUpdates;
        ovCreatureBase::PostUpdate();
    }
    // Answers with the position set in the constructor, whether or not the walker has a body. The
    // attack token checks rely on this, as their walkers are placed by x alone and have no actor.
    mlVector3D GetPosition() const override { return m_position; }

    kswString m_actorName;
    mlVector3D m_position;
    int m_updates = 0;
    int m_postUpdates = 0;
    std::function<void()> m_onUpdate;
};

// A pool body that keeps the type of its last teleport-in.
class TeleportBody : public ovTest::PoolBody
{
public:
    // Every body registered under c_body is made here, which is what makes the casts of GetActor()
    // to TeleportBody in the tests valid.
    static ovActorBase* Make() { return new TeleportBody; }
    // Only records the type and starts no sequence. The initial -1 tells a body that was never
    // teleported in from one that was given type 0.
    void TeleportIn(ovTeleportInType type) override { m_teleportIn = static_cast<int>(type); }
    int m_teleportIn = -1;
};

// The handler is registered by address and lives on a test's stack, so the test has to call
// UnwaitEvent before it goes out of scope.
class EventCount : public ovEventHandler
{
public:
    void CallBack(const char*, void*) override { ++m_calls; }
    int m_calls = 0;
};

// Gives each test a game folder with events running and a fixed sub-level and character. A test
// writes its files first, with StartPool and WriteLevel, and then starts the creature system
// itself, because some tests expect that start to fail.
class ovCreatureSystemTest : public ovTest::GameFolder
{
protected:
    void SetUp() override
    {
        ovTest::GameFolder::SetUp();
        ovEvent::Startup();
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(7);
        ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(0));
    }
    void TearDown() override
    {
        // Several tests shut the system down themselves, and a Shutdown while it is not up is
        // fatal, so this has to ask first. It goes down before the animation manager, player
        // manager and events it works with.
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        ovAnimationManager::Shutdown();
        // The demo level's test is the one that starts the collision manager, hence the question
        // here; the managers around it are shut down without one.
        if (ovCollisionManager::IsStarted())
            ovCollisionManager::Shutdown();
        dkDictionaryManager::Shutdown();
        ovPlayerManager::Shutdown();
        ovEvent::Shutdown();
        ovTest::GameFolder::TearDown();
    }
    // The database is written under the name that Startup("creature_Demo") looks for. Calling it
    // again overwrites both files, which lets one test go through several levels. A test of faulty
    // dictionaries passes its own text as the second argument.
    void WriteLevel(const std::vector<ovTest::Placement>& placements,
                    const std::string& dictionary = ovTest::CreatureDictionaryText())
    {
        Write("host/creature.tmd", dictionary);
        Write("host/creature_Demo.tdb", ovTest::CreatureDatabaseText(placements));
    }
    // The sub-level's pool of count bodies of c_body, through the animation manager.
    void StartPool(int count)
    {
        // Call this before ovCreatureSystem::Startup; without it GetActorPool() is null in a level
        // like these. StartPool(2) writes the line "ovActorRiduri2" 2, and the third walker to ask
        // for a body then gets none.
        Write("host/levels/demo/Creature.pol",
              "~PoolData\n{\n\t1\n\t\"" + std::string(c_body) + "\" " + std::to_string(count) + "\n}\n");
        Write("host/levels/demo/AnimManagerConfig.stxt", "Version:        \t2\n\n");
        ovAnimationManager::Startup(nullptr, false);
    }
    // Reads the pool without a null check, so it may be used only in tests that called StartPool.
    static int Lent() { return ovCreatureSystem::GetActorPool()->TotalAllocatedActorCount(); }
    // A walker the system owns.
    static Walker* Add(const char* actorName = "", float x = 0.0f)
    {
        // Adding is not spawning: the walker is known to the system but stays out of the active
        // list and the active count until SpawnCreature succeeds. The pointer is good until the
        // system shuts down.
        auto* walker = new Walker(actorName, x);
        ovCreatureSystem::AddCreature(walker);
        return walker;
    }
    // Looks for the creature itself in the list and does not go by its status, because the two can
    // differ: a creature set inactive stays listed until the next step, and a lent one is alive
    // but not listed.
    static bool Listed(const ovCreatureBase* creature)
    {
        for (const ovCreatureBase* c = ovCreatureSystem::GetFirstActiveCreature(); c != nullptr; c = c->GetNextActive())
            if (c == creature)
                return true;
        return false;
    }
    static std::vector<const ovCreatureBase*> Active()
    {
        // Keeps the list's order, head first. A spawn links at the head, so the newest creature
        // comes first and comparing whole vectors checks the order as well as the members.
        std::vector<const ovCreatureBase*> list;
        for (ovCreatureBase* c = ovCreatureSystem::GetFirstActiveCreature(); c != nullptr; c = c->GetNextActive())
            list.push_back(c);
        return list;
    }

    // As a member it is set up before SetUp and undone after TearDown, so the maker stays
    // registered for as long as the pool can exist.
    ovTest::ScopedActorMakers m_makers{{c_body}, &TeleportBody::Make};
};

TEST_F(ovCreatureSystemTest, BuildsEveryGenerateObjectAndSpawnsTheGeneratedWithoutThePool)
{
    // A creature class that needs no body.
    const ovTest::PlacedTestCreatureMachine bodiless;
    // Four placements give three creatures: ID 2 has no class name and is a plain marker. Indices
    // therefore close up, with ID 3 at index 1 and ID 4 at index 2.
    WriteLevel({{1, "ovTestCreature", true},
                {2, "", false},
                {3, "ovCreatureDogPoop", false},
                {4, "ovDifficultyChanger", true}});
    ovCreatureSystem::Startup("creature_Demo");
    // Markers are no creatures; the pick-up templates carry no "Generate".
    ASSERT_EQ(ovCreatureSystem::GetTotalCreatures(), 3);
    EXPECT_TRUE(*ovCreatureSystem::GetCreature(0)->GetTypeInfo() == ovTest::PlacedTestCreature::c_typeInfo);
    EXPECT_TRUE(*ovCreatureSystem::GetCreature(1)->GetTypeInfo() == ovCreatureDogPoop::c_typeInfo);
    EXPECT_TRUE(*ovCreatureSystem::GetCreature(2)->GetTypeInfo() == ovDifficultyChanger::c_typeInfo);
    EXPECT_EQ(ovCreatureSystem::FindCreature(3), ovCreatureSystem::GetCreature(1));
    EXPECT_EQ(ovCreatureSystem::FindCreature(2), nullptr);
    EXPECT_EQ(ovCreatureSystem::FindCreature(77), nullptr);
    EXPECT_EQ(ovCreatureSystem::GetCreature(1)->GetPosition().x, 3.0f);
    // The generated ones play, newest first, and need no body: no pool exists. "Generate" false is
    // built but waits.
    EXPECT_EQ(ovCreatureSystem::GetActorPool(), nullptr);
    EXPECT_EQ(Active(), (std::vector<const ovCreatureBase*>{ovCreatureSystem::GetCreature(2),
                                                            ovCreatureSystem::GetCreature(0)}));
    // Spawn IDs count spawns, not creatures. Index 1 is not spawned and uses none up, so index 2
    // gets ID 1.
    EXPECT_EQ(ovCreatureSystem::GetCreature(0)->GetUID(), 0);
    EXPECT_EQ(ovCreatureSystem::GetCreature(2)->GetUID(), 1);
    EXPECT_EQ(ovCreatureSystem::GetCreature(1)->GetStatus(), ovCreatureBase::StatusInactive);
    EXPECT_EQ(ovCreatureSystem::GetFreeWeaponPickup(-1), nullptr);
    EXPECT_TRUE(ovPickupManager::IsStarted());
    EXPECT_TRUE(ovCommandNodeSystem::IsUp());
    EXPECT_TRUE(ovDifficultyData::HasLists());
    EXPECT_TRUE(ovCreatureDataManager::IsUp());
    // The dictionaries are needed only while the level is built; none is still loaded once Startup
    // returns.
    EXPECT_EQ(dkDictionaryManager::GetDictionaryCount(), 0);

    // A creature made without placement data carries no placement ID, -1 included.
    Add();
    EXPECT_EQ(ovCreatureSystem::FindCreature(-1), nullptr);

    // Shut down here, not in TearDown, to see that the neighbours which Startup brought up go down
    // along with the system.
    ovCreatureSystem::Shutdown();
    EXPECT_FALSE(ovPickupManager::IsStarted());
    EXPECT_FALSE(ovCommandNodeSystem::IsUp());
    EXPECT_FALSE(ovDifficultyData::HasLists());
    EXPECT_FALSE(ovCreatureDataManager::IsUp());
}

TEST_F(ovCreatureSystemTest, DelayedSpawnsLandOneAStepTheLatestFirstAndNoneTwice)
{
    // A creature class that needs no body.
    const ovTest::PlacedTestCreatureMachine bodiless;
    StartPool(2);
    WriteLevel({{1, "ovTestCreature", true}});
    ovCreatureSystem::Startup("creature_Demo");
    Walker* first = Add(c_body);
    Walker* second = Add(c_body);
    EXPECT_EQ(ovCreatureSystem::SpawnCreatureDelayed(first), first);
    EXPECT_EQ(ovCreatureSystem::SpawnCreatureDelayed(second), second);
    // Queued: neither queued again nor spawned by other means.
    EXPECT_EQ(ovCreatureSystem::SpawnCreatureDelayed(first), nullptr);
    // A creature waiting in the queue is refused here too; otherwise it would be in play already
    // when its queued turn came.
    EXPECT_EQ(ovCreatureSystem::SpawnCreature(first, 0), nullptr);
    EXPECT_EQ(ovCreatureSystem::GetDelayedSpawnCount(), 2);
    EXPECT_EQ(ovCreatureSystem::GetTotalActive(), 1);

    // The queue holds first, then second. This step takes second from its end, and the next step
    // takes first, which then stands at the head of the active list as the newest.
    ovCreatureSystem::Update(c_step);
    EXPECT_TRUE(Listed(second));
    EXPECT_FALSE(Listed(first));
    EXPECT_NE(second->GetActor(), nullptr);
    ovCreatureSystem::Update(c_step);
    EXPECT_EQ(Active().front(), first);
    EXPECT_EQ(static_cast<TeleportBody*>(first->GetActor())->m_teleportIn, 0);
    EXPECT_EQ(Lent(), 2);
    // In play: a second spawn is refused and links nothing.
    EXPECT_EQ(ovCreatureSystem::SpawnCreature(first, 0), nullptr);
    EXPECT_EQ(ovCreatureSystem::SpawnCreatureDelayed(first), nullptr);
    // The placed creature and the two walkers make three. The count and the list are checked
    // separately, since a refused spawn could leave one right and the other wrong.
    EXPECT_EQ(ovCreatureSystem::GetTotalActive(), 3);
    EXPECT_EQ(Active().size(), 3u);
}

TEST_F(ovCreatureSystemTest, WithoutAFreeBodyASpawnLeavesTheCreatureOutOfPlayAndParentless)
{
    StartPool(1);
    WriteLevel({});
    ovCreatureSystem::Startup("creature_Demo");
    Walker* parent = Add();
    Walker* lucky = Add(c_body);
    Walker* unlucky = Add(c_body);
    // The link is made before the spawn is tried, so a failed spawn has to undo it on both sides:
    // the child's parent pointer and the parent's child count.
    unlucky->SetParent(parent, 0);
    EXPECT_EQ(ovCreatureSystem::SpawnCreature(lucky, 0), lucky);
    EXPECT_EQ(ovCreatureSystem::SpawnCreature(unlucky, 0), nullptr);
    EXPECT_FALSE(Listed(unlucky));
    EXPECT_EQ(unlucky->GetUID(), ovCreatureSystem::c_invalidUID);
    EXPECT_EQ(unlucky->GetParent(), nullptr);
    EXPECT_EQ(parent->GetChildCount(), 0);
    // Only lucky counts. The parent was added but never spawned.
    EXPECT_EQ(ovCreatureSystem::GetTotalActive(), 1);
}

TEST_F(ovCreatureSystemTest, TheStepSweepsTheDeadAndGoesOnPastCreaturesThatLeave)
{
    StartPool(3);
    WriteLevel({});
    ovCreatureSystem::Startup("creature_Demo");
    // The loop after this spawns four walkers from a pool of three, so the fourth gets no body and
    // stays out of play.
    Walker* w[4];
    for (Walker*& walker : w)
        ovCreatureSystem::SpawnCreature(walker = Add(c_body), 0);
    // The list runs w3, w2, w1, w0 (the last has no body: the pool lent three).
    EXPECT_EQ(ovCreatureSystem::GetTotalActive(), 3);
    // The array's last slot now takes a new walker without an actor name, which needs no body and
    // lands at the head. The one it replaces still belongs to the system, out of play.
    ovCreatureSystem::SpawnCreature(w[3] = Add(), 0);
    // w0 is in play already, so this spawn is refused and must not move it to the head.
    ovCreatureSystem::SpawnCreature(w[0], 0);
    // w2 is left in the list without being alive; w3 dies in its own update.
    w[2]->SetStatus(ovCreatureBase::StatusInactive, false);
    // The walker leaves play while the step is busy with it at the head of the list. If the step
    // lost its place there, w1 and w0 would get no update.
    w[3]->m_onUpdate = [&] { w[3]->SetStatus(ovCreatureBase::StatusDead, false); };
    ASSERT_EQ(Active().front(), w[3]);
    // Three bodies are out, those of w0, w1 and w2, as w3 has none. Sweeping w2 must bring this to
    // two, while the death of w3 changes nothing.
    const int lent = Lent();

    ovCreatureSystem::Update(c_step);
    EXPECT_EQ(w[3]->m_updates, 1);
    // w2 was no longer alive when the step reached it, so it is taken out without an update.
    EXPECT_EQ(w[2]->m_updates, 0);
    EXPECT_EQ(w[1]->m_updates, 1);
    EXPECT_EQ(w[0]->m_updates, 1);
    EXPECT_EQ(w[1]->m_postUpdates, 1);
    EXPECT_EQ(Active(), (std::vector<const ovCreatureBase*>{w[1], w[0]}));
    // The swept one gave its body back.
    EXPECT_EQ(Lent(), lent - 1);
    EXPECT_EQ(w[2]->GetActor(), nullptr);
    EXPECT_EQ(ovCreatureSystem::GetFrameCount(), 1);
}

TEST_F(ovCreatureSystemTest, WithUpdatesOffOnlyThePlayerRunsAndNothingSpawns)
{
    StartPool(1);
    WriteLevel({{1, "ovPlayerCreature", true}});
    ovCreatureSystem::Startup("creature_Demo");
    auto* player = static_cast<ovPlayerCreature*>(ovCreatureSystem::GetCreature(0));
    Walker* walker = Add();
    ovCreatureSystem::SpawnCreature(walker, 0);
    Walker* queued = Add(c_body);
    ovCreatureSystem::SpawnCreatureDelayed(queued);
    ovCreatureSystem::EnableUpdates(false);
    // The player is no Walker and counts no steps, so its fading is used as the sign: the value
    // can drop below 1.0 only if the player was updated.
    player->SetTransparency(true);
    ovCreatureSystem::Update(c_step);
    EXPECT_EQ(walker->m_updates, 0);
    EXPECT_EQ(walker->m_postUpdates, 0);
    EXPECT_LT(player->GetTransparencyValue(), 1.0f); // its own step ran
    // The frame count goes on while updates are off, and the queued spawn below is held back, not
    // dropped. It lands in the first step after updates are on again.
    EXPECT_EQ(ovCreatureSystem::GetFrameCount(), 1);
    EXPECT_EQ(ovCreatureSystem::GetDelayedSpawnCount(), 1);
    ovCreatureSystem::EnableUpdates(true);
    ovCreatureSystem::Update(c_step);
    EXPECT_EQ(walker->m_updates, 1);
    EXPECT_TRUE(Listed(queued));
}

TEST_F(ovCreatureSystemTest, LendingSpawnsInViewKeepsTheBodyAndTakingBackFollowsTheStatus)
{
    StartPool(2);
    WriteLevel({});
    ovCreatureSystem::Startup("creature_Demo");
    Walker* idle = Add(c_body);
    Walker* playing = Add(c_body);
    ovCreatureSystem::SpawnCreature(playing, 0);
    // Starts as a status that neither loan should report, so the checks below show that
    // BorrowCreature really wrote to it.
    ovCreatureBase::Status status = ovCreatureBase::StatusDying;

    // Never spawned: spawned in view first, lent out of the list with its body.
    EXPECT_EQ(ovCreatureSystem::BorrowCreature(c_body, status), idle);
    // The status reported is the one from before the loan. The walker was inactive then, though
    // the loan itself has spawned it and it is alive now.
    EXPECT_EQ(status, ovCreatureBase::StatusInactive);
    ASSERT_NE(idle->GetActor(), nullptr);
    EXPECT_EQ(static_cast<TeleportBody*>(idle->GetActor())->m_teleportIn, ovTeleportInType_None);
    EXPECT_FALSE(Listed(idle));
    EXPECT_TRUE(idle->IsAlive());
    // The lent walker does not count as active; the one left is playing.
    EXPECT_EQ(ovCreatureSystem::GetTotalActive(), 1);
    EXPECT_EQ(ovCreatureSystem::BorrowCreature("ovActorMech", status), nullptr);

    // Taken back dead: out of play, the body back in the pool.
    ovCreatureSystem::ReturnCreature(idle, ovCreatureBase::StatusDead);
    EXPECT_EQ(idle->GetActor(), nullptr);
    EXPECT_FALSE(Listed(idle));
    EXPECT_EQ(Lent(), 1);

    // In play: lent as it is, out of the list; taken back alive, it plays under a fresh spawn ID.
    idle->m_actorName = "ovActorGone";
    // With idle renamed, playing is the one creature left that matches c_body, so the next loan
    // must pick it.
    const int32_t uid = playing->GetUID();
    EXPECT_EQ(ovCreatureSystem::BorrowCreature(c_body, status), playing);
    EXPECT_EQ(status, ovCreatureBase::StatusActive);
    EXPECT_FALSE(Listed(playing));
    EXPECT_NE(playing->GetActor(), nullptr);
    EXPECT_EQ(ovCreatureSystem::GetTotalActive(), 0);
    ovCreatureSystem::ReturnCreature(playing, ovCreatureBase::StatusActive);
    EXPECT_TRUE(Listed(playing));
    // Returning to play links the creature anew under a higher ID, so an ID noted before the loan
    // no longer matches it.
    EXPECT_GT(playing->GetUID(), uid);
    EXPECT_EQ(ovCreatureSystem::GetTotalActive(), 1);
}

TEST_F(ovCreatureSystemTest, ResetKeepsThePlayerWhereverItIsAndBringsBackTheGenerated)
{
    // A creature class that needs no body.
    const ovTest::PlacedTestCreatureMachine bodiless;
    // IDs 1 to 3 spawn in this order and ID 4 waits. Spawning ID 4 by hand afterwards puts it at
    // the head and leaves the player third of four, with neighbours on both sides.
    WriteLevel({{1, "ovTestCreature", true},
                {2, "ovPlayerCreature", true},
                {3, "ovTestCreature", true},
                {4, "ovTestCreature", false}});
    ovCreatureSystem::Startup("creature_Demo");
    ovCreatureBase* firstBodiless = ovCreatureSystem::GetCreature(0);
    ovCreatureBase* player = ovCreatureSystem::GetCreature(1);
    ovCreatureBase* secondBodiless = ovCreatureSystem::GetCreature(2);
    // A creature of no body, spawned.
    ovCreatureBase* spawned = ovCreatureSystem::GetCreature(3);
    ovCreatureSystem::SpawnCreature(spawned, 0);
    // The player is neither the head nor the last of the list.
    ASSERT_EQ(Active(), (std::vector<const ovCreatureBase*>{spawned, secondBodiless, player, firstBodiless}));
    const int32_t playerUID = player->GetUID();

    ovCreatureSystem::Reset();
    // The same spawn ID shows that the player stayed in play through the reset and was not taken
    // out and spawned again.
    EXPECT_EQ(player->GetUID(), playerUID);
    EXPECT_TRUE(player->IsAlive());
    EXPECT_FALSE(Listed(spawned));
    EXPECT_EQ(spawned->GetStatus(), ovCreatureBase::StatusInactive);
    // The player alone is left in the list at first; then ID 1 and ID 3 are spawned again in
    // placement order, each at the head, which pushes the player to the end.
    EXPECT_EQ(Active(), (std::vector<const ovCreatureBase*>{secondBodiless, firstBodiless, player}));
    // The spawn ID counter goes on through a reset, so an ID from before it is not handed out
    // twice.
    EXPECT_GT(firstBodiless->GetUID(), playerUID);
    EXPECT_EQ(ovCreatureSystem::GetTotalActive(), 3);
}

TEST_F(ovCreatureSystemTest, BadPlacementDataIsFatal)
{
    // The messages are regular expressions, hence the escaped brackets and question mark. In the
    // first case the class exists but is placed under the name "ovCreatureRiduri"; its own type
    // name is not accepted. The last case fails on the dictionary, not on the placement.
    const struct
    {
        std::vector<ovTest::Placement> placements;
        std::string dictionary;
        const char* message;
    } cases[] = {
        {{{1, "ovCreatureRiduri2", true}},
         ovTest::CreatureDictionaryText(),
         "Could not create creature\n\\(Marrow ID: 1\\) with ScriptClassName of \"ovCreatureRiduri2\"\n - is "
         "this ScriptClassName correctly spelt\\?"},
        {{{1, "ovCreatureNobody", true}},
         ovTest::CreatureDictionaryText(),
         "ScriptClassName of \"ovCreatureNobody\""},
        {{{1, "", false}},
         "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~Marker\n\t{\n\t\tPoint \"False\" \"Position\" 0 0 0 "
         "\"\"\n\t}\n\t~Creature\n\t{\n\t\t:Marker\n\t}\n}\n",
         "no pick-up template \"WeaponPickupImpl\" in the dictionaries"},
    };
    // EXPECT_DEATH runs its statement in a child process. The system is therefore still down in
    // this process after each case, and the next one can start it without a shutdown between them.
    for (const auto& c : cases)
    {
        WriteLevel(c.placements, c.dictionary);
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                ovCreatureSystem::Startup("creature_Demo");
            },
            c.message);
    }
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCreatureSystem::Startup("nothing_here");
        },
        "ovCreatureSystem:: Failed to open file\n  nothing_here\nin text or binary form.");
    // This must come before the real Startup below, as it needs the system to be down.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCreatureSystem::Shutdown();
        },
        "ovCreatureSystem::Shutdown ovCreatureSystem isnt up.");
    WriteLevel({});
    // The one start that happens in this process. The two checks after it need a running system,
    // and TearDown shuts it down.
    ovCreatureSystem::Startup("creature_Demo");
    EXPECT_EQ(ovCreatureSystem::GetTotalCreatures(), 0);
    // A second start names the creature system, before any neighbour starts again.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCreatureSystem::Startup("creature_Demo");
        },
        "ovCreatureSystem::Startup ovCreatureSystem is already up.");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCreatureSystem::SpawnCreature(nullptr, 0);
        },
        "ovCreatureSystem::SpawnCreature creature is NULL.");
}

TEST_F(ovCreatureSystemTest, ClassesAreFoundByTheirFirstNameAndTheirOwnRecord)
{
    WriteLevel({{1, "ovPickupWeapon", false}, {2, "ovCreatureRiduri", false}});
    // The placed weapon pick-up needs its pool's template to be a creature too.
    ovCreatureSystem::Startup("creature_Demo");
    EXPECT_TRUE(*ovCreatureSystem::GetCreature(0)->GetTypeInfo() == ovPickupPlaced::c_typeInfo);
    EXPECT_FALSE(*ovCreatureSystem::GetCreature(0)->GetTypeInfo() == ovPickupWeapon::c_typeInfo);
    EXPECT_TRUE(*ovCreatureSystem::GetCreature(1)->GetTypeInfo() == ovCreatureRiduri2::c_typeInfo);
    // A null type means that no class goes by that name. "ovPickupWeapon" is such a name although
    // a level can place it: the placement above became an ovPickupPlaced, and the weapon class
    // itself answers to "ovPickupWeaponImpl".
    const struct
    {
        const char* name;
        const ovTypeInfo* type;
    } cases[] = {
        {"ovCreatureRiduri", &ovCreatureRiduri2::c_typeInfo},
        {"ovCreatureRiduri2", nullptr},
        {"ovPickupHealth", &ovPickupPlaced::c_typeInfo},
        {"ovPickupWeapon", nullptr},
        {"ovPickupWeaponImpl", &ovPickupWeapon::c_typeInfo},
        {"ovCreatureSectorGenerator", &ovCreatureSectorGenerator::c_typeInfo},
        {"ovTriggerCreatureSphere", &ovTriggerCreature::c_typeInfo},
        {"ovTriggerCreatureBox", nullptr},
        {"ovTriggerCreaturePersistantOnEntry", &ovTriggerCreaturePersistantOnEntry::c_typeInfo},
        {"ovTriggerCreatureCamera", &ovTriggerCreatureCamera::c_typeInfo},
        {"ovCreatureSpawner", &ovCreatureSpawner::c_typeInfo},
        {"ovCreatureGenerator", &ovCreatureGenerator::c_typeInfo},
        {"ovCreatureObstacle", &ovCreatureObstacle::c_typeInfo},
        {"ovCreatureLiftCrane", &ovCreatureLiftCrane::c_typeInfo},
        {"ovCreatureDezev", &ovCreatureDezev::c_typeInfo},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ovCreatureFactory::GetTypeFromCreatureName(c.name), c.type) << c.name;
    // A record carrying a class's name at another address is not that class.
    static constexpr ovTypeInfo c_copy{"ovCreatureRiduri2"};
    // Type records are compared by address, so each class must have exactly one record. A copy
    // with the same text counts as another type.
    EXPECT_FALSE(c_copy == ovCreatureRiduri2::c_typeInfo);
    EXPECT_TRUE(ovCreatureRiduri2::c_typeInfo == ovCreatureRiduri2::c_typeInfo);
    // The class registry goes with the system, which is why the table above is checked while it is
    // up. A lookup afterwards gives null.
    ovCreatureSystem::Shutdown();
    EXPECT_EQ(ovCreatureFactory::s_pRegistry, nullptr);
    EXPECT_EQ(ovCreatureFactory::GetTypeFromCreatureName("ovCreatureRiduri"), nullptr);
}

// ---- attack tokens ----

TEST_F(ovCreatureSystemTest, NearerCreaturesTakeTokensFromFartherOnes)
{
    WriteLevel({{1, "ovPlayerCreature", true}});
    ovCreatureSystem::Startup("creature_Demo");
    // Allows two attackers at once. near then takes slot 0 and far slot 1, and both are full
    // before the table's cases begin.
    ovDifficultyData::s_simAttackingCreatures = 2;
    Walker* near = Add("", 10.0f);
    Walker* far = Add("", 20.0f);
    ASSERT_TRUE(ovCreatureSystem::CanAttackNow(near));
    ASSERT_TRUE(ovCreatureSystem::CanAttackNow(far));
    // The cases run in order on the same two slots, holders at 10 and 20. The asker at 30 finds
    // neither farther away, the one at 20 only ties with far, and the one at 15 passes over slot 0
    // and takes slot 1. A refused asker changes nothing.
    const struct
    {
        float x;
        bool granted;
        ovCreatureBase* displaced;
    } cases[] = {
        {30.0f, false, nullptr}, // farther than both
        {20.0f, false, nullptr}, // as near as the farther holder: it keeps its token
        {15.0f, true, far},      // takes the first slot whose holder is farther
    };
    for (const auto& c : cases)
    {
        Walker* asker = Add("", c.x);
        EXPECT_EQ(ovCreatureSystem::CanAttackNow(asker), c.granted) << c.x;
        if (c.displaced != nullptr)
        {
            EXPECT_EQ(ovCreatureSystem::GetAttackTokenHolder(0), near);
            EXPECT_EQ(ovCreatureSystem::GetAttackTokenHolder(1), asker);
        }
    }
    // A holder asks again: true, nothing changes. Leaving play gives the token back.
    EXPECT_TRUE(ovCreatureSystem::CanAttackNow(near));
    // near held its token without ever being spawned, so it has to enter the active list before it
    // can be removed from it.
    ovCreatureSystem::SpawnCreature(near, 0);
    ovCreatureSystem::RemoveFromActiveList(near, true);
    EXPECT_EQ(ovCreatureSystem::GetAttackTokenHolder(0), nullptr);
    ovCreatureSystem::ReleaseAttackToken(near); // holds none: nothing

    // Without a player nobody is nearer: only free slots are given.
    ovPlayerManager::GetInstance()->DeregisterPlayer(*ovCreatureSystem::GetCreature(0));
    // Slot 0 was freed above, so lone gets it. The next asker finds both slots taken and is
    // refused.
    Walker* lone = Add("", 1.0f);
    EXPECT_TRUE(ovCreatureSystem::CanAttackNow(lone));
    EXPECT_FALSE(ovCreatureSystem::CanAttackNow(Add("", 0.5f)));
    // With no player to measure from, the squared distance is a fixed 1.0e6, whatever the
    // creature's position.
    EXPECT_EQ(lone->GetDistanceToPlayerSquared(), 1.0e6f);
    ovDifficultyData::s_simAttackingCreatures = 0;
    EXPECT_FALSE(ovCreatureSystem::CanAttackNow(Add()));
}

// ---- sector generators ----

class ovCreatureSystemSectorTest : public ovCreatureSystemTest
{
protected:
    // Sector generators of the IDs, placed 10 units apart along x, "Generate" true, and a player.
    void WriteSectors(const std::vector<int>& sectorIds)
    {
        // The new type goes in front of the dictionary's last closing brace, which keeps it inside
        // the dictionary block. It inherits from Creature and adds SectorID.
        std::string dictionary = ovTest::CreatureDictionaryText();
        dictionary.insert(dictionary.rfind('}'), "\t~CreatureSectorGenerator\n\t{\n\t\t:Creature\n\t\tInteger \"False\" "
                                                 "\"SectorID\" -1 \"\"\n\t}\n");
        Write("host/creature.tmd", dictionary);
        // Each type in the file's own dictionary lists its fields, and an instance gives its
        // values in that order, parent types first: position, Generate, class name, then SectorID.
        // The player gets ID 100, well clear of the generators' IDs, which count up from 1.
        std::string text = "3505\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n"
                           "\t~Marker\n\t{\n\t\t\"Position\"\n\t}\n"
                           "\t~Creature\n\t{\n\t\t\":Marker\"\n\t\t\"Generate\"\n\t\t\"ScriptClassName\"\n\t}\n"
                           "\t~CreatureSectorGenerator\n\t{\n\t\t\":Creature\"\n\t\t\"SectorID\"\n\t}\n"
                           "}\n~Instances\n{\n"
                           "\t~Creature\n\t{\n\t\tObjectId:       100\n\t\tDefault\n\t\tNotDefault true\n"
                           "\t\tNotDefault \"ovPlayerCreature\"\n\t}\n";
        int id = 1;
        for (int sector : sectorIds)
        {
            // For {5, 2, 9} the second round writes object ID 2 at position 20 0 0 with SectorID
            // 2. Placement order and sector order thus differ.
            text += "\t~CreatureSectorGenerator\n\t{\n\t\tObjectId:       " + std::to_string(id) + "\n\t\tNotDefault " +
                    std::to_string(10 * id) + " 0 0\n\t\tNotDefault true\n\t\tNotDefault "
                    "\"ovCreatureSectorGenerator\"\n\t\tNotDefault " +
                    std::to_string(sector) + "\n\t}\n";
            ++id;
        }
        Write("host/creature_Demo.tdb", text + "}\n");
    }
};

TEST_F(ovCreatureSystemSectorTest, ANegativeSectorIdIsFatalOnlyWhenCompared)
{
    // A single generator needs no sorting, so its negative ID is never looked at.
    WriteSectors({-1});
    ovCreatureSystem::Startup("creature_Demo");
    EXPECT_EQ(ovCreatureSystem::GetTotalSectorGenerators(), 1);
    // The running system has to go down first; otherwise the next Startup would die of being
    // already up, with another message than the one expected.
    ovCreatureSystem::Shutdown();
    WriteSectors({4, -3});
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCreatureSystem::Startup("creature_Demo");
        },
        "\\[ovCreatureSystem::CompareSectorGenerators\\] Sector Generator \\(Marrow ID: 2\\) has an invalid "
        "SectorID of -3");
}

TEST_F(ovCreatureSystemSectorTest, WarpsTakeTheSectorsInOrderThenAdvanceTheSubLevel)
{
    WriteSectors({5, 2, 9});
    ovCreatureSystem::Startup("creature_Demo");
    ASSERT_EQ(ovCreatureSystem::GetTotalSectorGenerators(), 3);
    std::vector<int> sorted;
    for (int i = 0; i < 3; ++i)
        sorted.push_back(ovCreatureSystem::GetSectorGenerator(i)->GetSectorID());
    // After sorting, index 0 is sector 2 at x 20, index 1 is sector 5 at x 10 and index 2 is
    // sector 9 at x 30.
    EXPECT_EQ(sorted, (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(ovCreatureSystem::GetActiveSectorGenerator(), nullptr);
    // Named by their place in the file, not by sector order: index 0 was written second and index
    // 1 first.
    ovCreatureSectorGenerator* second = ovCreatureSystem::GetSectorGenerator(0);
    ovCreatureSectorGenerator* first = ovCreatureSystem::GetSectorGenerator(1);
    EventCount advance;
    ovEvent::WaitEvent("AdvanceSubLevel", &advance);
    auto* player = static_cast<ovPlayerCreature*>(ovCreatureSystem::FindCreature(100));

    // With no generator active yet, the warp goes to the lowest sector, 2, and takes the player to
    // its x of 20.
    EXPECT_TRUE(ovCreatureSystem::WarpToNextSectorGenerator());
    EXPECT_EQ(ovCreatureSystem::GetActiveSectorGenerator(), second);
    EXPECT_EQ(player->GetPosition().x, 20.0f);
    // Triggering another makes it current and ends the one before, for good.
    first->Trigger();
    EXPECT_EQ(ovCreatureSystem::GetActiveSectorGenerator(), first);
    EXPECT_EQ(second->GetStatus(), ovCreatureBase::StatusInactive);
    // The slot of an ended generator is emptied, so code that goes through the generators by index
    // must expect null.
    EXPECT_EQ(ovCreatureSystem::GetSectorGenerator(0), nullptr);
    ovCreatureSystem::ClearActiveSectorGenerator(second); // not current: nothing
    EXPECT_EQ(ovCreatureSystem::GetActiveSectorGenerator(), first);

    // Goes on from sector 5, the one triggered by hand, to sector 9.
    ovCreatureSystem::WarpToNextSectorGenerator();
    EXPECT_EQ(ovCreatureSystem::GetActiveSectorGenerator()->GetSectorID(), 9);
    EXPECT_EQ(player->GetPosition().x, 30.0f);
    EXPECT_EQ(advance.m_calls, 0);
    // No sector follows 9, so this warp sends the event. The check for zero before it shows that
    // the earlier warps did not.
    ovCreatureSystem::WarpToNextSectorGenerator();
    EXPECT_EQ(advance.m_calls, 1);
    ovEvent::UnwaitEvent(&advance);
}

// ---- the demo level ----

TEST_F(ovCreatureSystemTest, TheDemoLevelsDifficultyChangerPlaysAndAppliesNearThePlayersStart)
{
    // Replaces the in-game context from SetUp and must do so before Startup. The files come from
    // the repository's disc here, so neither WriteLevel nor StartPool is called.
    ovTransientOptions::SetGameContext(ovGameContext_None);
    hrTest::UseRepositoryDisc();
    // Started before the level is built; TearDown takes it down again.
    ovCollisionManager::Startup();
    ovCreatureSystem::Startup("LEVELS/DEMO/creature_Demo");
    ovCreatureBase* changer = ovCreatureSystem::FindCreature(4);
    ASSERT_NE(changer, nullptr);
    ASSERT_TRUE(*changer->GetTypeInfo() == ovDifficultyChanger::c_typeInfo);
    // The dictionary's species data of the Riduri.
    const ovCreatureDataManager::ElementMap* riduri =
        ovCreatureDataManager::GetSpeciesData(ovCreatureRiduri2::c_typeInfo);
    ASSERT_NE(riduri, nullptr);
    EXPECT_EQ(riduri->at(ovInitialCreatureData::DataElementScorePoints), 25);
    EXPECT_EQ(riduri->at(ovInitialCreatureData::DataElementClipSize), 12);
    // The pools: -1 keeps a pick-up's placement ID, another ID is written into it.
    ovCreatureBase* pickup = ovCreatureSystem::GetFreeWeaponPickup(-1);
    ASSERT_NE(pickup, nullptr);
    // The same ID coming back on a second request shows that -1 writes nothing into the pick-up,
    // while 77 below is written.
    const int32_t id = pickup->GetPlacementId();
    EXPECT_EQ(ovCreatureSystem::GetFreeWeaponPickup(-1)->GetPlacementId(), id);
    EXPECT_EQ(ovCreatureSystem::GetFreeWeaponPickup(77)->GetPlacementId(), 77);

    // 300 steps of 1/30 add up to 10, time enough for the placed changer to take effect. It must
    // still be in play afterwards and be the last changer noted, with its limit of three attackers
    // in force.
    for (int step = 0; step < 300; ++step)
        ovCreatureSystem::Update(c_step);
    EXPECT_TRUE(Listed(changer));
    EXPECT_EQ(changer->GetStatus(), ovCreatureBase::StatusActive);
    EXPECT_EQ(ovDifficultyData::s_lastChanger, changer);
    EXPECT_EQ(ovDifficultyData::s_simAttackingCreatures, 3);
}

} // namespace

} // namespace creatureSystemTest
