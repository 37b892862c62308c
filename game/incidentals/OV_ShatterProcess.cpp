/*
 * Carries a glass hit from the world tree to falling pieces and back into the tree. The static
 * Occur builds a process object whose constructor does all the work: it finds the plane and the
 * neighbouring leaves, then runs ShatterLeaf on the hit leaf and on the neighbours in reach.
 * ShatterLeaf splits a polygon into cells and remainders, drops the cells, empties the leaf and
 * only then creates the inserter, which looks for empty leaves. SendBackToBSP sorts the remainders
 * into those that return to the tree and those that fall. Strong glass takes a separate path that
 * adds cracks and leaves the tree as it is.
 */
#include "game/incidentals/OV_ShatterProcess.h"

#include "game/core/OV_LevelManager.h"
#include "game/incidentals/OV_GlassPanelSet.h"
#include "game/incidentals/OV_GlassShatter.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_SecondaryCrackSet.h"

#include "render/extras/gbsp/SP_GBSPTree.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float c_crackJitter = 0.1f;

bool IsZero(const mlVector4D& plane)
{
    return plane.x == 0.0f && plane.y == 0.0f && plane.z == 0.0f && plane.w == 0.0f;
}

ovRealTimeProcessingPoly PolygonOf(const spxGBSPLeaf& leaf)
{
    ovRealTimeProcessingPoly polygon;
    polygon.BuildFromStrip(leaf.m_vertices, leaf.m_vertexCount);
    return polygon;
}

// The area as a sort key: a polygon of unusable coordinates sorts last.
float AreaKey(const ovRealTimeProcessingPoly& polygon)
{
    const float area = polygon.CalculateArea();
    // NaN is the only value unequal to itself. Left as a key it would break the strict ordering
    // that std::stable_sort needs. With -1 in its place, areas of 0.2, NaN and 0.5 give the order
    // 2, 0, 1.
    return area == area ? area : -1.0f;
}

} // namespace

// Entry points of the pane class that break world glass.

void ovShatteredPane::Occur(spxGBSPLeaf& leaf, spxGBSPTree& tree, const mlVector3D& point, const mlVector3D& velocity,
                            float scatter, ovGlassPanelSet* panelSet)
{
    ovLevelManager::TraceOnScreen("ovShatteredPane", "a pane of glass shatters", point);
    const ovShatterProcess process(leaf, tree, point, velocity, scatter, panelSet);
    (void)process;
}

void ovShatteredPane::OccurStrongGlass(spxGBSPLeaf& leaf, spxGBSPTree&, const mlVector3D& point)
{
    ovLevelManager::TraceOnScreen("ovShatteredPane", "a pane of strong glass cracks", point);
    const ovRealTimeProcessingPoly polygon = PolygonOf(leaf);
    const mlVector4D plane = polygon.CalculatePlane();
    for (int i = 0; i < 3; ++i)
    {
        // Separate statements fix the order of the draws as z, y, x; as constructor arguments
        // their order would be left to the compiler. The three calls below differ only in their
        // last point, at most 0.1 from the impact on each axis.
        const float z = ovGlassDraw(-c_crackJitter, c_crackJitter);
        const float y = ovGlassDraw(-c_crackJitter, c_crackJitter);
        const float x = ovGlassDraw(-c_crackJitter, c_crackJitter);
        const ovPolyBoundary boundary(polygon);
        ovSecondaryCrackSet::Occur(plane, point, boundary, point + mlVector3D(x, y, z));
    }
}

// The inserter.

ovGBSPInserter::ovGBSPInserter(spxGBSPLeaf& leaf, spxGBSPTree& tree)
    : m_leaf(&leaf), m_tree(tree), m_freeLeaves{}, m_freeCount(0)
{
    spxGBSPLeaf* walk = &leaf;
    // A chain holds each leaf once; more steps mean its links loop.
    for (int steps = 0; walk != nullptr && steps <= tree.GetLeafCount(); ++steps)
    {
        // Empty leaves past the fourth stay in the chain, but this inserter does not reuse them.
        if (walk->m_vertexCount == 0 && m_freeCount < c_maxFreeLeaves)
            m_freeLeaves[m_freeCount++] = walk;
        // Trails one step behind the walk, so it ends on the last leaf, where TakeLeaf links new
        // ones.
        m_leaf = walk;
        walk = tree.GetLeaf(walk->m_chain);
    }
}

// True promises one leaf only: a polygon that needs several can still run out of them inside
// Insert.
bool ovGBSPInserter::RoomLeft() const
{
    return m_freeCount > 0 || m_tree.GetLeavesInReserveCount() > 0;
}

