#pragma once
// The sweep-and-prune broad phase. Every collision entity owns one box covering its bounding sphere's
// way through the step on x and y (z is not sorted). For each of the two axes a descending array of the
// boxes' low and high ends is kept nearly sorted by insertion sort once per step; overlap changes are
// found only where a low end and a high end swap, so pair records are made and freed without an
// all-pairs test. A record exists while two boxes whose masks meet overlap on at least one axis, and is
// tested when they overlap on both.
//
// Ends are ordered by (value, is high end): at an equal value a low end lies below a high end, so boxes
// that touch exactly overlap, whatever the sign of the coordinate, as the narrow phase also finds touching
// models in contact.
//
// Records come from a fixed pool. When it runs dry the record is refused, counted and reported once, and
// at the next update the records are rebuilt from the sorted arrays, pairs overlapping on both axes
// first, taking over records of pairs that overlap on one axis only.

#include <cstdint>

class plCollisionEntity;
class plxSPAABB;

// One pair of boxes whose masks meet and that overlap on at least one axis; owned by one of the boxes.
class plxSPAABBPair
{
public:
    enum Overlap
    {
        Overlap_X = 1,
        Overlap_Y = 2,
        Overlap_Both = 3,
    };

    // All zero.
    plxSPAABBPair();

    // The narrow phase and response of the two entities, A the owner's; true when the pair gathered
    // push-outs for the manager's next pass. Entities with the same non-null user data are not tested.
    bool Test(plCollisionEntity* owner);
    // Head insertion.
    void AddToList(plxSPAABBPair*& head);
    // Unlinks the record whose predecessor is previous (null: the head).
    void RemoveFromList(plxSPAABBPair*& head, plxSPAABBPair* previous);

    plxSPAABB* m_other; // the box that is not the owner; null while the record is free
    plxSPAABBPair* m_next;
    uint8_t m_overlap; // Overlap bits
    uint8_t m_hasCollided;
    int16_t m_earlyOutState; // the test case's hint, kept between steps
    plxSPAABB* m_owner;
};

// One entity's box in the broad phase.
class plxSPAABB
{
public:
    // Not enabled.
    explicit plxSPAABB(plCollisionEntity* owner);
    plxSPAABB(const plxSPAABB&) = delete;
    plxSPAABB& operator=(const plxSPAABB&) = delete;

    // Copies the material's masks, takes the present bounds and puts the box into the arrays.
    void Enable();
    // Takes the box out of the arrays with every record about it.
    void Disable();
    // Takes the bounds of the entity's way through the step; the arrays are re-sorted at the next
    // update or insertion. A model of a kind other than sphere, box or cylinder keeps its bounds.
    void Update();

    plxSPAABBPair* m_pairs; // the records this box owns
    float m_min[3];         // x and y are used
    float m_max[3];
    int m_type;
    int m_testTypes;
    plCollisionEntity* m_entity;
    bool m_enabled;
};

// One end of a box on one axis. A null box ends the array.
struct plxSPExtent
{
    plxSPAABB* m_box;
    float m_value;
    bool m_isHigh;
};

// The fixed pool of pair records.
class plxSPTestPairManager
{
public:
    // Every record on the free list, in array order.
    explicit plxSPTestPairManager(int capacity);
    ~plxSPTestPairManager();
    plxSPTestPairManager(const plxSPTestPairManager&) = delete;
    plxSPTestPairManager& operator=(const plxSPTestPairManager&) = delete;

    // A cleared record at the head of the owner's list; null when the pool is used up (counted, reported
    // once, and a rebuild is asked for).
    plxSPAABBPair* CreatePair(plxSPAABB* owner, plxSPAABB* other);
    // The record of the two boxes in either's list, or null.
    plxSPAABBPair* FindPair(plxSPAABB* a, plxSPAABB* b) const;
    // Unlinks the record from its owner's list and frees it.
    void ReleasePair(plxSPAABBPair* pair, plxSPAABB* owner);

    int m_capacity;
    plxSPAABBPair* m_pairs;
    int m_usedCount;
    plxSPAABBPair* m_freePairs;
    int m_refusedCount;    // records refused because the pool was used up
    bool m_rebuildPending; // a refusal left pairs without records
};

class plxSPManager
{
public:
    // The pair pool and two extent arrays with room for two ends per entity.
    static void Startup(int pairCapacity, int entityCapacity);
    static void Shutdown();
    // Re-sorts the arrays, updating the records; once per step before the pair tests.
    static void Update();

    // Adds the box's two ends on each axis and sorts them in.
    static void InsertSpaabbExtents(plxSPAABB* box);
    // Frees every record of or about the box and removes its ends; the others keep their order.
    static void ReleaseSpaabbExtents(plxSPAABB* box);
    static void SortExtents();
    // The overlap of the two ends' boxes on the axis after they swapped.
    static void UpdateOverlapStatus(plxSPExtent* front, plxSPExtent* back, int axis);

    // Records in use, the pool's size and the records refused so far.
    static int GetUsedPairCount();
    static int GetPairCapacity();
    static int GetRefusedPairCount();
    // Whether the two boxes overlap on the axis, by the ordering of the arrays.
    static bool Overlaps(const plxSPAABB& a, const plxSPAABB& b, int axis);

    static plxSPTestPairManager* s_pairManager;
    static plxSPExtent* s_extentListArray[2];
    static int s_extentCountArray[2];

private:
    // Records for every overlapping pair that has none: pairs overlapping on both axes first, freeing
    // one-axis records for them when the pool is used up, then the one-axis pairs while records last.
    static void RebuildPairs();
    // Calls the visitor for every two boxes overlapping on the axis, from the sorted array, until it
    // returns false.
    template <typename Visitor>
    static void ForEachOverlap(int axis, Visitor&& visitor);

    static plxSPAABB** s_activeBoxes; // scratch of RebuildPairs
    static int s_extentCapacity;
};
