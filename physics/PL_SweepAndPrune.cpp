/*
 * Finds the pairs of boxes that overlap on x and y by keeping each axis's box ends sorted and
 * reacting when two ends swap places. Enabling a box computes its bounds and inserts its ends;
 * afterwards plxSPAABB::Update refreshes the bounds and plxSPManager::Update sorts again. A swap
 * of a low and a high end leads to UpdateOverlapStatus, which creates, marks or releases a pair
 * record. Records come from a fixed pool, and a refused request asks for RebuildPairs, which
 * favours pairs overlapping on both axes. The lists and the pool are static, so Startup has to run
 * before any box is enabled.
 */
#include "physics/PL_SweepAndPrune.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionPair.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>

plxSPTestPairManager* plxSPManager::s_pairManager = nullptr;
plxSPExtent* plxSPManager::s_extentListArray[2] = {nullptr, nullptr};
int plxSPManager::s_extentCountArray[2] = {0, 0};
plxSPAABB** plxSPManager::s_activeBoxes = nullptr;
int plxSPManager::s_extentCapacity = 0;

namespace
{

constexpr int c_axisCount = 2;

// The order of the arrays: by value, and at an equal value a low end below a high end.
bool Below(const plxSPExtent& a, const plxSPExtent& b)
{
    // The arrays run from high to low, so at an equal value the high end comes first. Touching
    // boxes are thus opened before either closes and count as overlapping, in agreement with the
    // <= in Overlaps.
    return a.m_value < b.m_value || (a.m_value == b.m_value && !a.m_isHigh && b.m_isHigh);
}

bool MasksMeet(const plxSPAABB& a, const plxSPAABB& b)
{
    // One side wanting the other is enough: with type 1 testing 2 against type 2 testing 0, the
    // second term is 2 and the pair is kept.
    return (a.m_type & b.m_testTypes) != 0 || (b.m_type & a.m_testTypes) != 0;
}

uint8_t AxisBit(int axis)
{
    return static_cast<uint8_t>(1 << axis);
}

} // namespace

plxSPAABBPair::plxSPAABBPair()
    : m_other(nullptr), m_next(nullptr), m_overlap(0), m_hasCollided(0), m_earlyOutState(0), m_owner(nullptr)
{
}

bool plxSPAABBPair::Test(plCollisionEntity* owner)
{
    plCollisionEntity* other = m_other->m_entity;
    // Parts of one owner never collide with each other.
    if (owner->m_userData != nullptr && owner->m_userData == other->m_userData)
    {
        return false;
    }
    // The working pair lives for this call only, so the early-out state and the collided flag are
    // loaded from the record before the test and stored back after it, ready for the next one.
    plCollisionPair pair;
    pair.m_entityA = owner;
    pair.m_entityB = other;
    pair.m_earlyOutState = m_earlyOutState;
    pair.SetCollided(m_hasCollided != 0);
    const bool normalised = pair.Test();
    m_earlyOutState = static_cast<int16_t>(pair.m_earlyOutState);
    m_hasCollided = pair.HasCollided() ? 1 : 0;
    return normalised;
}

void plxSPAABBPair::AddToList(plxSPAABBPair*& head)
{
    m_next = head;
    head = this;
}

void plxSPAABBPair::RemoveFromList(plxSPAABBPair*& head, plxSPAABBPair* previous)
{
    // The list is singly linked, so the caller supplies the predecessor; null means this record is
    // the head.
    if (previous != nullptr)
    {
        previous->m_next = m_next;
    }
    else
    {
        head = m_next;
    }
    // A caller walking the list must read m_next before the removal, as ReleaseSpaabbExtents does.
    m_next = nullptr;
}

plxSPAABB::plxSPAABB(plCollisionEntity* owner)
    : m_pairs(nullptr), m_min{0.0f, 0.0f, 0.0f}, m_max{0.0f, 0.0f, 0.0f}, m_type(0), m_testTypes(0),
      m_entity(owner), m_enabled(false)
{
}

