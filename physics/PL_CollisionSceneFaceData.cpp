/*
 * Stops moving models at the world's faces: the paths of a polytope's or box's points are tested
 * against the faces filed in nearby grid cells, and the earliest contact stays in the result. A
 * face is a plane plus two more that give coordinates u and v across it, so one test serves
 * triangles and parallelograms. Runs are ordered by lowest height, which lets a walk stop at the
 * first face above the motion. Thickness, test stamp and box corner motions are static, so tests
 * and loads have to take turns.
 */
#include "physics/PL_CollisionSceneFaceData.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceBlock.h"

#include <cmath>
#include <initializer_list>

// One thickness for all faces. m_minZ includes it, so a changed thickness leaves that height stale
// until UpdateDerived runs again.
float plCollisionFace::s_faceThickness = 0.0f;
// Corner motions of the box under test, filled by TestBox once a face needs them.
mlVector3D plCollisionSceneFaceData::boxLineDirWorld[8];

namespace
{

constexpr float c_farHeight = 3.4028235e37f;

mlVector3D Normal(const mlVector4D& plane)
{
    return mlVector3D(plane.x, plane.y, plane.z);
}

// The point where the three planes n_i · p = b_i meet; false when they do not meet in one point.
bool Solve(const mlVector3D& n0, const mlVector3D& n1, const mlVector3D& n2, float b0, float b1, float b2,
           mlVector3D& point)
{
    const mlVector3D c12 = mlVectorCross(n1, n2);
    const float determinant = n0 * c12;
    if (determinant == 0.0f || !mlInternal::IsFinite(determinant))
    {
        return false;
    }
    point = (c12 * b0 + mlVectorCross(n2, n0) * b1 + mlVectorCross(n0, n1) * b2) * (1.0f / determinant);
    return true;
}

} // namespace

// Treats the surface as rising from 0 to the full thickness during the step. Solving distance +
// along * t = thickness * t gives t = distance / (thickness - along): a start 0.5 above the plane,
// moving by -0.9 with thickness 0.1, hits at 0.5 / 1.0 = 0.5.
void plCollisionFace::GetLinePenetration(plSceneIntersectionResult& result, const mlVector3D& start,
                                         const mlVector3D& delta) const
{
    const mlVector3D n = Normal(m_plane);
    const float thickness = s_faceThickness;
    const float along = n * delta;
    const float denominator = thickness - along;
    if (!(denominator > 0.0f))
    {
        return;
    }
    const float distance = n * start - m_plane.w;
    // The upper bound means that the segment ends no higher than the thickness. A start on or
    // behind the plane is turned away; TestBox gives such corners to GetStraddlingPenetration.
    if (!(distance > 0.0f && distance <= denominator))
    {
        return;
    }
    const float time = distance / denominator;
    // Only a strictly earlier contact replaces the one held, so a face met again through another
    // cell changes nothing.
    if (!(time < result.m_time))
    {
        return;
    }
    const mlVector3D p = start + delta * time;
    const float u = m_uPlane.w - Normal(m_uPlane) * p;
    if (!(u >= 0.0f && u <= 1.0f))
    {
        return;
    }
    float v = m_vPlane.w - Normal(m_vPlane) * p;
    if (v < 0.0f)
    {
        return;
    }
    if (!IsParallelogram())
    {
        // Turns the limit below into u + v <= 1, which is the triangle's half of the
        // parallelogram.
        v += u;
    }
    if (v > 1.0f)
    {
        return;
    }
    if ((m_surfaceType & plCollisionScene::s_geometryIgnoreMask) != 0)
    {
        return;
    }
    // A segment running along the plane touches it where it starts.
    const mlVector3D position =
        along * along <= 1e-5f ? start : start + delta * ((distance - thickness) / -along);
    // How far the segment's end lies below the thickness level: 0.1 - (0.5 - 0.9) = 0.5 for the
    // numbers above. Pushing the end out by this much along n puts it back on that level.
    const float depth = thickness - (n * (start + delta) - m_plane.w);
    const plCollisionSceneDatabase* faces = plCollisionScene::GetFaceData();
    result.SetCollision(time, depth, n, position, static_cast<int>(m_surfaceType),
                        faces != nullptr ? faces->GetMaterial() : nullptr);
}

