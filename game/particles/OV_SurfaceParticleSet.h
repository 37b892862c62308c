#pragma once
// Surface particle sets: clouds of points sampled on the mesh surfaces of one creature model, each
// point a position, a packed colour and maybe a normal, in the space of one scene node of the model.
// The sets of a model form a tree following its node names, so that a body part's points move with
// the part. Effects walk the points in world space through an iterator, in a fixed order or at random.
//
// Set file (".spb" binary, ".spt" text; one serialiser stream, labels only in text):
//   block "SurfaceParticleSet":
//     "SceneNode\t" string | "Iterator Hint\t" int | "Element Count\t" int E
//     E x block "SurfaceParticleElement": "Array Count\t" int P,
//         P x block "PositionData": "Array Count\t" int N | "Has Normals\t" bool H |
//             N x (position vector, colour as 4 bytes r g b a, normal vector when H)
//     "Iterator Order Count\t" int O | O ints and a line break when O is not 0
//     child blocks "SurfaceParticleSet" of the same layout until the block ends

#include "support/KSW_String.h"
#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <vector>

class hrSerialiser;
class spSceneNode;
class ovSurfaceParticleIterator;

// One array of points.
class ovSurfacePositionData
{
public:
    // Resizes the arrays keeping the first entries; count <= 0 frees them. Normals exist afterwards
    // only with the flag.
    void CreateArray(int32_t count, bool withNormals);
    // Reads or writes one "PositionData" block; false when the stream's counts are damaged.
    bool Serialise(hrSerialiser& s);

    int32_t GetCount() const { return m_count; }
    bool HasNormals() const { return !m_normals.empty(); }

    int32_t m_count = 0;
    std::vector<mlVector3D> m_positions;
    std::vector<uint32_t> m_colours; // alpha in the top byte, then red, green, blue
    std::vector<mlVector3D> m_normals;
};

// One surface of a node: arrays of points.
class ovSurfaceParticleElement
{
public:
    // The points of all its arrays; 0 when it has none.
    int32_t GetParticleCount() const;
    ovSurfacePositionData& GetSurfaceParticleData(int index) { return m_data[static_cast<size_t>(index)]; }
    const ovSurfacePositionData& GetSurfaceParticleData(int index) const
    {
        return m_data[static_cast<size_t>(index)];
    }
    int32_t GetSurfaceParticleDataCount() const { return m_count; }

    int32_t m_count = 0;
    std::vector<ovSurfacePositionData> m_data;
};

// One node of a set tree; owns its elements, its order and its children.
class ovSurfaceParticleSet
{
public:
    ovSurfaceParticleSet() = default;
    // Leaves its parent's list and destroys its children.
    ~ovSurfaceParticleSet();
    ovSurfaceParticleSet(const ovSurfaceParticleSet&) = delete;
    ovSurfaceParticleSet& operator=(const ovSurfaceParticleSet&) = delete;

    // Reads the file into this (empty) set; false when the file cannot be opened or read. Damage of
    // the data (counts negative or beyond the data, hints repeated or with gaps, order entries naming
    // no set, a child block without a type) is fatal naming the file under kswDamageIsFatal, else
    // false; a set that fails is left empty.
    bool LoadFromFile(const kswString& fileName, bool binary);
    // The same from an open serialiser; the source names it in the fatal message.
    bool Read(hrSerialiser& s, const char* source);
    // Reads or writes the set's block with its children; false when the data read is damaged.
    bool SerialiseData(hrSerialiser& s);
    // The children's blocks; false when the data read is damaged.
    bool SerialiseChildren(hrSerialiser& s);

    // Makes the child first when the list is empty or at-front, else last. The parent is the caller's.
    void AddChild(ovSurfaceParticleSet* child, bool atFront);
    // Unlinks the child (nothing when absent).
    void RemoveChild(ovSurfaceParticleSet* child);
    // Children, elements and order freed, the name, hint and parent link cleared.
    void Clear();

    const char* GetSceneNodeName() const { return m_sceneNodeName.c_str(); }
    void SetSceneNodeName(const char* name) { m_sceneNodeName = name; }
    int32_t GetIteratorHint() const { return m_iteratorHint; }
    void SetIteratorHint(int32_t hint) { m_iteratorHint = hint; }
    ovSurfaceParticleSet* GetParent() const { return m_parent; }
    void SetParent(ovSurfaceParticleSet* parent) { m_parent = parent; }
    ovSurfaceParticleSet* GetFirstChild() const { return m_firstChild; }
    ovSurfaceParticleSet* GetNextChild(const ovSurfaceParticleSet* child) const { return child->m_nextSibling; }
    ovSurfaceParticleElement& GetSurfaceElement(int index) { return m_elements[static_cast<size_t>(index)]; }
    const ovSurfaceParticleElement& GetSurfaceElement(int index) const { return m_elements[static_cast<size_t>(index)]; }
    int32_t GetElementCount() const { return m_elementCount; }
    const int32_t* GetIteratorOrder() const { return m_order.empty() ? nullptr : m_order.data(); }
    int32_t GetIteratorOrderCount() const { return m_orderCount; }
    // New elements (count <= 0: none) and a new order.
    void CreateElements(int32_t count);
    void SetIteratorOrder(const std::vector<int32_t>& order);