void plxSPAABB::Enable()
{
    // A second insertion would put the box's ends into the arrays twice.
    if (m_enabled)
    {
        return;
    }
    m_enabled = true;
    m_pairs = nullptr;
    // Type and test mask are copied here and not refreshed by Update, so a later change to the
    // material takes effect when the box is disabled and enabled again.
    m_type = m_entity->m_material->m_type;
    m_testTypes = m_entity->m_material->m_testTypes;
    // The bounds must be current before the insertion, which copies them into the end arrays.
    Update();
    plxSPManager::InsertSpaabbExtents(this);
}

void plxSPAABB::Disable()
{
    if (!m_enabled)
    {
        return;
    }
    m_enabled = false;
    plxSPManager::ReleaseSpaabbExtents(this);
}

void plxSPAABB::Update()
{
    const plCollisionModelPath& path = *m_entity->m_path;
    const plCollisionModel& source = *path.GetSourceModel();
    switch (source.GetType())
    {
    case plCollisionModel::plCollisionModelType_Sphere:
    case plCollisionModel::plCollisionModelType_Box:
    case plCollisionModel::plCollisionModelType_Cylinder:
        break;
    // Other model types keep the bounds they had.
    default:
        return;
    }
    // The box covers the whole way of the step.
    const mlVector3D& c0 = path.GetModelT0()->GetCenter();
    const mlVector3D& c1 = path.GetModelT1()->GetCenter();
    const float r = source.GetRadius();
    // Centres at x 1 and 4 with radius 0.5 give the range 0.5 to 4.5. The z bounds are left alone
    // because only two axes are swept.
    m_min[0] = std::min(c0.x, c1.x) - r;
    m_max[0] = std::max(c0.x, c1.x) + r;
    m_min[1] = std::min(c0.y, c1.y) - r;
    m_max[1] = std::max(c0.y, c1.y) + r;
}

plxSPTestPairManager::plxSPTestPairManager(int capacity)
    : m_capacity(capacity), m_pairs(new plxSPAABBPair[capacity]), m_usedCount(0), m_freePairs(nullptr),
      m_refusedCount(0), m_rebuildPending(false)
{
    // Filling from the back makes the free list hand out record 0 first.
    for (int i = capacity - 1; i >= 0; --i)
    {
        m_pairs[i].m_next = m_freePairs;
        m_freePairs = &m_pairs[i];
    }
}

plxSPTestPairManager::~plxSPTestPairManager()
{
    delete[] m_pairs;
}

plxSPAABBPair* plxSPTestPairManager::CreatePair(plxSPAABB* owner, plxSPAABB* other)
{
    plxSPAABBPair* pair = m_freePairs;
    if (pair == nullptr)
    {
        // Each refusal is counted, but only the first is traced, so a full pool does not flood the
        // output.
        if (m_refusedCount++ == 0)
        {
            kswTraceOutput("plxSPTestPairManager::CreatePair() -- pair pool of %d is used up; pairs are "
                           "refused and rebuilt by priority\n",
                           m_capacity);
        }
        m_rebuildPending = true;
        return nullptr;
    }
    // The free list must move on first, because AddToList overwrites m_next with the owner's list.
    m_freePairs = pair->m_next;
    m_usedCount += 1;
    pair->m_other = other;
    pair->m_owner = owner;
    // A reused record still holds the state of its former pair, which must not carry over to the
    // new one.
    pair->m_overlap = 0;
    pair->m_hasCollided = 0;
    pair->m_earlyOutState = 0;
    pair->AddToList(owner->m_pairs);
    return pair;
}

plxSPAABBPair* plxSPTestPairManager::FindPair(plxSPAABB* a, plxSPAABB* b) const
{
    // A record hangs in its owner's list only, and either box may be the owner, so both lists are
    // searched.
    for (plxSPAABBPair* pair = a->m_pairs; pair != nullptr; pair = pair->m_next)
    {
        if (pair->m_other == b)
        {
            return pair;
        }
    }
    for (plxSPAABBPair* pair = b->m_pairs; pair != nullptr; pair = pair->m_next)
    {
        if (pair->m_other == a)
        {
            return pair;
        }
    }
    return nullptr;
}