spxGBSPLeaf* ovGBSPInserter::TakeLeaf()
{
    if (m_freeCount > 0)
    {
        // A noted leaf is already linked in the chain, so no link changes when it is reused.
        spxGBSPLeaf* leaf = m_freeLeaves[0];
        for (int i = 1; i < m_freeCount; ++i)
            m_freeLeaves[i - 1] = m_freeLeaves[i];
        --m_freeCount;
        return leaf;
    }
    int index = 0;
    spxGBSPLeaf* leaf = m_tree.CreateNewLeaf(index);
    if (leaf == nullptr)
        return nullptr;
    // A link of 0 ends the chain. The new leaf becomes the tail, so that the next one is linked
    // behind it and does not replace it.
    leaf->m_chain = 0;
    m_leaf->m_chain = index;
    m_leaf = leaf;
    return leaf;
}

bool ovGBSPInserter::Insert(const ovRealTimeProcessingPoly& polygon, int elementIndex,
                            utPreallocatedArray<spxGBSPLeaf*>* leaves)
{
    if (leaves != nullptr)
        leaves->Clear();
    const int n = polygon.VertexCount();
    spPrimitiveVertex strip[ovRealTimeProcessingPoly::c_maxVertices];
    polygon.WriteStrip(strip);
    int s = 0;
    for (;;)
    {
        // Ten vertices make two leaves: the first takes 0 to 6, s becomes 5 and the second takes 5
        // to 9. Repeating two vertices keeps the triangles that span the cut. Another round starts
        // only when vertices remain past this leaf, so it has at least three.
        const int k = std::min(n - s, spxGBSPLeaf::c_maxVertices);
        spxGBSPLeaf* leaf = TakeLeaf();
        if (leaf == nullptr)
            return false;
        leaf->InvalidateGeometry();
        leaf->m_vertexCount = k;
        leaf->m_elementIndex = elementIndex;
        mlVector3D centre = mlVector3DZero;
        for (int i = 0; i < k; ++i)
        {
            leaf->m_vertices[i] = strip[s + i];
            centre += ovVertexPosition(strip[s + i]);
        }
        // A polygon without vertices still takes one leaf and succeeds; the test avoids a division
        // by zero.
        if (k > 0)
            centre *= 1.0f / static_cast<float>(k);
        float radius = 0.0f;
        for (int i = 0; i < k; ++i)
            radius = std::max(radius, (ovVertexPosition(strip[s + i]) - centre).Magnitude());
        // The sphere is centred on the mean of the vertices and reaches the farthest one: for a 2
        // by 2 square the radius is about 1.41.
        leaf->m_boundingVolume = spBoundingVolume(centre, radius);
        if (leaves != nullptr)
            leaves->push_back(leaf);
        if (s + k >= n)
            return true;
        s += k - 2;
    }
}

// The shatter process.

ovShatterProcess::ovShatterProcess(spxGBSPLeaf& leaf, spxGBSPTree& tree, const mlVector3D& point,
                                   const mlVector3D& velocity, float scatter, ovGlassPanelSet* panelSet)
    : m_panelSetToStar(nullptr), m_plane(mlVector4DZero), m_normal(mlVector3DZero), m_point(point),
      m_velocity(velocity), m_scatter(scatter), m_surface(nullptr), m_tree(tree)
{
    m_plane = PolygonOf(leaf).CalculatePlane();
    m_normal = mlVector3D(m_plane.x, m_plane.y, m_plane.z);
    // Plane and surface come from the hit leaf and serve its neighbours too, while the remainders
    // of each leaf go back with that leaf's own element index.
    m_surface = tree.GetElement(leaf.m_elementIndex);
    m_pattern.Initialise(point, m_plane);
    if (IsZero(m_plane))
        return;

    spxGBSPLeaf* storage[c_maxLeaves];
    // Without a panel set this list stays empty, so only the hit leaf breaks and nothing is
    // starred.
    utPreallocatedArray<spxGBSPLeaf*> leaves(storage, c_maxLeaves);
    if (panelSet != nullptr)
    {
        panelSet->FindSurroundingLeaves(tree.FindIDFor(&leaf), point, leaves);
        if (panelSet->GoodToStarGlass())
            m_panelSetToStar = panelSet;
    }
    ShatterLeaf(leaf, PolygonOf(leaf));
    for (spxGBSPLeaf* other : leaves)
    {
        // The hit leaf may hold a remainder again by now, and breaking it a second time would cut
        // that as well.
        if (other == &leaf || other->m_vertexCount <= 0)
            continue;
        const ovRealTimeProcessingPoly polygon = PolygonOf(*other);
        if (polygon.IntersectsSphere(point, c_neighbourReach))
            ShatterLeaf(*other, polygon);
    }

    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Breaking_Glass, point, 5);
}

