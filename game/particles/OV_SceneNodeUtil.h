#pragma once
// Tree operations the game applies to the scene trees of models, levels and effects: casts to the
// node classes it cares about, searches by name suffix or by class, inserting a node into a tree,
// blend modes and attribute bits over a whole tree, removing effects, exporter leftovers and
// bounding volumes, reading a node from a stream and the local bounding box of a tree. The tree of
// a node is the node and all its descendants. Nothing here keeps state.

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/SP_BoundingBox.h"

#include <vector>

class hrSerialiser;
class spMeshEnvelope;
class spMeshSurface;
class spMeshVertexTween;
class spxEffectGroup;

class ovSceneNodeUtil
{
public:
    // The node as an effect group, or null.
    static spxEffectGroup* CastToEffectGroup(spSceneNode& node);
    // The node as a mesh class when it carries the mesh attribute (0x100) and is of that class, or null.
    static spMeshSurface* CastToMeshSurface(spSceneNode& node);
    static spMeshEnvelope* CastToMeshEnvelope(spSceneNode& node);
    static spMeshVertexTween* CastToMeshVertexTween(spSceneNode& node);

    // The first node of the tree, in pre-order, whose name from its last '_' on is "_translucent".
    static spSceneNode* FindTranslucentTree(spSceneNode& node);
    // The first node of the tree, in pre-order, whose name from its first '_' on is "_instancetree".
    static spSceneNode* FindInstanceTree(spSceneNode& node);
    // The first direct child named exactly so, or null.
    static spSceneNode* FindImmediateChild(const char* name, const spSceneNode& node);
    // The number of nodes of the tree, the node included (1 for a leaf).
    static int CountChildNodes(const spSceneNode& node);

    // The existing node becomes the new node's first child and the new node the first child of the
    // existing node's former parent.
    static void InsertAtNodeInTree(spSceneNode& newNode, spSceneNode& node);
    // Every child of the root moves, in order, to the end of the new node's children; then the new
    // node becomes the root's first (and only) child.
    static void InsertAtTopOfTree(spSceneNode& newNode, spSceneNode& root);
    // Sets (on) or clears the attribute bits on every node of the tree.
    static void SetAttributeTree(spSceneNode& node, uint32_t attribute, bool on);
    // Mesh surfaces get the mode's low five bits in every element's surface properties; effect
    // groups that are no mesh give every effect the whole mode.
    static void SetPixelBlendTree(spSceneNode& node, int mode);
    // Mesh surfaces get the mode's low four bits as every element's texture blend.
    static void SetTextureBlendTree(spSceneNode& node, int mode);
    // Takes every effect of every effect group of the tree off the effect manager's update set.
    static void RemoveEffectsFromUpdateList(spSceneNode& node);
    // Deletes, with their subtrees, the information nodes of the tree that are unnamed or named
    // "ExporterInfo".
    static void DeleteExporterInfoNodes(spSceneNode& node);
    // Every node of the tree gets the infinite tree volume, so no subtree is rejected by old bounds.
    static void RemoveBoundingVolumeTrees(spSceneNode& node);

    // A node of the class the next block names, read with its subtree; null (the block skipped) when
    // the class is not registered. An empty class name is fatal.
    static spSceneNode* CreateSceneNodeFromSerialiser(hrSerialiser& s);

    // The box stored in the node's "BoundingVolumeInformation" child, else the zero box.
    static spBoundingBox FindPrecalculatedLocalBoundingBoxTree(spSceneNode& node);
    // The box of the node's own vertices; the empty box without any.
    static spBoundingBox CalculateLocalBoundingBox(spSceneNode& node);
    // The box of the tree in the node's space, each child's box mapped by all eight corners; with
    // follow, an instance node takes its prototype's box. The zero box when empty.
    static spBoundingBox CalculateLocalBoundingBoxTree(spSceneNode& node, bool follow);

    // Corners at +3.4028235e37 (minimum) and -3.4028235e37 (maximum).
    static spBoundingBox EmptyBox();
};

// The name of a texture clamp mode ("None", "U", "V", "UV"), null for any other value.
const char* ovTextureClampModeToString(int mode);

// The first node of class T in the tree in pre-order, or null. The second argument only names T.
template <typename T>
T* ovFindFirstNodeOfType(spSceneNode& tree, T* = nullptr)
{
    for (spSceneNode* node = &tree; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&tree, node))
        if (node->GetTypeInformation() == T::GetStaticTypeInformation())
            return static_cast<T*>(node);
    return nullptr;
}

// Appends every node of class T of the tree, in pre-order.
template <typename T>
void ovFindNodesOfType(spSceneNode& tree, std::vector<T*>& nodes)
{
    for (spSceneNode* node = &tree; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&tree, node))
        if (node->GetTypeInformation() == T::GetStaticTypeInformation())
            nodes.push_back(static_cast<T*>(node));
}

// Deletes every node of class T of the tree with its subtree (the tree's own root included).
template <typename T>
void ovDeleteNodesOfType(spSceneNode& tree)
{
    if (tree.GetTypeInformation() == T::GetStaticTypeInformation())
    {
        delete &tree;
        return;
    }
    spSceneNode* child = tree.GetFirstChild();
    while (child != nullptr)
    {
        spSceneNode* next = child->GetNextSibling();
        ovDeleteNodesOfType<T>(*child);
        child = next;
    }
}

// Mesh surfaces are told by their attribute before the class test, so derived meshes count too.
template <>
spMeshSurface* ovFindFirstNodeOfType<spMeshSurface>(spSceneNode& tree, spMeshSurface*);
template <>
void ovFindNodesOfType<spMeshSurface>(spSceneNode& tree, std::vector<spMeshSurface*>& nodes);
