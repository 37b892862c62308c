/*
 * Tests spMeshSurface and its parts: serialising in binary and text, failing loads, drawing,
 * cloning, statistics, baking, appending and validation. Many tests start from Box(), a
 * two-element mesh with a child node, which c_boxText repeats as text and ExpectBox checks after a
 * read. Read and write tests compare bytes: a tree is written, read back and written again.
 * Drawing tests compare the whole device log, so they empty it with Take before the call under
 * test. Tests that lock a vertex set unlock it before the set is changed or released.
 */
#include "SP_MeshTestFixture.h"
#include "SP_SceneTestFixture.h"

#include "render/device/SP_Validation.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneStreamConnection.h"
#include "render/scene/SP_SceneValidationInfo.h"
#include "render/scene/SP_SurfaceProperties.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

#include <string>
#include <vector>

namespace
{

using spTest::MeshFixture;

class spMeshSurfaceTest : public MeshFixture
{
protected:
    // The tree read from the bytes in one piece; null when the stream failed.
    static spSceneNode* ReadTree(const std::string& bytes)
    {
        bool good = false;
        spSceneNode* root = MeshFixture::ReadTree(bytes, &good);
        if (!good)
        {
            delete root;
            return nullptr;
        }
        return root;
    }

    // A vertex set of count vertices at (i, 2i, 0.5) with normals, white colours and one stage.
    static spVertexSet* Vertices(int count)
    {
        // All four attributes are present so that a written mesh contains every array listed in
        // c_boxText.
        spVertexSet* set = NewSet(count, spVertexSet::Position | spVertexSet::Normal | spVertexSet::Color |
                                             spVertexSet::TextureCoords);
        set->InitialiseDefaultAttributes();
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < count; ++i)
        {
            group.m_position[i] = mlVector3D(static_cast<float>(i), static_cast<float>(2 * i), 0.5f);
            // The texture coordinates of four vertices run 0, 0.25, 0.5, 0.75. These values, like
            // the positions, are exact in binary and in the short decimals of the text form, so
            // both forms read to identical floats.
            group.m_textureCoords[i] = mlVector2D(0.25f * static_cast<float>(i), 1.0f);
        }
        set->Unlock();
        return set;
    }

    // Strip entries carry each strip's vertex count in front, so {4, 0, 1, 2, 3} is one strip of
    // four; list entries are indices only.
    static spFaceSet* Faces(spFaceSet::PrimitiveType type, std::vector<uint16_t> entries)
    {
        return new spFaceSet(type, entries.data(), static_cast<int>(entries.size()));
    }

    // The mesh "box": four vertices, a strip element that keeps its pixel blend and a half-opaque
    // list element; a child node below it.
    static spMeshSurface* Box()
    {
        spVertexSet* vertices = Vertices(4);
        // The creation's reference goes with the mesh: its Release deletes the set.
        auto* mesh = new spMeshSurface(vertices, Faces(spFaceSet::TriangleStrip, {4, 0, 1, 2, 3}));
        mesh->SetName("box");
        mesh->SetBoundingVolume(spBoundingVolume(mlVector3D(1, 2, 0), 4.0f));
        spMaterial half = spMaterialDefault;
        // The alpha of 0.5 is what makes a reader choose pixel blend 2 for this element, because
        // the element does not have the keep flag.
        half.m_diffuse.a = 0.5f;
        half.m_specularPower = 8.0f;
        mesh->CreateElement(Faces(spFaceSet::TriangleList, {0, 1, 2}), half, nullptr);
        // The extra bit 0x20000 lies in the upper half of the attributes and shows that such bits
        // survive a round trip. With bit 0x1, which the element has already, the value becomes
        // 0x20011, or 131089 in the text form.
        mesh->GetElement(0).SetAttribute(spMeshElementAttribute_KeepPixelBlend | 0x20000u, true);
        mesh->GetElement(0).GetSurfaceProperties()->GetRenderStateGroup().SetPixelBlend(4);
        mesh->GetElement(0).GetSurfaceProperties()->GetRenderStateGroup().SetCullMode(2);
        // As reading gives it: the default pixel blend of the half-opaque material.
        mesh->GetElement(1).GetSurfaceProperties()->GetRenderStateGroup().SetPixelBlend(2);
        // Bit 0x10000 serves the same purpose for the mesh attributes: together with the keep flag
        // it gives 0x10001, written as 65537 in the text.
        mesh->SetMeshAttribute(spMeshSurfaceAttribute_KeepVertexSet | 0x10000u, true);
        spTest::MakeNode("lid", mesh);
        return mesh;
    }

