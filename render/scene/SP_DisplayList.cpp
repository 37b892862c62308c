/*
 * Stores visible nodes in a fixed array and later draws them in the order they were added. Entries
 * are copied matrices and borrowed node pointers, so the nodes must outlive their use in the list.
 * Drawing does not empty it; Clear must run before the next view is collected.
 */
#include "render/scene/SP_DisplayList.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneNode.h"

void spRenderListedNode(spSceneNode* node)
{
    spSceneNodeRenderBehaviour* behaviour = node->GetRenderBehaviour();
    if (behaviour != nullptr)
        behaviour->PreRender();
    node->Render();
    behaviour = node->GetRenderBehaviour();
    if (behaviour != nullptr)
        behaviour->PostRender();
}

spDisplayListPerNode::spDisplayListPerNode(int capacity)
{
    Reserve(capacity);
    Clear();
}

spDisplayListPerNode::~spDisplayListPerNode()
{
    delete[] m_storage;
}

void spDisplayListPerNode::Clear()
{
    // Also re-points the list at the current storage, which is why Reserve and Release end with
    // it. The dropped count is kept.
    m_begin = m_storage;
    m_capacity = m_storageCount;
    m_next = m_begin;
}

void spDisplayListPerNode::Add(spSceneNode* node, const mlMatrix3x4& matrix, uint32_t clipCode)
{
    if (m_next - m_begin >= m_capacity)
    {
        ++m_dropped;
        return;
    }
    m_next->m_node = node;
    m_next->m_matrix = matrix;
    m_next->m_clipCode = clipCode;
    ++m_next;
}

void spDisplayListPerNode::Render()
{
    if (!spPerformanceManager::GetSwitch(spPerformanceSwitch_DisplayListRender))
        return;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    for (spSceneNodeBinEntry* entry = m_begin; entry != m_next; ++entry)
    {
        // Without a device the nodes are still rendered, only no transform is set.
        if (device != nullptr)
            device->SetTransformModelToCamera(entry->m_matrix, entry->m_clipCode);
        spRenderListedNode(entry->m_node);
    }
}

void spDisplayListPerNode::Reserve(int count)
{
    if (count < 0)
        count = 0;
    // The same count reuses the array, but the entries are discarded either way.
    if (count != m_storageCount)
    {
        delete[] m_storage;
        m_storage = count > 0 ? new spSceneNodeBinEntry[count] : nullptr;
        m_storageCount = count;
    }
    Clear();
}

void spDisplayListPerNode::Release()
{
    delete[] m_storage;
    m_storage = nullptr;
    m_storageCount = 0;
    Clear();
}
