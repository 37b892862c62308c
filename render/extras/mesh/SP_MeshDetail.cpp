/*
 * Merges the meshes of detail trees into the matching meshes of a main tree and picks at draw time
 * which of the merged elements show. CreateTreeDetailController makes the controller, then
 * AttachTreeDetail recurses over the trees and gives each main mesh a behaviour with one element
 * range per level. The behaviours read the level from that one shared controller, so a single
 * SetDetailLevel call switches the whole tree.
 */
#include "render/extras/mesh/SP_MeshDetail.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneOptimiser.h"

#include <vector>

namespace
{

constexpr uint32_t c_optimiseMesh = 2;
constexpr uint32_t c_optimiseDetail = 128;

} // namespace

spxMeshDetailElementBehaviour::spxMeshDetailElementBehaviour(const spxMeshDetailController* controller,
                                                             int rangeCount)
    : m_controller(controller), m_levelRangeCount(rangeCount > 0 ? rangeCount : 0)
{
    m_levelRanges = new Range[static_cast<size_t>(m_levelRangeCount > 0 ? m_levelRangeCount : 1)];
    // First 0 and last -1 make an empty range: no index passes both tests in Render, so a level
    // that is never set draws nothing.
    for (int i = 0; i < m_levelRangeCount; ++i)
        m_levelRanges[i] = Range{0, -1};
}

spxMeshDetailElementBehaviour::~spxMeshDetailElementBehaviour()
{
    // Only the ranges belong to the behaviour; the controller is shared and must outlive its use
    // in Render.
    delete[] m_levelRanges;
}

void spxMeshDetailElementBehaviour::SetLevelRange(int level, int first, int last)
{
    if (level >= 0 && level < m_levelRangeCount)
        m_levelRanges[level] = Range{first, last};
}

bool spxMeshDetailElementBehaviour::Render(spMeshSurface*, spMeshElement*, int index)
{
    // Without a controller the main level is drawn.
    const int level = m_controller != nullptr ? m_controller->GetDetailLevel() : 0;
    if (level < 0 || level >= m_levelRangeCount)
        return false;
    return m_levelRanges[level].m_first <= index && index <= m_levelRanges[level].m_last;
}

spMeshElementBehaviour* spxMeshDetailElementBehaviour::Clone() const
{
    auto* copy = new spxMeshDetailElementBehaviour(m_controller, m_levelRangeCount);
    for (int i = 0; i < m_levelRangeCount; ++i)
        copy->m_levelRanges[i] = m_levelRanges[i];
    return copy;
}

spxMeshDetailController* spxMeshDetailManager::CreateTreeDetailController(spSceneNode* root,
                                                                          spSceneNode* const* detailRoots,
                                                                          int count)
{
    auto* controller = new spxMeshDetailController(count + 1);
    AttachTreeDetail(root, detailRoots, count, controller);
    return controller;
}

void spxMeshDetailManager::AttachTreeDetail(spSceneNode* node, spSceneNode* const* detailNodes, int count,
                                            const spxMeshDetailController* controller)
{
    if (node == nullptr)
        return;
    if (spMeshSurface* mesh = spMeshSurfaceUtil::DynamicCastToMeshSurface(node))
    {
        auto* behaviour = new spxMeshDetailElementBehaviour(controller, count + 1);
        delete mesh->DetachElementBehaviour();
        mesh->AttachElementBehaviour(behaviour);
        // Taken before anything is appended, so level 0 covers just the mesh's own elements. With
        // 3 of its own and detail meshes of 2 and 1, the levels become 0..2, 3..4 and 5..5.
        behaviour->SetLevelRange(0, 0, mesh->GetElementCount() - 1);
        for (int j = 0; j < count; ++j)
            if (spMeshSurface* detail = spMeshSurfaceUtil::DynamicCastToMeshSurface(detailNodes[j]))
            {
                int first = 0;
                int last = -1;
                AddDetailToMesh(mesh, detail, first, last);
                behaviour->SetLevelRange(j + 1, first, last);
            }
        spSceneOptimiser::Optimise(mesh, c_optimiseMesh);
    }

    // Children in step: a detail tree that runs out of children goes on as null.
    std::vector<spSceneNode*> children(static_cast<size_t>(count > 0 ? count : 0));
    for (int j = 0; j < count; ++j)
        children[static_cast<size_t>(j)] =
            detailNodes[j] != nullptr ? detailNodes[j]->GetFirstChild() : nullptr;
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // The detail pointers step on only after the recursion, so children pair up by position,
        // not by name; surplus detail children are ignored.
        AttachTreeDetail(child, children.data(), count, controller);
        for (spSceneNode*& detailChild : children)
            if (detailChild != nullptr)
                detailChild = detailChild->GetNextSibling();
    }
}

void spxMeshDetailManager::AddDetailToMesh(spMeshSurface* mesh, spMeshSurface* detailMesh, int& first,
                                           int& last)
{
    spSceneOptimiser::Optimise(detailMesh, c_optimiseMesh);
    spSceneOptimiser::Optimise(detailMesh, c_optimiseDetail);
    // The old count is the index of the first appended element. If nothing is added, last ends at
    // first - 1, which is again an empty range.
    first = mesh->GetElementCount();
    spMeshSurfaceUtil::AppendMeshSurface(*mesh, *detailMesh);
    last = mesh->GetElementCount() - 1;
}
