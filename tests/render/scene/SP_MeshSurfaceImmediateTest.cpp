/*
 * Checks spMeshSurface::RenderImmediateSlow, which draws from the vertex and face sets themselves,
 * by looking at what reaches the device. The fixture swaps in a device that records immediate
 * primitives twice: as positions in m_picture and, through its base class, as text lines in a log.
 * A test builds a small mesh, empties the log with Take, draws, then reads the log back, mostly
 * through Primitives and Colours. Drawing also depends on globals (current scene, default element
 * behaviour, g_disableEvilStrobingHack), so SetUp and TearDown put them into a known state around
 * each test.
 */
#include "SP_MeshTestFixture.h"

#include "tests/files/HR_TestFolder.h"

#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SurfaceProperties.h"

#include <string>
#include <vector>

namespace
{

// What reached the device, one line per primitive: its type and the positions of its vertices.
using Picture = std::vector<std::string>;

// Coordinates are printed with %g, so pictures compare equal when positions agree to six
// significant digits. Type 4 with two points gives "4: (0 0 1) (1 1 1)".
std::string Positions(int type, const std::vector<mlVector3D>& positions)
{
    std::string line = std::to_string(type) + ":";
    for (const mlVector3D& p : positions)
        line += spTest::TestRenderDevice::Format(" (%g %g %g)", p.x, p.y, p.z);
    return line;
}

// A compiled geometry set as a device would hold it: the primitives of the face set with the
// vertex positions looked up once.
class CapturedGeometrySet : public spGeometrySet
{
public:
    CapturedGeometrySet(spVertexSet& vertices, const spFaceSet& faces)
    {
        spVertexIterator<mlVector3D> positions;
        vertices.LockPosition(spVertexSet::Read, 0, vertices.GetVertexCount() - 1, positions);
        const uint16_t* indices = faces.GetIndexArray();
        std::vector<mlVector3D> list;
        // A triangle list is a flat run of indices, while strips are stored one after another,
        // each behind its own length. {4, 2, 3, 4, 5, 3, 5, 4, 0} reads as strip 2 3 4 5, moves at
        // from 0 to 5, reads strip 5 4 0 and ends at 9.
        for (int at = 0; at < faces.GetIndexCount();)
        {
            if (faces.GetPrimitiveType() == spFaceSet::TriangleList)
            {
                list.push_back(positions[indices[at++]]);
                continue;
            }
            std::vector<mlVector3D> strip;
            for (int k = 0; k < indices[at]; ++k)
                strip.push_back(positions[indices[at + 1 + k]]);
            m_primitives.push_back(Positions(spRenderPrimitive_TriangleStrip, strip));
            at += indices[at] + 1;
        }
        // A list becomes one primitive however many triangles it has, so it is added once the loop
        // has gathered all indices.
        if (!list.empty())
            m_primitives.push_back(Positions(spRenderPrimitive_TriangleList, list));
        vertices.Unlock();
    }
    void GetDescription(spGeometryDescription&) const override {}

    Picture m_primitives;
};

class PictureDevice : public spTest::TestRenderDevice
{
public:
    // The compiled form of an element, with the reference the element will take over.
    spGeometrySet* Compile(spVertexSet& vertices, const spFaceSet& faces)
    {
        auto* set = new CapturedGeometrySet(vertices, faces);
        set->AddReference();
        return set;
    }
    // The cast relies on every set drawn here having come from Compile. Nothing is passed to the
    // base class, so these draws appear in m_picture but not in the log.
    void RenderGeometrySet(spGeometrySet& set, void*) override
    {
        for (const std::string& line : static_cast<CapturedGeometrySet&>(set).m_primitives)
            m_picture.push_back(line);
    }
    // Converts to the same text form as the compiled path, so both pictures can be compared
    // directly, and then forwards the call so that the base class logs it with its colours.
    void RenderPrimitive(spRenderPrimitiveType type, const spPrimitiveVertex* vertices, int count) override
    {
        std::vector<mlVector3D> positions;
        for (int i = 0; i < count; ++i)
            positions.emplace_back(vertices[i].x, vertices[i].y, vertices[i].z);
        m_picture.push_back(Positions(type, positions));
        TestRenderDevice::RenderPrimitive(type, vertices, count);
    }