    // A geometry set and a state block from the device for every element.
    void Compile(spMeshSurface& mesh)
    {
        alignas(16) char storage[64] = {};
        for (int i = 0; i < mesh.GetElementCount(); ++i)
        {
            spMeshElement& element = mesh.GetElement(i);
            spGeometrySet* set = m_device->CreateGeometrySet(*mesh.GetVertexSet(), *element.GetFaceSet(),
                                                             *reinterpret_cast<spGeometrySetInfo*>(storage));
            // The element takes over the set and the state block; deleting the mesh later deletes
            // both on the device.
            element.SetGeometrySet(set);
            element.SetStateBlock(m_device->CreateStateBlock());
        }
        // Drops the creation calls from the log, so that a test sees only its own drawing and
        // deleting.
        m_device->Take();
    }
};

// A hand-written text mesh: "box" as Box() builds it.
const char* const c_boxText = "~Mesh \"box\"\n"
                              "{\n"
                              "\telementCount    2\n"
                              "\t~ExtendedInfo\n"
                              "\t{\n"
                              "\t\tVersion\t1\n"
                              "\t\tattributes      65537\n"
                              "\t}\n"
                              "\t\n"
                              "\t~VertexSet\n"
                              "\t{\n"
                              "\t\tVertexCount     4\n"
                              "\t\tattributes      77\n"
                              "\t\t(\"Position\" \"Normal\" \"Color\" \"TextureCoords\")\n"
                              "\t\tVersion\t1\n"
                              "\t\t\n"
                              "\t\t~PositionArray\n"
                              "\t\t{\n"
                              "\t\t\t0 0 0.5\n"
                              "\t\t\t1 2 0.5\n"
                              "\t\t\t2 4 0.5\n"
                              "\t\t\t3 6 0.5\n"
                              "\t\t}\n"
                              "\t\t~NormalArray\n"
                              "\t\t{\n"
                              "\t\t\t0 0 1\n"
                              "\t\t\t0 0 1\n"
                              "\t\t\t0 0 1\n"
                              "\t\t\t0 0 1\n"
                              "\t\t}\n"
                              "\t\t~ColorArray\n"
                              "\t\t{\n"
                              "\t\t\t1 1 1 1\n"
                              "\t\t\t1 1 1 1\n"
                              "\t\t\t1 1 1 1\n"
                              "\t\t\t1 1 1 1\n"
                              "\t\t}\n"
                              "\t\t~TextureCoords\n"
                              "\t\t{\n"
                              "\t\t\t0 1\n"
                              "\t\t\t0.25 1\n"
                              "\t\t\t0.5 1\n"
                              "\t\t\t0.75 1\n"
                              "\t\t}\n"
                              "\t}\n"
                              "\t\n"
                              "\t~ElementArray\n"
                              "\t{\n"
                              "\t\t~Element0\n"
                              "\t\t{\n"
                              "\t\t\tVersion\t4\n"
                              "\t\t\t~MeshFaceSet\n"
                              "\t\t\t{\n"
                              "\t\t\t\tVersion\t1\n"
                              "\t\t\t\tindexCount      5\n"
                              "\t\t\t\tprimitiveType   1\n"
                              "\t\t\t\t~IndexArray\n"
                              "\t\t\t\t{\n"
                              "\t\t\t\t\t4 0 1 2 3\n"
                              "\t\t\t\t}\n"
                              "\t\t\t}\n"
                              "\t\t\t~SurfaceProperties\n"
                              "\t\t\t{\n"
                              "\t\t\t\tVersion\t1\n"
                              "\t\t\t\tTexture\t\"\"\n"
                              "\t\t\t\t~Material\n"
                              "\t\t\t\t{\n"
                              "\t\t\t\t\tdiffuse         ( 1 1 1 1 )\n"
                              "\t\t\t\t\tspecular        ( 0 0 0 1 )\n"
                              "\t\t\t\t\tambient         ( 0 0 0 1 )\n"
                              "\t\t\t\t\tspecularPower   0\n"
                              "\t\t\t\t}\n"
                              "\t\t\t\t~RenderStateGroup\n"
                              "\t\t\t\t{\n"
                              "\t\t\t\t\tVersion\t2\n"
                              "\t\t\t\t\tPixelBlend      4\n"
                              "\t\t\t\t\tTextureBlend    0\n"
                              "\t\t\t\t\tTextureClamp    0\n"
                              "\t\t\t\t\tTextureFlip     0\n"
                              "\t\t\t\t\tTextureFilter   0\n"
                              "\t\t\t\t\tCullMode        2\n"
                              "\t\t\t\t}\n"
                              "\t\t\t}\n"
                              "\t\t\tattributes      131089\n"
                              "\t\t}\n"
                              "\t\t~Element1\n"
                              "\t\t{\n"
                              "\t\t\tVersion\t4\n"
                              "\t\t\t~MeshFaceSet\n"
                              "\t\t\t{\n"
                              "\t\t\t\tVersion\t1\n"
                              "\t\t\t\tindexCount      3\n"
                              "\t\t\t\tprimitiveType   0\n"
                              "\t\t\t\t~IndexArray\n"
                              "\t\t\t\t{\n"
                              "\t\t\t\t\t0 1 2\n"
                              "\t\t\t\t}\n"
                              "\t\t\t}\n"
                              "\t\t\t~SurfaceProperties\n"
                              "\t\t\t{\n"
                              "\t\t\t\tVersion\t1\n"
                              "\t\t\t\tTexture\t\"\"\n"
                              "\t\t\t\t~Material\n"
                              "\t\t\t\t{\n"
                              "\t\t\t\t\tdiffuse         ( 1 1 1 0.5 )\n"
                              "\t\t\t\t\tspecular        ( 0 0 0 1 )\n"
                              "\t\t\t\t\tambient         ( 0 0 0 1 )\n"
                              "\t\t\t\t\tspecularPower   8\n"
                              "\t\t\t\t}\n"
                              "\t\t\t\t~RenderStateGroup\n"
                              "\t\t\t\t{\n"
                              "\t\t\t\t\tVersion\t2\n"
                              "\t\t\t\t\tPixelBlend      0\n"
                              "\t\t\t\t\tTextureBlend    0\n"
                              "\t\t\t\t\tTextureClamp    0\n"
                              "\t\t\t\t\tTextureFlip     0\n"
                              "\t\t\t\t\tTextureFilter   0\n"
                              "\t\t\t\t\tCullMode        0\n"
                              "\t\t\t\t}\n"
                              "\t\t\t}\n"
                              "\t\t\tattributes      1\n"
                              "\t\t}\n"
                              "\t}\n"
                              "\tVersion\t3\n"
                              "\tposition        ( 0 0 0 )\n"
                              "\trotation        ( 0 0 0 1 )\n"
                              "\tscale           1\n"
                              "\tattributes      0\n"
                              "\t~BoundingVolume\n"
                              "\t{\n"
                              "\t\tVersion\t1\n"
                              "\t\tHasBoundingVolume\ttrue\n"
                              "\t\tType\t1\n"
                              "\t\tSphere Centre\t( 1 2 0 )\n"
                              "\t\t\n"
                              "\t\tSphere Radius\t4\n"
                              "\t}\n"
                              "\t~BoundingVolume\n"
                              "\t{\n"
                              "\t\tVersion\t1\n"
                              "\t\tHasBoundingVolume\ttrue\n"
                              "\t\tType\t1\n"
                              "\t\tSphere Centre\t( 0 0 0 )\n"
                              "\t\t\n"
                              "\t\tSphere Radius\t3.4028235e37\n"
                              "\t}\n"
                              "\t\n"
                              "\t~SceneNode \"lid\"\n"
                              "\t{\n"
                              "\t\tVersion\t3\n"
                              "\t\tposition        ( 0 0 0 )\n"
                              "\t\trotation        ( 0 0 0 1 )\n"
                              "\t\tscale           1\n"
                              "\t\tattributes      0\n"
                              "\t\t~BoundingVolume\n"
                              "\t\t{\n"
                              "\t\t\tVersion\t1\n"
                              "\t\t\tHasBoundingVolume\ttrue\n"
                              "\t\t\tType\t1\n"
                              "\t\t\tSphere Centre\t( 0 0 0 )\n"
                              "\t\t\t\n"
                              "\t\t\tSphere Radius\t-1\n"
                              "\t\t}\n"
                              "\t\t~BoundingVolume\n"
                              "\t\t{\n"
                              "\t\t\tVersion\t1\n"
                              "\t\t\tHasBoundingVolume\ttrue\n"
                              "\t\t\tType\t1\n"
                              "\t\t\tSphere Centre\t( 0 0 0 )\n"
                              "\t\t\t\n"
                              "\t\t\tSphere Radius\t3.4028235e37\n"
                              "\t\t}\n"
                              "\t}\n"
                              "}\n";

