/*
 * Checks how a material channel carries its splines onto meshes, from single values up to drawn
 * pixels. Colour and transparency go into an element's surface properties or its device state
 * block; texture offset and scale go into a render behaviour or, for a blend mesh, into the mesh
 * itself. ApplyToNode stores the texture values and the behaviour's PreRender later writes them to
 * the global texture matrix, so tests that look at the matrix call both in that order. Others
 * follow the texture transform shader into shader blocks and read the stored versions 1 to 3.
 */
#include "animation/BK_AnimationMaterial.h"

#include "BK_AnimationTestHelpers.h"

#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/device/ps2/SP_VU1DeviceFixture.h"
#include "tests/render/device/ps2/SP_VU1ShaderDrawing.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationSplines.h"
#include "render/device/SP_GeometrySet.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_MeshVertexTween.h"
#include "render/scene/SP_SurfaceProperties.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Equal keys at 0 s and 1 s, so the sample time does not matter to the tests that use it.
bkAnimationSpline<float>* Constant(float value)
{
    const float times[] = {0.0f, 1.0f};
    const float values[] = {value, value};
    return new bkAnimationSplineConstant<float>(2, times, values);
}

// A line from value a at 0 s to b at 1 s.
bkAnimationSpline<float>* Line(float a, float b)
{
    const float times[] = {0.0f, 1.0f};
    const float values[] = {a, b};
    return new bkAnimationSplineLinear<float>(2, times, values);
}

bkAnimationSpline<mlVector3D>* Colour(const mlVector3D& c)
{
    const float times[] = {0.0f, 1.0f};
    const mlVector3D values[] = {c, c};
    return new bkAnimationSplineConstant<mlVector3D>(2, times, values);
}

// A geometry set that reports no vertex references. The tests need it to carry a shader block and,
// in one case, a vertex format for an element.
class TestGeometry : public spGeometrySet
{
public:
    void GetDescription(spGeometryDescription& d) const override { d.m_vertexReferenceCount = 0; }
};

// The console device with its standard shaders; meshes of memory vertex sets bound through hand-made
// node records.
class bkAnimationMaterialTest : public spTest::VU1DeviceFixture
{
protected:
    void TearDown() override
    {
        // The records do not own their nodes, so the meshes made by MeshRecord are deleted here,
        // while the device is still set up.
        for (auto& record : m_records)
            delete record.m_node;
        // PreRender writes this global, and a leftover offset or scale would reach the tests that
        // follow.
        g_textureMatrix = mlMatrix4x4Identity;
        spTest::VU1DeviceFixture::TearDown();
    }

    // A mesh of the type with one element per geometry block given (none: one element without a
    // geometry set), bound to a new record.
    template <class Mesh = spMeshSurface>
    bkAnimationActorNodeData* MeshRecord(std::vector<uint32_t> blocks = {})
    {
        Mesh* mesh = new Mesh;
        mesh->SetVertexSet(
            new spTest::MemoryVertexSet(3, spVertexSet::Position | spVertexSet::TextureCoords));
        // An empty list still gives one element, but without a geometry set; that suffices for the
        // tests of colour and matrix values.
        const size_t elements = blocks.empty() ? 1 : blocks.size();
        for (size_t i = 0; i < elements; ++i)
        {
            mesh->CreateElement(new spFaceSet(static_cast<spFaceSet::PrimitiveType>(0)), spMaterialDefault,
                                nullptr);
            if (!blocks.empty())
            {
                auto* geometry = new TestGeometry;
                geometry->SetShaderBlock(blocks[i]);
                // The element just created has index i, so each block in the list goes to the
                // element at its own position.
                mesh->GetElement(static_cast<int>(i)).SetGeometrySet(geometry);
            }
        }
        m_records.push_back(bkAnimationActorNodeData{mesh, nullptr, nullptr, 0});
        // The pointer leads into the vector and stays valid only while the vector does not grow
        // past the capacity reserved in SetUp.
        return &m_records.back();
    }