// Catches a point that starts on or behind the plane and goes deeper. The contact gets time 0, so
// once it stands neither face test replaces it; u and v are checked where the point ends.
void plCollisionFace::GetStraddlingPenetration(plSceneIntersectionResult& result, const mlVector3D& start,
                                               const mlVector3D& delta) const
{
    const mlVector3D n = Normal(m_plane);
    const float distance = n * start - m_plane.w;
    const float along = n * delta;
    if (!(distance <= 0.0f && along < 0.0f && 0.0f < result.m_time))
    {
        return;
    }
    const mlVector3D end = start + delta;
    const float u = m_uPlane.w - Normal(m_uPlane) * end;
    const float v = m_vPlane.w - Normal(m_vPlane) * end;
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && (IsParallelogram() ? v : u + v) <= 1.0f))
    {
        return;
    }
    if ((m_surfaceType & plCollisionScene::s_geometryIgnoreMask) != 0)
    {
        return;
    }
    // Measured to the end point: a start 0.02 behind the plane, moving by -0.1 with thickness
    // 0.05, gives 0.05 - (-0.12) = 0.17.
    const float depth = s_faceThickness - (distance + along);
    const plCollisionSceneDatabase* faces = plCollisionScene::GetFaceData();
    result.SetCollision(0.0f, depth, n, start, static_cast<int>(m_surfaceType),
                        faces != nullptr ? faces->GetMaterial() : nullptr);
}

// Intersects the plane, lifted by the thickness, with the lines where u and v are 0 or 1. As u is
// m_uPlane.w - nu * p, u = 1 means nu * p = m_uPlane.w - 1. Corner a has u = v = 0, b has u = 1
// and c has v = 1.
void plCollisionFace::GetVertices(mlVector3D& a, mlVector3D& b, mlVector3D& c) const
{
    const mlVector3D n = Normal(m_plane);
    const mlVector3D nu = Normal(m_uPlane);
    const mlVector3D nv = Normal(m_vPlane);
    const float d = m_plane.w + s_faceThickness;
    if (!Solve(n, nu, nv, d, m_uPlane.w, m_vPlane.w, a) ||
        !Solve(n, nu, nv, d, m_uPlane.w - 1.0f, m_vPlane.w, b) ||
        !Solve(n, nu, nv, d, m_uPlane.w, m_vPlane.w - 1.0f, c))
    {
        a = b = c = mlVector3DZero;
    }
}

// Must run again after a change to the planes, the parallelogram flag or the thickness: TestBox
// uses the two scales to widen its bounds, and SortRuns orders by m_minZ.
void plCollisionFace::UpdateDerived()
{
    m_uScale = m_uPlane.Magnitude();
    m_vScale = m_vPlane.Magnitude();
    const mlVector3D n = Normal(m_plane);
    mlVector3D a;
    // A face without corners can lie at any height: it is never passed over for being too high.
    if (!Solve(n, Normal(m_uPlane), Normal(m_vPlane), m_plane.w + s_faceThickness, m_uPlane.w, m_vPlane.w, a))
    {
        m_minZ = -c_farHeight;
        return;
    }
    mlVector3D b;
    mlVector3D c;
    GetVertices(a, b, c);
    // A triangle repeats corner a, so one loop finds the lowest of three or four corners.
    const mlVector3D d = IsParallelogram() ? b + c - a : a;
    m_minZ = c_farHeight;
    for (const float z : {a.z, b.z, c.z, d.z})
    {
        if (z < m_minZ)
        {
            m_minZ = z;
        }
    }
}

void plCollisionFace::Serialise(hrSerialiser& s)
{
    // ( n.x n.y n.z )  ( nu )  ( nv )  du d dv  surfaceType
    s.TextFormatting("( ");
    s.Serialise(m_plane.x);
    s.Serialise(m_plane.y);
    s.Serialise(m_plane.z);
    s.TextFormatting(")\n");
    s.TextFormatting("( ");
    s.Serialise(m_uPlane.x);
    s.Serialise(m_uPlane.y);
    s.Serialise(m_uPlane.z);
    s.TextFormatting(")\n");
    s.TextFormatting("( ");
    s.Serialise(m_vPlane.x);
    s.Serialise(m_vPlane.y);
    s.Serialise(m_vPlane.z);
    s.TextFormatting(")\n");
    // The offsets go in the order u, plane, v, unlike the normals above; changing this would
    // misread existing data.
    s.Serialise(m_uPlane.w);
    s.Serialise(m_plane.w);
    s.Serialise(m_vPlane.w);
    s.Serialise(m_surfaceType);
    s.TextNewLine();
    s.TextNewLine();
    if (s.Input())
    {
        // A leftover stamp could equal that of a coming box test, which would then skip the face.
        m_testStamp = 0;
    }
    // Scales and lowest height are not in the record. They are rebuilt once the surface type is
    // in, because it carries the parallelogram flag.
    UpdateDerived();
}