// Holds for a tree from either format. An ASSERT in here leaves only this function, not the
// calling test, so callers check the pointer themselves before they use the node again.
void ExpectBox(spSceneNode* node)
{
    spMeshSurface* mesh = spMeshSurfaceUtil::DynamicCastToMeshSurface(node);
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->GetName(), "box");
    EXPECT_EQ(mesh->GetMeshAttributes(), 0x10001u);
    ASSERT_NE(mesh->GetVertexSet(), nullptr);
    EXPECT_EQ(mesh->GetVertexSet()->GetVertexCount(), 4);
    ASSERT_EQ(mesh->GetElementCount(), 2);
    const spMeshElement& strip = mesh->GetElement(0);
    ASSERT_NE(strip.GetFaceSet(), nullptr);
    EXPECT_EQ(strip.GetFaceSet()->GetPrimitiveType(), spFaceSet::TriangleStrip);
    // The index array has five entries, but the leading strip length is not a vertex reference and
    // is not counted.
    EXPECT_EQ(strip.GetFaceSet()->GetReferencedVertexCount(), 4);
    EXPECT_EQ(strip.GetAttributes(), 0x20011u);
    // Element 0 keeps its stored pixel blend; element 1 gets the default for its half-opaque material.
    EXPECT_EQ(strip.GetSurfaceProperties()->GetRenderStateGroup().GetPixelBlend(), 4);
    EXPECT_EQ(strip.GetSurfaceProperties()->GetRenderStateGroup().GetCullMode(), 2);
    const spMeshElement& list = mesh->GetElement(1);
    // The text form stores pixel blend 0 for this element and the binary form stores 2. Both end
    // up as 2, because without the keep flag the blend is derived from the material on reading.
    EXPECT_EQ(list.GetSurfaceProperties()->GetRenderStateGroup().GetPixelBlend(), 2);
    EXPECT_EQ(list.GetSurfaceProperties()->GetMaterial().m_specularPower, 8.0f);
    EXPECT_EQ(list.GetSurfaceProperties()->GetTexture(0), nullptr);
    EXPECT_EQ(mesh->GetChildCount(), 1);
    EXPECT_TRUE(mesh->HasAttribute(spSceneNodeAttribute_Visible));
}

