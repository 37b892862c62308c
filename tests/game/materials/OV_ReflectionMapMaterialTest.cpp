// The reflection-map material with the game's shaders registered: its parameter sets, the rewriting of
// a surface into one or two passes, the background apply functions of the built-in rule, and a sphere
// drawn through the spherical-reflection shader.

#include "tests/game/materials/OV_ShaderTestFixture.h"
#include "tests/game/materials/OV_TestTextureArchive.h"
#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/device/ps2/SP_VU1ShaderDrawing.h"

#include "game/materials/OV_GlossMappingMaterial.h"
#include "game/materials/OV_MaterialAssignmentArchive.h"
#include "game/materials/OV_MultipassShaderElementBehaviour.h"
#include "game/materials/OV_ReflectionMapMaterial.h"
#include "game/materials/OV_ShaderUtil.h"

#include "files/DK_Data.h"
#include "files/DK_DataFactory.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "render/device/ps2/SP_Shader_Lighting.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SurfaceProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Mesh() builds meshes whose elements differ only in pixel blend, and Group(), Block() and
// Texture() read back what a material wrote to an element, so a test can compare a surface before
// and after rewriting.
class ovReflectionMapMaterialTest : public ovTest::ShaderFixture
{
protected:
    void SetUp() override
    {
        ovTest::ShaderFixture::SetUp();
        // Order counts: the base fixture comes first, then the util object, then the registering
        // of the shaders that Spherical() looks up. TearDown() drops the util object before the
        // base fixture goes.
        m_util = std::make_unique<ovShaderUtil>();
        ovShaderInitialise();
        m_own = std::make_unique<spTexture>("REFLwater", "REFLwater");
    }
    void TearDown() override
    {
        // A global that one test turns on; turned off here, it can't change the default sets of
        // the tests that follow.
        g_ovEnableQuadricREFL = false;
        m_util.reset();
        ovTest::ShaderFixture::TearDown();
    }

    // A compiled mesh of count one-triangle elements in the element's own texture, element i with
    // pixel blend i.
    std::unique_ptr<spMeshSurface> Mesh(int count)
    {
        auto* set = new spTest::MemoryVertexSet(3, spVertexSet::Position | spVertexSet::Normal | spVertexSet::Color |
                                                       spVertexSet::TextureCoords);
        // This function holds a reference of its own while it fills the set and passes it to the
        // mesh, and drops it once SetVertexSet() has run.
        set->AddReference();
        set->InitialiseDefaultAttributes();
        {
            // The braces end the group before Unlock(), so no iterator outlives the lock. Texture
            // coordinates aren't written and stay as InitialiseDefaultAttributes() left them.
            spVertexIteratorGroup group(*set, spVertexSet::Write);
            const mlVector3D corners[3] = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
            for (int i = 0; i < 3; ++i)
            {
                group.m_position[i] = corners[i];
                group.m_normal[i] = mlVector3D(0, 0, 1);
                group.m_color[i] = spColorWhite;
            }
        }
        set->Unlock();
        auto mesh = std::make_unique<spMeshSurface>();
        mesh->SetVertexSet(set);
        set->RemoveReference();
        const uint16_t list[3] = {0, 1, 2};
        for (int i = 0; i < count; ++i)
            mesh->CreateElement(new spFaceSet(spFaceSet::TriangleList, list, 3), spMaterialDefault, m_own.get());
        spSceneOptimiser::Optimise(mesh.get(), 0x2);
        // Blend i on element i lets a test see whether a pass keeps or replaces it: kept, element
        // 2 still reads 2; replaced, all elements read the same.
        for (int i = 0; i < count; ++i)
            Group(*mesh, i).SetPixelBlend(i);
        return mesh;
    }
    static spRenderStatePackedGroup& Group(spMeshSurface& mesh, int i)
    {
        return mesh.GetElement(i).GetSurfaceProperties()->GetRenderStateGroup();
    }
    static uint32_t Block(spMeshSurface& mesh, int i) { return mesh.GetElement(i).GetGeometrySet()->GetShaderBlock(); }
    static spTexture* Texture(spMeshSurface& mesh, int i)
    {
        return mesh.GetElement(i).GetSurfaceProperties()->GetTexture(0);
    }
    static uint32_t Spherical()
    {
        return ovShaderUtil::GetDefaultShaderBlock(ovSphericalReflectionMaterial::ShaderName());
    }

