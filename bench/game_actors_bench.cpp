// library: orv_game
// The contacts of a busy step: 10,000 object contacts, half of them with background objects (which
// take the world route), through an actor's collision handler to the body and then its creature.
// The reference hands the same contacts straight to the body's and the creature's reactions.

#include "game/actors/OV_ActorBase.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"

#include "tests/game/support/OV_PoolBody.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

constexpr int c_contacts = 10000;

// A model-less body that counts the contacts handed to it.
class BenchActor : public ovTest::PoolBody
{
public:
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData*) override { ++m_seen; }
    void DoHandleWorldCollision(plxCollisionNode::WorldCollisionData*) override { ++m_seen; }

    int m_seen = 0;
};

// Odd contacts are with a dynamic-background object, even ones with a player weapon.
std::vector<plxCollisionNode::ObjectCollisionData> Contacts()
{
    std::vector<plxCollisionNode::ObjectCollisionData> contacts(c_contacts);
    for (int i = 0; i < c_contacts; ++i)
    {
        contacts[i].m_position = mlVector3D(static_cast<float>(i), 1.0f, 2.0f);
        contacts[i].m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        contacts[i].m_otherType = (i & 1) != 0 ? 0x800 : 0x8;
    }
    return contacts;
}

void BM_ActorContacts(benchmark::State& state)
{
    std::vector<plxCollisionNode::ObjectCollisionData> contacts = Contacts();
    BenchActor actor;
    ovTest::RecordingCreature creature;
    creature.Initialise(&actor);
    ovActorBaseCollisionHandler* handler = actor.GetCollisionHandler();
    for (auto _ : state)
    {
        for (plxCollisionNode::ObjectCollisionData& contact : contacts)
            handler->HandleObjectCollision(&contact);
        creature.PostUpdate();
    }
    benchmark::DoNotOptimize(actor.m_seen + creature.m_contacts);
    state.SetItemsProcessed(state.iterations() * c_contacts);
}
BENCHMARK(BM_ActorContacts);

void BM_ActorContactsDirect(benchmark::State& state)
{
    std::vector<plxCollisionNode::ObjectCollisionData> contacts = Contacts();
    BenchActor actor;
    ovTest::RecordingCreature creature;
    creature.Initialise(&actor);
    for (auto _ : state)
    {
        for (plxCollisionNode::ObjectCollisionData& contact : contacts)
        {
            actor.DoHandleObjectCollision(&contact);
            creature.HandleObjectCollision(&contact);
        }
        creature.PostUpdate();
    }
    benchmark::DoNotOptimize(actor.m_seen + creature.m_contacts);
    state.SetItemsProcessed(state.iterations() * c_contacts);
}
BENCHMARK(BM_ActorContactsDirect);

} // namespace