void plxSPTestPairManager::ReleasePair(plxSPAABBPair* pair, plxSPAABB* owner)
{
    plxSPAABBPair* previous = nullptr;
    // The pair must be in this owner's list: the walk ends only on finding it.
    for (plxSPAABBPair* p = owner->m_pairs; p != pair; p = p->m_next)
    {
        previous = p;
    }
    pair->RemoveFromList(owner->m_pairs, previous);
    // A null m_other marks a record as free, which the scan in RebuildPairs relies on.
    pair->m_other = nullptr;
    pair->m_owner = nullptr;
    pair->m_next = m_freePairs;
    m_freePairs = pair;
    m_usedCount -= 1;
}

void plxSPManager::Startup(int pairCapacity, int entityCapacity)
{
    if (s_pairManager != nullptr)
    {
        return;
    }
    s_pairManager = new plxSPTestPairManager(pairCapacity);
    s_extentCapacity = 2 * entityCapacity;
    for (int axis = 0; axis < c_axisCount; ++axis)
    {
        s_extentCountArray[axis] = 0;
        // Each box has two ends per axis, and one more slot holds the null-box entry that stops
        // the walks. For 100 entities that is 200 ends in 201 slots.
        s_extentListArray[axis] = new plxSPExtent[s_extentCapacity + 1];
        s_extentListArray[axis][0] = {nullptr, 0.0f, false};
    }
    s_activeBoxes = new plxSPAABB*[entityCapacity > 0 ? entityCapacity : 1];
}

void plxSPManager::Shutdown()
{
    // Boxes have to be disabled before this point, since releasing one goes through the manager
    // and the arrays freed here.
    delete s_pairManager;
    s_pairManager = nullptr;
    for (int axis = 0; axis < c_axisCount; ++axis)
    {
        delete[] s_extentListArray[axis];
        s_extentListArray[axis] = nullptr;
        s_extentCountArray[axis] = 0;
    }
    delete[] s_activeBoxes;
    s_activeBoxes = nullptr;
    s_extentCapacity = 0;
}

void plxSPManager::Update()
{
    // The rebuild walks the arrays in order, so they must be sorted with current values first.
    SortExtents();
    if (s_pairManager->m_rebuildPending)
    {
        RebuildPairs();
    }
}

int plxSPManager::GetUsedPairCount()
{
    return s_pairManager != nullptr ? s_pairManager->m_usedCount : 0;
}

int plxSPManager::GetPairCapacity()
{
    return s_pairManager != nullptr ? s_pairManager->m_capacity : 0;
}

int plxSPManager::GetRefusedPairCount()
{
    return s_pairManager != nullptr ? s_pairManager->m_refusedCount : 0;
}

bool plxSPManager::Overlaps(const plxSPAABB& a, const plxSPAABB& b, int axis)
{
    // A low end lies below a high end of the same value.
    return a.m_min[axis] <= b.m_max[axis] && b.m_min[axis] <= a.m_max[axis];
}

void plxSPManager::InsertSpaabbExtents(plxSPAABB* box)
{
    for (int axis = 0; axis < c_axisCount; ++axis)
    {
        int& count = s_extentCountArray[axis];
        // The entity pool holds no more entities than the arrays have room for.
        if (count + 2 > s_extentCapacity)
        {
            KSW_FATAL("plxSPManager::InsertSpaabbExtents() -- more boxes than the %d entities started with",
                      s_extentCapacity / 2);
        }
        plxSPExtent* list = s_extentListArray[axis];
        // Both ends join at the back, as if the box lay below all others. Sorting then carries its
        // high end past the low end of each box it overlaps, and that swap records the pair.
        list[count] = {box, box->m_min[axis], false};
        list[count + 1] = {box, box->m_max[axis], true};
        count += 2;
        list[count] = {nullptr, 0.0f, false};
    }
    SortExtents();
}

