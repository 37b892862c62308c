// The generators in a test-written sub-level run by the creature system: the start and the all-dead
// test, queued spawns, pick-ups handed to the active sector generator, sector generators taking over
// and the suicide event.

#include "game/creatures/OV_CreatureGenerator.h"

#include "tests/game/support/OV_PlacedLevel.h"

#include "game/creatures/OV_CreatureSectorGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using ovTest::TypedPlacement;

class ovCreatureGeneratorTest : public ovTest::PlacedLevel
{
protected:
    static std::string LinkText(const std::vector<int>& links)
    {
        std::string text = std::to_string(links.size());
        for (int link : links)
        {
            text += ' ';
            text += std::to_string(link);
        }
        return text;
    }
    // A plain generator woken by "Go<id>" that fires "AllDead<id>".
    static TypedPlacement Generator(int id, const std::vector<int>& links,
                                    std::vector<std::pair<std::string, std::string>> values = {},
                                    const char* type = "CreatureGenerator", const char* scriptClass = "ovCreatureGenerator")
    {
        values.push_back({"Links", LinkText(links)});
        values.push_back({"ActivationEvent", "\"Go" + std::to_string(id) + "\""});
        values.push_back({"EventWhenAllDead", "\"AllDead" + std::to_string(id) + "\""});
        return TypedPlacement{id, type, scriptClass, true, values};
    }
    static TypedPlacement Sector(int id, int sector, const std::vector<int>& links)
    {
        return Generator(id, links, {{"SectorID", std::to_string(sector)}}, "CreatureSectorGenerator",
                         "ovCreatureSectorGenerator");
    }
    void Go(int id) { ovEvent::TriggerEvent(("Go" + std::to_string(id)).c_str(), nullptr); }
    void Watch(int id) { m_events.Watch(("AllDead" + std::to_string(id)).c_str()); }
    int AllDead(int id) const { return m_events.Count("AllDead" + std::to_string(id)); }
};

TEST_F(ovCreatureGeneratorTest, LinksAliveAtTheStartLeaveNothingTrackedAndThePlainGeneratorDiesAtOnce)
{
    StartLevel({Generator(1, {2, 3, 4}), Linked(2, true), Linked(3, true), Sector(4, 1, {})});
    Watch(1);
    auto* generator = Find<ovCreatureGenerator>(1);
    Step(3);
    // Only its event wakes it.
    EXPECT_FALSE(generator->HasStarted());
    Go(1);
    Step();
    EXPECT_TRUE(generator->HasStarted());
    EXPECT_EQ(AllDead(1), 1);
    EXPECT_FALSE(generator->IsAlive());
    EXPECT_TRUE(Alive(2));

    // A sector generator lives on when all dead.
    Watch(4);
    Find(4)->Trigger();
    Step();
    EXPECT_EQ(AllDead(4), 1);
    EXPECT_TRUE(Alive(4));
    EXPECT_EQ(ovCreatureSystem::GetActiveSectorGenerator(), Find(4));
}

TEST_F(ovCreatureGeneratorTest, AQueuedSpawnIsTrackedFromItsParentingAndKillingTheGeneratorCancelsIt)
{
    StartPool(2);
    StartLevel({Generator(1, {2, 3}), Linked(2, false, c_body), Linked(3)});
    Watch(1);
    auto* generator = Find<ovCreatureGenerator>(1);
    Go(1);
    Step();
    // The bodiless link plays at once, the other waits in the queue, both tracked.
    EXPECT_TRUE(Alive(3));
    EXPECT_EQ(generator->GetTrackedChildren().size(), 2u);
    Kill(3);
    EXPECT_EQ(AllDead(1), 0);
    EXPECT_EQ(ovCreatureSystem::GetDelayedSpawnCount(), 0); // it landed at the end of the step
    EXPECT_TRUE(Alive(2));
    EXPECT_EQ(Find(2)->GetParent(), generator);
    Kill(2);
    EXPECT_EQ(AllDead(1), 1);
    EXPECT_FALSE(generator->IsAlive());

    // Killed while a child waits for its spawn: the spawn is cancelled, the generator dies.
    ovCreatureSystem::Shutdown();
    StartLevel({Generator(1, {2}), Linked(2, false, c_body)});
    Go(1);
    Find<ovCreatureGenerator>(1)->Update(c_step);
    ASSERT_EQ(ovCreatureSystem::GetDelayedSpawnCount(), 1);
    Find(1)->SetStatus(ovCreatureBase::StatusDead, false);
    EXPECT_FALSE(Alive(1));
    EXPECT_EQ(ovCreatureSystem::GetDelayedSpawnCount(), 0);
    EXPECT_EQ(Find(2)->GetParent(), nullptr);
    Step(2);
    EXPECT_FALSE(Alive(2));
}

