/*
 * Answers rays, swept spheres and swept boxes against a level's triangles, and builds or loads the
 * arrays behind them. A query turns its path into grid cells, walks each cell's zero-ended run of
 * 1-based face numbers and hands the remaining faces to a plCollisionTest kernel. The runs must
 * stay sorted by m_lowestHeight, because a walk stops at the first face above the query's top. A
 * hit overwrites the caller's result only when it is earlier, so m_time must hold a limit on entry
 * and several queries can share one result. The sweeps also write stamps into the faces.
 */
#include "physics/PL_CollisionSceneFaceDataTwo.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceBlock.h"
#include "physics/PL_CollisionSceneFaceData.h"

// One counter serves all databases of this class. 0 is never handed out as a stamp, since it marks
// a face that no query has tested yet.
unsigned int plCollisionSceneFaceDataTwo::s_testStamp = 0;

namespace
{

// A tenth of the largest float, which leaves room for small sums without overflow. As the height
// of a face without corners it sorts that face to the end of its run.
constexpr float c_farHeight = 3.4028235e37f;

// A face is skipped when it shares a bit with the scene's ignore mask or is not a plain triangle.
// Flags 0x09000000 carry both shape bits, so the masked value differs from c_triangle and the face
// is ignored; 0x01000005 passes the shape test.
bool Ignored(unsigned int flags)
{
    return (flags & plCollisionScene::s_geometryIgnoreMask) != 0 ||
           (flags & (plCollisionFaceTwo::c_triangle | plCollisionFaceTwo::c_parallelogram)) !=
               plCollisionFaceTwo::c_triangle;
}

void SerialiseVertex(hrSerialiser& s, mlVector3D& v)
{
    s.Serialise(v.x);
    s.Serialise(v.y);
    s.Serialise(v.z);
    s.TextNewLine();
}

} // namespace

int plCollisionFaceTwo::GetVertices(mlVector3D& a, mlVector3D& b, mlVector3D& c) const
{
    // This has to come before the IsTriangle test, which also fails for parallelograms: flags
    // 0x09000000 must give 0 here, not −1.
    if ((m_flags & c_parallelogram) != 0)
    {
        return 0;
    }
    if (!IsTriangle())
    {
        return -1;
    }
    a = m_triangle.T0;
    b = m_triangle.T1;
    c = m_triangle.T2;
    return 3;
}

void plCollisionFaceTwo::UpdateDerived()
{
    // No query uses stamp 0, so the next sweep that reaches the face will test it. m_sceneStamp is
    // left alone; Build and Serialise set it themselves.
    m_queryStamp = 0;
    if (!IsTriangle())
    {
        m_lowestHeight = c_farHeight;
        return;
    }
    const float z0 = m_triangle.T0.z;
    const float z1 = m_triangle.T1.z;
    const float z2 = m_triangle.T2.z;
    // Corner heights 5, 2 and 3 give low = 2 and then a lowest height of 2.
    const float low = z0 < z1 ? z0 : z1;
    m_lowestHeight = low < z2 ? low : z2;
}

plCollisionSceneFaceDataTwo::plCollisionSceneFaceDataTwo(plCollisionMaterial* material)
    : plCollisionSceneFaces(material), m_faceCount(0), m_faces(nullptr)
{
    // The thickness is a static of plCollisionFace, so constructing one database changes it for
    // every user of that class.
    plCollisionFace::s_faceThickness = 0.0f;
}

plCollisionSceneFaceDataTwo::~plCollisionSceneFaceDataTwo()
{
    Free();
}

void plCollisionSceneFaceDataTwo::Free()
{
    FreeFaceBlock(m_grid, m_faces, m_faceCount);
}

plCollisionMaterial* plCollisionSceneFaceDataTwo::ResultMaterial() const
{
    // Results carry the material of the face database registered with the scene, even if that is
    // another object; the own material is used only when none is registered.
    const plCollisionSceneDatabase* faces = plCollisionScene::GetFaceData();
    return faces != nullptr ? faces->GetMaterial() : m_material;
}

unsigned int plCollisionSceneFaceDataTwo::NextStamp()
{
    // The addition wraps: after 4294967295 comes 0, which the branch below turns into 1.
    s_testStamp += 1;
    if (s_testStamp == 0)
    {
        // Stamps of faces tested before the wrap could equal the new ones.
        for (int i = 0; i < m_faceCount; ++i)
        {
            m_faces[i].m_queryStamp = 0;
        }
        s_testStamp = 1;
    }
    return s_testStamp;
}