    Picture m_picture;
};

// Skips the drawing of one element.
class SkipOne : public spMeshElementBehaviour
{
public:
    explicit SkipOne(int index) : m_index(index) {}
    bool Render(spMeshSurface*, spMeshElement*, int index) override { return index != m_index; }
    int m_index;
};

class spMeshSurfaceImmediateTest : public spTest::MeshFixture
{
protected:
    void SetUp() override
    {
        spTest::MeshFixture::SetUp();
        // The base fixture's device is destroyed before its replacement is constructed, so the two
        // never exist together. Memory vertex sets then have to be set up again on the new device.
        m_device.reset();
        m_device = std::make_unique<PictureDevice>();
        spTest::UseMemoryVertexSets(*m_device);
        g_disableEvilStrobingHack = true;
    }
    void TearDown() override
    {
        g_disableEvilStrobingHack = false;
        // A test may leave the default behaviour or the current scene pointing at one of its local
        // objects, also when an ASSERT ends it early. Those objects are gone by now, so the
        // pointers are cleared before the base fixture shuts down.
        spMeshElementBehaviour::s_defaultBehaviour = nullptr;
        spInternal_SetCurrentScene(nullptr);
        spTest::MeshFixture::TearDown();
    }

    PictureDevice& Device() { return static_cast<PictureDevice&>(*m_device); }

    // count vertices at (i, i², 1) with the attributes, every normal (0, 0, 1).
    static spVertexSet* Vertices(int count, uint32_t attributes)
    {
        spVertexSet* set = NewSet(count, spVertexSet::Position | attributes);
        set->InitialiseDefaultAttributes();
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < count; ++i)
            group.m_position[i] = mlVector3D(static_cast<float>(i), static_cast<float>(i * i), 1.0f);
        set->Unlock();
        return set;
    }

    static spFaceSet* Faces(spFaceSet::PrimitiveType type, std::vector<uint16_t> entries)
    {
        return new spFaceSet(type, entries.data(), static_cast<int>(entries.size()));
    }

    // The lines the device logged for RenderPrimitive, cut after the vertex count.
    std::vector<std::string> Primitives()
    {
        // Take empties the log, so a second call returns only what was drawn since the first.
        // Whole lines are returned because Colours parses the vertex groups in them.
        std::vector<std::string> out;
        for (const std::string& line : m_device->Take())
            if (line.rfind("RenderPrimitive", 0) == 0)
                out.push_back(line);
        return out;
    }

    // The packed colours of the logged primitive line.
    static std::vector<std::string> Colours(const std::string& line)
    {
        // Each vertex is one parenthesised group whose last eight characters are its colour in
        // hexadecimal, alpha first, then red, green and blue.
        std::vector<std::string> out;
        for (size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1))
        {
            size_t end = line.find(')', at);
            out.push_back(line.substr(end - 8, 8));
        }
        return out;
    }
};

TEST_F(spMeshSurfaceImmediateTest, SmallMeshReachesTheDeviceAsTheCompiledPathSendsIt)
{
    spVertexSet* vertices = Vertices(6, spVertexSet::Normal);
    auto* mesh = new spMeshSurface(vertices, Faces(spFaceSet::TriangleList, {0, 1, 2, 2, 1, 3}));
    mesh->CreateElement(Faces(spFaceSet::TriangleStrip, {4, 2, 3, 4, 5, 3, 5, 4, 0}), spMaterialDefault,
                        nullptr);
    for (int i = 0; i < mesh->GetElementCount(); ++i)
        mesh->GetElement(i).SetGeometrySet(Device().Compile(*vertices, *mesh->GetElement(i).GetFaceSet()));

    mesh->Render();
    Picture compiled = Device().m_picture;
    ASSERT_EQ(compiled.size(), 3u);
    // The picture accumulates over draws; without clearing it the second comparison would see six
    // lines instead of three.
    Device().m_picture.clear();
    mesh->RenderImmediateSlow();
    EXPECT_EQ(Device().m_picture, compiled);
    delete mesh;
}

