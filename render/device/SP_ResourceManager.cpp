#include "render/device/SP_ResourceManager.h"

namespace
{

const char* const c_typeNames[spResourceType_Count] = {
    "Vertex",
    "VertexGeneric",
    "MeshElement",
    "StateBlock",
    "SurfaceProperties",
    "GeometrySet",
    "VertexSet",
    "FaceSet",
    "Texture",
    "Shader",
    "SceneDisplay",
    "SceneNodePrototype",
    "SceneNodeName",
    "SceneNodeTransform",
    "SceneNodeBoundingVolume",
    "RenderSurface",
    "TextureGroup",
    "SceneNode",
    "Camera",
    "Light",
    "MeshSurface",
    "Scene",
    "SceneNodeInstance",
    "StaticSceneNodeGroup",
    "TextureGroupSwitcher",
    "SceneNodeUpdateBehaviour",
    "SceneNodeCullBehaviour",
    "SceneNodeRenderBehaviour",
    "SceneStreamConnection",
};

const char* const c_counterNames[spResourceCounter_Count] = {
    "Memory", "<unknown>", "Instance", "Update", "Cull", "Render", "Serialise",
};

spResourceStatus s_status[spResourceType_Count][spResourceCounter_Count];

bool InTable(int type, int counter)
{
    return type >= 0 && type < spResourceType_Count && counter >= 0 && counter < spResourceCounter_Count;
}

} // namespace

void spResourceManager::Startup()
{
    for (auto& row : s_status)
        for (spResourceStatus& entry : row)
            entry = spResourceStatus{};
}

void spResourceManager::BeginSamplingPeriod(int counter)
{
    if (counter < 0 || counter >= spResourceCounter_Count)
        return;
    for (auto& row : s_status)
    {
        row[counter].m_previous = row[counter].m_current;
        row[counter].m_current = 0;
    }
}

spResourceStatus spResourceManager::GetResourceStatus(int type, int counter)
{
    return InTable(type, counter) ? s_status[type][counter] : spResourceStatus{};
}

void spResourceManager::AddToResourceCount(int type, int counter, int32_t amount)
{
    if (InTable(type, counter))
        s_status[type][counter].m_current += amount;
}

const char* spResourceManager::GetResourceName(int type)
{
    return type >= 0 && type < spResourceType_Count ? c_typeNames[type] : "<unknown>";
}

const char* spResourceManager::GetCounterName(int counter)
{
    return counter >= 0 && counter < spResourceCounter_Count ? c_counterNames[counter] : "<unknown>";
}