    // The block of the device's shaders, in order.
    uint32_t Block(std::initializer_list<spShader*> shaders)
    {
        int slot = 0;
        for (spShader* shader : shaders)
            m_device->SetShader(slot++, shader);
        // Marks the end of the list. Without it, shaders left in later slots by an earlier call
        // would become part of the new block.
        m_device->SetShader(slot, nullptr);
        return m_device->GetShaderBlock();
    }

    // The shaders of the block up to the end mark (at most four).
    std::vector<spShader*> Shaders(uint32_t block)
    {
        // Makes the block current on the device to read its slots back, which replaces the shaders
        // set before.
        m_device->SetShaderBlock(block);
        std::vector<spShader*> shaders;
        for (int i = 0; i < 4 && m_device->GetShader(i) != nullptr; ++i)
            shaders.push_back(m_device->GetShader(i));
        return shaders;
    }

    static spMeshSurface& MeshOf(bkAnimationActorNodeData* record)
    {
        // The cast is unchecked and holds because MeshRecord creates mesh surfaces or classes
        // derived from them.
        return *static_cast<spMeshSurface*>(record->m_node);
    }

    std::unique_ptr<bkAnimationMaterial> Material()
    {
        return std::unique_ptr<bkAnimationMaterial>(
            static_cast<bkAnimationMaterial*>(bkAnimationChannel::GetNewChannel("bkAnimationMaterial")));
    }

    std::vector<bkAnimationActorNodeData> m_records = std::vector<bkAnimationActorNodeData>();

    void SetUp() override
    {
        spTest::VU1DeviceFixture::SetUp();
        // Room for the records of one test. Tests and instance data keep pointers into the vector,
        // and a ninth record would move it and leave them dangling. The most any test makes is
        // six, two for each of three colour cases.
        m_records.reserve(8);
    }
};

using Instance = std::unique_ptr<bkAnimationChannel::InstanceData>;

