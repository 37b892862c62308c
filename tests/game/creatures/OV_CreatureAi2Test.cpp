// The AI creature: its action options, the choice of its next node, its fatal accessors, its drops,
// a player weapon's hit, dying, and the option that keeps a creature from waking by distance or sight.

#include "game/creatures/OV_CreatureAi2.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedAiCreature.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureActivation.h"
#include "game/creatures/kinds/OV_CreatureVovudedo.h"
#include "game/enemies/OV_EnemyCreatures.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupManager.h"
#include "game/incidentals/OV_PickupWeapon.h"

#include <gtest/gtest.h>

#include <string>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace ai2Test
{

using ovTest::CommandNodePlacement;
using ovTest::EventLog;
using ovTest::ScriptedAiCreature;
using ovTest::ScriptedBody;

// One step of a thirtieth of a second. The waiting and dying test below relies on one Update
// taking exactly this much off a timer.
constexpr float c_step = 1.0f / 30.0f;

class ovCreatureAi2Test : public ovTest::CommandNodeLevel
{
protected:
    // The scripted bodies and creatures are handed the address of this log. As a fixture member it
    // outlives the locals of a test body, so they can still reach it while they are destroyed.
    EventLog m_log;
};

// Options 4 and 5 give up the creature's node before their mode runs, also when FindNextNode only
// looks at a link of that option.
TEST_F(ovCreatureAi2Test, DieAndChargeOptionsReleaseTheNode)
{
    StartLevel({{1, 0.0f, 0.0f, 1, 1, {2}}, {2, 5.0f, 0.0f, 4, 1, {}}, {3, 0.0f, 5.0f, 5, 1, {}}});
    for (int option : {4, 5})
    {
        SCOPED_TRACE(option);
        ScriptedAiCreature creature(&Placement(1), &m_log);
        ovCommandNode* own = Node(1);
        // The hold is recorded in two places: Allocate notes the creature in the node,
        // SetCommandNode notes the node in the creature. Both are set here so that the release has
        // a node to find and a holder that matches.
        ASSERT_TRUE(own->Allocate(&creature, nullptr));
        creature.SetCommandNode(own);
        // The cast gives both branches of the conditional one common pointer type, so that either
        // mode can be compared with the returned base pointer.
        ovAiModeActionOptionBase* expected =
            option == 4 ? static_cast<ovAiModeActionOptionBase*>(&creature.m_die) : &creature.m_charge;
        EXPECT_EQ(creature.GetModeActionOption(option), expected);
        EXPECT_EQ(own->CurrentlyAllocatedTo(), nullptr);

        // The lookup above has just freed the node, and Allocate refuses a node that is still
        // held, even by the same creature. The creature still has node 1 as its command node,
        // which is why FindNextNode can follow the link to node 2 without another SetCommandNode.
        ASSERT_TRUE(own->Allocate(&creature, nullptr));
        EXPECT_EQ(creature.FindNextNode(), Node(2));
        EXPECT_EQ(own->CurrentlyAllocatedTo(), nullptr) << "released while scanning";
    }
}

TEST_F(ovCreatureAi2Test, OptionsSelectTheirModes)
{
    // No nodes are needed: choosing a mode for an option works on a creature that has neither been
    // initialised nor given a command node.
    StartLevel({});
    ScriptedAiCreature creature(&Placement(1), &m_log);
    // A null mode marks an option that is known but has no mode of its own, which is not the same
    // as an unknown option. Values 4 and 5 are left out because their lookup also releases the
    // node, which the test above covers.
    const struct
    {
        int option;
        ovAiModeActionOptionBase* mode;
    } cases[] = {{0, &creature.m_shoot},        {1, nullptr},
                 {2, nullptr},                  {3, nullptr},
                 {6, &creature.m_jump},         {7, nullptr},
                 {8, &creature.m_squatAttack},  {9, &creature.m_ambushAttack},
                 {10, &creature.m_ambushAttack}, {11, nullptr},
                 {12, &creature.m_idle},        {13, nullptr},
                 {14, &creature.m_squatStart},  {15, nullptr},
                 {16, nullptr},                 {17, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(creature.GetModeActionOption(c.option), c.mode) << c.option;
    // Options 9 and 10 return the same mode object, and the lookup itself sets the direction the
    // ambush will use. Asking 10 first and 9 second shows the flag go to false and then to true,
    // so the answer depends on the latest lookup.
    creature.GetModeActionOption(10);
    EXPECT_FALSE(creature.GetAmbushDirection());
    creature.GetModeActionOption(9);
    EXPECT_TRUE(creature.GetAmbushDirection());
}

TEST_F(ovCreatureAi2Test, AnUnknownOptionIsFatalWithItsValue)
{
    StartLevel({});
    ScriptedAiCreature creature(&Placement(1), &m_log);
    // The values lie just below the range, just above it and far beyond it: 0 to 17 are known, so
    // -1 and 18 are the nearest values that must stop the program.
    for (int option : {-1, 18, 99})
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                creature.GetModeActionOption(option);
            },
                     "\\[ovCreatureAi2::GetModeActionOption\\] - Request for unknown ActionOption. " +
                         std::to_string(option))
            << option;
}

// A kind that supplies none of the modes the generic modes call without testing.
class Bare : public ovCreatureAi2
{
public:
    // The creature has no placement at all. The mode needs its owner before use, and the
    // constructor body can set it because the members already exist by then.
    Bare() : ovCreatureAi2(nullptr) { m_standStill.SetOwner(this); }
    const kswString& GetActorName() const override { return m_name; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_standStill; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_standStill; }
    // GetActorName returns a reference, so the name has to live as long as the creature and cannot
    // be a temporary. The expected fatal messages contain this text.
    kswString m_name = "ovActorRiduri2";
    ovAiModeStandStill m_standStill;
};

TEST_F(ovCreatureAi2Test, MissingCalledModesAreFatalNamingActorAndMode)
{
    // The first five rows expect the name of a mode class in the message, the last two the name of
    // the accessor itself. Renaming either changes the text matched here.
    const struct
    {
        // Lambdas without captures convert to a plain function pointer, so each row can carry the
        // accessor it calls.
        void (*ask)(Bare&);
        const char* mode;
    } cases[] = {
        {[](Bare& b) { b.GetModeWait(); }, "ovAiModeWait"},
        {[](Bare& b) { b.GetModeStandup(); }, "ovAiModeStandup"},
        {[](Bare& b) { b.GetModeSquat(); }, "ovAiModeSquat"},
        {[](Bare& b) { b.GetModeAmbushJump(); }, "ovAiModeAmbushJump"},
        {[](Bare& b) { b.GetModeActorAttack(); }, "ovAiModeActorAttack"},
        {[](Bare& b) { b.GetModeGotoNextNode(); }, "GetModeGotoNextNode"},
        {[](Bare& b) { b.GetModeCommandNodeFollow(); }, "GetModeCommandNodeFollow"},
    };
    for (const auto& c : cases)
    {
        Bare bare;
        // The death statement runs in a child process, so the fatal stop does not end the loop and
        // the next row can be tested.
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                c.ask(bare);
            },
                     std::string("\\[ovCreatureAi2\\] CreatureovActorRiduri2 does not have a Mode ") + c.mode)
            << c.mode;
    }
    // The others answer null.
    Bare bare;
    // These accessors do not stop the program, so code that calls them has to test the result
    // before using it.
    EXPECT_EQ(bare.GetModeAlert(), nullptr);
    EXPECT_EQ(bare.GetModeReload(), nullptr);
    EXPECT_EQ(bare.GetModeShootAtPlayer(), nullptr);
}

