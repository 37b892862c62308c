// library: orv_game orv_animation orv_physics_nodes
// Arbitrary bytes as a scene file: binary in memory and through the stream connection, text through
// the stream connection and in one piece. A read must end in a failed load at worst, never in a crash,
// a read outside the data, a hang, unbounded recursion or a heap block left behind; a tree that was
// read is written back and read again to the same bytes. Meshes read their vertex sets from the
// recording device's memory sets; reading quantises vertices and normalises normals, so a tree
// holding a mesh must read back to bytes of the same size only, and so must a source set whose shape
// channels carry vertex sets. Effect groups read their emitters and sprites; spline nodes and
// wireframe grids come from the same registration; collision nodes read their models; animation
// source sets their streams, channels and sources. Every mesh read also gets an edge set and a
// generic edge glow built from it, as loaded models do. The legacy mesh classes ("TolvinMesh",
// "MultipleMaterialsMesh") read as meshes; the second writes zero material counts back. Each tree read is
// also gathered as an effects model: a fog layer begins on the box of every "SurfaceFog" mesh, with the
// model's soft lights, and a fire wire between every "firestart" and "fireend" pair.

#include "fuzz/FUZZ_Harness.h"
#include "fuzz/FUZZ_SceneNodes.h"

#include "game/materials/OV_EdgeEffects.h"
#include "game/materials/OV_EffectsObjectsScene.h"
#include "game/materials/OV_FogLayer.h"
#include "game/materials/OV_VolumeQueryControl.h"
#include "game/materials/OV_GenericEdgeGlowMaterial.h"
#include "game/particles/OV_MeshSupport.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationShape.h"
#include "animation/BK_AnimationSourceSet.h"
#include "animation/BK_AnimationStream.h"
#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneStreamConnection.h"
#include "tests/render/SP_TestVertexSet.h"
#include "platform/host/HOST_Containers.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr int c_writeCapacity = 1 << 20;

// The buffers of the round trip and the device, made once before the first run.
std::vector<char>* g_first = nullptr;
std::vector<char>* g_second = nullptr;
spTest::TestRenderDevice* g_device = nullptr;

// Whether a stream of the set carries shapes: vertex sets of their own, read like a mesh's.
bool HoldsShapes(const spSceneNode* node)
{
    if (!(node->GetTypeInformation() == bkAnimationSourceSet::GetStaticTypeInformation()))
        return false;
    const bkAnimationSourceSet* set = static_cast<const bkAnimationSourceSet*>(node);
    for (int i = 0; i < set->GetAnimationSourceCount(); ++i)
    {
        const bkAnimationSource* source = set->GetAnimationSource(i);
        if (source == nullptr || source->GetSourceType() != "bkAnimationStream")
            continue;
        const bkAnimationStream* stream = static_cast<const bkAnimationStream*>(source);
        for (int c = 0; c < stream->GetChannelCount(); ++c)
        {
            const bkAnimationChannel* channel = stream->GetChannel(c);
            if (channel != nullptr && channel->GetChannelType() == "bkAnimationShape" &&
                static_cast<const bkAnimationShape*>(channel)->GetVertexSetCount() > 0)
                return true;
        }
    }
    return false;
}