void ovShatterProcess::ShatterLeaf(spxGBSPLeaf& leaf, const ovRealTimeProcessingPoly& polygon)
{
    ovRealTimeProcessingPoly pieceStorage[c_maxPieces];
    ovRealTimeProcessingPoly outerStorage[c_maxRemainders];
    utPreallocatedArray<ovRealTimeProcessingPoly> pieces(pieceStorage, c_maxPieces);
    utPreallocatedArray<ovRealTimeProcessingPoly> outer(outerStorage, c_maxRemainders);
    m_pattern.Split(polygon, pieces, outer);

    if (pieces.ElementCount() > 0)
    {
        // Largest first: the areas are worked out once and sorted as keys.
        float keys[c_maxPieces];
        int order[c_maxPieces];
        const int count = pieces.ElementCount();
        for (int i = 0; i < count; ++i)
        {
            keys[i] = AreaKey(pieces[i]);
            order[i] = i;
        }
        // Sorting indices spares moving whole polygons about; equal areas keep the order in which
        // Split delivered them.
        std::stable_sort(order, order + count, [&keys](int a, int b) { return keys[a] > keys[b]; });
        ovRealTimeProcessingPoly sorted[c_maxPieces];
        for (int i = 0; i < count; ++i)
            sorted[i] = pieces[order[i]];
        ovShatteredPane::Occur(sorted, count, m_surface, m_point, m_velocity, m_scatter, false);
    }

    leaf.m_vertexCount = 0;
    leaf.m_boundingVolume.SetSphereRadius(0.0f);
    leaf.InvalidateGeometry();

    // With no remainders the leaf stays linked in its chain with zero vertices, where a later
    // inserter can pick it up.
    if (outer.ElementCount() > 0)
    {
        const int element = leaf.m_elementIndex;
        if (m_panelSetToStar != nullptr)
            m_panelSetToStar->StarGlassPanel(m_tree.FindIDFor(&leaf), m_point);
        // The walk starts at this leaf, emptied just above, so the first strip goes back into it
        // before any other leaf is used.
        ovGBSPInserter inserter(leaf, m_tree);
        SendBackToBSP(inserter, outer, element);
    }
}

void ovShatterProcess::SendBackToBSP(ovGBSPInserter& inserter,
                                     utPreallocatedArray<ovRealTimeProcessingPoly>& remainders, int elementIndex)
{
    // A remainder is added here at most once, so the capacity ShatterLeaf gives its remainders is
    // enough.
    ovRealTimeProcessingPoly fallingStorage[c_maxRemainders];
    utPreallocatedArray<ovRealTimeProcessingPoly> falling(fallingStorage, c_maxRemainders);
    spxGBSPLeaf* newStorage[4];
    utPreallocatedArray<spxGBSPLeaf*> newLeaves(newStorage, 4);
    bool stopped = false;
    for (ovRealTimeProcessingPoly& remainder : remainders)
    {
        remainder.RemoveDuplicates();
        // Fewer than three distinct corners enclose no area, so such a remainder neither returns
        // to the tree nor falls.
        if (remainder.VertexCount() < 3)
            continue;
        // After the first failed insertion the rest fall whatever their size. Before that the area
        // decides: a remainder of 0.4 by 0.5 (0.2) falls, one of 0.5 by 0.6 (0.3) goes back.
        if (stopped || remainder.CalculateArea() < c_fallingArea)
        {
            falling += remainder;
            continue;
        }
        if (!inserter.RoomLeft() || !inserter.Insert(remainder, elementIndex, &newLeaves))
        {
            // What went into the tree before the leaves ran out is taken out again: the remainder
            // falls whole and is not seen twice.
            for (spxGBSPLeaf* partial : newLeaves)
            {
                partial->InvalidateGeometry();
                partial->m_vertexCount = 0;
                partial->m_boundingVolume.SetSphereRadius(0.0f);
            }
            newLeaves.Clear();
            stopped = true;
            falling += remainder;
            continue;
        }
        // Insert clears the list before filling it, so only leaves of this remainder are starred
        // here.
        if (m_panelSetToStar != nullptr)
            for (spxGBSPLeaf* added : newLeaves)
                m_panelSetToStar->StarIndividualLeaf(*added);
    }
    if (falling.ElementCount() > 0)
        ovShatteredPane::Occur(fallingStorage, falling.ElementCount(), m_surface, m_point, m_velocity, m_scatter, true);
}