// From node 1: a forced command (4), a plain link (2) and two action links (3: idle, 5: shoot).
TEST_F(ovCreatureAi2Test, TheNextNodeIsAFreeForcedOneThenAnActionThenAPlainOne)
{
    // The plain link to 2 comes first in node 1's list. A choice of 3 or 5 while 2 is free
    // therefore shows that action links win over link order.
    StartLevel({{1, 0.0f, 0.0f, 1, 1, {2, 3, 5}, 4},
                {2, 1.0f, 0.0f, 1, 1, {}},
                {3, 2.0f, 0.0f, 12, 1, {}},
                {4, 3.0f, 0.0f, 1, 1, {}},
                {5, 4.0f, 0.0f, 0, 1, {}}});
    ovTest::RecordingCreature other;
    const struct
    {
        std::vector<int> heldByOther;
        bool shootIsFatal;
        // The index is floor(candidates x draw / 65536). With 3 and 5 free, 40000 gives
        // floor(1.22) = 1, which is node 5. With one candidate left, even 65535 gives index 0, so
        // a high draw cannot run past the end.
        uint32_t draw; // the random value the choice uses
        int expected;  // 0: none
    } cases[] = {
        {{}, false, 0, 4},
        {{4}, false, 0, 3},           // group A in link order: 3, 5
        {{4}, false, 40000, 5},       // floor(2 x 40000 / 65536) = 1
        {{4}, true, 40000, 3},        // a mode answering IsFatalError is skipped
        {{4, 3}, false, 65535, 5},
        {{4, 3, 5}, false, 0, 2},     // only the plain link is left
        {{4, 3, 5, 2}, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // The level has no node 9, so the placement offers no node to start from. The search
        // begins at the node given by SetCommandNode.
        ScriptedAiCreature creature(&Placement(9), &m_log);
        creature.m_shoot.m_fatal = c.shootIsFatal;
        creature.SetCommandNode(Node(1));
        for (int id : c.heldByOther)
            ASSERT_TRUE(Node(id)->Allocate(&other, nullptr));
        // Seeded directly before the search, so that the row's value is the next one drawn. Any
        // other random draw placed between these two lines would use it up.
        m_random->Seed(shRandomGenerator::StateBefore(c.draw));
        EXPECT_EQ(creature.FindNextNode(), c.expected != 0 ? Node(c.expected) : nullptr);
        // All rows share one graph. A node left held would make the next row's Allocate fail, as
        // with node 4, which is held from the second row on.
        for (int id : c.heldByOther)
            Node(id)->Release(&other);
    }
    // Without links and forced command: none.
    ScriptedAiCreature creature(&Placement(9), &m_log);
    creature.SetCommandNode(Node(2));
    EXPECT_EQ(creature.FindNextNode(), nullptr);
}

// A player weapon's hit wakes a sleeping creature and counts as an accurate shot of every player.
TEST_F(ovCreatureAi2Test, APlayerWeaponHitWakesASleeperAndCountsAnAccurateShot)
{
    StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
    ScriptedBody body(&m_log);
    ScriptedAiCreature creature(&Placement(1), &m_log);
    creature.Initialise(&body);
    ASSERT_FALSE(creature.GetActivation().HasBeenActivated());
    // A reference, so the later reads see the live counter. The test compares with the value read
    // beforehand, because the count need not start at zero.
    ovMetaGameStatistics& statistics =
        ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, 0);
    const uint32_t before = statistics.GetProjectilesAccurate();

    // The empty braces zero the other fields, so the two collisions in this test differ only in
    // m_otherType.
    plxCollisionNode::ObjectCollisionData agent{};
    agent.m_otherType = 0x2;
    creature.HandleObjectCollision(&agent);
    EXPECT_FALSE(creature.GetActivation().HasBeenActivated()) << "the player's body is no weapon";
    EXPECT_EQ(statistics.GetProjectilesAccurate(), before);

    plxCollisionNode::ObjectCollisionData weapon{};
    weapon.m_otherType = 0x8;
    creature.HandleObjectCollision(&weapon);
    EXPECT_TRUE(creature.GetActivation().HasBeenActivated());
    EXPECT_EQ(creature.m_triggers, 1);
    EXPECT_TRUE(creature.IsTriggered());
    EXPECT_EQ(creature.GetCurrentMode(), &creature.m_trigger);
    EXPECT_EQ(statistics.GetProjectilesAccurate(), before + 1);
    // An awake creature still counts the shot.
    creature.HandleObjectCollision(&weapon);
    // Waking and counting are separate: the second hit leaves the trigger count at 1 but still
    // raises the accurate shots to two above the start.
    EXPECT_EQ(creature.m_triggers, 1);
    EXPECT_EQ(statistics.GetProjectilesAccurate(), before + 2);
}