TEST_F(bkAnimationMaterialTest, ColourAndTransparencyAreLimitedToTheUnitRange)
{
    // The first two fields are the spline values, the rest what must arrive. Opacity is 1 minus
    // the limited transparency: 0.25 gives 0.75, 1.7 is cut to 1 and gives 0, −0.5 is raised to 0
    // and gives 1.
    struct Case
    {
        mlVector3D colour;
        float transparency;
        float r, g, b, opacity;
    };
    const Case cases[] = {
        {{1.5f, -0.2f, 0.5f}, 0.25f, 1.0f, 0.0f, 0.5f, 0.75f},
        {{0.25f, 0.5f, 0.75f}, 1.7f, 0.25f, 0.5f, 0.75f, 0.0f},
        {{0.0f, 2.0f, 1.0f}, -0.5f, 0.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        auto material = Material();
        material->SetDiffuseColorSpline(Colour(c.colour));
        material->SetTransparencySpline(Constant(c.transparency));

        // Surface properties: colour and alpha.
        bkAnimationActorNodeData* plain = MeshRecord();
        Instance a(material->GetInstanceData(plain, nullptr));
        material->ApplyToNode(a.get(), 0.5f, 1.0f);
        const spColor& diffuse = MeshOf(plain).GetElement(0).GetSurfaceProperties()->GetMaterial().m_diffuse;
        EXPECT_FLOAT_EQ(diffuse.r, c.r);
        EXPECT_FLOAT_EQ(diffuse.g, c.g);
        EXPECT_FLOAT_EQ(diffuse.b, c.b);
        EXPECT_FLOAT_EQ(diffuse.a, c.opacity);

        // A device state block takes them instead.
        bkAnimationActorNodeData* compiled = MeshRecord();
        // State blocks are switched on just for this creation and the old setting is put back at
        // once, before an assertion can leave the test.
        const bool enabled = g_ps2StateBlocksEnabled;
        g_ps2StateBlocksEnabled = true;
        void* block = m_device->CreateStateBlock();
        g_ps2StateBlocksEnabled = enabled;
        ASSERT_NE(block, nullptr);
        // The block is attached before the instance data is made, so the channel meets an element
        // that is already compiled.
        MeshOf(compiled).GetElement(0).SetStateBlock(block);
        Instance b(material->GetInstanceData(compiled, nullptr));
        material->ApplyToNode(b.get(), 0.5f, 1.0f);
        // Opacity comes first in this array, followed by red, green and blue.
        float argb[4] = {};
        spRenderStateBlockUtility::GetDiffuseAndOpacity(block, argb);
        EXPECT_FLOAT_EQ(argb[0], c.opacity);
        EXPECT_FLOAT_EQ(argb[1], c.r);
        EXPECT_FLOAT_EQ(argb[2], c.g);
        EXPECT_FLOAT_EQ(argb[3], c.b);
        // The properties of a compiled element are left alone.
        EXPECT_FLOAT_EQ(MeshOf(compiled).GetElement(0).GetSurfaceProperties()->GetMaterial().m_diffuse.r,
                        1.0f);
    }
}

TEST_F(bkAnimationMaterialTest, BindsMeshSurfacesOnly)
{
    auto material = Material();
    spSceneNode plain;
    bkAnimationActorNodeData record{&plain, nullptr, nullptr, 0};
    EXPECT_FALSE(material->VerifyNode(&record));
    // A null record is refused without being dereferenced.
    EXPECT_FALSE(material->VerifyNode(nullptr));
    EXPECT_TRUE(material->VerifyNode(MeshRecord()));
}

TEST_F(bkAnimationMaterialTest, TextureValuesGoIntoTheRenderBehaviour)
{
    struct Case
    {
        float offset;
        float expected;
    };
    // The offset keeps its fractional part with its sign: 2.3 becomes 0.3, while −0.4 stays −0.4
    // and is not lifted to 0.6.
    const Case cases[] = {{2.3f, 0.3f}, {-0.4f, -0.4f}, {0.75f, 0.75f}};
    for (const Case& c : cases)
    {
        auto material = Material();
        material->SetTextureOffsetUSpline(Constant(c.offset));
        material->SetTextureScaleVSpline(Constant(3.0f));
        bkAnimationActorNodeData* record = MeshRecord();
        Instance instance(material->GetInstanceData(record, nullptr));
        // The low weight is there to show that it has no influence: a V scale of 3 must arrive as
        // 3.
        material->ApplyToNode(instance.get(), 0.5f, 0.25f);
        auto* behaviour =
            static_cast<bkAnimationMaterial_RenderBehaviour*>(record->m_node->GetRenderBehaviour());
        ASSERT_NE(behaviour, nullptr);
        // Both globals are set to a known state, so that what is read afterwards comes from this
        // PreRender call.
        g_textureMatrix = mlMatrix4x4Identity;
        g_shaderSourceChanges = 0;
        behaviour->PreRender();
        // The weight does not scale texture values; no V offset spline gives 0, no U scale spline 1.
        EXPECT_NEAR(g_textureMatrix[3].x, -c.expected, 1e-6f);
        EXPECT_EQ(g_textureMatrix[3].y, 0.0f);
        EXPECT_EQ(g_textureMatrix[0].x, 1.0f);
        EXPECT_EQ(g_textureMatrix[1].y, 3.0f);
        EXPECT_EQ(g_textureMatrix[2].z, 1.0f);
        // The matrix alone is not enough: the texture transform must also be marked as changed for
        // shaders that take their data from it.
        EXPECT_NE(g_shaderSourceChanges & g_transformStateSource_texture.GetChangeMask(), 0u);
    }
}

TEST_F(bkAnimationMaterialTest, ABlendMeshTakesTheTextureValuesItself)
{
    auto material = Material();
    material->SetTextureOffsetUSpline(Constant(2.3f));
    material->SetTextureOffsetVSpline(Constant(-0.4f));
    // A real shader block lets the last check show that a blend mesh's block stays as it was, with
    // no texture transform shader put in front.
    const uint32_t block = Block({g_defaultTransformClipShader});
    bkAnimationActorNodeData* record = MeshRecord<spMeshVertexBlend>({block});
    Instance instance(material->GetInstanceData(record, nullptr));
    material->ApplyToNode(instance.get(), 0.0f, 1.0f);
    auto& blend = static_cast<spMeshVertexBlend&>(MeshOf(record));
    EXPECT_NEAR(blend.GetTextureOffsetU(), 0.3f, 1e-6f);
    EXPECT_NEAR(blend.GetTextureOffsetV(), -0.4f, 1e-6f);
    EXPECT_EQ(blend.GetTextureScaleU(), 1.0f);
    EXPECT_EQ(blend.GetRenderBehaviour(), nullptr);
    EXPECT_EQ(blend.GetElement(0).GetGeometrySet()->GetShaderBlock(), block);
}

TEST_F(bkAnimationMaterialTest, TextureTransformGoesInFrontOfEachBlockThatHasRoom)
{
    spShader* clip = g_defaultTransformClipShader;
    spShader* light = g_defaultLightShader;
    spShader* fog = g_defaultAlphaFogShader;
    spShader* tween = g_defaultMeshVertexTweenShader;
    spShader* texture = g_textureTransformShader;
    const uint32_t two = Block({light, clip});
    const uint32_t three = Block({tween, light, clip});
    const uint32_t four = Block({tween, light, fog, clip});
    // One element for each situation: blocks of two and three shaders have a free slot, the block
    // of four has none, and the last element carries just the default marker.
    bkAnimationActorNodeData* record = MeshRecord({two, three, four, spGeometrySet::c_defaultShaderBlock});
    spMeshSurface& mesh = MeshOf(record);
    // The default marker stands for the group's block of the set's vertex format (3: transform and clip).
    mesh.GetElement(3).GetGeometrySet()->SetVertexFormat(static_cast<spVertexFormat>(3));

    auto first = Material();
    first->SetTextureOffsetUSpline(Constant(0.5f));
    auto second = Material();
    second->SetTextureScaleUSpline(Constant(2.0f));
    // Both instances are made before anything is applied, so the second cannot learn of the
    // behaviour at creation; it has to find it on the mesh when it applies.
    Instance a(first->GetInstanceData(record, nullptr));
    Instance b(second->GetInstanceData(record, nullptr));
    first->ApplyToNode(a.get(), 0.0f, 1.0f);
    // Kept for the comparison after the second channel's apply, which must not insert the shader
    // twice.
    const uint32_t after[4] = {mesh.GetElement(0).GetGeometrySet()->GetShaderBlock(),
                               mesh.GetElement(1).GetGeometrySet()->GetShaderBlock(),
                               mesh.GetElement(2).GetGeometrySet()->GetShaderBlock(),
                               mesh.GetElement(3).GetGeometrySet()->GetShaderBlock()};
    EXPECT_EQ(Shaders(after[0]), (std::vector<spShader*>{texture, light, clip}));
    EXPECT_EQ(Shaders(after[1]), (std::vector<spShader*>{texture, tween, light, clip}));
    // A full block is left as it is.
    EXPECT_EQ(after[2], four);
    EXPECT_EQ(Shaders(after[3]), (std::vector<spShader*>{texture, clip}));

    // The second channel finds the behaviour and the shader already there.
    second->ApplyToNode(b.get(), 0.0f, 1.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mesh.GetElement(i).GetGeometrySet()->GetShaderBlock(), after[i]) << i;
    auto* shared = static_cast<bkAnimationMaterial_RenderBehaviour*>(mesh.GetRenderBehaviour());
    ASSERT_NE(shared, nullptr);
    // The static_cast above would accept any behaviour; comparing the type information confirms
    // that it is the material one.
    EXPECT_EQ(shared->GetTypeInformation(), bkAnimationMaterial_RenderBehaviour::GetStaticTypeInformation());
    // Each channel writes all four values: the second's default offset replaces the first's.
    EXPECT_EQ(shared->m_scaleU, 2.0f);
    EXPECT_EQ(shared->m_offsetU, 0.0f);
}

TEST_F(bkAnimationMaterialTest, ReadsVersionsOneToThree)
{
    auto full = Material();
    full->SetName("skin");
    full->SetDiffuseColorSpline(Colour({0.5f, 0.25f, 1.0f}));
    full->SetTransparencySpline(Line(0.0f, 2.0f));
    full->SetTextureOffsetUSpline(Constant(0.1f));
    full->SetTextureOffsetVSpline(Constant(0.2f));
    full->SetTextureScaleUSpline(Constant(3.0f));
    full->SetTextureScaleVSpline(Constant(4.0f));
    EXPECT_FLOAT_EQ(full->GetLength(), 1.0f);

    // The flags and blocks of a version, written by hand around the splines.
    auto block = [&](int version)
    {
        return bkTest::WriteBytes(
            [&](hrSerialiser& s)
            {
                s.BeginBlock("bkAnimationMaterial", nullptr);
                s.Serialise(version);
                if (version == 1)
                {
                    Colour({0.5f, 0.25f, 1.0f})->Serialise(s);
                }
                else
                {
                    for (int i = 0; i < (version == 2 ? 4 : 6); ++i)
                    {
                        bool present = true;
                        s.Serialise(present);
                        std::unique_ptr<bkAnimationSpline<float>> spline(Constant(0.5f));
                        std::unique_ptr<bkAnimationSpline<mlVector3D>> colour(Colour({0.5f, 0.5f, 0.5f}));
                        // The first spline is the colour, with three components; the ones after it
                        // hold single floats.
                        if (i == 0)
                            colour->Serialise(s);
                        else
                            spline->Serialise(s);
                    }
                }
                s.EndBlock();
            });
    };
    struct Case
    {
        int version;
        int splines;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 4}, Case{3, 6}})
    {
        auto read = Material();
        EXPECT_TRUE(
            bkTest::ReadBytes(block(c.version), [&](hrSerialiser& s) { EXPECT_TRUE(read->Serialise(s)); }));
        std::unique_ptr<bkAnimationSpline<mlVector3D>> colour(Colour({0, 0, 0}));
        std::unique_ptr<bkAnimationSpline<float>> value(Constant(0));
        // The size shows how many splines were read: one colour spline and splines − 1 float ones,
        // so version 2 must count three floats and version 3 five.
        EXPECT_EQ(read->GetMemorySize(),
                  12 + 24 + colour->GetMemorySize() + (c.splines - 1) * value->GetMemorySize())
            << c.version;
    }

    // Version 3 round trip.
    const std::string bytes = bkTest::WriteBytes([&](hrSerialiser& s) { EXPECT_TRUE(full->Serialise(s)); });
    auto again = Material();
    EXPECT_TRUE(bkTest::ReadBytes(bytes, [&](hrSerialiser& s) { EXPECT_TRUE(again->Serialise(s)); }));
    EXPECT_EQ(again->GetName(), "skin");
    // Writing the channel again must give the same bytes, which compares the six splines without
    // sampling them; the clone is checked the same way.
    EXPECT_EQ(bkTest::WriteBytes([&](hrSerialiser& s) { again->Serialise(s); }), bytes);
    std::unique_ptr<bkAnimationChannel> copy(full->Clone());
    EXPECT_EQ(bkTest::WriteBytes([&](hrSerialiser& s) { copy->Serialise(s); }), bytes);
}