// Sets the planes so that u = gu * (p - a) and v = gv * (p - a). For a = (0, 0, 0), b = (2, 0, 0),
// c = (0, 4, 0), gu is (0.5, 0, 0) and gv is (0, 0.25, 0), so the point (1, 1, 0) has u = 0.5 and
// v = 0.25. Swapping b and c turns the face round.
void plCollisionFace::SetCorners(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c,
                                 bool parallelogram, unsigned int surfaceType)
{
    const mlVector3D e1 = b - a;
    const mlVector3D e2 = c - a;
    mlVector3D n = mlVectorCross(e1, e2);
    n.NormaliseSafe();
    // Gradients of u and v inside the plane: u grows by 1 along e1 and not along e2, v the other way.
    mlVector3D gu = mlVectorCross(e2, n);
    // For corners in one line e1 * gu is zero, hence the saturated divide.
    gu *= mlInternal::DivideSaturated(1.0f, e1 * gu);
    mlVector3D gv = mlVectorCross(n, e1);
    gv *= mlInternal::DivideSaturated(1.0f, e2 * gv);
    m_plane = mlVector4D(n.x, n.y, n.z, n * a);
    // Stored negated, since the tests read u as the offset minus normal times point.
    m_uPlane = mlVector4D(-gu.x, -gu.y, -gu.z, -(gu * a));
    m_vPlane = mlVector4D(-gv.x, -gv.y, -gv.z, -(gv * a));
    m_surfaceType = parallelogram ? (surfaceType | plSurfaceType_Parallelogram)
                                  : (surfaceType & ~plSurfaceType_Parallelogram);
    m_testStamp = 0;
    UpdateDerived();
}

plCollisionSceneFaceData::plCollisionSceneFaceData(plCollisionMaterial* material)
    : plCollisionSceneFaces(material), m_faceCount(0), m_faces(nullptr)
{
    // Resets the thickness for every face, not just this database's; SerialiseFaceBlock sets it
    // again when reading.
    plCollisionFace::s_faceThickness = 0.0f;
}

plCollisionSceneFaceData::~plCollisionSceneFaceData()
{
    Free();
}

void plCollisionSceneFaceData::Free()
{
    FreeFaceBlock(m_grid, m_faces, m_faceCount);
}

void plCollisionSceneFaceData::TestRun(plSceneIntersectionResult& result, int position,
                                       const mlVector3D& start, const mlVector3D& delta, float zTop) const
{
    for (const unsigned short* run = m_grid.GetRun(position); *run != 0; ++run)
    {
        const plCollisionFace& face = m_faces[*run - 1];
        // SortRuns has put the lowest faces first, so those that follow are too high as well.
        if (face.m_minZ > zTop)
        {
            return;
        }
        face.GetLinePenetration(result, start, delta);
    }
}

void plCollisionSceneFaceData::TestRay(plSceneIntersectionResult& result, const mlVector3D& start,
                                       const mlVector3D& end)
{
    if (m_faceCount == 0)
    {
        return;
    }
    const mlVector3D delta = end - start;
    const float zTop = start.z > end.z ? start.z : end.z;
    m_grid.VisitSegmentCells(start, end,
                             [&](int x, int y)
                             { TestRun(result, m_grid.GetIndexListPosition(x, y), start, delta, zTop); });
}

// The source model's type picks the sweep: a sphere goes on as its centre's path and radius, a
// polytope as one segment per point, a box through TestBox. Other types get no contact.
void plCollisionSceneFaceData::GetFirstCollision(plSceneIntersectionResult& result,
                                                 const plCollisionModelPath& path, plCollisionSceneCache*)
{
    const plCollisionModel* source = path.GetSourceModel();
    const plCollisionModel* before = path.GetModelT0();
    const plCollisionModel* after = path.GetModelT1();
    switch (source->GetType())
    {
    case plCollisionModel::plCollisionModelType_Sphere:
        TestCylinder(result, before->GetCenter(), after->GetCenter(), source->GetRadius());
        break;
    case plCollisionModel::plCollisionModelType_Polytope:
    {
        const int count = before->GetPointCount() < after->GetPointCount() ? before->GetPointCount()
                                                                           : after->GetPointCount();
        for (int i = 0; i < count; ++i)
        {
            TestRay(result, before->GetPoint(i), after->GetPoint(i));
        }
        break;
    }
    case plCollisionModel::plCollisionModelType_Box:
        TestBox(result, path);
        break;
    default:
        break;
    }
}