    ovTest::TestTextureArchive m_textures;
    std::unique_ptr<ovShaderUtil> m_util;
    // CreateElement() gets this as a plain pointer. Meshes are locals of the tests, so they are
    // gone before the fixture frees it.
    std::unique_ptr<spTexture> m_own;
};

} // namespace

TEST_F(ovReflectionMapMaterialTest, SetsReadTheirRecordsAndTheDefaultsFetchTheExampleMap)
{
    const ovReflectionMapParameters defaults = ovDefaultReflectionMapParameters();
    EXPECT_EQ(defaults.GetPassCount(), 2);
    EXPECT_EQ(defaults.GetPass(0).m_texture, nullptr);
    EXPECT_EQ(defaults.GetPass(0).m_mapping, ovReflectionMapPass::Static);
    ASSERT_NE(defaults.GetPass(1).m_texture, nullptr);
    EXPECT_EQ(defaults.GetPass(1).m_texture->GetName(), "ExampleReflectionMap1");
    EXPECT_EQ(defaults.GetPass(1).m_pixelBlend, spPixelBlendMode_AddAlpha);
    EXPECT_EQ(defaults.FindRegisteredType(), nullptr);

    const ovReflectionMapParameters background = ovDefaultBackgroundReflectionMapParameters();
    EXPECT_EQ(background.GetPassCount(), 1);
    EXPECT_EQ(background.GetPass(0).m_mapping, ovReflectionMapPass::Spherical);
    // c_keepPixelBlend is a mark, not a blend to set: elements drawn with it keep the blend they
    // had. It has to be cast where a pass is filled in as a whole.
    EXPECT_EQ(background.GetPass(0).m_pixelBlend, ovReflectionMapParameters::c_keepPixelBlend);
    EXPECT_EQ(background.GetCoordinateOptimisation(), ovReflectionMapCoordinationOptimisation_AssumeWorldSpace);
    EXPECT_EQ(ovDefaultAnimatedBackgroundReflectionMapParameters().GetCoordinateOptimisation(),
              ovReflectionMapCoordinationOptimisation_None);
    // The flag is read when a set is made, so the next call already asks for the quadric variant.
    g_ovEnableQuadricREFL = true;
    EXPECT_EQ(ovDefaultAnimatedBackgroundReflectionMapParameters().GetPass(0).m_mapping,
              ovReflectionMapPass::SphericalAndQuadric);

    // The pass count is kept to 0..2; an absent one is 1.
    const struct
    {
        int count; // -100: no field
        int stored;
    } counts[] = {{-100, 1}, {-3, 0}, {0, 0}, {1, 1}, {2, 2}, {5, 2}};
    for (const auto& c : counts)
    {
        SCOPED_TRACE(c.count);
        dkObject record;
        if (c.count != -100)
        {
            dkData* count = dkDataObjectFactory::MakeData("Integer");
            count->SetLabel("PassCount");
            count->SetDataLong(c.count);
            record.AddField(count);
        }
        ovReflectionMapParameters parameters;
        parameters.Gather(record);
        EXPECT_EQ(parameters.GetPassCount(), c.stored);
        // Absent passes: no texture, static, opaque.
        EXPECT_EQ(parameters.GetPass(1).m_texture, nullptr);
        // Both pass slots exist whatever the count, so pass 1 can be read even when the count is
        // 0.
        EXPECT_EQ(parameters.GetPass(1).m_mapping, ovReflectionMapPass::Static);
        EXPECT_EQ(parameters.GetPass(1).m_pixelBlend, spPixelBlendMode_Opaque);
        EXPECT_EQ(parameters.MaterialIdentifier(), "");
    }
    dkObject record;
    ASSERT_TRUE(utWrite(record, "MaterialIdentifier", kswString("Chrome")));
    ASSERT_TRUE(utWrite(record, "Texture[0]", kswString("chrome")));
    // Names match without regard to case, as here and in ASSUMEWORLDSPACE below.
    ASSERT_TRUE(utWrite(record, "Mapping[0]", kswString("wagonwheelandquadric")));
    ASSERT_TRUE(utWrite(record, "PixelBlend[1]", kswString("Add")));
    // No mapping has this name, so pass 1 falls back to Static. The record holds no PassCount, so
    // the count is 1, and still the fields of pass 1 are read.
    ASSERT_TRUE(utWrite(record, "Mapping[1]", kswString("Sideways")));
    ASSERT_TRUE(utWrite(record, "CoordinateOptimisation", kswString("ASSUMEWORLDSPACE")));
    ovReflectionMapParameters parameters;
    parameters.Gather(record);
    EXPECT_EQ(parameters.MaterialIdentifier(), "Chrome");
    ASSERT_NE(parameters.GetPass(0).m_texture, nullptr);
    EXPECT_EQ(parameters.GetPass(0).m_texture->GetName(), "chrome");
    EXPECT_EQ(parameters.GetPass(0).m_mapping, ovReflectionMapPass::WagonWheelAndQuadric);
    EXPECT_EQ(parameters.GetPass(1).m_pixelBlend, spPixelBlendMode_Add);
    EXPECT_EQ(parameters.GetPass(1).m_mapping, ovReflectionMapPass::Static);
    EXPECT_EQ(parameters.GetCoordinateOptimisation(), ovReflectionMapCoordinationOptimisation_AssumeWorldSpace);
    // A value outside the enum gives an empty string and not null, so a caller can print the
    // result as it is.
    EXPECT_STREQ(ovReflectionMapPass::MappingToString(static_cast<ovReflectionMapPass::Mapping>(5)), "");
    EXPECT_STREQ(ovReflectionMapCoordinationOptimisationToString(
                     static_cast<ovReflectionMapCoordinationOptimisation>(2)),
                 "");
}

