// library: orv_game
// Arbitrary bytes as a level's incidental prototype file, read into a scene with placeholder logics;
// a set that reads whole is written back and read again into a second scene, which must hold as many
// prototypes with the same names. Damage ends the reading, never a crash, a read outside the data or
// a hang.

#include "fuzz/FUZZ_Harness.h"
#include "tests/render/SP_TestVertexSet.h"

#include "game/incidentals/OV_IncidentalScene.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

void Setup()
{
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    // Meshes read their vertex sets into memory.
    static spTest::TestRenderDevice s_device;
    spTest::UseMemoryVertexSets(s_device);
}

bool Read(const void* data, int size, ovIncidentalScene& scene)
{
    hrBinaryMemoryInputStream stream(const_cast<void*>(data), size);
    if (!stream.Good())
        return false;
    hrSerialiser s(&stream);
    return s.Good() && scene.SerialisePrototypeSet(s, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    if (size > (1u << 20))
        return 0;
    ovIncidentalScene first(true);
    if (!Read(data, static_cast<int>(size), first))
        return 0;

    static std::vector<char> buffer(1u << 22);
    hrBinaryMemoryOutputStream out(buffer.data(), static_cast<int>(buffer.size()));
    hrSerialiser writer(&out);
    if (!first.SerialisePrototypeSet(writer, false) || !writer.Good())
        return 0;
    ovIncidentalScene second(true);
    if (!Read(buffer.data(), out.Tell(), second) || second.PrototypeCount() != first.PrototypeCount())
        __builtin_trap();
    for (int i = 0; i < first.PrototypeCount(); ++i)
        if (std::strcmp(first.Prototype(i)->GetName(), second.Prototype(i)->GetName()) != 0)
            __builtin_trap();
    return 0;
}