// While the death plays the mode rests and the body plays on; a finished death ends the creature.
TEST_F(ovCreatureAi2Test, ADyingCreaturesModeIsNotUpdated)
{
    StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
    ScriptedBody body(&m_log);
    ScriptedAiCreature creature(&Placement(1), &m_log);
    creature.Initialise(&body);
    // The wait serves as a clock for the mode. Its time left falls only when the mode is updated,
    // while m_updates counts the body's updates, so the two can be told apart.
    creature.m_wait.Call(&creature.m_patrolMain, 5.0f);
    creature.Update(c_step);
    EXPECT_NEAR(creature.m_wait.GetTimeLeft(), 5.0f - c_step, 1e-6f);
    EXPECT_EQ(body.m_updates, 1);

    body.m_health = 0.0f;
    creature.Update(c_step);
    creature.Update(c_step);
    EXPECT_EQ(creature.GetStatus(), ovCreatureBase::StatusDying);
    // Two more steps have run, yet the timer still stands at about 4.967 from the first one. The
    // body's count went from 1 to 3 in the same time.
    EXPECT_NEAR(creature.m_wait.GetTimeLeft(), 5.0f - c_step, 1e-6f);
    EXPECT_EQ(body.m_updates, 3);

    body.m_dead = true;
    creature.Update(c_step);
    EXPECT_EQ(creature.GetStatus(), ovCreatureBase::StatusInactive);
    EXPECT_EQ(creature.GetCurrentMode(), nullptr);
    // The step that finds the body dead ends the creature without updating the body again, so the
    // count stays at 3.
    EXPECT_EQ(body.m_updates, 3);
}