// Equal bytes cover every written field, including those ExpectBox does not look at. This needs
// element 1 of the box to hold pixel blend 2 from the start: with 0 the first write would store 0,
// the reader would turn it into 2, and the second write would differ.
TEST_F(spMeshSurfaceTest, BinaryRoundTripGivesTheSameBytes)
{
    spMeshSurface* box = Box();
    std::string first = WriteTree(*box);
    delete box;
    spSceneNode* read = ReadTree(first);
    ExpectBox(read);
    // Checked again although ExpectBox has looked at the node, since a failure in there does not
    // end this test.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(WriteTree(*read), first);
    delete read;

    // Through the stream connection as well.
    Write("host/box.sbin", first);
    spSceneStreamConnection connection("box", spSceneFileFormat_Binary);
    // A single Update is enough to bring the load of this file to its end.
    connection.Update();
    EXPECT_EQ(connection.GetStatus(), spSceneStreamStatus_Finished);
    ExpectBox(connection.GetSceneNode());
    if (connection.GetSceneNode() != nullptr)
    {
        EXPECT_EQ(WriteTree(*connection.GetSceneNode()), first);
    }
    // The connection does not delete the finished node; the test does. After a failed load the
    // pointer is null and the delete does nothing.
    delete connection.GetSceneNode();
}

// The text is compared by writing its tree in binary form. The expected bytes come from a box that
// has itself been read once, so both sides went through the reader and its derived values.
TEST_F(spMeshSurfaceTest, HandWrittenTextMeshReadsIntoTheSameTree)
{
    spMeshSurface* box = Box();
    spSceneNode* fromBinary = ReadTree(WriteTree(*box));
    delete box;
    ASSERT_NE(fromBinary, nullptr);
    std::string expected = WriteTree(*fromBinary);
    delete fromBinary;

    spSceneNode* whole = nullptr;
    EXPECT_TRUE(
        ReadText(c_boxText, [&](hrSerialiser& s) { whole = spInternal_CreateSceneNodeFromSerialiser(s); }));
    ExpectBox(whole);
    if (whole != nullptr)
    {
        // The stored pixel blend 0 of element 1 does not show up as a difference here, because
        // reading has already replaced it by 2.
        EXPECT_EQ(WriteTree(*whole), expected);
    }
    delete whole;

    Write("host/box.stxt", c_boxText);
    spSceneStreamConnection connection("box", spSceneFileFormat_Text);
    connection.Update();
    EXPECT_EQ(connection.GetStatus(), spSceneStreamStatus_Finished);
    ExpectBox(connection.GetSceneNode());
    delete connection.GetSceneNode();
}