TEST_F(ovCreatureGeneratorTest, APickupGoesToTheActiveSectorGeneratorAndASecondSectorEndsTheFirst)
{
    // Pick-ups bring their collision spheres.
    ovCollisionManager::Startup();
    StartLevel({Sector(1, 1, {5}), Sector(2, 2, {}), Generator(3, {4, 6}),
                TypedPlacement{4, "TestCreature", "ovPickupHealthImpl", false, {}}, Linked(5), Linked(6)});
    auto* first = Find<ovCreatureSectorGenerator>(1);
    first->Trigger();
    Step();
    EXPECT_TRUE(Alive(5));
    EXPECT_EQ(first->GetTrackedChildren().size(), 1u);

    // The pick-up a plain generator brings is neither tracked nor its child.
    Go(3);
    Step();
    ASSERT_TRUE(Alive(4));
    EXPECT_EQ(Find(4)->GetParent(), first);
    EXPECT_EQ(Find<ovCreatureGenerator>(3)->GetTrackedChildren().size(), 1u);
    Find(3)->SetStatus(ovCreatureBase::StatusDead, false);
    EXPECT_FALSE(Alive(6));
    EXPECT_TRUE(Alive(4));

    // The second sector kills the first with its tracked and other children.
    Find(2)->Trigger();
    EXPECT_EQ(ovCreatureSystem::GetActiveSectorGenerator(), Find(2));
    EXPECT_FALSE(first->IsAlive());
    EXPECT_FALSE(Alive(5));
    EXPECT_FALSE(Alive(4));
}

TEST_F(ovCreatureGeneratorTest, TheSuicideEventKillsTheGeneratorAndItsChildrenAndTheAllDeadEventFiresOnce)
{
    // The trigger brings its volume.
    ovCollisionManager::Startup();
    StartLevel({Generator(1, {2, 3, 4}, {{"SuicideEvent", "\"Die\""}}), Linked(2), Linked(3),
                TypedPlacement{4, "TriggerCreatureSphere", "ovTriggerCreatureSphere", false, {}}});
    Watch(1);
    Go(1);
    Step();
    ASSERT_TRUE(Alive(4));
    EXPECT_EQ(Find(4)->GetParent(), Find(1));
    EXPECT_EQ(Find<ovCreatureGenerator>(1)->GetTrackedChildren().size(), 2u);
    ovEvent::TriggerEvent("Die", nullptr);
    EXPECT_FALSE(Alive(1));
    EXPECT_FALSE(Alive(2));
    EXPECT_FALSE(Alive(3));
    EXPECT_FALSE(Alive(4));
    EXPECT_EQ(AllDead(1), 1);

    // Back in play it waits on its events again: a second start needs no Reset.
    ovCreatureSystem::SpawnCreature(Find(1), 0);
    Go(1);
    Step();
    EXPECT_TRUE(Alive(2));
    ovEvent::TriggerEvent("Die", nullptr);
    EXPECT_FALSE(Alive(2));
    EXPECT_EQ(AllDead(1), 2);
}

} // namespace
