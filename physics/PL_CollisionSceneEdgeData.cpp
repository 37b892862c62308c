/*
 * Tests a model at rest against the edges filed in a grid and writes the push-out that takes it
 * off them. A query turns the model's bounding sphere into a range of cells and walks each cell's
 * zero-ended run of edge numbers; the edge then picks a sphere or a polytope test by the model's
 * point count. Both tests leave the result alone until every check has passed. Loading and
 * building free the old contents first, so a failure leaves an empty database.
 */
#include "physics/PL_CollisionSceneEdgeData.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_SerialiseArray.h"
#include "physics/PL_SerialiseHelpers.h"

namespace
{

// The list positions already walked in one query, and one value per point of the model under test.
int aIndexCaches[plCollisionSceneEdgeData::c_maxVisited];
// Signed offset of each model point from the cutting plane, by point index. All edges share it, so
// polytope tests have to run one at a time.
float aVertT[plCollisionSceneEdgeData::c_maxModelPoints];

// An edge holds no pointer to its database, so the scene's registered edge database is asked;
// without one the contact gets a null material.
plCollisionMaterial* EdgeMaterial()
{
    const plCollisionSceneDatabase* edges = plCollisionScene::GetEdgeData();
    return edges != nullptr ? edges->GetMaterial() : nullptr;
}

} // namespace

bool plEdge::GetIntersection(plSceneIntersectionResult& result, const plCollisionModel& model) const
{
    return model.GetPointCount() == 1 ? IntersectSphere(result, model) : IntersectPolytope(result, model);
}

// Clips the edge to the sphere, then takes the larger of the reaches found at the two chord ends
// as the depth, so that one push clears both.
bool plEdge::IntersectSphere(plSceneIntersectionResult& result, const plCollisionModel& model) const
{
    plLineIntersectionResult along;
    if (!model.GetLineIntersection(along, m_start, m_end))
    {
        return false;
    }
    // With parameters -0.5 and 0.6 the chord runs from 0 to 0.6 and the contact lands at 0.3.
    const float entry = along.m_entryParameter < 0.0f ? 0.0f : along.m_entryParameter;
    const float exit = along.m_exitParameter > 1.0f ? 1.0f : along.m_exitParameter;
    const mlVector3D d = m_end - m_start;
    const mlVector3D points[2] = {m_start + d * entry, m_start + d * exit};
    // How far the sphere reaches below each end of the chord, against the outward direction.
    float depth = 0.0f;
    for (const mlVector3D& point : points)
    {
        plLineIntersectionResult down;
        const float reach =
            model.GetLineIntersection(down, point, point - m_normal) ? down.m_exitParameter : 0.0f;
        if (reach > depth)
        {
            depth = reach;
        }
    }
    if (!(depth > 0.0f))
    {
        return false;
    }
    if ((m_surfaceType & plCollisionScene::s_geometryIgnoreMask) != 0)
    {
        return false;
    }
    result.m_position = m_start + d * ((entry + exit) * 0.5f);
    result.m_depth = depth;
    result.m_pushOut = m_normal * depth;
    result.m_normal = m_normal;
    result.m_surfaceType = static_cast<int>(m_surfaceType);
    result.m_material = EdgeMaterial();
    return true;
}

