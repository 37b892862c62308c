// library: orv_game
// Arbitrary bytes as a sub-level's actor-pool file ("PoolData" of class names and counts), read as
// text from the host folder in game: a damaged file or an unknown class name stops the reading,
// never a crash, a read outside the data or a heap block left behind. Every class name of the
// factory makes a small body; the pool's bodies are all lent and returned again.

#include "fuzz/FUZZ_Harness.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorPool.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/player/OV_PlayerAnimationHandler.h"

#include "render/scene/SP_SceneNode.h"
#include "shell/SH_GameConfig.h"

#include "files/HR_Serialiser.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

// A body of a scene node and nothing else.
class FuzzBody : public ovActorBase
{
public:
    static ovActorBase* Make() { return new FuzzBody; }

    void Initialise(const mlVector3D&, const mlQuaternion&, ovCreatureBase*) override {}
    void Uninitialise() override { ++m_uninitialised; }
    void Update(float) override {}
    float GetHealth() const override { return 0.0f; }
    void SetHealth(float) override {}
    float GetMaxHealth() const override { return 0.0f; }
    bool IsDead() const override { return true; }
    ovCreatureBase* GetCreature() override { return nullptr; }
    void SetActive(bool) override {}
    mlVector3D GetPosition() override { return m_node.GetPosition(); }
    mlQuaternion GetOrientation() override { return mlQuaternionIdentity; }
    mlTransform GetTransform() override { return mlTransform(); }
    spSceneNode* GetNode() override { return &m_node; }
    bkAnimationActor* GetActor() override { return nullptr; }
    bool ValidTarget() const override { return false; }
    int GetTargetPositionCount() override { return 0; }
    bool GetTargetPosition(int, mlVector3D&) override { return false; }

    spSceneNode m_node;
    int m_uninitialised = 0;
};

const kswString* const c_names[] = {
    &ovActorFactory::c_NameRiduri2,   &ovActorFactory::c_NameMech,  &ovActorFactory::c_NameQueen,
    &ovActorFactory::c_NameKelortian, &ovActorFactory::c_NameDezev, &ovActorFactory::c_NameZoror,
};

// Reserved once for the most bodies of a class, so the checked inputs allocate nothing for it.
std::vector<ovActorBase*> s_lent;

// Lends every body of every class, then returns them all: each is taken out of play once.
void LendAndReturn(ovActorPool& pool)
{
    for (const kswString* name : c_names)
    {
        s_lent.clear();
        while (ovActorBase* body = pool.GetActorFromPool(*name))
            s_lent.push_back(body);
        if (static_cast<int>(s_lent.size()) != pool.GetActorPoolCount(*name))
            std::abort();
        for (ovActorBase* body : s_lent)
        {
            pool.ReturnActorToPool(*name, body);
            if (static_cast<FuzzBody*>(body)->m_uninitialised != 1)
                std::abort();
        }
    }
    ovPlayerAnimationHandler* player = pool.GetPlayerActorFromPool();
    if (player == nullptr || pool.TotalAllocatedActorCount() != 1)
        std::abort();
    pool.ReturnPlayerActorToPool(player);
    if (pool.TotalAllocatedActorCount() != 0)
        std::abort();
}

void Setup()
{
    fuzz::HostFolder::Make("actor-pool");
    // The player bodies are made for the meta-game's character.
    static shGameConfig s_config;
    ovMetaGameTransientData::Startup();
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    for (const kswString* name : c_names)
        ovActorFactory::RegisterMaker(*name, &FuzzBody::Make);
    s_lent.reserve(ovActorPool::c_maxClassCount);
    static const uint8_t c_warmUp[] = "~PoolData\n{\n\t1\n\t\"ovActorMech\" 2\n}\n";
    fuzz::HostFolder::Write("fuzz.pol", c_warmUp, sizeof(c_warmUp) - 1);
    ovActorPool pool("fuzz");
    LendAndReturn(pool);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("fuzz.pol", data, size);
    {
        fuzz::HeapCheck check;
        ovActorPool pool("fuzz");
        LendAndReturn(pool);
    }
    return 0;
}