TEST_F(ovReflectionMapMaterialTest, OnePassDrawsEveryElementThroughItsMappingsBlock)
{
    // Each mapping with the shader block its elements must end up with; where no shader answers to
    // the mapping, the standard block takes over, as it does for the out-of-range 9.
    const struct
    {
        ovReflectionMapPass::Mapping mapping;
        uint32_t block;
    } rows[] = {
        {ovReflectionMapPass::Spherical, Spherical()},
        {ovReflectionMapPass::WagonWheel, c_ovShaderBlockStandard}, // no shader of that name
        {ovReflectionMapPass::Static, c_ovShaderBlockStandard},
        {ovReflectionMapPass::SphericalAndQuadric, ovShaderUtil::GetShaderBlock(ovShaderBlock_SphericalAndQuadric)},
        {ovReflectionMapPass::WagonWheelAndQuadric, ovShaderUtil::GetShaderBlock(ovShaderBlock_WagonWheelAndQuadric)},
        {static_cast<ovReflectionMapPass::Mapping>(9), c_ovShaderBlockStandard},
    };
    // If the spherical shader weren't registered, its lookup could give the standard block, and
    // the first row would then prove nothing against the fallback rows.
    ASSERT_NE(Spherical(), c_ovShaderBlockStandard);
    // Counts of 0 and -2 still draw one pass: the material reports 1 even where the parameters ask
    // for fewer.
    for (const auto& row : rows)
        for (int count : {0, -2, 1})
        {
            SCOPED_TRACE(testing::Message() << row.mapping << " with pass count " << count);
            auto mesh = Mesh(2);
            ovReflectionMapParameters parameters;
            parameters.SetPassCount(count);
            parameters.GetPass(0).m_mapping = row.mapping;
            parameters.GetPass(0).m_pixelBlend = spPixelBlendMode_Add;
            // The constructor does the rewriting, so the object is needed afterwards only for its
            // pass count.
            const ovGenericReflectionMapMaterial material(*mesh, parameters);
            EXPECT_EQ(material.GetPassCount(), 1);
            ASSERT_EQ(mesh->GetElementCount(), 2);
            for (int i = 0; i < 2; ++i)
            {
                EXPECT_EQ(Block(*mesh, i), row.block);
                EXPECT_EQ(Group(*mesh, i).GetPixelBlend(), spPixelBlendMode_Add);
                EXPECT_EQ(Group(*mesh, i).GetTextureBlend(), spTextureBlendMode_Modulate);
                EXPECT_EQ(Texture(*mesh, i), m_own.get()); // no pass texture: the element's
            }
            // A single pass puts its block straight on the elements, so no behaviour is needed to
            // choose one.
            EXPECT_EQ(mesh->GetElementBehaviour(), nullptr);
        }
}

