#pragma once
// The base of every node of the scene graph: a name, a place in a tree (parent, first child, next
// sibling; the child list order is the order of update, culling, serialisation and cloning), a
// word of attribute bits, an optional local-to-parent transform (absent means the identity), two
// bounding spheres (its own and its subtree's) and three behaviour slots. A node owns its children,
// its transform, its name and its owned behaviours.

#include "render/device/SP_SharedResource.h"
#include "render/scene/SP_BoundingVolume.h"
#include "render/scene/SP_SceneNodeBehaviour.h"
#include "render/scene/SP_TypeInformation.h"

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"

#include <cstdint>

class hrSerialiser;
class mlTransform;
class spSceneOptimiserInfo;
class spSceneTraversalInfo;
class mlMatrix3x4;
class spSceneValidationInfo;
class spSceneNodeInstance;

enum : uint32_t
{
    // The node draws something: only such nodes enter display lists.
    spSceneNodeAttribute_Visible = 0x1,
    // An outside node sphere reports cull result 3 instead of 2 to the cull behaviour.
    spSceneNodeAttribute_ReportOutside = 0x4,
    // Left out of transform flattening.
    spSceneNodeAttribute_KeepTransform = 0x400,
    // Keeps its name when unregistered names are stripped; carried by scene files.
    spSceneNodeAttribute_KeepName = 0x800,
    // The root of a scene.
    spSceneNodeAttribute_Scene = 0x2000,
    spSceneNodeAttribute_Default = 0xF2,
};

class spSceneNode : public spHeapObject
{
    SP_DECLARE_ROOT_TYPE(spSceneNode)

public:
    // Insert positions of SetParent and AddChild.
    static constexpr int c_first = 0;
    static constexpr int c_last = 0x7FFFFFFF;

    enum TranslationType : int
    {
        TranslationType_Local = 0,  // along the node's own axes
        TranslationType_Parent = 1, // in the parent's axes
        TranslationType_World = 2,  // in world axes
    };
    enum RotationType : int
    {
        RotationType_Local = 0,        // about the node's own axes
        RotationType_Parent = 1,       // about the parent's axes through the parent's origin
        RotationType_ParentAtNode = 2, // about the parent's axes through the node's position
        RotationType_WorldAtNode = 3,  // about world axes through the node's position
    };

    // Unnamed, parentless, childless; attributes 0xF2; no transform; tree volume infinite, node
    // volume zero; no behaviours.
    spSceneNode();
    // Leaves the parent, frees name, transform and owned behaviours, then deletes the children.
    ~spSceneNode() override;

    spSceneNode(const spSceneNode&) = delete;
    spSceneNode& operator=(const spSceneNode&) = delete;

    // Per-frame update: the update behaviour, then every child.
    virtual void Update();
    // The cull traversal's visit of this node.
    virtual void Cull();
    // Draws the node itself; the base node draws nothing.
    virtual void Render();
    // Adds the children's first five counters into a to e and raises f to the largest sixth.
    virtual void GenerateStats(int* a, int* b, int* c, int* d, int* e, int* f);
    // Re-expresses the node's data in coordinates mapped by the transform.
    virtual void TransformCoordinates(const mlTransform& transform);
    // Moves the whole tree by the transform: a root's own transform takes it first, then every node
    // of the tree, in pre-order, bakes it.
    void TransformCoordinatesTree(const mlTransform& transform);
    // The optimisation pass of this node.
    virtual void Optimise(spSceneOptimiserInfo& info);
    // The validation checks of this node.
    virtual void Validate(spSceneValidationInfo& info);
    // Reads or writes the base node record: version, transform, attributes, volumes, children.
    virtual void SerialiseData(hrSerialiser& s);
    // Copies this node's data into the destination (subclasses call the base first).
    virtual void CloneData(spSceneNode* destination) const;
    // The node as an instance node (spSceneNodeInstance or a class derived from it), else null.
    virtual const spSceneNodeInstance* AsSceneNodeInstance() const { return nullptr; }

    // Tree.
    // Leaves the old parent and joins the new one (null: a root) at the position; depths follow.
    void SetParent(spSceneNode* parent, int position = c_last);
    // Links the child into the list: 0 first, 0x7FFFFFFF last, p as child number p (a negative p as 1).
    // Does not set the child's parent. Positions past the child count are clamped to the end.
    void AddChild(spSceneNode* child, int position);
    spSceneNode* GetParent() const { return m_parent; }
    spSceneNode* GetFirstChild() const { return m_firstChild; }
    spSceneNode* GetNextSibling() const { return m_nextSibling; }
    // The first child for i below 1, otherwise the child i links on; null past the end.
    spSceneNode* GetChild(int index) const;
    int GetChildCount() const;
    // True when the node is a strict ancestor.
    bool IsDescendentOf(const spSceneNode* node) const;
    void SetDepth(int depth);
    int GetDepth() const { return m_depth; }
    // The tree's root when it is a scene, otherwise null.
    spSceneNode* GetScene() const;

    // Names.
    // Stores a copy; null or empty stores none.
    void SetName(const char* name);
    // "" when unnamed.
    const char* GetName() const { return m_name != nullptr ? m_name : ""; }
    // Pre-order search of this node and its descendants; null when none matches.
    spSceneNode* FindNode(const char* name);