// Option 15 on the own node: no distance or sight test wakes it; an event still does.
TEST_F(ovCreatureAi2Test, OptionFifteenIgnoresDistanceAndSight)
{
    // Both nodes lie at the same spot and the player stands 1 away, well within the proximity of
    // 5. The option is then the only difference that can decide whether the creature wakes.
    StartLevel({{1, 0.0f, 0.0f, 15, 1, {}}, {2, 0.0f, 0.0f, 1, 1, {}}});
    PlacePlayer(mlVector3D(1.0f, 0.0f, 0.0f));
    for (int id : {1, 2})
    {
        SCOPED_TRACE(id);
        dkObject& placement = Placement(id);
        placement.AddData("ActivationProximity", 5.0f);
        placement.AddData("ActivationEvent", kswString("Wake"));
        ScriptedBody body(&m_log);
        ScriptedAiCreature creature(&placement, &m_log);
        creature.SetUID(0);
        creature.Initialise(&body);
        EXPECT_EQ(creature.GetActivation().IsSightEnabled(), id != 1);
        // Distance is tested only on the step whose count matches the UID modulo 7. Seven steps in
        // a row meet every remainder once, so the test is reached whatever the frame count was at
        // the start.
        for (int frame = 0; frame < 7; ++frame)
        {
            ovCreatureSystem::Update(c_step);
            creature.Update(c_step);
        }
        EXPECT_EQ(creature.GetActivation().HasBeenActivated(), id != 1);
        // For node 2 this comes after the distance test has already woken the creature. For node 1
        // it is the first thing that wakes it.
        ovEvent::TriggerEvent("Wake", nullptr);
        EXPECT_TRUE(creature.GetActivation().HasBeenActivated());
        // Option 15 wakes into the trigger mode that leaves the actor as it is; others reset it.
        if (id == 1)
        {
            EXPECT_EQ(creature.GetCurrentMode(), &creature.m_triggerNoReset);
        }
        else
        {
            EXPECT_EQ(creature.m_trigger.GetState(), 4);
        }
    }
}

// Mends: a placement that is no command node, or a patrol link to something that is no node, leaves
// the creature standing with one trace line.
TEST_F(ovCreatureAi2Test, WithoutItsNodesACreatureStandsAndSaysSoOnce)
{
    // The only node is 1, so neither placement 5 nor the marker 77 it links to can be found in the
    // graph.
    StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
    dkObject& marker = Placement(77);
    dkObject& placement = Placement(5);
    AddLink(placement, "PatrolNode", &marker);
    ScriptedBody body(&m_log);
    ScriptedAiCreature creature(&placement, &m_log);
    creature.Initialise(&body);
    creature.Update(c_step);
    creature.Update(c_step);
    EXPECT_EQ(creature.m_patrolMain.GetState(), 1);
    // Comparing the whole vector checks the number of lines as well as the text: two updates must
    // leave a single line.
    EXPECT_EQ(creature.m_traces, std::vector<std::string>{"PatrolNode 77 is no command node: standing still"});

    // The attack mode looks for the creature's own node instead of the patrol link, so it reports
    // a second, different line, and again only once over two updates.
    creature.m_attackMain.Call(nullptr);
    creature.Update(c_step);
    creature.Update(c_step);
    EXPECT_EQ(creature.GetCurrentMode(), &creature.m_attackMain);
    EXPECT_EQ(creature.GetCommandNode(), nullptr);
    ASSERT_EQ(creature.m_traces.size(), 2u);
    EXPECT_EQ(creature.m_traces[1], "placement 5 is no command node: standing still");
}