TEST_F(spMeshSurfaceTest, DamagedMeshesFailTheLoadAndLeaveNothingBehind)
{
    // Damage in the data has to come back as a failed load for the checks below, not as a fatal
    // error.
    kswSetDamageIsFatal(false);
    spMeshSurface* box = Box();
    // An index past the four vertices.
    const_cast<uint16_t*>(box->GetElement(1).GetFaceSet()->GetIndexArray())[2] = 4;
    Write("host/past.sbin", WriteTree(*box));
    box->GetElement(1).GetFaceSet()->TranslateIndexArray(0);
    // Puts the third index back to 2, so that the bytes taken next are an intact mesh from which
    // the other damaged files are made.
    const_cast<uint16_t*>(box->GetElement(1).GetFaceSet()->GetIndexArray())[2] = 2;
    std::string good = WriteTree(*box);
    delete box;

    // The element count patched beyond what the file holds.
    std::string many = good;
    // The explicit length keeps the terminating zero in the search text, so it matches the name
    // "Mesh" alone and not the beginning of "MeshFaceSet".
    size_t at = many.find(std::string("Mesh\0", 5));
    ASSERT_NE(at, std::string::npos);
    // The element count is the first 32-bit 2 behind the mesh's name, and it is overwritten in
    // place, so the rest of the file keeps its size and position. The reader is told of 70000
    // elements while the data holds two.
    size_t count = many.find(hrTest::Int32(2), at);
    hrTest::Put32(many, count, 70000u);
    Write("host/many.sbin", many);
    // The file cut short inside the vertex set.
    Write("host/short.sbin", good.substr(0, good.find("ColorArray")));

    for (const char* name : {"past", "many", "short"})
    {
        spSceneStreamConnection connection(name, spSceneFileFormat_Binary);
        connection.Update();
        // An index of 4 with vertices 0 to 3, a count the data cannot satisfy and a truncated
        // vertex set all have to end in the same state: failed, with no node to pick up.
        EXPECT_EQ(connection.GetStatus(), spSceneStreamStatus_Failed) << name;
        EXPECT_EQ(connection.GetSceneNode(), nullptr);
        EXPECT_EQ(ReadTree(std::string(name) == "many" ? many : good.substr(0, good.find("ColorArray"))),
                  nullptr);
    }

    // A device that gives no vertex set.
    m_device->SetVertexSetMaker(nullptr, nullptr);
    // Read without the fixture's ReadTree, which would delete the partial root. Here the root is
    // wanted: the read reports failure, yet leaves a mesh with neither vertex set nor elements
    // that can be deleted normally.
    spSceneNode* read = nullptr;
    EXPECT_FALSE(
        ReadBinary(good, [&](hrSerialiser& s) { read = spInternal_CreateSceneNodeFromSerialiser(s); }));
    ASSERT_NE(read, nullptr);
    spMeshSurface* mesh = spMeshSurfaceUtil::DynamicCastToMeshSurface(read);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexSet(), nullptr);
    EXPECT_EQ(mesh->GetElementCount(), 0);
    delete read;
}

TEST_F(spMeshSurfaceTest, ElementMasksOnReading)
{
    spMeshElement written;
    // Writing filters the attributes. Of the low half only 0x1 and 0x10 reach the stream, the
    // upper half goes through whole, and 0x1 was set before this call, so 0xFFFF0011 is written.
    written.SetAttribute(0xFFFF00FEu, true);
    std::string bytes = WriteBinary([&](hrSerialiser& s) { written.Serialise(s); });
    // The attributes are the last thing an element writes, so they are the final four bytes.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), hrTest::Int32(static_cast<int32_t>(0xFFFF0011u)));

    spMeshElement reading;
    // The reading element starts with the opposite pattern: the two stored bits are cleared and
    // three unstored ones are set. Reading has to replace the first group and leave the second
    // alone, which gives 0xFFFF005B.
    reading.SetAttribute(0x1u | 0x10u, false);
    reading.SetAttribute(0x2u | 0x8u | 0x40u, true);
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { reading.Serialise(s); }));
    EXPECT_EQ(reading.GetAttributes(), 0xFFFF0011u | 0x2u | 0x8u | 0x40u);
    EXPECT_EQ(reading.GetFaceSet(), nullptr);
    ASSERT_NE(reading.GetSurfaceProperties(), nullptr);
    // Attribute 0x10 came with the data: the pixel blend read stays.
    EXPECT_EQ(reading.GetSurfaceProperties()->GetRenderStateGroup().GetPixelBlend(), 0);
}

TEST_F(spMeshSurfaceTest, CompiledSurfaceDrawsWithStateBlocksAndGeometrySetsOnly)
{
    spMeshSurface* box = Box();
    Compile(*box);
    box->Render();
    // Each compiled element costs two calls. No texture, material or single render state is set,
    // because the state block stands for all of them.
    EXPECT_EQ(m_device->Take(), (std::vector<std::string>{"SetStateBlock", "RenderGeometrySet 0 -",
                                                          "SetStateBlock", "RenderGeometrySet 0 -"}));
    delete box;
    // The order is part of the expectation: the vertex set goes first, then for each element its
    // geometry set followed by its state block.
    EXPECT_EQ(m_device->Take(),
              (std::vector<std::string>{"DeleteVertexSet", "DeleteGeometrySet", "DeleteStateBlock",
                                        "DeleteGeometrySet", "DeleteStateBlock"}));
}