void plCollisionSceneFaceDataTwo::TestRay(plSceneIntersectionResult& result, const mlVector3D& start,
                                          const mlVector3D& end)
{
    if (m_faceCount == 0)
    {
        return;
    }
    // The direction is not normalised, so hit times are fractions of the segment: 0 at start, 1 at
    // end.
    const mlVector3D delta = end - start;
    const float zTop = start.z > end.z ? start.z : end.z;
    plCollisionMaterial* material = ResultMaterial();
    auto testCell = [&](int x, int y)
    {
        // A run lists faces as number + 1 because 0 ends it. No query stamp is needed for rays: a
        // face met again in another cell gives the same t, which is not earlier than the recorded
        // one.
        for (const unsigned short* run = m_grid.GetRun(m_grid.GetIndexListPosition(x, y)); *run != 0; ++run)
        {
            const plCollisionFaceTwo& face = m_faces[*run - 1];
            if (face.m_lowestHeight > zTop)
            {
                // Leaves this cell only; the faces after this one in the run are at least as high.
                // Other cells on the segment are still visited.
                return;
            }
            float t;
            // Written as !(t < m_time) so that a tie keeps the first hit and a NaN time is
            // refused.
            if (Ignored(face.m_flags) || !plCollisionTest::Ray_Triangle(t, start, delta, face.m_triangle) ||
                !(t < result.m_time))
            {
                continue;
            }
            // The length of the segment beyond the hit. A 10 unit segment hit at t = 0.6 has a
            // depth of 4.
            const float depth = (delta * (1.0f - t)).Magnitude();
            result.m_time = t;
            result.m_position = start + delta * t;
            result.m_depth = depth;
            // The plane normal is copied as stored and not turned towards the ray, so for a hit
            // from behind, the push-out points along the ray's side of travel.
            result.m_normal = face.m_triangle.plane.n;
            result.m_pushOut = face.m_triangle.plane.n * depth;
            result.m_surfaceType = static_cast<int>(face.m_flags);
            result.m_material = material;
        }
    };
    m_grid.VisitSegmentCells(start, end, testCell);
}

bool plCollisionSceneFaceDataTwo::CellRange(const mlVector3D& a, const mlVector3D& b, float r, int& x0,
                                            int& x1, int& y0, int& y1) const
{
    // With 8 cells, cell -3 becomes 0 and cell 11 becomes 7, so a sweep beyond the grid still
    // reads the border cells.
    auto clamp = [](int cell, int count) { return cell < 0 ? 0 : (cell >= count ? count - 1 : cell); };
    x0 = clamp(m_grid.GetCellX(m_grid.ToCellUnitsX((a.x < b.x ? a.x : b.x) - r)), m_grid.m_cellCountX);
    x1 = clamp(m_grid.GetCellX(m_grid.ToCellUnitsX((a.x > b.x ? a.x : b.x) + r)), m_grid.m_cellCountX);
    y0 = clamp(m_grid.GetCellY(m_grid.ToCellUnitsY((a.y < b.y ? a.y : b.y) - r)), m_grid.m_cellCountY);
    y1 = clamp(m_grid.GetCellY(m_grid.ToCellUnitsY((a.y > b.y ? a.y : b.y) + r)), m_grid.m_cellCountY);
    // The count checks matter for an empty grid, where clamping gives 0 or -1, neither of which is
    // a cell.
    return x0 <= x1 && y0 <= y1 && m_grid.m_cellCountX > 0 && m_grid.m_cellCountY > 0;
}

void plCollisionSceneFaceDataTwo::TestSweptSphere(plSceneIntersectionResult& result, const mlVector3D& start,
                                                  const mlVector3D& end, float radius, bool noFacingTest)
{
    if (m_faceCount == 0)
    {
        return;
    }
    // Each sweep needs a fresh stamp; with an old one, faces tested by an earlier sweep would be
    // passed over.
    const unsigned int stamp = NextStamp();
    int x0, x1, y0, y1;
    if (!CellRange(start, end, radius, x0, x1, y0, y1))
    {
        return;
    }
    // The highest point the sphere reaches at either end, hence the highest anywhere on its
    // straight path.
    const float zTop = (start.z > end.z ? start.z : end.z) + radius;
    const mlVector3D delta = end - start;
    plCollisionMaterial* material = ResultMaterial();
    for (int x = x0; x <= x1; ++x)
    {
        for (int y = y0; y <= y1; ++y)
        {
            for (const unsigned short* run = m_grid.GetRun(m_grid.GetIndexListPosition(x, y)); *run != 0;
                 ++run)
            {
                plCollisionFaceTwo& face = m_faces[*run - 1];
                if (face.m_lowestHeight > zTop)
                {
                    // Ends this run only; the next cell has its own sorted run.
                    break;
                }
                if (face.m_queryStamp == stamp)
                {
                    continue;
                }
                // Stamped before the ignore test, so an ignored face listed in several cells is
                // also looked at just once.
                face.m_queryStamp = stamp;
                if (Ignored(face.m_flags))
                {
                    continue;
                }
                // The kernel receives the best time so far in t, and the comparison after the call
                // accepts only something strictly earlier.
                float t = result.m_time;
                mlVector3D contact;
                mlVector3D centre;
                if (!plCollisionTest::SweptSphere_Triangle(t, contact, centre, start, delta, radius,
                                                           face.m_triangle, noFacingTest) ||
                    !(t < result.m_time))
                {
                    continue;
                }
                result.m_time = t;
                result.m_position = contact;
                // The vector from the wanted end centre back to the centre at contact. Adding it
                // to end undoes the part of the move beyond the face, and its length is the depth.
                result.m_pushOut = centre - end;
                result.m_depth = result.m_pushOut.Magnitude();
                result.m_normal = face.m_triangle.plane.n;
                result.m_surfaceType = static_cast<int>(face.m_flags);
                result.m_material = material;
            }
        }
    }
}