// Faces answer sweeps only; the overlap query leaves the result untouched.
void plCollisionSceneFaceData::GetIntersection(plSceneIntersectionResult&, const plCollisionModel&,
                                               plCollisionSceneCache*)
{
}

// Walks the cells under the whole motion, tries each face by the box's bounding sphere first, and
// sends the eight corner segments only against the faces that remain.
void plCollisionSceneFaceData::TestBox(plSceneIntersectionResult& result, const plCollisionModelPath& path)
{
    if (m_faceCount == 0)
    {
        return;
    }
    const plCollisionModel* m0 = path.GetModelT0();
    const plCollisionModel* m1 = path.GetModelT1();
    // The loops below read 8 points and 3 planes from both poses without checking again.
    if (m0->GetPointCount() < 8 || m1->GetPointCount() < 8 || m0->GetPlaneCount() < 3 ||
        m1->GetPlaneCount() < 3)
    {
        return;
    }
    // A new stamp for each call marks the faces already tried, as one face can be filed in several
    // cells.
    plCollisionSceneFaces::s_testStamp += 1;
    const unsigned int stamp = plCollisionSceneFaces::s_testStamp;
    const mlVector3D c0 = m0->GetCenter();
    const mlVector3D c1 = m1->GetCenter();
    const float r = path.GetSourceModel()->GetRadius();

    // The box test clamps its cells into the grid.
    auto clamp = [](int cell, int count) { return cell < 0 ? 0 : (cell >= count ? count - 1 : cell); };
    // The range spans both centres, widened by the radius. Cells past a border fold onto it: in a
    // grid 4 cells wide, -2 becomes 0 and 6 becomes 3.
    const int columnLow =
        clamp(m_grid.GetCellX(m_grid.ToCellUnitsX((c0.x < c1.x ? c0.x : c1.x) - r)), m_grid.m_cellCountX);
    const int columnHigh =
        clamp(m_grid.GetCellX(m_grid.ToCellUnitsX((c0.x > c1.x ? c0.x : c1.x) + r)), m_grid.m_cellCountX);
    const int rowLow =
        clamp(m_grid.GetCellY(m_grid.ToCellUnitsY((c0.y < c1.y ? c0.y : c1.y) - r)), m_grid.m_cellCountY);
    const int rowHigh =
        clamp(m_grid.GetCellY(m_grid.ToCellUnitsY((c0.y > c1.y ? c0.y : c1.y) + r)), m_grid.m_cellCountY);

    const mlVector3D motion = c1 - c0;
    const float flatSquared = motion.x * motion.x + motion.y * motion.y;
    // Cells are skipped only when the flat travel is long against the radius: for r = 1 it must
    // exceed about 2.83.
    const bool corridor = flatSquared > 8.0f * r * r && flatSquared > 1e-5f;
    mlVector2D side(-motion.y, motion.x);
    if (corridor)
    {
        side.Normalise();
    }

    float zTop = -c_farHeight;
    for (const plCollisionModel* model : {m0, m1})
    {
        const float top = model->GetCenter().z + std::fabs(model->GetPlane(0).m_normal.z) +
                          std::fabs(model->GetPlane(1).m_normal.z) + std::fabs(model->GetPlane(2).m_normal.z);
        if (top > zTop)
        {
            zTop = top;
        }
    }

    const float thickness = plCollisionFace::s_faceThickness;
    bool cornersReady = false;
    for (int column = columnLow; column <= columnHigh; ++column)
    {
        for (int row = rowLow; row <= rowHigh; ++row)
        {
            if (corridor)
            {
                // Skip cells whose four corners all lie farther than r from the motion line, on one side.
                const float qx =
                    m_grid.m_minCorner.x + static_cast<float>(column) * m_grid.m_cellSize.x - c0.x;
                const float qy = m_grid.m_minCorner.y + static_cast<float>(row) * m_grid.m_cellSize.y - c0.y;
                const float s = side.x * qx + side.y * qy;
                if (!(s * s < r * r))
                {
                    const float a = side.x * m_grid.m_cellSize.x;
                    const float b = side.y * m_grid.m_cellSize.y;
                    const float sign = s <= 0.0f ? -1.0f : 1.0f;
                    // With r = 1, side = (0, 1) and cells of size 2, s = -5 puts the corners at -5
                    // and -3 and the cell is skipped; s = -2 reaches 0, so the cell is kept.
                    if (!((s + a) * sign < r || (s + a + b) * sign < r || (s + b) * sign < r))
                    {
                        continue;
                    }
                }
            }
            for (const unsigned short* run = m_grid.GetRun(m_grid.GetIndexListPosition(column, row));
                 *run != 0; ++run)
            {
                plCollisionFace& face = m_faces[*run - 1];
                if (face.m_minZ > zTop)
                {
                    break;
                }
                if (face.m_testStamp == stamp)
                {
                    continue;
                }
                face.m_testStamp = stamp;
                if (!cornersReady)
                {
                    for (int k = 0; k < 8; ++k)
                    {
                        // Relies on point k being the same corner in both poses.
                        boxLineDirWorld[k] = m1->GetPoint(k) - m0->GetPoint(k);
                    }
                    cornersReady = true;
                }
                // The bounding sphere's sweep first: most faces end here.
                const mlVector3D n = Normal(face.m_plane);
                const float den = n * motion - (thickness + r);
                const float e = -(n * c0 - face.m_plane.w);
                // Passes when the centre starts on or in front of the plane and ends less than
                // thickness + r from it. Starting 3 away and moving by -2.5, with r = 1 and
                // thickness 0.1, gives den = -3.6 and e = -3, so the face stays in.
                if (!(den < 0.0f && e <= 0.0f && e > den))
                {
                    continue;
                }
                const mlVector3D p = c0 + motion * (e / den);
                const float u = face.m_uPlane.w - Normal(face.m_uPlane) * p;
                const float v = face.m_vPlane.w - Normal(face.m_vPlane) * p;
                // The bounds on u and v are widened by what the radius amounts to in each: u =
                // -0.3 still passes with ru = 0.5.
                const float ru = r * face.m_uScale;
                const float rv = r * face.m_vScale;
                if (!(u + ru >= 0.0f && u - ru <= 1.0f && v + rv >= 0.0f))
                {
                    continue;
                }
                if (face.IsParallelogram() ? !(v - rv <= 1.0f) : !(u + v - ru - rv <= 1.0f))
                {
                    continue;
                }
                // GetLinePenetration checks this too; asking here saves the corner tests.
                if ((face.m_surfaceType & plCollisionScene::s_geometryIgnoreMask) != 0)
                {
                    continue;
                }
                for (int k = 0; k < 8; ++k)
                {
                    face.GetLinePenetration(result, m0->GetPoint(k), boxLineDirWorld[k]);
                }
                // A corner left on the plane by the last push-out, or behind it, is no segment's contact;
                // while the box stands in front and the corner goes deeper it is met at once.
                if (n * c0 - face.m_plane.w > 0.0f)
                {
                    for (int k = 0; k < 8; ++k)
                    {
                        face.GetStraddlingPenetration(result, m0->GetPoint(k), boxLineDirWorld[k]);
                    }
                }
            }
        }
    }
}