void plxSPManager::ReleaseSpaabbExtents(plxSPAABB* box)
{
    plxSPTestPairManager& pairs = *s_pairManager;
    // Every box appears once among the low ends of the x array.
    for (plxSPExtent* extent = s_extentListArray[0]; extent->m_box != nullptr; ++extent)
    {
        if (extent->m_isHigh)
        {
            continue;
        }
        plxSPAABB* owner = extent->m_box;
        plxSPAABBPair* previous = nullptr;
        plxSPAABBPair* pair = owner->m_pairs;
        while (pair != nullptr)
        {
            plxSPAABBPair* next = pair->m_next;
            // The box may be the other side of a pair owned elsewhere, so the lists of all boxes
            // are searched, not just its own.
            if (owner == box || pair->m_other == box)
            {
                // The predecessor is already known here, so the record is unlinked directly
                // instead of through ReleasePair, which would walk the list again.
                pair->RemoveFromList(owner->m_pairs, previous);
                pair->m_other = nullptr;
                pair->m_owner = nullptr;
                pair->m_next = pairs.m_freePairs;
                pairs.m_freePairs = pair;
                pairs.m_usedCount -= 1;
            }
            else
            {
                previous = pair;
            }
            pair = next;
        }
    }
    // The ends go last because the walk above finds the box's own pairs through its low end.
    // Closing the gaps keeps the order, so no sort is needed.
    for (int axis = 0; axis < c_axisCount; ++axis)
    {
        plxSPExtent* list = s_extentListArray[axis];
        int kept = 0;
        for (int i = 0; i < s_extentCountArray[axis]; ++i)
        {
            if (list[i].m_box != box)
            {
                list[kept++] = list[i];
            }
        }
        s_extentCountArray[axis] = kept;
        list[kept] = {nullptr, 0.0f, false};
    }
}

void plxSPManager::SortExtents()
{
    for (int axis = 0; axis < c_axisCount; ++axis)
    {
        plxSPExtent* list = s_extentListArray[axis];
        for (int i = 0; list[i].m_box != nullptr; ++i)
        {
            plxSPExtent& entry = list[i];
            // Entries further back may still hold old values, but an entry is compared only with
            // those in front of it, which are already refreshed. Boxes that move little between
            // updates need few swaps.
            entry.m_value = entry.m_isHigh ? entry.m_box->m_max[axis] : entry.m_box->m_min[axis];
            // Descending order: the entry moves to the front past every smaller one.
            for (int j = i; j > 0 && Below(list[j - 1], list[j]); --j)
            {
                std::swap(list[j - 1], list[j]);
                // Two low ends or two high ends changing places cannot start or end an overlap.
                if (list[j - 1].m_isHigh != list[j].m_isHigh)
                {
                    UpdateOverlapStatus(&list[j - 1], &list[j], axis);
                }
            }
        }
    }
}

void plxSPManager::UpdateOverlapStatus(plxSPExtent* front, plxSPExtent* back, int axis)
{
    plxSPAABB* a = front->m_box;
    plxSPAABB* b = back->m_box;
    // A box's own two ends can also swap, for example while it is being inserted.
    if (a == b || !MasksMeet(*a, *b))
    {
        return;
    }
    plxSPTestPairManager& pairs = *s_pairManager;
    plxSPAABBPair* pair = pairs.FindPair(a, b);
    // The answer comes from the bounds, not from the direction of the swap, so several swaps of
    // the same two boxes in one sort agree.
    if (Overlaps(*a, *b, axis))
    {
        if (pair == nullptr)
        {
            pair = pairs.CreatePair(a, b);
        }
        if (pair != nullptr)
        {
            pair->m_overlap |= AxisBit(axis);
        }
    }
    else if (pair != nullptr)
    {
        // Parted on an axis, the two cannot touch: the next contact is a new one.
        pair->m_hasCollided = 0;
        // The x bit is 1 and the y bit 2. A pair at 3 that parts on x drops to 2 and keeps its
        // record; parting on y as well gives 0 and releases it.
        pair->m_overlap &= static_cast<uint8_t>(~AxisBit(axis));
        if (pair->m_overlap == 0)
        {
            pairs.ReleasePair(pair, pair->m_owner);
        }
    }
}

