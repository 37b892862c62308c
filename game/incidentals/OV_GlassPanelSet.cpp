/*
 * Groups the glass polygons of a tree into flat panels and runs the change of a hit panel to
 * cracked glass. The constructor adds two elements to the tree, one for starred glass and one for
 * glass on its way there, then walks the tree to build the panels. StarGlassPanel moves a panel's
 * polygons to the second element and resets its render behaviour, Update advances that behaviour
 * on each call, and once the change has been fully drawn the polygons are remapped and moved to
 * the first element. One behaviour object serves the whole tree, so its centre, radius and
 * progress are shared by all the glass changing at a time.
 */
#include "game/incidentals/OV_GlassPanelSet.h"

#include "game/effects/OV_SimplePlanarMap.h"
#include "game/incidentals/OV_GlassGeometry.h"
#include "game/incidentals/OV_GlassRenderBehaviour.h"
#include "game/materials/OV_TextureSource.h"

#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "shell/SH_Random.h"

#include <algorithm>
#include <cmath>

namespace
{

// Allowed difference per component of the normal when two planes are compared; the next constant
// is the one for the distance.
constexpr float c_normalTolerance = 0.01f;
constexpr float c_distanceTolerance = 0.05f;
// Corners closer than this on each axis count as shared.
constexpr float c_touchDistance = 0.05f;
constexpr float c_starRadius = 0.75f;
constexpr float c_starProgress = 0.25f;
constexpr float c_growth = 1.25f;
constexpr float c_jitter = 0.015f;
constexpr float c_planarScale = 2.0f;
// Deeper than a loaded tree's nodes and chains may nest.
constexpr int c_maxWalkDepth = 4 * spxGBSPTree::c_maxDepth;

bool IsGlass(const spSurfaceProperties& surface)
{
    return (surface.GetAttributes() & (c_ovSurfaceAttributeGlass | c_ovSurfaceAttributeStrongGlass)) != 0;
}

spSurfaceProperties GlassSurface(spTexture* texture)
{
    spSurfaceProperties surface;
    surface.SetTexture(0, texture);
    surface.GetRenderStateGroup().SetPixelBlend(2);
    surface.GetRenderStateGroup().SetTextureFilter(1);
    // Keeps the new element recognisable to IsGlass, like the glass it takes over from.
    surface.SetAttribute(c_ovSurfaceAttributeGlass, true);
    return surface;
}

} // namespace

ovGlassPanelSet::ovGlassPanelSet(spxGBSPTree& tree)
    : m_tree(tree), m_starredElement(-1), m_becomingStarredElement(-1), m_becomingStarredBehaviour(nullptr)
{
    m_panels.reserve(c_reservedPanels);
    ovTextureSource* source = ovTextureSource::GetInstance();
    // Without a texture source the elements are still made, with a null crack texture.
    spTexture* crack = source != nullptr ? source->GetTexture(ovTexture_ShatteredGlass) : nullptr;

    m_starredElement = tree.AddElement(GlassSurface(crack));
    spSurfaceProperties becoming = GlassSurface(crack);
    becoming.GetRenderStateGroup().SetTextureBlend(2);
    m_becomingStarredElement = tree.AddElement(becoming);
    m_becomingStarredBehaviour = new ovGBSPRenderBehaviour_BecomingStarred(crack);
    tree.SetRenderBehaviour(m_becomingStarredElement, m_becomingStarredBehaviour);

    auto add = [this](spxGBSPLeaf& leaf, int index) {
        AddLeaf(leaf, index);
        // False tells Walk to go on, so the visit does not stop at the first polygon.
        return false;
    };
    Walk(tree.GetRootIndex(), add, 0);
    MergePanels();
}

// A negative index names a leaf, any other a node, whose own polygons are held as a leaf too. This
// lets panels keep both kinds in one list. Callers have to check for null.
spxGBSPLeaf* ovGlassPanelSet::Geometry(int index) const
{
    if (index < 0)
        return const_cast<spxGBSPLeaf*>(m_tree.GetConstLeaf(index));
    if (spxGBSPNode* node = m_tree.GetNode(index); node != nullptr)
        return &node->m_polygons;
    return nullptr;
}