// 2001 indices are 667 triangles. They arrive as 1998 vertices (666 triangles) and then 3, so no
// triangle is split between two calls.
TEST_F(spMeshSurfaceImmediateTest, LongListsGoInBatchesOfWholeTriangles)
{
    std::vector<uint16_t> indices;
    for (int i = 0; i < 2001; ++i)
        indices.push_back(static_cast<uint16_t>(i % 3));
    spMeshSurface mesh(Vertices(3, 0), Faces(spFaceSet::TriangleList, indices));
    // With the flag off, list vertices carry a running number in place of a colour, which the
    // checks below parse as hexadecimal.
    g_disableEvilStrobingHack = false;
    m_device->Take();
    mesh.RenderImmediateSlow();
    std::vector<std::string> lines = Primitives();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("RenderPrimitive 3 1998 ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("RenderPrimitive 3 3 ", 0), 0u);
    // The list path numbers its vertices across batches and calls.
    std::vector<std::string> first = Colours(lines[0]);
    std::vector<std::string> second = Colours(lines[1]);
    uint32_t start = std::stoul(first[0], nullptr, 16);
    EXPECT_EQ(std::stoul(first[1997], nullptr, 16), start + 1997);
    // The second batch begins at start + 1998, so its third vertex is start + 2000, and the next
    // draw continues at start + 2001.
    EXPECT_EQ(std::stoul(second[2], nullptr, 16), start + 2000);
    mesh.RenderImmediateSlow();
    EXPECT_EQ(std::stoul(Colours(Primitives()[0])[0], nullptr, 16), start + 2001);
}

TEST_F(spMeshSurfaceImmediateTest, NormalsAreLitByTheSceneLight)
{
    spScene scene;
    spInternal_SetCurrentScene(&scene);
    spVertexSet* vertices = Vertices(3, spVertexSet::Normal);
    {
        // The inner block ends the iterator group together with its lock, before the mesh takes
        // the set over.
        spVertexIteratorGroup group(*vertices, spVertexSet::Write);
        group.m_normal[1] = mlVector3D(0, 0, -1);
        group.m_normal[2] = mlVector3D(1, 0, 0);
        vertices->Unlock();
    }
    auto* mesh = new spMeshSurface(vertices, Faces(spFaceSet::TriangleStrip, {3, 0, 1, 2}));
    mesh->SetParent(&scene);
    spMaterial material = spMaterialDefault;
    // Channels are truncated to bytes. In the first case red is 0.5 + 0.25 = 0.75, giving bf,
    // green is 0.25 + 0.125 = 0.375, giving 5f, and blue is clamped to ff. Alpha stays the
    // material's 0.5, or 7f, whatever the light does.
    material.m_diffuse = spColor(0.5f, 0.25f, 1.0f, 0.5f);
    mesh->GetElement(0).GetSurfaceProperties()->SetMaterial(material);
    // The light shines down -z: a normal of +z faces it.
    spSceneLighting& lighting = *scene.GetEnvironment()->GetLighting();

    struct Case
    {
        float secondParameter;
        std::vector<std::string> colours;
    };
    const Case cases[] = {
        // d = 1: diffuse + half the diffuse as ambient; facing away or sideways: the ambient alone.
        {0.5f, {"7fbf5fff", "7f3f1f7f", "7f3f1f7f"}},
        // d = 3 clamps to 2.
        {1.5f, {"7fff9fff", "7f3f1f7f", "7f3f1f7f"}},
    };
    for (const Case& c : cases)
    {
        lighting.SetLightState(mlVector3D(0, 0, -1), spColorWhite, 0.5f, c.secondParameter);
        m_device->Take();
        mesh->RenderImmediateSlow();
        std::vector<std::string> lines = Primitives();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("RenderPrimitive 4 3 ", 0), 0u);
        EXPECT_EQ(Colours(lines[0]), c.colours) << c.secondParameter;
    }

    // Turning the mesh half round turns its normals away from the light.
    mesh->Rotate(spSceneNode::RotationType_Local, mlVector3D(1, 0, 0), 3.14159265f);
    lighting.SetLightState(mlVector3D(0, 0, -1), spColorWhite, 0.5f, 0.5f);
    m_device->Take();
    mesh->RenderImmediateSlow();
    // The normal of vertex 0 now points down -z in the world, so only ambient remains. Light and
    // vertex data are unchanged, which shows that the node's rotation enters the lighting.
    EXPECT_EQ(Colours(Primitives()[0])[0], "7f3f1f7f");
}

