/*
 * Gives tests two ways to a collision scene: values in a SceneFile turned into bytes for the
 * reader, or faces filed through a grid builder straight into a database. FileWriter emits each
 * number as text or bytes, WriteGrid and WriteSceneFile fix the order of the fields, and one
 * sequence of calls serves both forms because labels vanish in binary. Counts are held apart from
 * the arrays and are not checked against them, so a test must keep them in step or may set them at
 * odds on purpose. SceneFixture starts the manager before the scene, stops them in reverse and
 * clears static settings between tests.
 */
#pragma once
// Test support of the collision scene: a started manager and scene over the temporary host folder,
// grids and databases built in memory, and a small writer of collision scene files (text and binary)
// that knows the file layout on its own, so the reader is checked against the layout and not only
// against its own writer.

#include "tests/files/HR_SerialiserFixture.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneEdgeData.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "physics/PL_CollisionSceneGridBuilder.h"
#include "physics/PL_CollisionSceneHeightMapData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace plSceneTest
{

// ---- The file writer ----

class FileWriter
{
public:
    // Binary output opens with four magic bytes; text output starts directly with its first label.
    explicit FileWriter(bool text) : m_text(text)
    {
        if (!text)
        {
            m_out = "KELP";
        }
    }

    // Labels and line breaks leave no trace in binary, so the callers need no branch on the form.
    void Label(const char* label)
    {
        if (m_text)
        {
            m_out += label;
        }
    }
    void NewLine() { Label("\n"); }
    void Int(int32_t value) { Number(std::to_string(value), static_cast<uint32_t>(value), 4); }
    void UInt(uint32_t value) { Number(std::to_string(value), value, 4); }
    void UShort(uint16_t value) { Number(std::to_string(value), value, 2); }
    // The value passes through uint16_t, so -2 becomes 0xFFFE and goes out as the bytes FE FF.
    void Short(int16_t value) { Number(std::to_string(value), static_cast<uint16_t>(value), 2); }
    void Float(float value)
    {
        char text[32];
        // Nine significant digits are enough to bring any finite float back unchanged from text.
        std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
        uint32_t bits;
        // Copying the bytes gives the float's bit pattern without breaking the aliasing rules.
        std::memcpy(&bits, &value, 4);
        Number(text, bits, 4);
    }
    // The parameter type accepts arrays of exactly three floats, so a wrong length does not
    // compile.
    void Vector(const float (&v)[3])
    {
        Label("( ");
        Float(v[0]);
        Float(v[1]);
        Float(v[2]);
        Label(")\n");
    }

    const std::string& Bytes() const { return m_out; }

private:
    // Text: the value and one space. Binary: little-endian bytes.
    void Number(const std::string& text, uint32_t bits, int bytes)
    {
        if (m_text)
        {
            m_out += text + " ";
            return;
        }
        for (int i = 0; i < bytes; ++i)
        {
            // The lowest byte goes first whatever the host's byte order: 0x08000000 is written as
            // 00 00 00 08.
            m_out += static_cast<char>(bits >> (8 * i));
        }
    }

    bool m_text;
    std::string m_out;
};

// Holds a two-level grid as plain values: width × height coarse cells, subGridCount sub grids of
// side × side entries, one offset per sub grid, and the list holding the runs of elements.
struct GridData
{
    int width = 0;
    int height = 0;
    int subGridCount = 0;
    int side = 0;
    int listCount = 0;
    float minCorner[3] = {0, 0, 0};
    float inverse[3] = {0, 0, 0};
    std::vector<uint16_t> indexGrid;
    std::vector<int16_t> subGrids;
    std::vector<int32_t> offsets;
    std::vector<uint16_t> list;
};

inline GridData FromGrid(const plCollisionSceneGrid& grid)
{
    GridData data;
    data.width = grid.m_indexGridWidth;
    data.height = grid.m_indexGridHeight;
    data.subGridCount = grid.m_subGridCount;
    data.side = grid.m_subGridSize;
    data.listCount = grid.m_indexListCount;
    data.minCorner[0] = grid.m_minCorner.x;
    data.minCorner[1] = grid.m_minCorner.y;
    data.minCorner[2] = grid.m_minCorner.z;
    data.inverse[0] = grid.m_inverseCellSize.x;
    data.inverse[1] = grid.m_inverseCellSize.y;
    data.inverse[2] = grid.m_inverseCellSize.z;
    // The array lengths come from the grid's own counts, so these must be set and the pointers
    // valid; afterwards the copy no longer depends on the grid.
    data.indexGrid.assign(grid.m_indexGrid, grid.m_indexGrid + data.width * data.height);
    // The sub grids lie one after another: three of side 2 take 2 × 2 × 3 = 12 entries.
    data.subGrids.assign(grid.m_subGrids, grid.m_subGrids + data.side * data.side * data.subGridCount);
    data.offsets.assign(grid.m_subGridOffsets, grid.m_subGridOffsets + data.subGridCount);
    data.list.assign(grid.m_indexList, grid.m_indexList + data.listCount);
    return data;
}

// One coarse cell with a 2 × 2 sub grid of cells of size 2 from the origin, every cell holding the
// run of the elements 1 .. count.
inline GridData OneRunGrid(int count)
{
    GridData data;
    data.width = 1;
    data.height = 1;
    data.subGridCount = 1;
    data.side = 2;
    data.inverse[0] = data.inverse[1] = data.inverse[2] = 0.5f;
    data.indexGrid = {1};
    data.subGrids = {1, 1, 1, 1};
    // With an offset of 0, the sub grid entry 1 points at list position 1, the first element of
    // the run.
    data.offsets = {0};
    // The list begins with a 0, so the run starts at position 1 and elements are numbered from 1.
    // A count of 3 gives 0, 1, 2, 3, 0 and a listCount of 5.
    data.list.push_back(0);
    for (int i = 1; i <= count; ++i)
    {
        data.list.push_back(static_cast<uint16_t>(i));
    }
    // The closing 0 ends the run; without it nothing marks the end of the elements.
    data.list.push_back(0);
    data.listCount = static_cast<int>(data.list.size());
    return data;
}

// The distances follow the three normals as a group, in the order du, d, dv, which is not the
// order of the normals n, nu, nv.
struct FaceRecord
{
    float n[3];
    float nu[3];
    float nv[3];
    float du;
    float d;
    float dv;
    uint32_t surfaceType;
};

inline FaceRecord ToRecord(const plCollisionFace& face)
{
    // The values are matched to the fields by position, so the u distance must come before the
    // face's own distance; a change of field order in FaceRecord has to be repeated here.
    return {{face.m_plane.x, face.m_plane.y, face.m_plane.z},
            {face.m_uPlane.x, face.m_uPlane.y, face.m_uPlane.z},
            {face.m_vPlane.x, face.m_vPlane.y, face.m_vPlane.z},
            face.m_uPlane.w,
            face.m_plane.w,
            face.m_vPlane.w,
            face.m_surfaceType};
}

// In binary an edge takes 3 × 12 + 4 = 40 bytes.
struct EdgeRecord
{
    float start[3];
    float end[3];
    float normal[3];
    uint32_t surfaceType;
};

// Two rows of three floats, then the type and two 16-bit indices, make 32 bytes in binary. The
// indices count from 0, as SmallScene refers to its single surface and normal that way.
struct AreaRecord
{
    float ux, uy, cu, vx, vy, cv;
    uint32_t surfaceType;
    uint16_t surfaceIndex;
    uint16_t normalIndex;
};

// Left as it is, this describes a scene without edges, faces or areas, so a test fills in only the
// sections it needs.
struct SceneFile
{
    int version = 107;
    int edgeCount = 0;
    GridData edgeGrid;
    std::vector<EdgeRecord> edges;
    int faceCount = 0;
    float thickness = 0.0f;
    GridData faceGrid;
    std::vector<FaceRecord> faces;
    int areaCount = 0;
    int surfaceCount = 0;
    int normalCount = 0;
    float defaultHeight = -300.0f;
    float snapUpDistance = 0.0f;
    GridData areaGrid;
    std::vector<AreaRecord> areas;
    std::vector<std::vector<float>> surfaces; // slope x, slope y, offset
    // The rows are written at whatever length they have, so three values per row is up to the
    // test.
    std::vector<std::vector<float>> normals;
};

// In binary this is five integers, six floats and then the four arrays. The result of
// OneRunGrid(1) takes 44 bytes for the header and 2 + 8 + 4 + 6 for the arrays, 64 in all.
inline void WriteGrid(FileWriter& w, const GridData& g)
{
    w.Label("Index grid size: ( ");
    w.Int(g.width);
    w.Int(g.height);
    w.Label(")\n");
    w.Label("No. Sub Grids: ");
    w.Int(g.subGridCount);
    w.NewLine();
    w.Label("Sub grid size: ");
    w.Int(g.side);
    w.NewLine();
    w.Label("No. Index List Entries: ");
    w.Int(g.listCount);
    w.NewLine();
    w.Label("Min corner: ");
    for (float value : g.minCorner)
        w.Float(value);
    w.NewLine();
    w.Label("Inverse grid size: ");
    for (float value : g.inverse)
        w.Float(value);
    w.NewLine();
    w.NewLine();
    w.Label("Index Grid: \n\n");
    // The loop follows the array's real length, not width × height, so a mismatch with the header
    // reaches the file as it is.
    for (size_t i = 0; i < g.indexGrid.size(); ++i)
    {
        w.UShort(g.indexGrid[i]);
        // The width is tested first because a remainder by zero is undefined; the break then falls
        // after each full row.
        if (g.width > 0 && static_cast<int>(i) % g.width == g.width - 1)
            w.NewLine();
    }
    w.NewLine();
    w.Label("Sub Grids: \n\n");
    const int area = g.side * g.side;
    for (size_t i = 0; i < g.subGrids.size(); ++i)
    {
        w.Short(g.subGrids[i]);
        if (g.side > 0 && static_cast<int>(i) % g.side == g.side - 1)
            w.NewLine();
        // A blank line follows each finished sub grid: with side 2, after entries 3, 7 and so on.
        if (area > 0 && static_cast<int>(i) % area == area - 1)
            w.NewLine();
    }
    w.Label("Sub Grid Offsets: \n\n");
    for (int32_t offset : g.offsets)
    {
        w.Int(offset);
        w.NewLine();
    }
    w.NewLine();
    w.Label("Index List: \n\n");
    for (size_t i = 0; i < g.list.size(); ++i)
    {
        w.UShort(g.list[i]);
        if (i % 16 == 15)
            w.NewLine();
    }
    w.NewLine();
    w.NewLine();
}

// Edges, faces and areas follow in this fixed order. The binary form carries nothing but the
// values, so one field moved, added or dropped shifts all that comes after it.
inline std::string WriteSceneFile(const SceneFile& f, bool text)
{
    FileWriter w(text);
    w.Label("Physics Collision Scene \nVersion: ");
    w.Int(f.version);
    w.NewLine();
    w.NewLine();

    w.Label("No. Edges: ");
    w.Int(f.edgeCount);
    w.NewLine();
    w.NewLine();
    WriteGrid(w, f.edgeGrid);
    w.Label("Edges: \n\n");
    for (const EdgeRecord& edge : f.edges)
    {
        w.Vector(edge.start);
        w.Vector(edge.end);
        w.Vector(edge.normal);
        w.UInt(edge.surfaceType);
        w.NewLine();
        w.NewLine();
    }

    w.Label("No. Faces: ");
    w.Int(f.faceCount);
    w.NewLine();
    w.NewLine();
    // The thickness has no label, so in text it stands as a bare number ahead of the grid.
    w.Float(f.thickness);
    WriteGrid(w, f.faceGrid);
    w.Label("Triangles: \n\n");
    for (const FaceRecord& face : f.faces)
    {
        w.Vector(face.n);
        w.Vector(face.nu);
        w.Vector(face.nv);
        w.Float(face.du);
        w.Float(face.d);
        w.Float(face.dv);
        w.UInt(face.surfaceType);
        w.NewLine();
        w.NewLine();
    }

    // The area section puts its three counts and both heights ahead of the grid, where edges have
    // only a count.
    w.Label("No. Areas: ");
    w.Int(f.areaCount);
    w.NewLine();
    w.Label("No. Surfaces: ");
    w.Int(f.surfaceCount);
    w.NewLine();
    w.Label("No. Normals: ");
    w.Int(f.normalCount);
    w.NewLine();
    w.Label("Default height: ");
    w.Float(f.defaultHeight);
    w.NewLine();
    w.Label("Snap up distance: ");
    w.Float(f.snapUpDistance);
    w.NewLine();
    w.NewLine();
    WriteGrid(w, f.areaGrid);
    w.Label("Areas: \n\n");
    for (const AreaRecord& area : f.areas)
    {
        w.Float(area.ux);
        w.Float(area.uy);
        w.Float(area.cu);
        w.NewLine();
        w.Float(area.vx);
        w.Float(area.vy);
        w.Float(area.cv);
        w.NewLine();
        w.UInt(area.surfaceType);
        // The two indices take two bytes each, unlike the type before them; writing them as four
        // would displace the next area.
        w.UShort(area.surfaceIndex);
        w.UShort(area.normalIndex);
        w.NewLine();
        w.NewLine();
    }
    w.Label("Surfaces: \n\n");
    for (const std::vector<float>& surface : f.surfaces)
    {
        for (float value : surface)
            w.Float(value);
        w.NewLine();
    }
    w.NewLine();
    w.Label("Normals: \n\n");
    for (const std::vector<float>& normal : f.normals)
    {
        for (float value : normal)
            w.Float(value);
        w.NewLine();
    }
    w.NewLine();
    return w.Bytes();
}

// ---- Geometry ----

// A small scene of one face and one height area, as values for the file writer.
inline SceneFile SmallScene()
{
    SceneFile file;
    file.faceCount = 1;
    file.faceGrid = OneRunGrid(1);
    // The face lies in the plane z = 0, and the factors of 0.25 scale a distance of 4 along x or y
    // to 1, the full width of the 2 × 2 cells of size 2.
    file.faces.push_back({{0, 0, 1}, {-0.25f, 0, 0}, {0, -0.25f, 0}, 0, 0, 0, 0x08000000});
    file.areaCount = 1;
    file.surfaceCount = 1;
    file.normalCount = 1;
    file.snapUpDistance = 0.5f;
    file.areaGrid = OneRunGrid(1);
    file.areas.push_back({0.25f, 0, 0, 0, 0.25f, 0, 0x08000000, 0, 0});
    // No slope and an offset of 1 put the height area at z = 1, above the face at 0, so a test can
    // tell the two apart.
    file.surfaces.push_back({0, 0, 1});
    file.normals.push_back({0, 0, 1});
    return file;
}

inline mlVector3D V(float x, float y, float z)
{
    return mlVector3D(x, y, z);
}

inline plCollisionFace Face(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c, bool parallelogram,
                            unsigned int surfaceType = 0)
{
    plCollisionFace face;
    face.SetCorners(a, b, c, parallelogram, surfaceType);
    return face;
}

// A grid of cells of the size from the corner, coarse cells of 2 × 2, wide enough for the bounds.
inline plCollisionSceneGridBuilder Builder(float minX, float minY, float maxX, float maxY, float cellSize)
{
    // The cast drops the fraction, so one more coarse cell is added to cover the upper bound
    // itself. A width of 64 with cells of 2 gives 64 / 2 / 2 + 1 = 17 columns, 68 units wide.
    const int columns = static_cast<int>((maxX - minX) / cellSize / 2.0f) + 1;
    const int rows = static_cast<int>((maxY - minY) / cellSize / 2.0f) + 1;
    return plCollisionSceneGridBuilder(V(minX, minY, 0.0f), cellSize, columns, rows, 2);
}

// Fills the database with the faces filed by their corners' x/y bounds.
inline void BuildFaces(plCollisionSceneFaceData& data, const std::vector<plCollisionFace>& faces, float minX,
                       float minY, float maxX, float maxY, float cellSize)
{
    // The function returns void because the ASSERT macros below need it; a failure leaves this
    // function only, and the caller runs on unless it checks.
    plCollisionSceneGridBuilder builder = Builder(minX, minY, maxX, maxY, cellSize);
    for (size_t i = 0; i < faces.size(); ++i)
    {
        mlVector3D a;
        mlVector3D b;
        mlVector3D c;
        faces[i].GetVertices(a, b, c);
        // A parallelogram has a fourth corner that GetVertices does not give: (0, 0), (4, 0) and
        // (0, 4) imply (4, 4). For a triangle a is repeated, which leaves the bounds unchanged.
        const mlVector3D d = faces[i].IsParallelogram() ? b + c - a : a;
        float x0 = a.x, x1 = a.x, y0 = a.y, y1 = a.y;
        for (const mlVector3D& p : {b, c, d})
        {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // The element number is the position in faces, so the grid's entries and the array given
        // to Build must keep the same order.
        builder.AddElement(static_cast<int>(i), x0, y0, x1, y1);
    }
    plCollisionSceneGrid grid;
    ASSERT_TRUE(builder.Build(grid));
    ASSERT_TRUE(data.Build(faces.data(), static_cast<int>(faces.size()), grid));
}

// A result before any database looked at it.
inline plSceneIntersectionResult Fresh(float time = 2.0f, float depth = -1.0f)
{
    // The braces zero the fields not set below. A time of 2 lies past the end of a sweep at 1, so
    // a result that no hit has touched is easy to recognise.
    plSceneIntersectionResult result{};
    result.m_time = time;
    result.m_depth = depth;
    result.m_surfaceType = -1;
    return result;
}

// ---- The started scene ----

class SceneFixture : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        // The manager has to run before the scene starts, and the folder fixture is set up before
        // both.
        plCollisionManager::Startup(64, 256, 64, 16);
        plCollisionScene::Startup();
    }

    void TearDown() override
    {
        // Shutdown goes in the reverse order of SetUp, with the scene ending while the manager is
        // still there.
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        // These settings are static and outlive a test, so they are reset here or the next test
        // would inherit them.
        plCollisionScene::s_geometryIgnoreMask = 0;
        plCollisionFace::s_faceThickness = 0.0f;
        hrTest::SerialiserFolder::TearDown();
    }

    // Reads the file into the scene; Serialise's answer.
    bool ReadScene(const std::string& bytes, bool text)
    {
        // Stays false if the reader never gets as far as calling the body, so that counts as a
        // failed read.
        bool read = false;
        auto body = [&](hrSerialiser& s) { read = plCollisionScene::Serialise(s); };
        if (text)
            ReadText(bytes, body, "scene.txt");
        else
            ReadBinary(bytes, body);
        return read;
    }

    // The scene written by the library's own writer (binary).
    static std::string WriteScene()
    {
        // A failed write marks the test as failed but does not stop it, and the bytes are still
        // returned.
        return WriteBinary([](hrSerialiser& s) { EXPECT_TRUE(plCollisionScene::Serialise(s)); }, 1 << 20);
    }

    static plCollisionSceneFaceData* Faces()
    {
        // The cast is not checked at run time, so this may be used only while the scene holds a
        // plain plCollisionSceneFaceData and not another kind of face database.
        return static_cast<plCollisionSceneFaceData*>(plCollisionScene::s_data->m_faceData);
    }
    // The pointer belongs to the scene's data, so it must not be kept past TearDown.
    static plCollisionSceneEdgeData* Edges() { return plCollisionScene::s_data->m_edgeData; }
    static plCollisionSceneHeightMapData* Heights() { return plCollisionScene::s_data->m_heightMapData; }
};

} // namespace plSceneTest