// Drops, on the demo level whose pools hold the pick-ups.
class ovCreatureAi2DropTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        hrTest::UseRepositoryDisc();
        ovCollisionManager::Startup();
        ovPickupManager::Startup(nullptr);
        ovCreatureSystem::Startup("LEVELS/DEMO/creature_Demo");
        // A multiplier of 0 on every level keeps random drops from coming up, whichever sub-level
        // a row selects.
        for (int level = 0; level < c_ovMetaGameLevelCount; ++level)
            ovMetaGameTransientData::SetLevelDifficultyMultiplier(level, ovMetaGameDifficultyMultiplierType_PickupDrop,
                                                                  0.0f);
    }
    void TearDown() override
    {
        // The systems are shut down in the reverse of their start order. The multipliers are
        // static data that outlive the test, so they are put back to 1 for the tests that follow.
        ovCreatureSystem::Shutdown();
        ovPickupManager::Shutdown();
        ovCollisionManager::Shutdown();
        for (int level = 0; level < c_ovMetaGameLevelCount; ++level)
            ovMetaGameTransientData::SetLevelDifficultyMultiplier(level, ovMetaGameDifficultyMultiplierType_PickupDrop,
                                                                  1.0f);
        ovTest::CommandNodeLevel::TearDown();
    }
    // The pick-ups of the kind in play.
    template <typename Pickup>
    static std::vector<Pickup*> InPlay()
    {
        // The result keeps the order of the active list. The tests below take front() as the
        // pick-up just dropped, so they depend on where a newly activated creature enters that
        // list. The type is compared before the cast, because the list holds creatures of other
        // kinds too.
        std::vector<Pickup*> found;
        for (ovCreatureBase* c = ovCreatureSystem::GetFirstActiveCreature(); c != nullptr; c = c->GetNextActive())
            if (*c->GetTypeInfo() == Pickup::c_typeInfo)
                found.push_back(static_cast<Pickup*>(c));
        return found;
    }

    EventLog m_log;
};

