#pragma once
// The mesh surfaces of a scene tree, at most 32, each with its transform into the space of the set's
// reference (the space above the tree's root).

#include "support/ML_Transform.h"

class spSceneNode;

class ovBodyPartSet
{
public:
    static constexpr int c_maxEntries = 32;

    struct Entry
    {
        spSceneNode* m_node;
        mlTransform m_transform;
    };

    // Adds the node's mesh surfaces and its descendants', the transform being that of the node's
    // parent; a full set adds no more.
    void Add(spSceneNode& node, const mlTransform& transform);
    // Walks the same tree in the same order and refreshes the entries that still hold the node met at
    // their index; returns the index after the last mesh surface visited.
    int UpdateTransforms(spSceneNode& node, const mlTransform& transform, int index);

    int GetCount() const { return m_count; }
    const Entry& GetEntry(int index) const { return m_entries[index]; }
    spSceneNode* GetRootNode() const { return m_rootNode; }
    void SetRootNode(spSceneNode* node) { m_rootNode = node; }

private:
    // Appends when there is room; false when the set is full.
    bool Append(spSceneNode& node, const mlTransform& transform);
    // Replaces the entry's transform when it holds the node.
    void Refresh(spSceneNode& node, const mlTransform& transform, int index);

    Entry m_entries[c_maxEntries] = {};
    int m_count = 0;
    spSceneNode* m_rootNode = nullptr;
};

// The node is a mesh surface.
bool ovIsBodyPart(const spSceneNode& node);
