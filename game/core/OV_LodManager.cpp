/*
 * Chooses a detail level for a node from its squared distance to the camera and drops it beyond
 * the last distance. The manager attaches three behaviours to the node: update clears the
 * counters, cull picks the level and counts the nodes kept, and render hands a level to the mesh
 * detail controller. Cloned behaviours share the manager, its counters and its controller, and
 * each behaviour is counted, since all must be gone before the manager is deleted.
 */
#include "game/core/OV_LodManager.h"

#include "render/extras/mesh/SP_MeshDetail.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

namespace
{

// Attribute bits the game's traversals look at: 1 drawn, 2 shown.
constexpr uint32_t c_drawnBit = 0x1;
constexpr uint32_t c_shownBit = 0x2;

// The camera of the cull walk under way, else the camera of the display being drawn.
const spCamera* CurrentCamera(bool culling)
{
    if (culling)
    {
        const spSceneTraversalInfo* info = spSceneTraversalInfo::GetTraversalInfo();
        if (info != nullptr)
            return info->m_camera;
    }
    const spSceneDisplay* display = spGetSceneDisplay();
    return display != nullptr ? display->GetCamera() : nullptr;
}

} // namespace

ovLodManager::ovLodManager(spSceneNode* node, spSceneNode* const* detailNodes, const float* distances,
                           int distanceCount, int levelCount)
    : m_node(node), m_levelCount(levelCount)
{
    if (levelCount < 0 || distances == nullptr || distanceCount < levelCount + 1)
        KSW_FATAL("ovLodManager() -- %d levels need %d distances, %d given", levelCount, levelCount + 1,
                  distanceCount);
    m_squaredDistances = new float[static_cast<size_t>(levelCount) + 1];
    for (int i = 0; i <= levelCount; ++i)
        m_squaredDistances[i] = distances[i] * distances[i];
    if (levelCount >= 1)
        m_controller = spxMeshDetailManager::CreateTreeDetailController(node, detailNodes, levelCount);
    // Made after the controller, because the render behaviour copies the controller pointer in its
    // constructor.
    node->SetRenderBehaviour(new ovLodRenderBehaviour(*this), spSceneNodeBehaviourUsage_Owned);
    node->SetUpdateBehaviour(new ovLodUpdateBehaviour(*this), spSceneNodeBehaviourUsage_Owned);
    node->SetCullBehaviour(new ovLodCullBehaviour(*this), spSceneNodeBehaviourUsage_Owned);
    node->SetAttribute(c_drawnBit | c_shownBit, true);
}

ovLodManager::~ovLodManager()
{
    if (m_referenceCount != 0)
        KSW_FATAL("Deleted ovLodManager with non-zero reference count!");
    delete m_controller;
    delete[] m_squaredDistances;
}

int ovLodManager::LevelForSquaredDistance(float d2) const
{
    // The first distance not exceeded wins, so they must ascend: with 10, 20 and 40 and two
    // levels, 15 away gives 225, above 100 but not 400, so level 1; 50 away gives 3, the value for
    // out of range.
    for (int i = 0; i <= m_levelCount; ++i)
    {
        if (d2 <= m_squaredDistances[i])
            return i;
    }
    return m_levelCount + 1;
}

bool ovLodManager::CameraDistanceSquared(const spSceneNode* node, const spCamera* camera, bool unscale,
                                         float& d2) const
{
    if (camera == nullptr)
        return false;
    mlTransform toCamera;
    // The node passed in is measured, so clones on other nodes get their own distance; the
    // manager's node stands in when there is none.
    spSceneUtil::BuildTransform(toCamera, node != nullptr ? node : m_node, camera);
    d2 = toCamera.m_translation.MagnitudeSquared();
    // Takes the scale back out: 400 at scale 2 becomes 100. A scale of 0 is left alone to avoid
    // dividing by zero.
    if (unscale && toCamera.m_scale != 0.0f)
        d2 /= toCamera.m_scale * toCamera.m_scale;
    return true;
}

ovLodCullBehaviour::ovLodCullBehaviour(ovLodManager& manager) : m_manager(manager)
{
    ++m_manager.m_referenceCount;
}

ovLodCullBehaviour::~ovLodCullBehaviour()
{
    --m_manager.m_referenceCount;
}

spSceneNodeBehaviour* ovLodCullBehaviour::Clone() const
{
    return new ovLodCullBehaviour(m_manager);
}

spSceneNodeCullBehaviour::CullResult ovLodCullBehaviour::PreCull()
{
    float d2 = 0.0f;
    if (!m_manager.CameraDistanceSquared(GetOwner(), CurrentCamera(true), true, d2))
        return CullResult_NoOpinion;
    const int level = m_manager.LevelForSquaredDistance(d2);
    // Stored even when the node is dropped; with clones it holds the level of the node culled
    // last.
    m_manager.m_currentLevel = level;
    if (level > m_manager.m_levelCount)
        return CullResult_Drop;
    ++m_manager.m_visibleCount;
    if (level < m_manager.m_lowestLevel)
        m_manager.m_lowestLevel = level;
    return CullResult_NoOpinion;
}

ovLodUpdateBehaviour::ovLodUpdateBehaviour(ovLodManager& manager) : m_manager(manager)
{
    ++m_manager.m_referenceCount;
}

ovLodUpdateBehaviour::~ovLodUpdateBehaviour()
{
    --m_manager.m_referenceCount;
}

spSceneNodeBehaviour* ovLodUpdateBehaviour::Clone() const
{
    return new ovLodUpdateBehaviour(m_manager);
}

void ovLodUpdateBehaviour::Update()
{
    // Starts the counts afresh, so updates must run before the culls they belong to; a later one
    // would wipe the counts.
    m_manager.m_visibleCount = 0;
    m_manager.m_lowestLevel = ovLodManager::c_noLevel;
}

ovLodRenderBehaviour::ovLodRenderBehaviour(ovLodManager& manager)
    : m_manager(manager), m_controller(manager.m_controller)
{
    ++m_manager.m_referenceCount;
    // Runs for a clone too, which puts the shared controller back to level 0 until a PreRender
    // sets it.
    if (m_controller != nullptr)
        m_controller->SetDetailLevel(0);
}

ovLodRenderBehaviour::~ovLodRenderBehaviour()
{
    --m_manager.m_referenceCount;
}

spSceneNodeBehaviour* ovLodRenderBehaviour::Clone() const
{
    return new ovLodRenderBehaviour(m_manager);
}

void ovLodRenderBehaviour::PreRender()
{
    float d2 = 0.0f;
    // Worked out again just before drawing, because clones share the controller and the last level
    // set may be another node's.
    if (m_controller != nullptr && m_manager.CameraDistanceSquared(GetOwner(), CurrentCamera(false), false, d2))
        m_controller->SetDetailLevel(m_manager.LevelForSquaredDistance(d2));
}

void ovLodRenderBehaviour::PostRender()
{
    if (GetOwner() != nullptr)
        GetOwner()->SetAttribute(c_shownBit, true);
    else
        m_manager.GetNode()->SetAttribute(c_shownBit, true);
}