void plCollisionSceneFaceDataTwo::TestCylinder(plSceneIntersectionResult& result, const mlVector3D& start,
                                               const mlVector3D& end, float radius)
{
    TestSweptSphere(result, start, end, radius, true);
}

void plCollisionSceneFaceDataTwo::TestSphere(plSceneIntersectionResult& result,
                                             const plCollisionModelPath& path)
{
    TestSweptSphere(result, path.GetModelT0()->GetCenter(), path.GetModelT1()->GetCenter(),
                    path.GetSourceModel()->GetRadius(), false);
}

void plCollisionSceneFaceDataTwo::TestBox(plSceneIntersectionResult& result, const plCollisionModelPath& path)
{
    const plCollisionModel* m0 = path.GetModelT0();
    const plCollisionModel* m1 = path.GetModelT1();
    // Both ends must be boxes, because m0 is cast to plCollisionModelBox further down.
    if (m_faceCount == 0 || m0->GetType() != plCollisionModel::plCollisionModelType_Box ||
        m1->GetType() != plCollisionModel::plCollisionModelType_Box)
    {
        return;
    }
    const unsigned int stamp = NextStamp();
    const mlVector3D c0 = m0->GetCenter();
    const mlVector3D c1 = m1->GetCenter();
    int x0, x1, y0, y1;
    if (!CellRange(c0, c1, path.GetSourceModel()->GetRadius(), x0, x1, y0, y1))
    {
        return;
    }
    float zTop = -c_farHeight;
    for (const plCollisionModel* model : {m0, m1})
    {
        const float top = model->GetCenter().z + std::fabs(model->GetPlane(0).m_normal.z) +
                          std::fabs(model->GetPlane(1).m_normal.z) + std::fabs(model->GetPlane(2).m_normal.z);
        zTop = top > zTop ? top : zTop;
    }
    const mlVector3D delta = c1 - c0;
    // Extents and axes come from the start model alone, so any turn between the two models is not
    // part of the sweep.
    const mlVector3D& halfExtents = static_cast<const plCollisionModelBox*>(m0)->GetRadii();
    const plCollisionStruct::Basis basis{
        {m0->GetPlane(0).m_normal, m0->GetPlane(1).m_normal, m0->GetPlane(2).m_normal}};
    const int sceneStamp = plCollisionEntity::GetSceneTestStamp();
    plCollisionMaterial* material = ResultMaterial();
    for (int x = x0; x <= x1; ++x)
    {
        for (int y = y0; y <= y1; ++y)
        {
            for (const unsigned short* run = m_grid.GetRun(m_grid.GetIndexListPosition(x, y)); *run != 0;
                 ++run)
            {
                plCollisionFaceTwo& face = m_faces[*run - 1];
                if (face.m_lowestHeight > zTop)
                {
                    break;
                }
                if (face.m_queryStamp == stamp)
                {
                    continue;
                }
                face.m_queryStamp = stamp;
                // The two stamps have different lifetimes: m_queryStamp covers this call, while
                // m_sceneStamp also holds for later box queries made under the same entity stamp.
                if (face.m_sceneStamp == sceneStamp || Ignored(face.m_flags))
                {
                    continue;
                }
                float t = result.m_time;
                mlVector3D centre;
                mlVector3D unused;
                if (!plCollisionTest::SweptOrientedBox_Triangle(t, centre, unused, c0, delta, halfExtents,
                                                                basis, face.m_triangle) ||
                    !(t < result.m_time))
                {
                    continue;
                }
                result.m_time = t;
                result.m_position = centre;
                result.m_pushOut = centre - c1;
                result.m_depth = result.m_pushOut.Magnitude();
                result.m_normal = face.m_triangle.plane.n;
                result.m_surfaceType = static_cast<int>(face.m_flags);
                result.m_material = material;
                // Set only when a contact was recorded, so faces that were merely tested stay
                // available to the next box query.
                face.m_sceneStamp = sceneStamp;
            }
        }
    }
}