TEST_F(spMeshSurfaceImmediateTest, StoredColoursWinOverNormalsAndTheConstantColourIsTheLitDiffuse)
{
    spVertexSet* vertices = Vertices(3, spVertexSet::Normal | spVertexSet::Color);
    {
        spVertexIteratorGroup group(*vertices, spVertexSet::Write);
        group.m_color[0] = spColor(1.0f, 0.0f, 0.5f, 1.0f);
        vertices->Unlock();
    }
    spMeshSurface coloured(vertices, Faces(spFaceSet::TriangleStrip, {3, 0, 1, 2}));
    m_device->Take();
    coloured.RenderImmediateSlow();
    // White from InitialiseDefaultAttributes for the others.
    const std::vector<std::string> colours = {"ffff007f", "ffffffff", "ffffffff"};
    EXPECT_EQ(Colours(Primitives()[0]), colours);

    spMeshSurface plain(Vertices(3, 0), Faces(spFaceSet::TriangleStrip, {3, 0, 1, 2}));
    spMaterial material = spMaterialDefault;
    // Red 0.5 gives 7f, green 2.0 is clamped to ff, blue is 00 and alpha 0.25 gives 3f, which
    // packs to 3f7fff00.
    material.m_diffuse = spColor(0.5f, 2.0f, 0.0f, 0.25f);
    plain.GetElement(0).GetSurfaceProperties()->SetMaterial(material);
    m_device->Take();
    plain.RenderImmediateSlow();
    // Outside a scene the default light (white) applies; the lit colour is clamped.
    const std::vector<std::string> constant = {"3f7fff00", "3f7fff00", "3f7fff00"};
    EXPECT_EQ(Colours(Primitives()[0]), constant);
}

TEST_F(spMeshSurfaceImmediateTest, ElementsSkippedByTheBehaviourAndTheColourOptionIsRestored)
{
    spVertexSet* vertices = Vertices(3, 0);
    spFaceSet* faces[3] = {Faces(spFaceSet::TriangleStrip, {3, 0, 1, 2}), nullptr,
                           Faces(spFaceSet::TriangleStrip, {3, 2, 1, 0})};
    spMeshSurface mesh(vertices, faces, nullptr, nullptr, 3);
    SkipOne skip(0);
    spMeshElementBehaviour::s_defaultBehaviour = &skip;

    for (bool option : {false, true})
    {
        // Take follows the option call so that the first logged line is the one drawing makes
        // itself. Both starting values are tried, since a fixed value written at the end would
        // pass for one of them.
        m_device->SetRenderOption(spRenderOption_VertexColor32, option);
        m_device->Take();
        mesh.RenderImmediateSlow();
        EXPECT_EQ(m_device->GetRenderOption(spRenderOption_VertexColor32), option);
        std::vector<std::string> log = m_device->Take();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.front(), "SetRenderOption 15 1");
        EXPECT_EQ(log.back(), std::string("SetRenderOption 15 ") + (option ? "1" : "0"));
        // Element 0 is skipped, element 1 sets its state but has no faces, element 2 draws.
        int materials = 0;
        int primitives = 0;
        for (const std::string& line : log)
        {
            materials += line == "SetMaterial";
            // The strip of element 2 is reversed, so its first vertex is (2, 4, 1). Element 0
            // would start at (0, 0, 1), so the prefix tells which of them was drawn.
            primitives += line.rfind("RenderPrimitive 4 3 (2 4 1", 0) == 0;
        }
        EXPECT_EQ(materials, 2);
        EXPECT_EQ(primitives, 1);
    }
}

using spMeshSurfaceImmediateDeathTest = spMeshSurfaceImmediateTest;

TEST_F(spMeshSurfaceImmediateDeathTest, OnlyListsAndStripsCanBeDrawn)
{
    // EXPECT_DEATH matches its pattern against the error output of the dying process, so the fatal
    // message has to go there.
    hrTest::FatalToStderr();
    spMeshSurface mesh(Vertices(3, 0), new spFaceSet(static_cast<spFaceSet::PrimitiveType>(2)));
    EXPECT_DEATH(mesh.RenderImmediateSlow(),
                 "spMeshSurface::RenderImmediateSlow\\(\\) -- unsupported primitive type");
}

} // namespace