// Cuts the model with a plane through the edge, finds the model edge that crosses this plane
// deepest below the edge, and pushes along the common perpendicular of the two edges.
bool plEdge::IntersectPolytope(plSceneIntersectionResult& result, const plCollisionModel& model) const
{
    const int pointCount = model.GetPointCount();
    // A larger model would write past aVertT, so it gets no contact.
    if (pointCount > plCollisionSceneEdgeData::c_maxModelPoints)
    {
        return false;
    }
    const mlVector3D d = m_end - m_start;
    const mlVector3D w = m_start - model.GetCenter();
    const float r = model.GetRadius();
    const float wd = w * d;
    // Negative discriminant of line against bounding sphere. With d = (2, 0, 0), w = (-1, 3, 0)
    // and r = 2, 4 < 4 * (10 - 4), so the line misses.
    if (wd * wd < (d * d) * (w * w - r * r))
    {
        return false;
    }
    plLineIntersectionResult along;
    if (!model.GetLineIntersection(along, m_start, m_end))
    {
        return false;
    }
    // The cutting plane through the edge along its outward direction.
    const mlVector3D k = mlVectorCross(m_normal, d);
    const float offset = k * m_start;
    for (int i = 0; i < pointCount; ++i)
    {
        aVertT[i] = k * model.GetPoint(i) - offset;
    }
    const float top = m_normal * m_start;
    int bestEdge = -1;
    float best = 0.0f;
    mlVector3D crossing;
    for (int j = 0; j < model.GetEdgeCount(); ++j)
    {
        const int ia = model.GetEdgePointIndexA(j);
        const int ib = model.GetEdgePointIndexB(j);
        if (ia < 0 || ia >= pointCount || ib < 0 || ib >= pointCount)
        {
            continue;
        }
        const float sa = aVertT[ia];
        const float sb = aVertT[ib];
        // Keeps only model edges with one end strictly on each side. One that merely touches the
        // plane is dropped, which also keeps sb - sa from being zero below.
        if (!((sa < 0.0f || sb < 0.0f) && !(sa <= 0.0f && sb <= 0.0f)))
        {
            continue;
        }
        const mlVector3D& pa = model.GetPoint(ia);
        const mlVector3D& pb = model.GetPoint(ib);
        const float ha = top - m_normal * pa;
        const float hb = top - m_normal * pb;
        if (ha < 0.0f && hb < 0.0f)
        {
            continue;
        }
        // For sa = -1, sb = 3, ha = 2 and hb = -2 the crossing is at f = 0.25 with h = 1, below
        // the edge.
        const float f = -sa / (sb - sa);
        const float h = ha + f * (hb - ha);
        if (h > best)
        {
            best = h;
            bestEdge = j;
            crossing = pa + (pb - pa) * f;
        }
    }
    if (bestEdge < 0)
    {
        return false;
    }
    mlVector3D n = mlVectorCross(model.GetPoint(model.GetEdgePointIndexA(bestEdge)) -
                                     model.GetPoint(model.GetEdgePointIndexB(bestEdge)),
                                 d);
    // Parallel edges have no common perpendicular, and a zero vector has no direction to
    // normalise.
    if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f)
    {
        return false;
    }
    n.Normalise();
    // The sign of the cross product depends on the order of the model edge's points; the flip
    // makes the push go outwards.
    if (n * m_normal < 0.0f)
    {
        n = -n;
    }
    // Distance between the two lines along n: moving the model by n * depth brings the crossing
    // level with the edge.
    const float depth = n * m_start - n * crossing;
    if (!(depth > 0.0f))
    {
        return false;
    }
    if ((m_surfaceType & plCollisionScene::s_geometryIgnoreMask) != 0)
    {
        return false;
    }
    result.m_position = crossing;
    result.m_depth = depth;
    result.m_pushOut = n * depth;
    result.m_normal = n;
    result.m_surfaceType = static_cast<int>(m_surfaceType);
    result.m_material = EdgeMaterial();
    return true;
}

void plEdge::Serialise(hrSerialiser& s)
{
    // ( start )  ( end )  ( normal )  surfaceType
    plSerialise(s, m_start);
    plSerialise(s, m_end);
    plSerialise(s, m_normal);
    s.Serialise(m_surfaceType);
    s.TextNewLine();
    s.TextNewLine();
}

plCollisionSceneEdgeData::plCollisionSceneEdgeData(plCollisionMaterial* material)
    : plCollisionSceneDatabase(material), m_edgeCount(0), m_edges(nullptr)
{
}

plCollisionSceneEdgeData::~plCollisionSceneEdgeData()
{
    Free();
}

void plCollisionSceneEdgeData::Free()
{
    delete[] m_edges;
    m_edges = nullptr;
    m_edgeCount = 0;
    m_grid.Free();
}