// The checker texture scrolled by a material channel: frame 1 shows at x what frame 0 showed at
// x + 40 (a quarter of the texture, one checker cell).
TEST_F(bkAnimationMaterialTest, ScrollsATextureFromFrameToFrame)
{
    // 16 × 16 texels in cells of 4, so four cells lie across the texture and a shift by a quarter
    // swaps light and dark.
    std::vector<uint32_t> checker(16 * 16);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            checker[y * 16 + x] = ((x / 4 + y / 4) & 1) != 0 ? 0x80808080u : 0x80202020u;
    spTest::SetVU1DrawingEnvironment(checker);
    Send();

    bkAnimationActorNodeData* record = MeshRecord({g_shadersForPCT});
    auto material = Material();
    // −0.25 of the texture per second: the negated offset moves the picture the other way.
    material->SetTextureOffsetUSpline(Line(0.0f, -0.25f));
    Instance instance(material->GetInstanceData(record, nullptr));
    std::vector<uint32_t> frames[2];
    // The frame number serves as the time in seconds: the offset is 0 in frame 0 and −0.25 in
    // frame 1.
    for (int frame = 0; frame < 2; ++frame)
    {
        material->ApplyToNode(instance.get(), static_cast<float>(frame), 1.0f);
        // Writes the texture matrix for this frame; it has to come after the apply that sets the
        // offset and before the drawing that uses it.
        record->m_node->GetRenderBehaviour()->PreRender();
        // Read after the apply, because that is what puts the texture transform shader into the
        // element's block. A block fetched earlier would draw without scrolling.
        const uint32_t block = MeshOf(record).GetElement(0).GetGeometrySet()->GetShaderBlock();
        spTest::PrepareShaderDraw(mlMatrix4x4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 4, 1}), block);
        spMicrocodeClientTemp client(4, true, false);
        client.StartPrimitive();
        auto vertex = [](float x, float y, float u, float v)
        {
            spPrimitiveVertex p{};
            p.x = x;
            p.y = y;
            p.z = 0.0f;
            p.colour = 0xFFFFFFFFu;
            p.u = u;
            p.v = v;
            return p;
        };
        // The corners are sent as a strip, with the texture spanning the square exactly once from
        // 0 to 1 in both directions.
        client.AddVertex(vertex(-1, -1, 0, 1));
        client.AddVertex(vertex(1, -1, 1, 1));
        client.AddVertex(vertex(-1, 1, 0, 0));
        client.AddVertex(vertex(1, 1, 1, 0));
        client.EndPrimitive();
        client.RenderPrimitive();
        Send();
        // Copies the picture row by row, so a pixel is found at y × width + x. The mask drops the
        // alpha byte and leaves the colour to compare.
        for (uint32_t y = 0; y < spTest::c_height; ++y)
            for (uint32_t x = 0; x < spTest::c_width; ++x)
                frames[frame].push_back(Hw().Memory().ReadPixel(gs::PSMCT32, x, y, 0, spTest::c_width / 64) &
                                        0xFFFFFF);
    }
    int compared = 0;
    // Samples points inside the drawn square. The largest x is 193, so x + 40 reaches 233 and is
    // still on the texture.
    for (uint32_t y = 50; y < 170; y += 7)
        for (uint32_t x = 85; x < 195; x += 3)
        {
            // Skips columns close to a cell border, where the two frames may round to different
            // texels. Cells are 40 pixels wide from x = 80, so x = 118 (38 into its cell) is left
            // out and x = 100 stays.
            if ((x - 80) % 40 < 3 || (x - 80) % 40 > 37)
                continue;
            EXPECT_EQ(frames[1][y * spTest::c_width + x], frames[0][y * spTest::c_width + x + 40])
                << x << "," << y;
            ++compared;
        }
    // Guards against a loop that skips nearly everything: 34 of 37 columns in 18 rows make 612
    // comparisons.
    EXPECT_GT(compared, 300);
    // An unchanging or blank picture could pass the shifted comparison. In the middle of a cell
    // the two frames must differ, since a shift by one cell swaps its shade.
    EXPECT_NE(frames[0][112 * spTest::c_width + 100], frames[1][112 * spTest::c_width + 100]);
}

} // namespace
