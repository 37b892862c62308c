// library: orv_game
// Arbitrary bytes as a sub-level's actor-pool file ("PoolData" of class names and counts), read as
// text from the host folder in game: a damaged file or an unknown class name stops the reading,
// never a crash, a read outside the data or a heap block left behind.

#include "fuzz/FUZZ_Harness.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorPool.h"
#include "game/frontend/saves/OV_TransientOptions.h"

#include "files/HR_Serialiser.h"

#include <cstdint>

namespace
{

void Setup()
{
    fuzz::HostFolder::Make("actor-pool");
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    static const uint8_t c_warmUp[] = "~PoolData\n{\n\t1\n\t\"ovActorMech\" 2\n}\n";
    fuzz::HostFolder::Write("fuzz.pol", c_warmUp, sizeof(c_warmUp) - 1);
    ovActorPool pool("fuzz");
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
        (void)pool.GetActorPoolCount(ovActorFactory::c_NameMech);
    }
    return 0;
}