// Offers each polygon reached from index to visit and stops with true as soon as visit returns
// true. For a node its own polygons come first, then their chain and the m_inside side by
// recursion, while m_outside carries on in the loop. A branch nested too deep is given up and
// counts as not found.
template <typename Visit>
bool ovGlassPanelSet::Walk(int index, Visit& visit, int depth) const
{
    if (depth > c_maxWalkDepth)
        return false;
    // Chains and back children are followed in the loop; a well-formed tree ends long before.
    const int limit = m_tree.GetLeafCount() + m_tree.GetNodeCount() + 1;
    // Index 0 ends a chain or stands for an absent child. The step limit ends the loop even if
    // links run in a circle.
    for (int steps = 0; index != 0 && steps <= limit; ++steps)
    {
        if (index < 0)
        {
            spxGBSPLeaf* leaf = Geometry(index);
            if (leaf == nullptr)
                return false;
            if (visit(*leaf, index))
                return true;
            index = leaf->m_chain;
            continue;
        }
        spxGBSPNode* node = m_tree.GetNode(index);
        if (node == nullptr)
            return false;
        if (visit(node->m_polygons, index))
            return true;
        if (Walk(node->m_polygons.m_chain, visit, depth + 1) || Walk(node->m_inside, visit, depth + 1))
            return true;
        index = node->m_outside;
        ++depth;
    }
    return false;
}

mlVector3D ovGlassPanelSet::FaceNormalForLeaf(const spxGBSPLeaf& leaf)
{
    mlVector3D n = mlVector3DZero;
    if (leaf.m_vertexCount < 3)
        return n;
    const mlVector3D p0 = ovVertexPosition(leaf.m_vertices[0]);
    const mlVector3D p1 = ovVertexPosition(leaf.m_vertices[1]);
    // Vertices 0 and 1 stay fixed while the third moves on, until the cross product is long enough
    // to be normalised. This gets past leading vertices that lie in a line.
    for (int k = 2; k < leaf.m_vertexCount; ++k)
    {
        const mlVector3D pk = ovVertexPosition(leaf.m_vertices[k]);
        n = mlVectorCross(p1 - pk, p0 - pk);
        if (n.MagnitudeSquared() > 0.00001f)
        {
            n.Normalise();
            if (std::fabs(n.x) > 0.001f || std::fabs(n.y) > 0.001f || std::fabs(n.z) > 0.001f)
                break;
        }
    }
    return n;
}

bool ovGlassPanelSet::LeavesSharesPoints(const spxGBSPLeaf& a, const spxGBSPLeaf& b)
{
    if (a.m_vertexCount < 3 || b.m_vertexCount < 3)
        return false;
    for (int i = 0; i < a.m_vertexCount; ++i)
        for (int k = 0; k < b.m_vertexCount; ++k)
        {
            const spPrimitiveVertex& p = a.m_vertices[i];
            const spPrimitiveVertex& q = b.m_vertices[k];
            // Compares axis by axis, so corners 0.04 apart on all three axes still match, although
            // they are about 0.07 apart. Only corners count: polygons whose edges touch without a
            // common corner do not match.
            if (std::fabs(p.x - q.x) < c_touchDistance && std::fabs(p.y - q.y) < c_touchDistance &&
                std::fabs(p.z - q.z) < c_touchDistance)
                return true;
        }
    return false;
}

bool ovGlassPanelSet::PanelSharesPoints(const Panel& panel, const spxGBSPLeaf& leaf) const
{
    for (int i = 0; i < panel.m_leafCount; ++i)
        if (const spxGBSPLeaf* geometry = Geometry(panel.m_leaves[i]); geometry != nullptr &&
                                                                          LeavesSharesPoints(*geometry, leaf))
            return true;
    return false;
}