bool HoldsMesh(const spSceneNode* node)
{
    if (node->HasAttribute(spSceneNodeAttribute_Mesh) || HoldsShapes(node))
        return true;
    for (const spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (HoldsMesh(child))
            return true;
    return false;
}

// Edge sets cost the square of a mesh's triangles: larger meshes would only test the timeout.
constexpr int c_edgeIndexLimit = 1500;

int IndexCount(const spMeshSurface& mesh)
{
    int count = 0;
    for (int i = 0; i < mesh.GetElementCount(); ++i)
        if (const spFaceSet* faces = mesh.GetElement(i).GetFaceSet())
            count += faces->GetIndexCount();
    return count;
}

// The edge set and the generic edge glow of every mesh of the tree (the glows join the tree).
void BuildEdges(spSceneNode& root)
{
    std::vector<spMeshSurface*> meshes;
    ovFindNodesOfType(root, meshes);
    for (spMeshSurface* mesh : meshes)
    {
        if (IndexCount(*mesh) > c_edgeIndexLimit)
            continue;
        ovEdgeEffect<ovGeometryEdge> edges(*mesh, false, nullptr);
        ovGenericEdgeGlow::ApplyToNode(*mesh, nullptr, nullptr);
    }
}

// The tree as an effects model: fog layers and fire wires begun as a level starts them, then dropped.
void BeginEffects(spSceneNode& root)
{
    const ovEffectsObjectsScene scene(root, "FX_");
    for (int i = 0;; ++i)
    {
        const ovEffectsObject* object = scene.FindObject("SurfaceFog", i);
        if (object->m_node == nullptr)
            break;
        if (object->m_meshSurface == nullptr)
            continue;
        spBoundingBox box = ovSceneNodeUtil::CalculateLocalBoundingBox(*object->m_meshSurface);
        box.m_min = object->m_transform.TransformPoint(box.m_min);
        box.m_max = object->m_transform.TransformPoint(box.m_max);
        const spMeshSurface& mesh = *object->m_meshSurface;
        const spSurfaceProperties* surface =
            mesh.GetElementCount() > 0 ? mesh.GetElement(0).GetSurfaceProperties() : nullptr;
        ovFogLayer fog;
        fog.Begin(box, scene.GetSoftLightSet(), surface != nullptr ? *surface : spSurfaceProperties());
        ovVolumeQuery_FogLayer query(0.5f * (box.m_min + box.m_max));
        ovVolumeQueryControl::GetInstance()->RunQuery(query);
    }
    for (int i = 0;; ++i)
    {
        const ovEffectsObject* start = nullptr;
        const ovEffectsObject* end = nullptr;
        if (!scene.FindConnectedObjects("firestart", "fireend", start, end, i))
            break;
        ovFireWire wire;
        wire.Begin(start->m_transform.m_translation, end->m_transform.m_translation);
    }
}

// A tree read once writes bytes that read back to the same bytes.
void CheckRoundTrip(spSceneNode* root)
{
    if (root == nullptr)
        return;
    int size = fuzz::WriteSceneTree(*root, *g_first);
    if (size > 0)
    {
        hrBinaryMemoryInputStream stream(g_first->data(), size);
        spSceneNode* again = fuzz::ReadSceneTree(stream);
        if (again == nullptr || fuzz::WriteSceneTree(*again, *g_second) != size ||
            (!HoldsMesh(root) && std::memcmp(g_first->data(), g_second->data(), size) != 0))
            __builtin_trap();
        delete again;
    }
    BeginEffects(*root);
    BuildEdges(*root);
    // Actors the file embeds are completed as after a level section loads; the placeholder prototypes
    // made for missing names belong to nobody in the tree.
    bkAnimationManager::BuildEmbeddedActors();
    delete root;
    while (bkAnimationPrototype* placeholder = bkAnimationManager::GetFirstPrototype())
        delete placeholder;
}

void Connect(const char* baseName, spSceneFileFormat format)
{
    spSceneStreamConnection connection(baseName, format);
    // A few nodes per Update, as a load spread over frames reads.
    connection.SetBudgets(3.4028235e37f, 0x40000000, 3);
    while (!connection.IsFinished())
        connection.Update();
    CheckRoundTrip(connection.GetSceneNode());
}

void Forget()
{
    kswString& name = spSceneNodeSerialisationState::classNameForLastUnsupportedNode;
    name.clear();
    hostShrinkToFit(name);
}

void Setup()
{
    fuzz::HostFolder::Make("scene-file");
    g_first = new std::vector<char>(c_writeCapacity);
    g_second = new std::vector<char>(c_writeCapacity);
    // Linking the collision node queues its class for the factory.
    delete new plxCollisionNode;
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    spxRegisterEffectTypes();
    ovRegisterLegacyMeshClasses();
    // Emitters read join the effect manager's update set, whose room is made here.
    spxEffectManager::Startup();
    g_device = new spTest::TestRenderDevice;
    spTest::UseMemoryVertexSets(*g_device);
    bkAnimationManager::Startup();
    // The fog layers' resolvers register with it; a first layer builds the shared density grid and the
    // control's room for one resolver.
    new ovVolumeQueryControl;
    delete new ovFogLayer;
    // Everything made once on first use (string pools, file repositories, profilers) exists from here on.
    static const uint8_t c_warmUp[] = "~SceneNode \"w\"\n{\n}\n";
    fuzz::HostFolder::Write("fuzz.stxt", c_warmUp, sizeof(c_warmUp) - 1);
    Connect("fuzz", spSceneFileFormat_Text);
    hrTextFileInputStream text("fuzz.stxt");
    delete fuzz::ReadSceneTree(text);
    Forget();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("fuzz.sbin", data, size);
    fuzz::HostFolder::Write("fuzz.stxt", data, size);
    {
        fuzz::HeapCheck check;
        // A block of exactly the data's size, so any read past its end is caught.
        void* block = std::malloc(size);
        if (size > 0)
            std::memcpy(block, data, size);
        hrBinaryMemoryInputStream binary(block, static_cast<int>(size));
        CheckRoundTrip(fuzz::ReadSceneTree(binary));
        std::free(block);

        Connect("fuzz", spSceneFileFormat_Binary);
        Connect("fuzz", spSceneFileFormat_Text);
        hrTextFileInputStream text("fuzz.stxt");
        CheckRoundTrip(fuzz::ReadSceneTree(text));
        Forget();
        g_device->Take();
    }
    return 0;
}
