// library: orv_render_extras
// Arbitrary bytes as the scene file of a BSP world tree, binary and text. A read must end in a
// failed load at worst, never in a crash, a read outside the data, a hang, unbounded recursion or a
// heap block left behind. A tree that was read is culled, drawn, asked segment queries and written
// back, and the bytes read again give the same bytes.

#include "fuzz/FUZZ_Harness.h"
#include "fuzz/FUZZ_SceneNodes.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneTraversal.h"
#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/extras/SP_GBSPTestTrees.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

constexpr int c_writeCapacity = 1 << 20;

std::vector<char>* g_first = nullptr;
std::vector<char>* g_second = nullptr;
spTest::TestRenderDevice* g_device = nullptr;
spCamera* g_camera = nullptr;
spViewport* g_viewport = nullptr;
spDisplayListPerNode* g_list = nullptr;

// Every tree in the node's subtree, culled from two eyes, drawn and queried.
void Exercise(spSceneNode* node)
{
    if (node->GetTypeInformation() == spxGBSPTree::GetStaticTypeInformation())
    {
        auto* tree = static_cast<spxGBSPTree*>(node);
        for (const mlVector3D& eye : {mlVector3D(0, 0, -50), mlVector3D(30, -20, 10)})
        {
            spDisplayList* lists[1] = {g_list};
            spSceneTraversalInfo info(lists, 1, *g_viewport, 2, 2, *g_camera);
            info.PushMatrix(mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, mlVector3D(-eye.x, -eye.y, -eye.z)));
            spSceneTraversalInfo::SetTraversalInfo(&info);
            g_list->Clear();
            tree->Cull();
            spSceneTraversalInfo::SetTraversalInfo(nullptr);
            tree->Render();
            (void)tree->FindIntersection(eye, mlVector3D(0, 0, 0), 0.25f);
            (void)tree->FindIntersection(eye, mlVector3D(5, 5, 100), 0.0f);
        }
        int index = 0;
        tree->ReserveExtraLeaves(3);
        if (spxGBSPLeaf* leaf = tree->CreateNewLeaf(index))
            tree->FindStartOfChain(leaf);
        g_list->Clear();
    }
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        Exercise(child);
}

void CheckRoundTrip(spSceneNode* root)
{
    if (root == nullptr)
        return;
    const int size = fuzz::WriteSceneTree(*root, *g_first);
    if (size > 0)
    {
        hrBinaryMemoryInputStream stream(g_first->data(), size);
        spSceneNode* again = fuzz::ReadSceneTree(stream);
        if (again == nullptr || fuzz::WriteSceneTree(*again, *g_second) != size ||
            std::memcmp(g_first->data(), g_second->data(), static_cast<size_t>(size)) != 0)
            __builtin_trap();
        delete again;
    }
    Exercise(root);
    delete root;
}

void Setup()
{
    fuzz::HostFolder::Make("gbsp-tree");
    g_first = new std::vector<char>(c_writeCapacity);
    g_second = new std::vector<char>(c_writeCapacity);
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    spxRegisterGBSPTree();
    g_device = new spTest::TestRenderDevice;
    spTest::UseMemoryVertexSets(*g_device);
    g_camera = new spCamera;
    g_viewport = new spViewport;
    g_viewport->SetScreenRect(spDeviceRect(0, 0, 640, 448));
    g_list = new spDisplayListPerNode(64);
    // Everything made once on first use exists from here on.
    static const uint8_t c_warmUp[] = "~SceneNode \"w\"\n{\n}\n";
    fuzz::ReadBinaryThenText("warm.stxt", c_warmUp, sizeof(c_warmUp) - 1,
                             [](hrStream& stream) { delete fuzz::ReadSceneTree(stream); });
    spTest::GridWorld world(2, 1);
    spxGBSPTree* tree = new spxGBSPTree;
    world.BuildInto(*tree);
    CheckRoundTrip(tree);
    g_device->Take();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HeapCheck check;
    fuzz::ReadBinaryThenText("fuzz.stxt", data, size,
                             [](hrStream& stream) { CheckRoundTrip(fuzz::ReadSceneTree(stream)); });
    g_device->Take();
    return 0;
}