TEST_F(spMeshSurfaceTest, UncompiledSurfaceDrawsThroughItsSurfaceProperties)
{
    spMeshSurface* box = Box();
    m_device->Take();
    // Without geometry sets Render still applies the state of each element but draws nothing, so
    // the log has no geometry calls.
    box->Render();
    // State 8 receives the pixel blend, 4 here and 2 for the second element. The cull mode 2 of
    // element 0 does not appear among the calls.
    std::vector<std::string> element0 = {"SetTexture 0 null", "SetRenderState 8 4", "SetRenderState 4 0",
                                         "SetRenderState 6 0", "SetMaterial"};
    std::vector<std::string> element1 = {"SetTexture 0 null", "SetRenderState 8 2", "SetRenderState 4 0",
                                         "SetRenderState 6 0", "SetMaterial"};
    std::vector<std::string> both = element0;
    both.insert(both.end(), element1.begin(), element1.end());
    EXPECT_EQ(m_device->Take(), both);
    delete box;
}

// Returns false at one index and true elsewhere. Clone is needed because copying a mesh also
// copies the behaviour attached to it.
class StopAt : public spMeshElementBehaviour
{
public:
    explicit StopAt(int stop) : m_stop(stop) {}
    bool Render(spMeshSurface*, spMeshElement*, int index) override { return index != m_stop; }
    spMeshElementBehaviour* Clone() const override { return new StopAt(m_stop); }
    int m_stop;
};

TEST_F(spMeshSurfaceTest, BehavioursStopDrawing)
{
    spMeshSurface* box = Box();
    Compile(*box);
    // Refusing element 0 ends the whole draw: element 1 is not drawn either, although the
    // behaviour would have let it through. RenderImmediateSlow differs in that it skips only the
    // refused element.
    box->AttachElementBehaviour(new StopAt(0));
    box->Render();
    EXPECT_TRUE(m_device->Take().empty());

    // With a behaviour, compiled elements still draw through their state blocks one by one.
    delete box->DetachElementBehaviour();
    // The default behaviour is used when the mesh has none of its own, which is why the attached
    // one is detached and deleted first. This one lives on the stack, so the global pointer is
    // reset directly after the draw.
    StopAt global(1);
    spMeshElementBehaviour::s_defaultBehaviour = &global;
    box->Render();
    spMeshElementBehaviour::s_defaultBehaviour = nullptr;
    EXPECT_EQ(m_device->Take(), (std::vector<std::string>{"SetStateBlock", "RenderGeometrySet 0 -"}));

    // Index 5 does not occur in a mesh of two elements; the behaviour is attached only to see that
    // the clone gets one too.
    box->AttachElementBehaviour(new StopAt(5));
    spSceneNode* copy = box->Clone();
    auto* clone = spMeshSurfaceUtil::DynamicCastToMeshSurface(copy);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->GetElementBehaviour(), nullptr);
    EXPECT_EQ(clone->GetElementCount(), 2);
    // The vertex set is shared between both meshes, while each element of the clone has a face set
    // of its own, so indices can be changed on one side without touching the other.
    EXPECT_EQ(clone->GetVertexSet(), box->GetVertexSet());
    EXPECT_EQ(clone->GetMeshAttributes(), box->GetMeshAttributes());
    // Clones share geometry sets and have no state blocks.
    EXPECT_EQ(clone->GetElement(0).GetGeometrySet(), box->GetElement(0).GetGeometrySet());
    EXPECT_EQ(clone->GetElement(0).GetStateBlock(), nullptr);
    EXPECT_NE(clone->GetElement(0).GetFaceSet(), box->GetElement(0).GetFaceSet());
    // Both meshes are deleted on their own; what they share has to outlast the first of the two
    // deletes.
    delete copy;
    delete box;
}