template <typename Visitor>
void plxSPManager::ForEachOverlap(int axis, Visitor&& visitor)
{
    // Walking down the sorted ends, a box is open from its high end to its low end; every box open at a
    // high end overlaps the box of that end.
    int openCount = 0;
    // With A from 0 to 3 and B from 2 to 5, the walk opens B at 5, visits (B, A) at 3, closes B at
    // 2 and A at 0. The open boxes sit in the shared s_activeBoxes, so a visitor must not start
    // another walk or change the ends.
    for (const plxSPExtent* extent = s_extentListArray[axis]; extent->m_box != nullptr; ++extent)
    {
        plxSPAABB* box = extent->m_box;
        if (extent->m_isHigh)
        {
            for (int i = 0; i < openCount; ++i)
            {
                if (!visitor(s_activeBoxes[i], box))
                {
                    return;
                }
            }
            s_activeBoxes[openCount++] = box;
            continue;
        }
        for (int i = 0; i < openCount; ++i)
        {
            if (s_activeBoxes[i] == box)
            {
                // The last open box fills the gap, since the order of open boxes does not matter.
                s_activeBoxes[i] = s_activeBoxes[--openCount];
                break;
            }
        }
    }
}

void plxSPManager::RebuildPairs()
{
    plxSPTestPairManager& pairs = *s_pairManager;
    // Cleared before the passes because a refusal in CreatePair sets it again, and that request
    // must survive this call.
    pairs.m_rebuildPending = false;
    const int capacity = pairs.m_capacity;
    int cursor = 0;

    // With no record free, one of a pair overlapping on one axis only is taken over; null when every
    // record serves a pair to test.
    auto take = [&](plxSPAABB* a, plxSPAABB* b) -> plxSPAABBPair*
    {
        if (pairs.m_freePairs == nullptr)
        {
            int scanned = 0;
            // The cursor keeps its place between calls. Records it has passed were free or
            // overlapped on both axes, so they need no second look until it comes round again.
            while (scanned < capacity && (pairs.m_pairs[cursor].m_other == nullptr ||
                                          pairs.m_pairs[cursor].m_overlap == plxSPAABBPair::Overlap_Both))
            {
                cursor = (cursor + 1) % capacity;
                ++scanned;
            }
            if (scanned < capacity)
            {
                pairs.ReleasePair(&pairs.m_pairs[cursor], pairs.m_pairs[cursor].m_owner);
            }
        }
        // If the scan found nothing to take over, the pool is still empty here and CreatePair
        // refuses, which also renews the rebuild request.
        return pairs.CreatePair(a, b);
    };

    // A refusal ends the pass: the rebuild is asked for again and the next update tries once more.
    bool full = false;
    // Pairs overlapping on both axes are served first and may take records from the others.
    ForEachOverlap(0,
                   [&](plxSPAABB* a, plxSPAABB* b)
                   {
                       if (a == b || !MasksMeet(*a, *b) || !Overlaps(*a, *b, 0) || !Overlaps(*a, *b, 1))
                       {
                           return true;
                       }
                       plxSPAABBPair* pair = pairs.FindPair(a, b);
                       if (pair == nullptr)
                       {
                           pair = take(a, b);
                       }
                       if (pair == nullptr)
                       {
                           full = true;
                           return false;
                       }
                       // Set for a found pair too, since its record may lack an axis that was
                       // refused earlier.
                       pair->m_overlap = plxSPAABBPair::Overlap_Both;
                       return true;
                   });
    // What is left of the pool goes to pairs overlapping on one axis. They need a record as well:
    // when they later meet on the other axis, UpdateOverlapStatus adds that axis's bit alone, so
    // the first must already be there.
    for (int axis = 0; axis < c_axisCount && !full; ++axis)
    {
        ForEachOverlap(axis,
                       [&](plxSPAABB* a, plxSPAABB* b)
                       {
                           if (a == b || !MasksMeet(*a, *b) || !Overlaps(*a, *b, axis) ||
                               Overlaps(*a, *b, 1 - axis) || pairs.FindPair(a, b) != nullptr)
                           {
                               return true;
                           }
                           // CreatePair is called directly, so a pair on one axis never pushes out
                           // another record.
                           plxSPAABBPair* pair = pairs.CreatePair(a, b);
                           if (pair == nullptr)
                           {
                               full = true;
                               return false;
                           }
                           pair->m_overlap = AxisBit(axis);
                           return true;
                       });
    }
}
