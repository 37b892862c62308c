// library: orv_game
// Arbitrary bytes as a model's zip archive on the host, loaded through the model archive as an
// optimised model with its edge set (flags 16 and 64), then cloned and both copies given back: a load
// must end in no model at worst, never in a crash, a read outside the data, a hang or a heap block left
// behind. Meshes read their vertex sets from the recording device's memory sets.

#include "fuzz/FUZZ_Harness.h"

#include "game/materials/OV_ModelArchive.h"

#include "render/scene/SP_SceneNodeFactory.h"
#include "tests/render/SP_TestVertexSet.h"
#include "platform/host/HOST_Containers.h"

#include <cstdint>

namespace
{

spTest::TestRenderDevice* g_device = nullptr;

void Forget()
{
    kswString& name = spSceneNodeSerialisationState::classNameForLastUnsupportedNode;
    name.clear();
    hostShrinkToFit(name);
}

void Load(const ovModelDescription& description)
{
    ovModelArchive archive;
    spSceneNode* source = archive.Load(description);
    if (source == nullptr)
        return;
    spSceneNode* clone = archive.Load(description);
    (void)archive.GetEdgeSet(description);
    if (clone != nullptr)
        archive.ReleaseModel(*clone);
    archive.ReleaseModel(*source);
}

void Setup()
{
    fuzz::HostFolder::Make("model-archive");
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    g_device = new spTest::TestRenderDevice;
    spTest::UseMemoryVertexSets(*g_device);
    // Everything made once on first use (string pools, file repositories, the zip directory) exists
    // from here on.
    static const uint8_t c_warmUp[] = "PK";
    fuzz::HostFolder::Write("model.zip", c_warmUp, sizeof(c_warmUp) - 1);
    Load(ovModelDescription("model", "", 64 | 16, ovManagedNodeType_None));
    Forget();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("model.zip", data, size);
    {
        fuzz::HeapCheck check;
        Load(ovModelDescription("model", "", 64 | 16, ovManagedNodeType_None));
        Forget();
        g_device->Take();
    }
    return 0;
}