void plCollisionSceneFaceDataTwo::GetFirstCollision(plSceneIntersectionResult& result,
                                                    const plCollisionModelPath& path, plCollisionSceneCache*)
{
    const plCollisionModel* m0 = path.GetModelT0();
    const plCollisionModel* m1 = path.GetModelT1();
    switch (path.GetSourceModel()->GetType())
    {
    case plCollisionModel::plCollisionModelType_Box:
        TestBox(result, path);
        break;
    case plCollisionModel::plCollisionModelType_Polytope:
    {
        // The smaller count keeps index i valid in both models.
        const int count =
            m1->GetPointCount() < m0->GetPointCount() ? m1->GetPointCount() : m0->GetPointCount();
        for (int i = 0; i < count; ++i)
        {
            // All rays share one result, so after the loop it holds the earliest hit among the
            // points.
            TestRay(result, m0->GetPoint(i), m1->GetPoint(i));
        }
        break;
    }
    case plCollisionModel::plCollisionModelType_Sphere:
        TestSphere(result, path);
        break;
    default:
        break;
    }
}

void plCollisionSceneFaceDataTwo::GetIntersection(plSceneIntersectionResult&, const plCollisionModel&,
                                                  plCollisionSceneCache*)
{
}

// The face record of a version-110 file, in the shared face block: uint flags, line break; when a
// triangle (bit 24 set, bit 27 clear): three lines "x y z", then n.x n.y n.z d; a line break.
bool plCollisionSceneFaceDataTwo::Serialise(hrSerialiser& s)
{
    return SerialiseFaceBlock(s, m_grid, m_faces, m_faceCount, &plCollisionFaceTwo::m_lowestHeight,
                              [&](plCollisionFaceTwo& face)
                              {
                                  // The flags have to come first: when reading, they decide
                                  // whether corners and a plane follow.
                                  s.Serialise(face.m_flags);
                                  s.TextNewLine();
                                  // Other faces are stored as their flags alone and never hit.
                                  if (face.IsTriangle())
                                  {
                                      SerialiseVertex(s, face.m_triangle.T0);
                                      SerialiseVertex(s, face.m_triangle.T1);
                                      SerialiseVertex(s, face.m_triangle.T2);
                                      s.Serialise(face.m_triangle.plane.n.x);
                                      s.Serialise(face.m_triangle.plane.n.y);
                                      s.Serialise(face.m_triangle.plane.n.z);
                                      s.Serialise(face.m_triangle.plane.d);
                                  }
                                  s.TextNewLine();
                                  if (s.Input())
                                  {
                                      // A stamp is not part of the file, so a loaded face starts
                                      // with -1, just as in Build.
                                      face.m_sceneStamp = -1;
                                  }
                                  // Has to follow the corners, since the lowest height is computed
                                  // from them.
                                  face.UpdateDerived();
                              });
}

int plCollisionSceneFaceDataTwo::GetMemorySize() const
{
    return m_grid.GetMemorySize() + m_faceCount * static_cast<int>(sizeof(plCollisionFaceTwo));
}

int plCollisionSceneFaceDataTwo::GetFileVersion() const
{
    return plCollisionScene::c_fileVersionTwoLevel;
}

bool plCollisionSceneFaceDataTwo::Build(const plCollisionFaceTwo* faces, int faceCount,
                                        plCollisionSceneGrid& grid)
{
    Free();
    // Checked before anything is taken, so after a failure the caller still owns the grid's
    // arrays. The old contents are already gone by then, so faces must not point into this
    // database.
    if (faceCount < 0 || !grid.IsValid(faceCount))
    {
        return false;
    }
    // At least one element is allocated, so m_faces is not null even for a database of no faces.
    m_faces = new plCollisionFaceTwo[faceCount > 0 ? faceCount : 1]();
    for (int i = 0; i < faceCount; ++i)
    {
        m_faces[i] = faces[i];
        m_faces[i].m_sceneStamp = -1;
        m_faces[i].UpdateDerived();
    }
    m_faceCount = faceCount;
    m_grid.TakeFrom(grid);
    // Sorting needs both the grid and the lowest heights in place, so it comes last. Queries on
    // unsorted runs would stop early and miss faces.
    SortRuns(m_grid, m_faces, &plCollisionFaceTwo::m_lowestHeight);
    return true;
}