TEST_F(spMeshSurfaceTest, StatisticsOverTheElements)
{
    spMeshSurface* box = Box();
    // Starting at -1 makes an output that was left unwritten visible, since neither expected
    // result contains that value.
    int out[6] = {-1, -1, -1, -1, -1, -1};
    box->GenerateStats(&out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
    // Strip of 4: 2 triangles, 1 group, 4 indices; list: 1 triangle, 1 group, 3 indices.
    EXPECT_EQ(std::vector<int>(out, out + 6), (std::vector<int>{3, 2, 7, 2, 7, 21}));
    delete box;
    spMeshSurface empty;
    // The array still holds the figures of the box, so the zeros prove that an empty mesh writes
    // all six outputs.
    empty.GenerateStats(&out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
    EXPECT_EQ(std::vector<int>(out, out + 6), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

// Transforming coordinates changes vertices for good, so a surface must first get its own copy
// when other surfaces use the same set. Surface a moves to a copy with z 0.5 + 10 = 10.5, while b
// and c go on using the original at 0.5.
TEST_F(spMeshSurfaceTest, BakingASharedSetLeavesTheOtherHoldersAlone)
{
    spVertexSet* shared = Vertices(3);
    spMeshSurface a(shared, Faces(spFaceSet::TriangleList, {0, 1, 2}));
    spMeshSurface b(shared, Faces(spFaceSet::TriangleList, {0, 1, 2}));
    spMeshSurface c;
    c.SetVertexSet(b.GetVertexSet());
    a.TransformCoordinates(mlTransform(mlQuaternionIdentity, mlVector3D(0, 0, 10), 1.0f));
    EXPECT_NE(a.GetVertexSet(), b.GetVertexSet());
    spVertexIteratorGroup moved(*a.GetVertexSet(), spVertexSet::Read);
    spVertexIteratorGroup kept(*b.GetVertexSet(), spVertexSet::Read);
    EXPECT_EQ(moved.m_position[2].z, 10.5f);
    EXPECT_EQ(kept.m_position[2].z, 0.5f);
    // Both read locks are released before the next transform, which has to write to the set of b.
    a.GetVertexSet()->Unlock();
    b.GetVertexSet()->Unlock();

    // A set held by its creator and one surface is baked in place.
    spVertexSet* own = b.GetVertexSet();
    // With a on its own copy and c letting go, b is the last surface using the set. No copy is
    // needed then, and the unchanged pointer shows that none was made.
    c.SetVertexSet(nullptr);
    b.TransformCoordinates(mlTransform(mlQuaternionIdentity, mlVector3D(1, 0, 0), 1.0f));
    EXPECT_EQ(b.GetVertexSet(), own);
}

// The destination has 25 vertices, so the source vertices land at 25 to 34 and every source index
// grows by 25. In the strip, entry 1 turns from 0 into 25, since entry 0 is the strip's length. In
// the list, the last index turns from 9 into 34.
TEST_F(spMeshSurfaceTest, AppendingMovesTheSourceIndicesBehindTheDestinationVertices)
{
    spVertexSet* big = Vertices(25);
    spVertexSet* small = Vertices(10);
    spMeshSurface destination(big, Faces(spFaceSet::TriangleList, {0, 1, 24}));
    spFaceSet* faces[2] = {Faces(spFaceSet::TriangleStrip, {4, 0, 1, 2, 3}),
                           Faces(spFaceSet::TriangleList, {7, 8, 9})};
    spMeshSurface source(small, faces, nullptr, nullptr, 2);
    spMeshSurfaceUtil::AppendMeshSurface(destination, source);
    EXPECT_EQ(destination.GetVertexSet()->GetVertexCount(), 35);
    ASSERT_EQ(destination.GetElementCount(), 3);
    EXPECT_EQ(destination.GetElement(1).GetFaceSet()->GetIndexArray()[1], 25);
    EXPECT_EQ(destination.GetElement(2).GetFaceSet()->GetIndexArray()[2], 34);
    spVertexIteratorGroup g(*destination.GetVertexSet(), spVertexSet::Read);
    // Vertex 34 is the source's vertex 9, whose x is 9, so indices and vertex data were moved by
    // the same amount.
    EXPECT_EQ(g.m_position[34].x, 9.0f);
    destination.GetVertexSet()->Unlock();
    // The source keeps its own.
    EXPECT_EQ(source.GetElement(1).GetFaceSet()->GetIndexArray()[0], 7);
    // Removing an element closes the gap: the appended strip moves from place 1 to place 0,
    // recognisable by its first index 25.
    destination.DeleteElement(0);
    EXPECT_EQ(destination.GetElementCount(), 2);
    EXPECT_EQ(destination.GetElement(0).GetFaceSet()->GetIndexArray()[1], 25);
}

// Collects validation messages for as long as it lives. The constructor installs it and remembers
// the handler before it, and the destructor puts that one back, so instances have to be destroyed
// in reverse order of creation.
class Reports : public spValidationErrorHandler
{
public:
    Reports() : m_previous(spValidationManager::SetErrorHandler(this)) {}
    ~Reports() override { spValidationManager::SetErrorHandler(m_previous); }
    // Stores a copy of the text, so the messages can be read after Validate has returned.
    void HandleSceneError(const kswString& message) override { m_messages.emplace_back(message.c_str()); }

    std::vector<std::string> m_messages;
    // Declared behind m_messages on purpose to be initialised after it: its initialiser registers
    // this object, and the list must exist by then.
    spValidationErrorHandler* m_previous;
};

TEST_F(spMeshSurfaceTest, ValidationReportsVerticesOutsideTheVolumeAndBadMaterials)
{
    spMeshSurface* box = Box();
    // Vertex i lies at (i, 2i, 0.5), which is i times the square root of 5 from this centre.
    // Vertex 1 is inside at 2.236, vertex 2 at 4.472 is 1.472136 too far out, and vertex 3 is at
    // 6.708.
    box->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0.5f), 3.0f));
    box->GetElement(1).GetSurfaceProperties()->GetMaterial().m_diffuse = spColor(0.5f, 0.5f, 0.5f, 1.2f);
    Reports reports;
    spSceneValidationInfo info;
    // The flags choose the checks. The opacity of 1.2 is already in place but must not be reported
    // in this pass, so exactly two messages are expected.
    info.m_flags = spSceneValidation_Vertices;
    box->Validate(info);
    // Vertices 2 (2, 4) and 3 (3, 6) lie outside the sphere of radius 3.
    ASSERT_EQ(reports.m_messages.size(), 2u);
    EXPECT_NE(
        reports.m_messages[0].find("vertex position #2 (  2.000000   4.000000   0.500000) exceeds node's "
                                   "bounding sphere by   1.472136 units\n"),
        std::string::npos);
    // Validation reads positions through a lock and has to release it, also when it found errors.
    EXPECT_FALSE(box->GetVertexSet()->IsLocked());

    reports.m_messages.clear();
    info.m_flags = spSceneValidation_Materials;
    box->Validate(info);
    ASSERT_EQ(reports.m_messages.size(), 1u);
    EXPECT_NE(reports.m_messages[0].find("mesh element 1"), std::string::npos);
    EXPECT_NE(reports.m_messages[0].find("material opacity"), std::string::npos);
    delete box;
}

TEST_F(spMeshSurfaceTest, SurfacePropertiesOpacityEqualityAndForm)
{
    spSurfaceProperties properties;
    // Setting the opacity also sets both blends: 2 and 2 when translucent, and back to 0 and 0 at
    // full opacity.
    properties.SetOpacity(0.5f);
    EXPECT_EQ(properties.GetMaterial().m_diffuse.a, 0.5f);
    EXPECT_EQ(properties.GetRenderStateGroup().GetPixelBlend(), 2);
    EXPECT_EQ(properties.GetRenderStateGroup().GetTextureBlend(), 2);
    properties.SetOpacity(1.0f);
    EXPECT_EQ(properties.GetRenderStateGroup().GetPixelBlend(), 0);
    EXPECT_EQ(properties.GetRenderStateGroup().GetTextureBlend(), 0);

    // Equality looks at only part of the state. Attribute 0x10000, cull mode, texture filter and
    // texture flip may differ, while the pixel blend and the material's specular colour have to
    // match.
    spSurfaceProperties other = properties;
    other.SetAttribute(0x10000u, true);
    other.GetRenderStateGroup().SetCullMode(2);
    other.GetRenderStateGroup().SetTextureFilter(1);
    other.GetRenderStateGroup().SetTextureFlip(1);
    EXPECT_TRUE(other == properties);
    other.GetRenderStateGroup().SetPixelBlend(4);
    EXPECT_FALSE(other == properties);
    other = properties;
    other.GetMaterial().m_specular.g = 0.25f;
    EXPECT_FALSE(other == properties);

    // Written: version 1, the texture line, the material, then the group.
    std::string bytes = WriteBinary([&](hrSerialiser& s) { properties.Serialise(s); });
    // The terminating zero belongs to the searched name, and the number pair is looked for only
    // behind it, so an equal byte pattern earlier in the stream cannot satisfy the check.
    size_t version = bytes.find(std::string("SurfaceProperties\0", 18));
    size_t material = bytes.find("Material");
    size_t group = bytes.find("RenderStateGroup");
    EXPECT_NE(bytes.find(hrTest::Int32(1) + hrTest::Int32(0), version), std::string::npos);
    EXPECT_LT(version, material);
    EXPECT_LT(material, group);
    spSurfaceProperties read;
    // A value that differs from the written 0, so that the comparison below fails if reading
    // leaves the blend untouched.
    read.GetRenderStateGroup().SetPixelBlend(6);
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { read.Serialise(s); }));
    EXPECT_TRUE(read == properties);
    EXPECT_EQ(read.GetTexture(0), nullptr);
    EXPECT_TRUE(g_autoSurfaceBlend);
}

} // namespace
