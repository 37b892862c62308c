// library: orv_render_scene orv_render_device orv_files orv_support orv_platform
// Arbitrary bytes as a prototype file, read by the prototype archive first as "a.sbin" and then, with
// that gone, as "a.stxt". Instances in the data may name "a" itself (refused), "b" (a small text
// prototype beside it, loaded once and shared) or anything else (not found). A read must end in a
// prototype or a failed load, never in a crash, a read outside the data, a hang, unbounded recursion
// or a heap block left behind once the archive has unloaded.

#include "fuzz/FUZZ_Harness.h"

#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "tests/render/SP_TestVertexSet.h"
#include "platform/host/HOST_Containers.h"

#include <cstdint>
#include <cstring>

namespace
{

spPrototypeArchive* g_archive = nullptr;
spTest::TestRenderDevice* g_device = nullptr;

const char c_neighbour[] =
    "~SceneNode \"b\"\n{\n\tVersion\t3\n\tposition        ( 0 1 0 )\n"
    "\trotation        ( 0 0 0 1 )\n\tscale           1\n\tattributes      0\n"
    "\t~BoundingVolume\n\t{\n\t\tVersion\t1\n\t\tHasBoundingVolume\ttrue\n\t\tType\t1\n"
    "\t\tSphere Centre\t( 0 0 0 )\n\t\t\n\t\tSphere Radius\t1\n\t}\n"
    "\t~BoundingVolume\n\t{\n\t\tVersion\t1\n\t\tHasBoundingVolume\ttrue\n\t\tType\t1\n"
    "\t\tSphere Centre\t( 0 0 0 )\n\t\t\n\t\tSphere Radius\t3.4028235e37\n\t}\n}\n";

void Setup()
{
    fuzz::HostFolder::Make("prototype");
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    g_device = new spTest::TestRenderDevice;
    spTest::UseMemoryVertexSets(*g_device);
    g_archive = new spPrototypeArchive;
    fuzz::HostFolder::Write("b.stxt", reinterpret_cast<const uint8_t*>(c_neighbour), sizeof(c_neighbour) - 1);
    // Everything made once on first use exists from here on.
    g_archive->LoadPrototype("b");
    g_archive->UnloadPrototypes();
    spSceneNodeSerialisationState::classNameForLastUnsupportedNode.clear();
    hostShrinkToFit(spSceneNodeSerialisationState::classNameForLastUnsupportedNode);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    {
        fuzz::HeapCheck check;
        fuzz::HostFolder::Write("a.sbin", data, size);
        g_archive->LoadPrototype("a");
        fuzz::HostFolder::Erase("a.sbin");
        fuzz::HostFolder::Write("a.stxt", data, size);
        g_archive->LoadPrototype("a");
        fuzz::HostFolder::Erase("a.stxt");
        g_archive->UnloadPrototypes();
        kswString& name = spSceneNodeSerialisationState::classNameForLastUnsupportedNode;
        name.clear();
        hostShrinkToFit(name);
        g_device->Take();
    }
    return 0;
}