void plCollisionSceneEdgeData::TakeContents(plCollisionSceneEdgeData& other)
{
    // Free would otherwise destroy the very contents about to be taken.
    if (&other == this)
    {
        return;
    }
    Free();
    m_grid.TakeFrom(other.m_grid);
    m_edgeCount = other.m_edgeCount;
    m_edges = other.m_edges;
    other.m_edgeCount = 0;
    other.m_edges = nullptr;
}

void plCollisionSceneEdgeData::GetIntersection(plSceneIntersectionResult& result,
                                               const plCollisionModel& model, plCollisionSceneCache*)
{
    if (m_edgeCount == 0)
    {
        return;
    }
    const mlVector3D& c = model.GetCenter();
    const float r = model.GetRadius();
    // Cells outside the grid read as empty; the range is only kept from running far past it.
    auto limit = [](int cell, int count) { return cell < -1 ? -1 : (cell > count ? count : cell); };
    // One cell beyond each border is enough: in a grid 4 cells wide, cell -7 becomes -1 and cell 9
    // becomes 4.
    const int columnLow = limit(m_grid.GetCellX(m_grid.ToCellUnitsX(c.x - r)), m_grid.m_cellCountX);
    const int columnHigh = limit(m_grid.GetCellX(m_grid.ToCellUnitsX(c.x + r)), m_grid.m_cellCountX);
    const int rowLow = limit(m_grid.GetCellY(m_grid.ToCellUnitsY(c.y - r)), m_grid.m_cellCountY);
    const int rowHigh = limit(m_grid.GetCellY(m_grid.ToCellUnitsY(c.y + r)), m_grid.m_cellCountY);
    int visited = 0;
    for (int column = columnLow; column <= columnHigh; ++column)
    {
        for (int row = rowLow; row <= rowHigh; ++row)
        {
            // Cells with the same run have the same list position, so the position identifies the
            // run.
            const int position = m_grid.GetIndexListPosition(column, row);
            bool seen = false;
            for (int i = 0; i < visited && !seen; ++i)
            {
                seen = aIndexCaches[i] == position;
            }
            if (seen)
            {
                continue;
            }
            for (const unsigned short* run = m_grid.GetRun(position); *run != 0; ++run)
            {
                // Entries are edge index + 1 because 0 ends the run: entry 5 means m_edges[4].
                if (m_edges[*run - 1].GetIntersection(result, model))
                {
                    break;
                }
            }
            if (visited < c_maxVisited)
            {
                aIndexCaches[visited++] = position;
            }
        }
    }
}

bool plCollisionSceneEdgeData::Serialise(hrSerialiser& s)
{
    const bool reading = s.Input();
    if (reading)
    {
        Free();
    }
    s.TextFormatting("No. Edges: ");
    s.Serialise(m_edgeCount);
    s.TextNewLine();
    s.TextNewLine();
    // Array and grid are already freed here, so clearing the count is enough to leave the database
    // empty.
    if (reading && (!s.Good() || m_edgeCount < 0))
    {
        m_edgeCount = 0;
        return false;
    }
    const int count = m_edgeCount;
    bool good = m_grid.Serialise(s);
    s.TextFormatting("Edges: \n\n");
    good = good && plSerialiseArray(s, m_edges, count, [&](plEdge& edge, int) { edge.Serialise(s); });
    // The runs are checked against the edge count before a query can use them as indices into
    // m_edges.
    if (reading && !(good && s.Good() && m_grid.IsValid(count)))
    {
        Free();
        return false;
    }
    return s.Good();
}

bool plCollisionSceneEdgeData::Build(const plEdge* edges, int edgeCount, plCollisionSceneGrid& grid)
{
    // Runs before the arguments are checked, so neither edges nor grid may belong to this
    // database.
    Free();
    if (edgeCount < 0 || !grid.IsValid(edgeCount))
    {
        return false;
    }
    m_edges = new plEdge[edgeCount > 0 ? edgeCount : 1];
    for (int i = 0; i < edgeCount; ++i)
    {
        m_edges[i] = edges[i];
    }
    m_edgeCount = edgeCount;
    m_grid.TakeFrom(grid);
    return true;
}