bool ovGlassPanelSet::PlanesMatch(const mlVector4D& a, const mlVector4D& b)
{
    const auto close = [](const mlVector4D& p, const mlVector4D& q) {
        return std::fabs(p.x - q.x) < c_normalTolerance && std::fabs(p.y - q.y) < c_normalTolerance &&
               std::fabs(p.z - q.z) < c_normalTolerance && std::fabs(p.w - q.w) < c_distanceTolerance;
    };
    // The reversed plane also matches, so the two faces of one pane end up in the same panel: (0,
    // 0, 1, 5) and (0, 0, -1, -5) are the same plane seen from either side.
    return close(a, b) || close(a, mlVector4D(-b.x, -b.y, -b.z, -b.w));
}

void ovGlassPanelSet::AddLeaf(spxGBSPLeaf& leaf, int index)
{
    if (leaf.m_vertexCount < 3)
        return;
    const spxGBSPElement* element = m_tree.GetElement(leaf.m_elementIndex);
    if (element == nullptr || !IsGlass(*element))
        return;
    const mlVector3D n = FaceNormalForLeaf(leaf);
    // The distance is the normal times a point of the polygon, in line with the form n . p - d =
    // 0.
    const mlVector4D plane(n.x, n.y, n.z, n * ovVertexPosition(leaf.m_vertices[0]));
    for (Panel& panel : m_panels)
    {
        // A panel holds a single element, which StarGlassPanel relies on when it takes the glass
        // texture from it. When a matching panel is full, the search goes on and the leaf may open
        // a new one.
        if (PlanesMatch(panel.m_plane, plane) && panel.m_element == leaf.m_elementIndex &&
            panel.m_leafCount < c_maxPanelLeaves && PanelSharesPoints(panel, leaf))
        {
            panel.m_leaves[panel.m_leafCount++] = index;
            return;
        }
    }
    Panel panel{};
    panel.m_leaves[0] = index;
    panel.m_leafCount = 1;
    panel.m_plane = plane;
    panel.m_element = leaf.m_elementIndex;
    m_panels.push_back(panel);
}