TEST_F(ovReflectionMapMaterialTest, TwoPassesDoubleTheElementsUnderOneMultipassBehaviour)
{
    auto mesh = Mesh(3);
    spTexture map("chrome", "chrome");
    ovReflectionMapParameters parameters;
    parameters.SetPassCount(5);
    parameters.GetPass(0) = {nullptr, ovReflectionMapPass::SphericalAndQuadric,
                             static_cast<spPixelBlendMode>(ovReflectionMapParameters::c_keepPixelBlend)};
    parameters.GetPass(1) = {&map, ovReflectionMapPass::Static, spPixelBlendMode_AddAlpha};
    EXPECT_EQ(parameters.GetPassCount(), 2);
    {
        // The material ends with this block, so the checks that follow rest on the mesh alone.
        const ovGenericReflectionMapMaterial material(*mesh, parameters);
        EXPECT_EQ(material.GetPassCount(), 2);
    }
    // The passes lie one after the other: elements 0 to 2 are pass 0 and 3 to 5 are pass 1, so
    // element 4 is the second pass of element 1.
    ASSERT_EQ(mesh->GetElementCount(), 6);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        // Both passes carry the multipass block; the real block of each pass is kept in the
        // behaviour, as read below.
        EXPECT_EQ(Block(*mesh, i), c_ovShaderBlockMultipass);
        EXPECT_EQ(Group(*mesh, i).GetTextureBlend(), spTextureBlendMode_Modulate);
        if (i < 3)
        {
            // Pass 0 keeps each element's own blend and texture.
            EXPECT_EQ(Group(*mesh, i).GetPixelBlend(), i);
            EXPECT_EQ(Texture(*mesh, i), m_own.get());
        }
        else
        {
            EXPECT_EQ(Group(*mesh, i).GetPixelBlend(), spPixelBlendMode_AddAlpha);
            EXPECT_EQ(Texture(*mesh, i), &map);
            EXPECT_EQ(mesh->GetElement(i).GetFaceSet()->GetIndexCount(), 3);
        }
    }
    auto* behaviour = ovMultipassShaderElementBehaviour::Cast(mesh->GetElementBehaviour());
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->GetPassCount(), 2);
    EXPECT_EQ(behaviour->GetQueryCount(), 0);
    EXPECT_EQ(behaviour->GetPassParameters(0).m_shaderBlock,
              ovShaderUtil::GetShaderBlock(ovShaderBlock_SphericalAndQuadric));
    EXPECT_EQ(behaviour->GetPassParameters(1).m_shaderBlock, c_ovShaderBlockStandard);
    EXPECT_EQ(behaviour->GetPassParameters(1).m_enablingQueries, 0xFFFFFFFFu);
    EXPECT_EQ(behaviour->GetPassParameters(1).m_disablingQueries, 0u);

    // Applied again, the laid-out surface stays as it is.
    const ovGenericReflectionMapMaterial again(*mesh, ovDefaultReflectionMapParameters());
    // The default set has two passes and another texture, so without a guard this would give 12
    // elements and put the example map over chrome.
    EXPECT_EQ(mesh->GetElementCount(), 6);
    EXPECT_EQ(Texture(*mesh, 3), &map);
    EXPECT_EQ(mesh->GetElementBehaviour(), behaviour);
}