TEST_F(ovCreatureAi2DropTest, AKilledCreatureDropsWhatItsPlacementSays)
{
    // The level may already have pick-ups in play, so the rows check the change in number and not
    // the number itself.
    const size_t healthBefore = InPlay<ovPickupHealth>().size();
    const size_t weaponsBefore = InPlay<ovPickupWeapon>().size();
    // Health wins over a weapon: the first row sets both fields and gets only health. The points
    // are not passed on as they are: 30 yields a pick-up of 50 and 20 one of 25. Weapon type 0 is
    // a real type, hence -1 for no field. The droid drops a weapon even though the multiplier is
    // 0.
    const struct
    {
        int healthPoints; // -1: no field
        int weaponType;   // -1: no field
        bool randomDrop;
        bool hoverDroidInSubLevel13;
        int health;       // points of the health pick-up dropped, 0: none
        int weapon;       // type of the weapon pick-up dropped, -1: none, -2: any
    } cases[] = {
        {30, 2, false, false, 50, -1},
        {20, -1, false, false, 25, -1},
        {-1, 0, false, false, 0, 0},
        {-1, -1, true, false, 0, -1},
        {-1, -1, true, true, 0, -2},
        {-1, -1, false, false, 0, -1},
    };
    int id = 100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(id);
        // Each row takes a new ID and so a new placement, because the fields added for one row
        // would otherwise still be there for the next.
        dkObject& placement = Placement(id++);
        placement.AddData("Position", mlVector3D(2.0f, 3.0f, 0.0f));
        if (c.healthPoints >= 0)
            placement.AddData("HealthPoints", c.healthPoints);
        if (c.weaponType >= 0)
            placement.AddData("WeaponType", c.weaponType);
        AddBool(placement, "RandomPickupDrop", c.randomDrop);
        // Set before either creature is made, so that construction, PostStartup and the drop all
        // see the same sub-level.
        ovMetaGameTransientData::SetSubLevel(c.hoverDroidInSubLevel13 ? 13 : 7);
        ScriptedBody body(&m_log);
        body.m_position = mlVector3D(2.0f, 3.0f, 0.0f);
        ovCreatureHoverDroid droid(&placement);
        ScriptedAiCreature scripted(&placement, &m_log);
        ovCreatureAi2& creature = c.hoverDroidInSubLevel13 ? static_cast<ovCreatureAi2&>(droid) : scripted;
        creature.PostStartup(&placement);
        // The hover droid reports 2 although its placement also sets the flag, so its own rule
        // takes precedence over the value 1 that the flag gives other creatures.
        EXPECT_EQ(creature.GetRandomPickupDrop(), c.hoverDroidInSubLevel13 ? 2 : c.randomDrop ? 1 : 0);
        creature.Initialise(&body);
        // The status change itself makes the drop: the pick-ups are counted right after it, with
        // no update in between.
        creature.SetStatus(ovCreatureBase::StatusDead, true);

        const std::vector<ovPickupHealth*> healths = InPlay<ovPickupHealth>();
        const std::vector<ovPickupWeapon*> weapons = InPlay<ovPickupWeapon>();
        ASSERT_EQ(healths.size(), healthBefore + (c.health != 0 ? 1 : 0));
        ASSERT_EQ(weapons.size(), weaponsBefore + (c.weapon != -1 ? 1 : 0));
        ovPickupBase* dropped = nullptr;
        if (c.health != 0)
        {
            EXPECT_EQ(healths.front()->GetPoints(), c.health);
            dropped = healths.front();
        }
        if (c.weapon != -1)
        {
            if (c.weapon >= 0)
            {
                EXPECT_EQ(weapons.front()->GetType(), c.weapon);
            }
            EXPECT_EQ(weapons.front()->GetLevel(), 1);
            dropped = weapons.front();
        }
        if (dropped != nullptr)
        {
            // Thrown from where the creature stood, under the creature's placement ID.
            EXPECT_EQ(dropped->GetPlacementId(), creature.GetPlacementId());
            EXPECT_NEAR(dropped->GetPosition().x, 2.0f, 1e-5f);
            EXPECT_NEAR(dropped->GetPosition().y, 3.0f, 1e-5f);
            // Takes the pick-up out of play again, so that the next row starts from the same count
            // as this one.
            dropped->SetStatus(ovCreatureBase::StatusDead, false);
        }
    }
}

TEST_F(ovCreatureAi2DropTest, ARandomDropThatComesUpGivesAWeaponButNeverForAVovudedo)
{
    // Every draw is below a probability this large.
    for (int level = 0; level < c_ovMetaGameLevelCount; ++level)
        ovMetaGameTransientData::SetLevelDifficultyMultiplier(level, ovMetaGameDifficultyMultiplierType_PickupDrop,
                                                              1000.0f);
    ovMetaGameTransientData::SetSubLevel(7);
    const size_t weaponsBefore = InPlay<ovPickupWeapon>().size();
    const struct
    {
        bool vovudedo;
        size_t dropped;
    } cases[] = {{false, 1}, {true, 0}};
    int id = 200;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.vovudedo ? "Vovudedo" : "another kind");
        dkObject& placement = Placement(id++);
        AddBool(placement, "RandomPickupDrop", true);
        ScriptedBody body(&m_log);
        ScriptedAiCreature scripted(&placement, &m_log);
        ovCreatureVovudedo vovudedo(&placement);
        ovCreatureAi2& creature = c.vovudedo ? static_cast<ovCreatureAi2&>(vovudedo) : scripted;
        creature.PostStartup(&placement);
        // Both kinds report 1 here, so the Vovudedo is not excluded when it reads its placement.
        // The difference shows only when it dies, where the count must stay unchanged.
        ASSERT_EQ(creature.GetRandomPickupDrop(), 1);
        creature.Initialise(&body);
        creature.SetStatus(ovCreatureBase::StatusDead, true);
        const std::vector<ovPickupWeapon*> weapons = InPlay<ovPickupWeapon>();
        ASSERT_EQ(weapons.size(), weaponsBefore + c.dropped);
        // Only the first row leaves a weapon behind. It is removed so that the Vovudedo's row can
        // expect exactly the count from before.
        if (c.dropped != 0)
            weapons.front()->SetStatus(ovCreatureBase::StatusDead, false);
    }
}

} // namespace ai2Test
