#pragma once
// Counters of the rendering library by resource type and counter kind, with one sampling period per
// frame: each entry keeps its current value, the value of the previous period and a third word.

#include <cstdint>

enum spResourceType : int
{
    spResourceType_Vertex = 0,
    spResourceType_VertexGeneric,
    spResourceType_MeshElement,
    spResourceType_StateBlock,
    spResourceType_SurfaceProperties,
    spResourceType_GeometrySet,
    spResourceType_VertexSet,
    spResourceType_FaceSet,
    spResourceType_Texture,
    spResourceType_Shader,
    spResourceType_SceneDisplay,
    spResourceType_SceneNodePrototype,
    spResourceType_SceneNodeName,
    spResourceType_SceneNodeTransform,
    spResourceType_SceneNodeBoundingVolume,
    spResourceType_RenderSurface,
    spResourceType_TextureGroup,
    spResourceType_SceneNode,
    spResourceType_Camera,
    spResourceType_Light,
    spResourceType_MeshSurface,
    spResourceType_Scene,
    spResourceType_SceneNodeInstance,
    spResourceType_StaticSceneNodeGroup,
    spResourceType_TextureGroupSwitcher,
    spResourceType_SceneNodeUpdateBehaviour,
    spResourceType_SceneNodeCullBehaviour,
    spResourceType_SceneNodeRenderBehaviour,
    spResourceType_SceneStreamConnection,
    spResourceType_Count,
};

enum spResourceCounter : int
{
    spResourceCounter_Memory = 0, // bytes
    spResourceCounter_Unknown = 1,
    spResourceCounter_Instance = 2,
    spResourceCounter_Update = 3,
    spResourceCounter_Cull = 4,
    spResourceCounter_Render = 5,
    spResourceCounter_Serialise = 6,
    spResourceCounter_Count = 7,
};

struct spResourceStatus
{
    int32_t m_current = 0;
    int32_t m_previous = 0; // the value of the last closed sampling period
    int32_t m_third = 0;    // zeroed at start-up
};

class spResourceManager
{
public:
    // Zeroes every entry.
    static void Startup();
    static void Shutdown() {}
    static void TraceDetails(int) {}

    // For every type: previous = current, current = 0, for that counter.
    static void BeginSamplingPeriod(int counter);
    // The entry; a type or counter outside the table gives a zero entry.
    static spResourceStatus GetResourceStatus(int type, int counter);
    // Adds to the current value of an entry; ignored outside the table.
    static void AddToResourceCount(int type, int counter, int32_t amount);
    // "<unknown>" outside the tables.
    static const char* GetResourceName(int type);
    static const char* GetCounterName(int counter);
};