    // The points of all elements.
    int32_t GetParticleCount() const;
    // 1 when this set holds a point, plus the same for every child subtree.
    int32_t Recursive_GetChildCountWithParticleData() const;
    // Builds the iterator over the whole tree (fatal when it was built before).
    void Iterator(ovSurfaceParticleIterator& iterator);
    // Records this set and every set below it in the iterator.
    void Recursive_SetIterator(ovSurfaceParticleIterator& iterator);

private:
    // Damage after reading: hints numbering the sets with points 0, 1, 2 ... once each, order
    // entries naming one of them. Empty when whole.
    const char* CheckTree() const;
    void CollectHints(std::vector<int32_t>& hints, bool& bad) const;

    kswString m_sceneNodeName;
    ovSurfaceParticleSet* m_parent = nullptr;
    ovSurfaceParticleSet* m_nextSibling = nullptr;
    ovSurfaceParticleSet* m_firstChild = nullptr;
    int32_t m_iteratorHint = -1;
    std::vector<int32_t> m_order;
    int32_t m_orderCount = 0;
    int32_t m_elementCount = 0;
    std::vector<ovSurfaceParticleElement> m_elements;
    // The damage met while reading, or null.
    const char* m_damage = nullptr;
};

// Walks the points of a set tree in world space: one internal iterator per set with points.
class ovSurfaceParticleIterator
{
public:
    struct InternalIterator
    {
        mlTransform m_localToWorld;
        mlTransform m_previousLocalToWorld;
        ovSurfaceParticleSet* m_set = nullptr;
        int32_t m_elementIndex = 0;
        int32_t m_dataIndex = 0;
        int32_t m_particleIndex = 0;
        bool m_visible = true;
        spSceneNode* m_linkedNode = nullptr;

        InternalIterator();
        // Back to the first point.
        void First();
        // Past the set's last element (or no set).
        bool IsPastEnd() const;
        // One point on; false when hidden or past the last element.
        bool Next();
        // The element's point chosen by the next two random values.
        void GetDataInWorldSpaceOfRandomParticle(int elementIndex, mlVector3D& position, uint32_t& colour,
                                                 mlVector3D& normal) const;
        // The current point; false when there is none.
        const ovSurfacePositionData* Current() const;
        int32_t ParticleCount() const { return m_set != nullptr ? m_set->GetParticleCount() : 0; }
    };

    ovSurfaceParticleIterator() = default;
    ~ovSurfaceParticleIterator();
    ovSurfaceParticleIterator(const ovSurfaceParticleIterator&) = delete;
    ovSurfaceParticleIterator& operator=(const ovSurfaceParticleIterator&) = delete;

    // Allocates n internal iterators; fatal when it already has them.
    void CreateIteratorArray(int32_t count);
    void SetRootSet(ovSurfaceParticleSet* root) { m_rootSet = root; }
    // The internal iterator of the set's hint walks it; a hint out of range is ignored.
    void SetInternalData(ovSurfaceParticleSet* set);
    // Borrows the order (null: unordered).
    void SetOrder(const int32_t* order, int32_t count);
    // Each internal iterator's node: its set's name under the root; null without either.
    void LinkToSceneNode(spSceneNode* root);
    // The current (or every) internal iterator's transform from its node to the node's scene; the
    // identity without a node in a scene.
    void BuildLocalToWorldTransform(bool currentOnly);
    // Copies into internal iterator index; out of range ignored.
    void SetLocalToWorld(const mlTransform& transform, int index);
    void SetPreviousLocalToWorld(const mlTransform& transform, int index);
    // Every internal iterator visible.
    void Reset();
    // Hides the internal iterators whose set has the name (case ignored).
    void HideIteratorsByName(const char* name);

    void Begin();
    bool Next();
    bool IsEnd() const;

    void GetDataInWorldSpace(mlVector3D& position, uint32_t& colour) const;
    void GetDataInWorldSpace(mlVector3D& position, uint32_t& colour, mlVector3D& normal) const;
    // Velocity: the world position less the point through the previous transform (one step's move).
    void GetDataInWorldSpaceWithVelocity(mlVector3D& position, uint32_t& colour, mlVector3D& normal,
                                         mlVector3D& velocity) const;
    // A point at random among the visible internal iterators; zero, opaque white, zero when none.
    void GetDataInWorldSpaceOfRandomParticle(mlVector3D& position, uint32_t& colour, mlVector3D& normal);

    int32_t GetCount() const { return m_count; }
    int32_t GetCurrent() const { return m_current; }
    int32_t GetTotalParticleCount() const { return m_totalParticleCount; }
    InternalIterator& GetInternal(int index) { return m_internal[index]; }
    bool IsCaptured() const { return m_captured; }
    void SetCaptured(bool captured) { m_captured = captured; }
    ovSurfaceParticleSet* GetRootSet() const { return m_rootSet; }
    void SetTotalParticleCount(int32_t count) { m_totalParticleCount = count; }

private:
    // The points of the visible internal iterators (counting needs the internal array).
    int32_t CalculateParticleCount() const;
    const InternalIterator& CurrentInternal() const;

    InternalIterator* m_internal = nullptr;
    int32_t m_count = 0;
    int32_t m_current = 0;
    int32_t m_totalParticleCount = 0;
    const int32_t* m_order = nullptr;
    int32_t m_orderCount = 0;
    int32_t m_orderPosition = 0;
    ovSurfaceParticleSet* m_rootSet = nullptr;
    int32_t m_visibleParticleCount = 0;
    bool m_captured = false;
};