TEST_F(ovReflectionMapMaterialTest, TheApplyFunctionsRewriteMeshSurfacesOnly)
{
    // Neither node is a mesh surface, so the three functions must leave the tree as it was: one
    // child, with none below it.
    spSceneNode plain;
    auto* child = new spSceneNode;
    child->SetParent(&plain);
    ovGenericReflectionMapMaterial::AssignmentApplyToNode(plain, nullptr, nullptr);
    ovGenericReflectionMapMaterial::ApplyToBackgroundNode(plain);
    ovGenericReflectionMapMaterial::ApplyToAnimatedBackgroundNode(plain);
    EXPECT_EQ(plain.GetFirstChild(), child);
    EXPECT_EQ(child->GetFirstChild(), nullptr);

    // Without parameters the default set: two passes, the second in the example map.
    auto mesh = Mesh(1);
    ovGenericReflectionMapMaterial::AssignmentApplyToNode(*mesh, nullptr, nullptr);
    ASSERT_EQ(mesh->GetElementCount(), 2);
    ASSERT_NE(Texture(*mesh, 1), nullptr);
    EXPECT_EQ(Texture(*mesh, 1)->GetName(), "ExampleReflectionMap1");

    // Both background sets: one spherical pass keeping the element's texture and blend.
    for (auto apply : {&ovGenericReflectionMapMaterial::ApplyToBackgroundNode,
                       &ovGenericReflectionMapMaterial::ApplyToAnimatedBackgroundNode})
    {
        // A new mesh for each function, since applying rewrites the surface in place.
        auto background = Mesh(2);
        apply(*background);
        ASSERT_EQ(background->GetElementCount(), 2);
        // Element 1 is the telling one: its own blend is 1, so a reset to 0 would show, where
        // element 0 would hide it.
        EXPECT_EQ(Block(*background, 1), Spherical());
        EXPECT_EQ(Group(*background, 1).GetPixelBlend(), 1);
        EXPECT_EQ(Texture(*background, 1), m_own.get());
        EXPECT_EQ(background->GetElementBehaviour(), nullptr);
    }
    EXPECT_EQ(ovGenericReflectionMapMaterial::RequiredVertexAttributes(), 0x2004Cu);
}

namespace
{

// The spherical-reflection shader drawn through the console device and the hardware model. Camera-space
// x and y at depth z show at pixel (160 + 320 x / z, 112 - 224 y / z).
class ovReflectionMapPictureTest : public ovTest::ShaderFixture
{
protected:
    void SetUp() override
    {
        ovTest::ShaderFixture::SetUp();
        m_util = std::make_unique<ovShaderUtil>();
        ovShaderInitialise();
    }
    void TearDown() override
    {
        // The loaded group is let go first, while the util object and the base fixture are still
        // up.
        spShaderManager::Reset();
        m_util.reset();
        g_materialDiffuse = spColorWhite;
        ovTest::ShaderFixture::TearDown();
    }

    std::unique_ptr<ovShaderUtil> m_util;
    spShaderGroup m_group;
};

} // namespace

