#pragma once
// Display lists: the cull traversal sorts the visible nodes of a view into them, each with its
// local-to-view matrix and clip code, and the scene display draws them in slot order.

#include "render/device/SP_SharedResource.h"

#include "support/ML_Matrix.h"

#include <cstdint>

class spSceneNode;

// Draws one listed node between its render behaviour's PreRender and PostRender; the behaviour slot
// is read again after the node's drawing, which may change it.
void spRenderListedNode(spSceneNode* node);

class spDisplayList : public spHeapObject
{
public:
    ~spDisplayList() override = default;
    // Empties the list; entries are reused, nothing is freed.
    virtual void Clear() = 0;
    virtual void Add(spSceneNode* node, const mlMatrix3x4& matrix, uint32_t clipCode) = 0;
    virtual void Render() = 0;
    // Room for exactly the count of entries, then Clear.
    virtual void Reserve(int count) = 0;
    // Frees the room: capacity 0, then Clear.
    virtual void Release() = 0;
    // Entries added since the last Clear.
    virtual int GetNodeCount() const = 0;
};

// One entry of a per-node list.
struct spSceneNodeBinEntry
{
    spSceneNode* m_node;
    mlMatrix3x4 m_matrix;
    uint32_t m_clipCode;
};

// One entry per visible node, drawn in the order added (the traversal's depth-first order).
class spDisplayListPerNode : public spDisplayList
{
public:
    explicit spDisplayListPerNode(int capacity);
    ~spDisplayListPerNode() override;

    spDisplayListPerNode(const spDisplayListPerNode&) = delete;
    spDisplayListPerNode& operator=(const spDisplayListPerNode&) = delete;

    void Clear() override;
    // A full list keeps its entries and counts the node as dropped: the frame loop never grows it.
    void Add(spSceneNode* node, const mlMatrix3x4& matrix, uint32_t clipCode) override;
    // With performance switch 1 on, for each entry: the model-to-camera transform with the clip
    // code, the render behaviour's PreRender, the node's Render, the behaviour's PostRender.
    void Render() override;
    void Reserve(int count) override;
    void Release() override;
    int GetNodeCount() const override { return static_cast<int>(m_next - m_begin); }

    int GetCapacity() const { return m_capacity; }
    const spSceneNodeBinEntry& GetEntry(int index) const { return m_begin[index]; }
    // Nodes dropped by a full list since the list was made.
    uint32_t GetDroppedCount() const { return m_dropped; }

private:
    spSceneNodeBinEntry* m_storage = nullptr;
    int m_storageCount = 0;
    spSceneNodeBinEntry* m_begin = nullptr;
    int m_capacity = 0;
    spSceneNodeBinEntry* m_next = nullptr;
    uint32_t m_dropped = 0;
};