bool plCollisionSceneFaceData::Serialise(hrSerialiser& s)
{
    // The member pointer tells the shared code which height to sort the runs by.
    return SerialiseFaceBlock(s, m_grid, m_faces, m_faceCount, &plCollisionFace::m_minZ,
                              [&](plCollisionFace& face) { face.Serialise(s); });
}

int plCollisionSceneFaceData::GetMemorySize() const
{
    return m_grid.GetMemorySize() + m_faceCount * static_cast<int>(sizeof(plCollisionFace));
}

int plCollisionSceneFaceData::GetFileVersion() const
{
    return plCollisionScene::c_fileVersionGrid;
}

bool plCollisionSceneFaceData::Build(const plCollisionFace* faces, int faceCount, plCollisionSceneGrid& grid)
{
    // Comes before the checks, so a refused grid leaves the database empty, and faces must not
    // point into this database's own array.
    Free();
    if (faceCount < 0 || !grid.IsValid(faceCount))
    {
        return false;
    }
    m_faces = new plCollisionFace[faceCount > 0 ? faceCount : 1]();
    for (int i = 0; i < faceCount; ++i)
    {
        m_faces[i] = faces[i];
        m_faces[i].m_testStamp = 0;
        // SortRuns below needs the heights, and they are worked out afresh with the current
        // thickness, not taken from the caller.
        m_faces[i].UpdateDerived();
    }
    m_faceCount = faceCount;
    m_grid.TakeFrom(grid);
    SortRuns(m_grid, m_faces, &plCollisionFace::m_minZ);
    return true;
}