// A unit sphere at depth 4, turned half round so that its side facing the camera is model +z (the
// mapping's pole lies behind it), under a map of four coloured quarters: each pixel shows the quarter
// its reflected view direction R falls in, s = 0.5 + 0.5 R.x / |R + z| across and t likewise down.
TEST_F(ovReflectionMapPictureTest, ASphereShowsTheQuarterOfTheMapItsReflectionFallsIn)
{
    // Quarters by (s, t): red, green across; blue, white below.
    const uint32_t quarters[2][2] = {{0x80000080u, 0x80008000u}, {0x80800000u, 0x80808080u}};
    // Integer division picks the quarter: x from 0 to 7 gives column 0, x from 8 to 15 column 1,
    // and y likewise. Red sits in the low byte of a texel, then green, blue and alpha.
    std::vector<uint32_t> texture(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texture[static_cast<size_t>(y * 16 + x)] = quarters[y / 8][x / 8];
    spTest::SetVU1DrawingEnvironment(texture);
    Send();
    g_materialDiffuse = spColorWhite;
    for (const char* name : {"ovSphericalReflectionMaterial", "DefaultTransformClip"})
    {
        spShader* shader = spxMicrocodeShaderManager::FindShaderByStandardName(name);
        ASSERT_NE(shader, nullptr) << name;
        m_group.AddShader(shader);
    }
    spShaderManager::LoadShaderGroup(m_group);
    const spTest::TestSphere sphere(24, 32);
    const auto client = spTest::SphereClient(sphere, c_ps2VertexAttributeUntransposedNormals);
    // Model x and z turned round: camera (x, y, z) = model (-x, y, -z) + (0, 0, 4).
    spTest::PrepareShaderDraw(mlMatrix4x4({-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 4, 1}),
                              spTest::ShaderBlock({0, 1}));
    spTest::CallClient(*client);
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    // Written before the pixels are checked, so there is a picture to look at when they fail.
    WritePicture("reflection_sphere_quarters");

    // From the matrix above: camera (0, 0, 0) = (-x, y, 4 - z) gives model (0, 0, 4).
    const mlVector3D eye(0.0f, 0.0f, 4.0f); // the camera in model space
    int checked = 0;
    int wrong = 0;
    int seen[2][2] = {};
    for (uint32_t py = 0; py < spTest::c_height; ++py)
        for (uint32_t px = 0; px < spTest::c_width; ++px)
        {
            mlVector3D n;
            if (!spTest::SphereNormal(px, py, 320.0f, 224.0f, 1.0f, 4.0f, 0.95f, n))
                continue;
            // The camera-space normal in model axes; on the unit sphere the point is its normal.
            const mlVector3D normal(-n.x, n.y, -n.z);
            // In the middle of the sphere the normal is (0, 0, 1) and v is (0, 0, 3), so r is 6 ×
            // normal - v = (0, 0, 3), straight back at the eye; that lands on s = t = 0.5, the
            // middle of the map.
            const mlVector3D v = eye - normal;
            mlVector3D r = normal * (2.0f * (normal * v)) - v;
            // The + 1 in the next step assumes a unit vector, and r so far is as long as v.
            r.Normalise();
            // m would be 0 for r = (0, 0, -1), the mapping's pole. For r = (1, 0, 0) it is the
            // root of 2, which gives s = 0.85 and t = 0.5.
            const float m = std::sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0f) * (r.z + 1.0f));
            const float s = 0.5f + 0.5f * r.x / m;
            const float t = 0.5f + 0.5f * r.y / m;
            // Away from the quarters' edges (a texel and a half), where rounding could cross them.
            if (std::fabs(s - 0.5f) < 0.1f || std::fabs(t - 0.5f) < 0.1f || s < 0.1f || s > 0.9f || t < 0.1f ||
                t > 0.9f)
                continue;
            // The same order as in the texture: the first row is t below 0.5 and the first column
            // s below 0.5, so these index quarters and seen alike.
            const int across = s < 0.5f ? 0 : 1;
            const int down = t < 0.5f ? 0 : 1;
            const uint32_t pixel = Pixel(px, py);
            // Which of red, green and blue are lit (over half of the brightest channel).
            uint32_t channels[3];
            for (int c = 0; c < 3; ++c)
                channels[c] = pixel >> (8 * c) & 255u;
            const uint32_t most = std::max({channels[0], channels[1], channels[2]});
            uint32_t expected = quarters[down][across];
            // Below this brightness the comparison with the brightest channel would judge little
            // more than rounding, so a black or nearly black pixel counts as wrong.
            bool matches = most > 20;
            // Compares hue and not brightness. For a red quarter, (100, 10, 8) passes: 200 > 100
            // lights red, while 20 and 16 leave green and blue dark; (100, 60, 8) fails, since 120
            // > 100 lights green.
            for (int c = 0; c < 3 && matches; ++c)
                matches = (channels[c] * 2 > most) == ((expected >> (8 * c) & 255u) != 0);
            wrong += matches ? 0 : 1;
            ++seen[down][across];
            ++checked;
        }
    // Without a lower bound a picture in which no pixel qualified would pass the next check, with
    // 0 wrong out of 0.
    EXPECT_GT(checked, 2000);
    // One pixel in a hundred may miss; the division rounds down, so 2550 checked allow 25.
    EXPECT_LE(wrong, checked / 100) << "of " << checked;
    // The rim's reflections reach round to every quarter.
    for (const auto& row : seen)
        for (int count : row)
            EXPECT_GT(count, 50);
}
