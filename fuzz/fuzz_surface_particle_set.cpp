// library: orv_game
// Arbitrary bytes as a surface particle set file, read in binary and text form: damaged counts,
// hints, orders and block types are refused and the set left empty, never a crash, a read outside
// the data or a heap block left behind. A set that reads is walked by an iterator in its order (or
// in tree order), a body part hidden, and asked for random points.

#include "fuzz/FUZZ_Harness.h"

#include "game/particles/OV_SurfaceParticleSet.h"

#include "files/HR_Serialiser.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <cstdint>
#include <cstdlib>

namespace
{

void ReadAndWalk(hrStream& stream)
{
    ovSurfaceParticleSet set;
    {
        hrSerialiser s(&stream);
        if (!s.Good() || !set.Read(s, "set"))
        {
            if (set.GetFirstChild() != nullptr || set.GetElementCount() != 0)
                std::abort();
            return;
        }
    }
    ovSurfaceParticleIterator iterator;
    set.Iterator(iterator);
    if (iterator.GetCount() == 0)
        return;
    iterator.SetOrder(set.GetIteratorOrder(), set.GetIteratorOrderCount());
    iterator.BuildLocalToWorldTransform(false);
    int visited = 0;
    mlVector3D position;
    mlVector3D normal;
    mlVector3D velocity;
    uint32_t colour = 0;
    for (iterator.Begin(); !iterator.IsEnd() && visited <= iterator.GetTotalParticleCount(); iterator.Next())
    {
        iterator.GetDataInWorldSpaceWithVelocity(position, colour, normal, velocity);
        ++visited;
    }
    iterator.HideIteratorsByName(set.GetSceneNodeName());
    iterator.Begin();
    for (int i = 0; i < 8; ++i)
        iterator.GetDataInWorldSpaceOfRandomParticle(position, colour, normal);
}

void Setup()
{
    fuzz::HostFolder::Make("surface-particle-set");
    static shGameConfig s_config;
    static shRandom s_random;
    static const uint8_t c_warmUp[] = "~SurfaceParticleSet\n{\n}\n";
    fuzz::ReadBinaryThenText("set.spt", c_warmUp, sizeof(c_warmUp) - 1, ReadAndWalk);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunBinaryThenText(Setup, "set.spt", data, size, ReadAndWalk);
}