// Joins panels that AddLeaf left apart because of the order of the walk. If A and C do not touch,
// each opens a panel; a later B touching both joins only the first, and the two are united here.
void ovGlassPanelSet::MergePanels()
{
    for (size_t i = 0; i < m_panels.size(); ++i)
    {
        size_t j = i + 1;
        while (j < m_panels.size())
        {
            Panel& a = m_panels[i];
            const Panel& b = m_panels[j];
            bool touching = false;
            // The sum is checked first, so the copy below cannot run past the panel's array.
            if (PlanesMatch(a.m_plane, b.m_plane) && a.m_element == b.m_element &&
                a.m_leafCount + b.m_leafCount <= c_maxPanelLeaves)
                for (int k = 0; k < a.m_leafCount && !touching; ++k)
                    if (const spxGBSPLeaf* leaf = Geometry(a.m_leaves[k]); leaf != nullptr)
                        touching = PanelSharesPoints(b, *leaf);
            if (!touching)
            {
                ++j;
                continue;
            }
            for (int k = 0; k < b.m_leafCount; ++k)
                a.m_leaves[a.m_leafCount++] = b.m_leaves[k];
            // j stays where it is, as the next panel has moved into its place. The leaves are
            // copied before the erase because b refers to the erased slot.
            m_panels.erase(m_panels.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

const ovGlassPanelSet::Panel* ovGlassPanelSet::FindPanel(int index) const
{
    for (const Panel& panel : m_panels)
        for (int i = 0; i < panel.m_leafCount; ++i)
            if (panel.m_leaves[i] == index)
                return &panel;
    return nullptr;
}

void ovGlassPanelSet::StarIndividualLeaf(spxGBSPLeaf& leaf)
{
    // Glass already starred or on its way keeps its element, so a second hit does not send
    // finished glass through the change again.
    if (leaf.m_elementIndex != m_starredElement && leaf.m_elementIndex != m_becomingStarredElement)
        leaf.m_elementIndex = m_becomingStarredElement;
}

void ovGlassPanelSet::StarGlassPanel(int leafIndex, const mlVector3D& point)
{
    const Panel* panel = FindPanel(leafIndex);
    if (panel == nullptr)
        return;
    for (int i = 0; i < panel->m_leafCount; ++i)
    {
        const int index = panel->m_leaves[i];
        spxGBSPLeaf* leaf = index < 0 ? m_tree.GetLeaf(index) : Geometry(index);
        if (leaf != nullptr)
            StarIndividualLeaf(*leaf);
    }
    // The behaviour is reset even if no leaf changed element. Starting while other glass is still
    // changing overwrites that glass's centre, radius and progress too; GoodToStarGlass tells when
    // none is.
    ovGBSPRenderBehaviour_BecomingStarred& behaviour = *m_becomingStarredBehaviour;
    behaviour.m_centre = point;
    behaviour.m_radius = c_starRadius;
    // The panel remembers the element it was built with, so the original glass texture can still
    // be found after its leaves have moved to another element.
    const spxGBSPElement* element = m_tree.GetElement(panel->m_element);
    behaviour.m_glassTexture = element != nullptr ? element->GetTexture(0) : nullptr;
    behaviour.m_progress = c_starProgress;
}

bool ovGlassPanelSet::GlassCurrentlyBecomingStarred(int index) const
{
    auto starring = [this](const spxGBSPLeaf& leaf, int) { return leaf.m_elementIndex == m_becomingStarredElement; };
    return Walk(index, starring, 0);
}

bool ovGlassPanelSet::GoodToStarGlass() const
{
    return !GlassCurrentlyBecomingStarred(m_tree.GetRootIndex());
}

void ovGlassPanelSet::FindSurroundingLeaves(int leafIndex, const mlVector3D& point,
                                            utPreallocatedArray<spxGBSPLeaf*>& leaves)
{
    const Panel* panel = FindPanel(leafIndex);
    // A leaf that belongs to no panel itself may hang on the chain of one that does, so the start
    // of its chain is tried as well.
    if (panel == nullptr && leafIndex < 0)
        if (spxGBSPLeaf* leaf = Geometry(leafIndex); leaf != nullptr)
            panel = FindPanel(m_tree.FindIDFor(m_tree.FindStartOfChain(leaf)));
    if (panel == nullptr)
        return;

    struct Candidate
    {
        spxGBSPLeaf* m_leaf;
        float m_distance;
    };
    Candidate held[c_maxSurroundingLeaves];
    int heldCount = 0;
    // The result is bounded both by the caller's array and by the local one.
    const int room = std::min(leaves.ElementCountMax(), c_maxSurroundingLeaves);
    const spxGBSPLeaf* starts[c_maxPanelLeaves];
    int startCount = 0;
    for (int i = 0; i < panel->m_leafCount; ++i)
    {
        const int index = panel->m_leaves[i];
        spxGBSPLeaf* start = nullptr;
        if (index < 0)
        {
            if (spxGBSPLeaf* leaf = Geometry(index); leaf != nullptr)
                start = m_tree.FindStartOfChain(leaf);
        }
        else
            start = Geometry(index);
        // Several leaves of a panel can share a chain; walking it once keeps a leaf from being
        // held twice. There is at most one start per panel leaf, so the array cannot overflow.
        if (start == nullptr || std::find(starts, starts + startCount, start) != starts + startCount)
            continue;
        starts[startCount++] = start;
        spxGBSPLeaf* leaf = start;
        // Goes through the whole chain, including leaves that are not in the panel. The step limit
        // ends the loop if the chain runs in a circle.
        for (int steps = 0; leaf != nullptr && steps <= m_tree.GetLeafCount(); ++steps)
        {
            // Squared distances are enough, as they are only compared with each other.
            const float s = (leaf->m_boundingVolume.GetSphereCentre() - point).MagnitudeSquared();
            if (heldCount < room)
                held[heldCount++] = {leaf, s};
            else if (room > 0)
            {
                // With no room left, the farthest held leaf gives way to a nearer one. With room
                // for two and squared distances 4, 1 and 2, the third replaces the first. The
                // leaves held are not sorted by distance.
                int farthest = 0;
                for (int k = 1; k < heldCount; ++k)
                    if (held[k].m_distance > held[farthest].m_distance)
                        farthest = k;
                if (held[farthest].m_distance > s)
                    held[farthest] = {leaf, s};
            }
            leaf = const_cast<spxGBSPLeaf*>(m_tree.GetConstLeaf(leaf->m_chain));
        }
    }
    for (int k = 0; k < heldCount; ++k)
        leaves.push_back(held[k].m_leaf);
}

void ovGlassPanelSet::PlanarRemap(spxGBSPLeaf& leaf, float uScale, float vScale, const mlVector3D& normal)
{
    ovSimplePlanarMap map(mlVector4D(normal.x, normal.y, normal.z, normal * ovVertexPosition(leaf.m_vertices[0])),
                          uScale, vScale);
    const int count = std::clamp(static_cast<int>(leaf.m_vertexCount), 0, spxGBSPLeaf::c_maxVertices);
    for (int i = 0; i < count; ++i)
    {
        spPrimitiveVertex& vertex = leaf.m_vertices[i];
        vertex.colour = 0xFFFFFFFFu;
        const mlVector2D uv = map(ovVertexPosition(vertex));
        vertex.u = uv.x;
        vertex.v = uv.y;
    }
    // Asked for only after all vertices have gone through the map. The same shift goes to each
    // vertex, so the texture moves as a whole and is not stretched.
    const mlVector2D shift = map.TextureCoordShift();
    for (int i = 0; i < count; ++i)
    {
        leaf.m_vertices[i].u += shift.x;
        leaf.m_vertices[i].v += shift.y;
    }
    // Comes after the last write to the vertices, since the leaf's geometry has changed.
    leaf.InvalidateGeometry();
}

void ovGlassPanelSet::FinishBecomingStarred(int index)
{
    auto finish = [this](spxGBSPLeaf& leaf, int) {
        if (leaf.m_elementIndex != m_becomingStarredElement)
            return false;
        leaf.InvalidateGeometry();
        const mlVector3D n = FaceNormalForLeaf(leaf);
        // A polygon without a usable normal cannot be mapped from a plane. It keeps its
        // coordinates but still changes element below; otherwise GoodToStarGlass would go on
        // answering false.
        if (n.x != 0.0f || n.y != 0.0f || n.z != 0.0f)
            PlanarRemap(leaf, c_planarScale, c_planarScale, n);
        leaf.m_elementIndex = m_starredElement;
        return false;
    };
    Walk(index, finish, 0);
}

void ovGlassPanelSet::Update()
{
    ovGBSPRenderBehaviour_BecomingStarred& behaviour = *m_becomingStarredBehaviour;
    behaviour.m_radius *= c_growth;
    // Tests the flags before they are cleared below, so they tell what was drawn since the last
    // call. Progress is also tested before it grows, so full progress has to be reached in an
    // earlier call: from 0.25 it takes seven calls to get to 1, and the eighth is the first that
    // can finish.
    if (behaviour.m_drawn && !behaviour.m_incomplete && behaviour.m_progress >= 1.0f)
        FinishBecomingStarred(m_tree.GetRootIndex());
    behaviour.m_drawn = false;
    behaviour.m_incomplete = false;
    // The first call after a hit takes progress from 0.25 to 0.3125; the cap holds it at 1.
    behaviour.m_progress = std::min(c_growth * behaviour.m_progress, 1.0f);
    // The shake fades as the change advances: at progress 0.5 each axis lies within 0.0075 of
    // zero, and at 1 the jitter is zero.
    const float a = c_jitter * (1.0f - behaviour.m_progress);
    // Each draw advances the shared generator, so the order z, y, x decides which axis gets which
    // value.
    const float z = ovGlassDraw(0.0f, 1.0f);
    const float y = ovGlassDraw(0.0f, 1.0f);
    const float x = ovGlassDraw(0.0f, 1.0f);
    behaviour.m_jitter = mlVector3D(-a + 2.0f * a * x, -a + 2.0f * a * y, -a + 2.0f * a * z);
}
