// library: orv_game
// Arbitrary bytes as a sub-level's actor-pool file ("PoolData" of class names and counts), read as
// text from the host folder in game: a damaged file or an unknown class name stops the reading,
// never a crash, a read outside the data or a heap block left behind. Every class name of the factory
// makes a small body; the pool's bodies are all lent and returned again (no player body: the agent's
// model is not loaded).

#include "fuzz/FUZZ_Harness.h"
#include "tests/game/support/OV_PoolBody.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorPool.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/player/OV_PlayerAnimationHandler.h"

#include "shell/SH_GameConfig.h"

#include "files/HR_Serialiser.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

// Every name of the factory's table: the game's own kinds then stay unregistered, as their models are
// not loaded here.
const kswString* const c_names[] = {
    &ovActorFactory::c_NameRiduri2,     &ovActorFactory::c_NameMulkoran,    &ovActorFactory::c_NameZoror,
    &ovActorFactory::c_NameRedZoror,    &ovActorFactory::c_NameRuvazuva,    &ovActorFactory::c_NameVivizore,
    &ovActorFactory::c_NameKelortian,   &ovActorFactory::c_NameMech,        &ovActorFactory::c_NameVovudedo,
    &ovActorFactory::c_NameQueen,       &ovActorFactory::c_NameMutant,      &ovActorFactory::c_NameZazadi,
    &ovActorFactory::c_NameRottermite,  &ovActorFactory::c_NameDezuzuz,     &ovActorFactory::c_NameSkrag,
    &ovActorFactory::c_NameRottermiteBlack, &ovActorFactory::c_NameZevodivivu, &ovActorFactory::c_NameDrepp,
    &ovActorFactory::c_NameEnthoran,    &ovActorFactory::c_NameBlueRiduri,  &ovActorFactory::c_NameShnoova,
    &ovActorFactory::c_NameHoverDroid,  &ovActorFactory::c_NamePlantGuy,    &ovActorFactory::c_NameSharkGuy,
    &ovActorFactory::c_NameZudured,     &ovActorFactory::c_NameCornFace,    &ovActorFactory::c_NameDogPoop,
    &ovActorFactory::c_NameZivuvodFat,  &ovActorFactory::c_NameZivuvodTall, &ovActorFactory::c_NameZivuvodShort,
    &ovActorFactory::c_NameBrainoid,    &ovActorFactory::c_NameDezev,
};
static_assert(sizeof(c_names) / sizeof(c_names[0]) == ovActorFactory::c_nameCount);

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
            if (static_cast<ovTest::PoolBody*>(body)->m_uninitialised != 1)
                std::abort();
        }
    }
    // Player bodies are built only while the agent's model is loaded, which this harness does not do.
    ovPlayerAnimationHandler* player = pool.GetPlayerActorFromPool();
    if (player != nullptr)
        std::abort();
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
        ovActorFactory::RegisterMaker(*name, &ovTest::PoolBody::Make);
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