    // Attributes and volumes.
    uint32_t GetAttributes() const { return m_attributes; }
    void SetAttributes(uint32_t attributes) { m_attributes = attributes; }
    void SetAttribute(uint32_t bits, bool on)
    {
        m_attributes = on ? m_attributes | bits : m_attributes & ~bits;
    }
    bool HasAttribute(uint32_t bits) const { return (m_attributes & bits) != 0; }
    const spBoundingVolume& GetBoundingVolume() const { return m_nodeVolume; }
    const spBoundingVolume& GetBoundingVolumeTree() const { return m_treeVolume; }
    void SetBoundingVolume(const spBoundingVolume& volume) { m_nodeVolume = volume; }
    void SetBoundingVolumeTree(const spBoundingVolume& volume) { m_treeVolume = volume; }
    void DeleteBoundingVolume() { m_nodeVolume = spSharedBoundingVolumeZero; }
    void DeleteBoundingVolumeTree() { m_treeVolume = spSharedBoundingVolumeInfinite; }
    int GetDisplayListIndex() const { return m_displayListIndex; }
    void SetDisplayListIndex(int index) { m_displayListIndex = index; }

    // Transforms, all relative to the parent. Identity values create no transform.
    void SetPosition(const mlVector3D& position);
    mlVector3D GetPosition() const;
    void SetOrientation(const mlQuaternion& orientation);
    mlQuaternion GetOrientation() const;
    void SetScale(float scale);
    float GetScale() const;
    // Multiplies the scale; 1.0 does nothing.
    void Scale(float factor);
    // The identity frees the stored transform; anything else is copied in.
    void SetLocalToParentTransform(const mlTransform& transform);
    // The stored transform, or null for the identity.
    const mlTransform* GetLocalToParentTransform() const { return m_localTransform; }
    // The transform, the identity when none is stored.
    const mlTransform& GetLocalToParentTransformOrIdentity() const;
    void Translate(TranslationType type, const mlVector3D& v);
    void Rotate(RotationType type, const mlQuaternion& q);
    void Rotate(RotationType type, const mlVector3D& axis, float angle);
    void Rotate(RotationType type, mlAxis axis, float angle);

    // Behaviour slots.
    void SetCullBehaviour(spSceneNodeCullBehaviour* behaviour, spSceneNodeBehaviourUsage usage);
    void SetRenderBehaviour(spSceneNodeRenderBehaviour* behaviour, spSceneNodeBehaviourUsage usage);
    void SetUpdateBehaviour(spSceneNodeUpdateBehaviour* behaviour, spSceneNodeBehaviourUsage usage);
    spSceneNodeCullBehaviour* GetCullBehaviour() const { return m_cullBehaviour; }
    spSceneNodeRenderBehaviour* GetRenderBehaviour() const { return m_renderBehaviour; }
    spSceneNodeUpdateBehaviour* GetUpdateBehaviour() const { return m_updateBehaviour; }

    // Cloning.
    // A node of the same registered class (or "SceneNode") with this node's data, first child of
    // this node's parent; null when the factory cannot make the class.
    spSceneNode* Clone() const;
    // Clone of this node with clones of all its children, in order.
    spSceneNode* CloneTree() const;
    static uint32_t GetDefaultCloneOptions() { return s_defaultCloneOptions; }
    static void SetDefaultCloneOptions(uint32_t options) { s_defaultCloneOptions = options; }

    // Scene files.
    // Writes or reads one node block (type = class name, name = node name).
    void Serialise(hrSerialiser& s);

private:
    mlTransform* EnsureTransform();
    void FreeTransform();
    // Frees the transform when it has become the identity.
    void CollapseTransform();
    // The cull walk of this node and its children under the node's local-to-camera matrix.
    void CullSubtree(spSceneTraversalInfo& info, const mlMatrix3x4& matrix);

    spSceneNode* m_parent = nullptr;
    spSceneNode* m_nextSibling = nullptr;
    spSceneNode* m_firstChild = nullptr;
    uint32_t m_attributes = spSceneNodeAttribute_Default;
    mlTransform* m_localTransform = nullptr;
    spSceneNodeCullBehaviour* m_cullBehaviour = nullptr;
    spSceneNodeRenderBehaviour* m_renderBehaviour = nullptr;
    spBoundingVolume m_treeVolume = spBoundingVolume(spBoundingVolumeType_Infinite);
    spBoundingVolume m_nodeVolume = spBoundingVolume(spBoundingVolumeType_Zero);
    char* m_name = nullptr;
    spSceneNodeUpdateBehaviour* m_updateBehaviour = nullptr;
    int32_t m_depth = 0;
    int32_t m_displayListIndex = 0;

    static uint32_t s_defaultCloneOptions;
};

// Whether the transform is exactly the identity: translation (0, 0, 0), scale 1, rotation (1, 0, 0, 0).
bool spIsIdentityTransform(const mlTransform& transform);
mlTransform* CreateSceneNodeTransform();
void DeleteSceneNodeTransform(mlTransform* transform);

// The run-time class name of the node.
kswString spInternal_GetSceneNodeTypeString(const spSceneNode* node);

class spSimpleString
{
public:
    // A new copy of the string in the slot, or null for a null or empty string.
    static void Create(char*& slot, const char* string);
};
