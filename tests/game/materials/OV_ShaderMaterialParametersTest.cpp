// The shader utility, the shader material parameters and the multipass element behaviour on the
// console device: registration of the game's shaders, the rewriting of a surface into render passes,
// and the passes a frame draws.

#include "tests/game/materials/OV_ShaderTestFixture.h"
#include "tests/render/SP_TestVertexSet.h"

#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_MultipassShaderElementBehaviour.h"
#include "game/materials/OV_ShaderMaterialParameters.h"
#include "game/materials/OV_ShaderSwitcherMaterialParameters.h"
#include "game/materials/OV_ShaderUtil.h"

#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SurfaceProperties.h"

#include "files/DK_Data.h"
#include "files/DK_DataFactory.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "platform/hw/vu/VU_Unit.h"
#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using Simple = ovSimpleShaderMaterialParameters;

// Adds the shader utility and the initialised shaders to the console device of ShaderFixture. The
// tests take their surfaces from Mesh(), whose elements share one triangle's vertices and differ
// only in ambient red.
class ovShaderMaterialParametersTest : public ovTest::ShaderFixture
{
protected:
    void SetUp() override
    {
        ovTest::ShaderFixture::SetUp();
        // The order matters: the base set-up provides the device, the utility comes next and
        // ovShaderInitialise runs last. The first test finds the shader definitions in m_util
        // straight after this.
        m_util = std::make_unique<ovShaderUtil>();
        ovShaderInitialise();
    }
    void TearDown() override
    {
        // Goes backwards through SetUp, so the utility is destroyed while the fixture's device
        // still exists.
        m_util.reset();
        ovTest::ShaderFixture::TearDown();
    }

    // A compiled mesh of count elements, each one triangle of the colour's material, in model space
    // around the origin.
    static std::unique_ptr<spMeshSurface> Mesh(int count)
    {
        // This function holds its own reference while it fills the set and drops it only after
        // SetVertexSet. Dropping it earlier would leave nothing shown here to keep the set alive.
        auto* set = new spTest::MemoryVertexSet(3, spVertexSet::Position | spVertexSet::Color);
        set->AddReference();
        set->InitialiseDefaultAttributes();
        {
            // The inner block ends the write iterators before Unlock is called on the set.
            spVertexIteratorGroup group(*set, spVertexSet::Write);
            const mlVector3D corners[3] = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
            for (int i = 0; i < 3; ++i)
            {
                group.m_position[i] = corners[i];
                group.m_color[i] = spColorWhite;
            }
        }
        set->Unlock();
        auto mesh = std::make_unique<spMeshSurface>();
        mesh->SetVertexSet(set);
        set->RemoveReference();
        const uint16_t list[3] = {0, 1, 2};
        for (int i = 0; i < count; ++i)
        {
            spMaterial material = spMaterialDefault;
            // Red tells the elements apart, 0 for the first and 0.3 for the fourth. Green 0.5 and
            // alpha 0.5 are relied on by the ambient colour check, which expects the green kept
            // and the alpha replaced by 1.
            material.m_ambient = spColor(0.1f * static_cast<float>(i), 0.5f, 0.25f, 0.5f);
            mesh->CreateElement(new spFaceSet(spFaceSet::TriangleList, list, 3), material, nullptr);
        }
        spSceneOptimiser::Optimise(mesh.get(), 0x2);
        // The farthest corner, (1, -1, 0), lies about 1.414 from the origin, so a radius of 1.5
        // encloses the triangle.
        mesh->SetBoundingVolume(spBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 1.5f));
        return mesh;
    }

    std::unique_ptr<ovShaderUtil> m_util;
};

// Accepts the listed element indices.
class Pick : public ovMeshElementSelection
{
public:
    // Order and duplicates in the list make no difference to the linear search, and an empty list
    // accepts no element. That is not the same as passing a null selection to Apply, which takes
    // in the whole surface.
    explicit Pick(std::vector<int> indices) : m_indices(std::move(indices)) {}
    bool operator()(const spMeshElement&, int index) const override
    {
        for (int i : m_indices)
            if (i == index)
                return true;
        return false;
    }

private:
    std::vector<int> m_indices;
};

// The queries are plain functions without a context argument, so their answers come from this
// array. It outlives a test; a test that uses the queries has to write both answers before it
// renders.
bool g_answers[3] = {};
bool Query0(spMeshSurface&)
{
    return g_answers[0];
}
bool Query1(spMeshSurface&)
{
    return g_answers[1];
}

} // namespace

TEST_F(ovShaderMaterialParametersTest, InitialisationRegistersTheShadersOnceAndHandsOutTheirBlocks)
{
    // The library's two and the game's nine.
    EXPECT_EQ(m_util->GetDefinitionCount(), 11);
    const uint32_t point = ovShaderUtil::GetDefaultShaderBlock(ovPointLightSourceMaterial::ShaderName());
    EXPECT_EQ(point & 0x80000000u, 0u);
    EXPECT_EQ(point & 7u, 2u); // the shader and the transform-and-clip shader
    // Lookups, by name or by block number, fall back to the standard block when no shader is
    // found. The "not equal" checks therefore prove that a shader was registered, and the "equal"
    // ones that the fallback was taken.
    EXPECT_NE(ovShaderUtil::GetDefaultShaderBlock(ovAttenuationMapSinglePass::ShaderName(2)), c_ovShaderBlockStandard);
    EXPECT_NE(ovShaderUtil::GetShaderBlock(ovShaderBlock_SphericalAndQuadric), c_ovShaderBlockStandard);
    EXPECT_EQ(ovShaderUtil::GetShaderBlock(ovShaderBlock_WagonWheelAndQuadric), c_ovShaderBlockStandard);
    for (const char* unknown : {"ovWagonWheelReflectionMaterial", "ovAttenuationMapPassTwo[0]", "nothing"})
        EXPECT_EQ(ovShaderUtil::GetDefaultShaderBlock(unknown), c_ovShaderBlockStandard) << unknown;

    // A second start-up registers no program and puts no shader into the group again.
    const int programs = vuUnit::ProgramCount();
    const int grouped = g_defaultShaderGroup->GetShaderCount();
    // The micro manager's identifier is noted before the second start-up and compared after it, to
    // show that the program keeps its place there as well as its registration.
    const int32_t id = vu1MicroManager->GetIDForEntryPoint(
        vuUnit::RegisterProgram("ovShader_PointLightSourceMaterial", &ovShaderAssembly_PointLightSourceMaterial, 13));
    ovShaderInitialise();
    EXPECT_EQ(vuUnit::ProgramCount(), programs);
    EXPECT_EQ(g_defaultShaderGroup->GetShaderCount(), grouped);
    EXPECT_EQ(vu1MicroManager->GetIDForEntryPoint(vuUnit::RegisterProgram(
                  "ovShader_PointLightSourceMaterial", &ovShaderAssembly_PointLightSourceMaterial, 13)),
              id);
}

TEST_F(ovShaderMaterialParametersTest, ApplyToTreeSetsTheBlocksOrResetsThemForAnUnknownName)
{
    auto mesh = Mesh(2);
    const uint32_t point = ovShaderUtil::GetDefaultShaderBlock(ovPointLightSourceMaterial::ShaderName());
    // With the third argument false, blocks already assigned are overwritten. The calls in this
    // test build on each other, so the point light set here is the state that the next two start
    // from.
    ovShaderUtil::ApplyToTree(*mesh, ovPointLightSourceMaterial::ShaderName(), false, 0xFFFFFFFFu);
    EXPECT_EQ(mesh->GetElement(1).GetGeometrySet()->GetShaderBlock(), point);
    // Only unassigned: the point light stays.
    ovShaderUtil::ApplyToTree(*mesh, "DiffuseLightingQuadric", true, 0xFFFFFFFFu);
    EXPECT_EQ(mesh->GetElement(0).GetGeometrySet()->GetShaderBlock(), point);
    // The unknown name resolves to the standard block, and since the flag is false again that
    // block replaces the point light. The call acts as a reset, not as a failure that leaves the
    // tree alone.
    ovShaderUtil::ApplyToTree(*mesh, "no such shader", false, 0xFFFFFFFFu);
    EXPECT_EQ(mesh->GetElement(0).GetGeometrySet()->GetShaderBlock(), c_ovShaderBlockStandard);
}

// Shows the two kinds of default. In the first four passes a missing field is read as "keep what
// the surface has", while later passes are not read and hold what the constructor gave them.
TEST_F(ovShaderMaterialParametersTest, GatherReadsFourPassesAndKeepsTheCount)
{
    dkObject record;
    dkData* count = dkDataObjectFactory::MakeData("Integer");
    count->SetLabel("PassCount");
    count->SetDataLong(12);
    record.AddField(count);
    ASSERT_TRUE(utWrite(record, "Shader[0]", kswString("ovPointLightSourceMaterial")));
    ASSERT_TRUE(utWrite(record, "PixelBlend[0]", kswString("Add")));
    ASSERT_TRUE(utWrite(record, "TextureClamp[0]", kswString("uv")));
    ASSERT_TRUE(utWrite(record, "ColorSource[0]", kswString("Ambient")));
    ASSERT_TRUE(utWrite(record, "ColorSource[1]", kswString("1 0 0 1")));
    Simple parameters;
    parameters.Gather(record);
    // The record asks for 12 passes and the count is limited to 10, the size of the pass table,
    // although fields are read for four passes only.
    EXPECT_EQ(parameters.GetPassCount(), 10);
    EXPECT_EQ(parameters.GetPassParameters(0).m_pixelBlend, spPixelBlendMode_Add);
    // "uv" gives 3, both clamp directions together.
    EXPECT_EQ(parameters.GetPassParameters(0).m_textureClamp, 3);
    EXPECT_EQ(parameters.GetPassParameters(0).m_colourSource, ovColorSource_Ambient);
    // A colour source that is given as four numbers becomes the constant source, with the numbers
    // as its colour: "1 0 0 1" is opaque red.
    EXPECT_EQ(parameters.GetPassParameters(1).m_colourSource, ovColorSource_Constant);
    EXPECT_EQ(parameters.GetPassParameters(1).m_colour.r, 1.0f);
    EXPECT_EQ(parameters.GetPassParameters(1).m_colour.g, 0.0f);
    // Pass 1 has a colour source but no blend or clamp field, so both come back as the keep values
    // and not as the 0 seen in pass 4.
    EXPECT_EQ(parameters.GetPassParameters(1).m_pixelBlend, Simple::c_keepPixelBlend);
    EXPECT_EQ(parameters.GetPassParameters(1).m_textureClamp, Simple::c_keepClamp);
    // Passes 4 to 9 have no fields: constructor defaults.
    EXPECT_EQ(parameters.GetPassParameters(4).m_pixelBlend, 0);
    EXPECT_EQ(parameters.GetPassParameters(9).m_colourSource, ovColorSource_Diffuse);
    // The value 4 is outside the named sources and yields a null pointer, so a caller has to test
    // the result before using it as a string.
    EXPECT_EQ(ovColorSourceToString(static_cast<ovColorSource>(4)), nullptr);
}

// Apply repeats the element list once per pass, so element e of pass p sits at p * 4 + e in this
// mesh. Element 2 in pass 1 is at 6, and the unselected element 1 has its placeholder at 5.
TEST_F(ovShaderMaterialParametersTest, ApplyLaysOutThePassesAndTheirColours)
{
    auto mesh = Mesh(4);
    Simple parameters;
    parameters.SetPassCount(2);
    parameters.GetPassParameters(0).m_shaderName = ovPointLightSourceMaterial::ShaderName();
    parameters.GetPassParameters(0).m_pixelBlend = Simple::c_keepPixelBlend;
    parameters.GetPassParameters(1) =
        Simple::PassParameters("", nullptr, spPixelBlendMode_Add, 3, ovColorSource_Constant, spColor(1, 0, 0, 1));
    const Pick selection({0, 2});
    parameters.Apply(*mesh, &selection);
    // Four elements times two passes. Unselected elements still take up a slot in pass 1, which
    // keeps the index arithmetic the same for the whole list.
    ASSERT_EQ(mesh->GetElementCount(), 8);
    // Elements 1 and 3 untouched in pass 0, empty placeholders in pass 1.
    EXPECT_EQ(mesh->GetElement(1).GetGeometrySet()->GetShaderBlock(), c_ovShaderBlockStandard);
    EXPECT_EQ(mesh->GetElement(5).GetFaceSet(), nullptr);
    EXPECT_NE(mesh->GetElement(6).GetFaceSet(), nullptr);
    // The geometry carries only the multipass marker. The point light's real block moves into the
    // behaviour's parameters for pass 0, which are checked further down.
    EXPECT_EQ(mesh->GetElement(0).GetGeometrySet()->GetShaderBlock(), c_ovShaderBlockMultipass);
    // Pass 1's copies opaque red and additive.
    const spSurfaceProperties* red = mesh->GetElement(6).GetSurfaceProperties();
    EXPECT_EQ(red->GetMaterial().m_diffuse.r, 1.0f);
    EXPECT_EQ(red->GetMaterial().m_diffuse.g, 0.0f);
    EXPECT_EQ(red->GetMaterial().m_diffuse.a, 1.0f);
    EXPECT_EQ(red->GetRenderStateGroup().GetPixelBlend(), spPixelBlendMode_Add);
    // The cast does not check the type, but it turns a null pointer into a null pointer, so the
    // assertion after it still catches a missing behaviour.
    auto* behaviour = static_cast<ovMultipassShaderElementBehaviour*>(mesh->GetElementBehaviour());
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->GetPassCount(), 2);
    EXPECT_EQ(behaviour->GetPassParameters(0).m_shaderBlock,
              ovShaderUtil::GetDefaultShaderBlock(ovPointLightSourceMaterial::ShaderName()));
    // Applied again: a surface with a multipass behaviour is left alone.
    parameters.Apply(*mesh, nullptr);
    // A second expansion would have doubled the eight elements to 16.
    EXPECT_EQ(mesh->GetElementCount(), 8);

    // Ambient: the element's ambient colour with alpha 1.
    auto ambient = Mesh(1);
    Simple one;
    // One pass needs no copies: the element's own material is changed, and with no shader named,
    // no element behaviour is attached.
    one.SetPassCount(1);
    one.GetPassParameters(0) =
        Simple::PassParameters("", nullptr, Simple::c_keepPixelBlend, 4, ovColorSource_Ambient, spColorWhite);
    one.Apply(*ambient, nullptr);
    const spColor& diffuse = ambient->GetElement(0).GetSurfaceProperties()->GetMaterial().m_diffuse;
    // The mesh's ambient green is 0.5, whereas the white passed in the parameters has 1, so this
    // shows that the constant colour is ignored for the ambient source.
    EXPECT_EQ(diffuse.g, 0.5f);
    EXPECT_EQ(diffuse.a, 1.0f);
    EXPECT_EQ(ambient->GetElementBehaviour(), nullptr);
}

TEST_F(ovShaderMaterialParametersTest, OnlyATranslucentFirstPassClearsTheDepthWrite)
{
    struct Case
    {
        int blend;
        bool clears;
    };
    // Alpha blending alone clears the depth write. The alpha threshold, opaque and keep settings
    // leave it as it is. A new mesh is made for each case because Apply changes the surface it is
    // given.
    for (const Case& c : {Case{spPixelBlendMode_AlphaThreshold, false}, Case{spPixelBlendMode_Alpha, true},
                          Case{spPixelBlendMode_Opaque, false}, Case{Simple::c_keepPixelBlend, false}})
    {
        auto mesh = Mesh(1);
        Simple parameters;
        parameters.SetPassCount(1);
        parameters.GetPassParameters(0).m_pixelBlend = c.blend;
        parameters.Apply(*mesh, nullptr);
        spSceneNodeRenderBehaviour* behaviour = mesh->GetRenderBehaviour();
        // The surface may have no render behaviour at all, so the null test must come before the
        // type is asked for. A behaviour of another type also counts as not clearing.
        EXPECT_EQ(behaviour != nullptr && behaviour->GetTypeInformation() ==
                                              ovDepthWriteClearBehaviour::GetStaticTypeInformation(),
                  c.clears)
            << c.blend;
    }
}

// Bit n of a mask stands for query n. A pass is drawn when a bit of its enabling mask is answered
// true and no bit of its disabling mask is; one triangle per drawn pass makes the count readable.
TEST_F(ovShaderMaterialParametersTest, TheFramesQueriesChooseThePassesDrawn)
{
    auto mesh = Mesh(1);
    ovShaderSwitcherMaterialParameters parameters;
    parameters.SetPassCount(3);
    parameters.SetQuery(0, &Query0);
    parameters.SetQuery(1, &Query1);
    // No query stands behind the top bit, yet pass 0 is drawn when both answers are false: this
    // bit means "enabled without asking".
    parameters.SetEnablingQueries(0, 0x80000000u);
    parameters.SetEnablingQueries(1, 1u);
    // Either query enables pass 2, but query 1 also disables it, and disabling wins. Only query 0
    // true with query 1 false draws it.
    parameters.SetEnablingQueries(2, 3u);
    parameters.SetDisablingQueries(2, 2u);
    parameters.Apply(*mesh, nullptr);
    auto* behaviour = static_cast<ovMultipassShaderElementBehaviour*>(mesh->GetElementBehaviour());
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->GetQueryCount(), 2);
    struct Case
    {
        bool q0, q1;
        size_t drawn; // triangles: one per pass drawn
    };
    // Traced through the masks: neither answer leaves pass 0; query 0 alone adds passes 1 and 2;
    // both drop pass 2 again; query 1 alone enables pass 2 and disables it at once, leaving pass
    // 0.
    for (const Case& c : {Case{false, false, 1}, Case{true, false, 3}, Case{true, true, 2}, Case{false, true, 1}})
    {
        g_answers[0] = c.q0;
        g_answers[1] = c.q1;
        // Without this the triangles of earlier cases would be added to the count.
        m_hook.m_primitives.clear();
        // Moves the mesh ten units along the camera's z axis. The matrix is assigned directly, so
        // MarkChanged has to follow to tell the transform state about the new value.
        g_modelToCamera = mlMatrix4x4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 10, 1});
        g_transformStateSource_modelToCamera.MarkChanged();
        mesh->Render();
        Send();
        EXPECT_EQ(m_hook.m_primitives.size(), c.drawn) << c.q0 << c.q1;
    }

    // Pass count 0 draws nothing.
    auto none = Mesh(1);
    Simple empty;
    empty.Apply(*none, nullptr);
    // Unlike the single pass above, a count of 0 does attach a behaviour, and the surface stays
    // undrawn with it.
    ASSERT_NE(none->GetElementBehaviour(), nullptr);
    m_hook.m_primitives.clear();
    none->Render();
    Send();
    EXPECT_TRUE(m_hook.m_primitives.empty());
}

TEST_F(ovShaderMaterialParametersTest, TheStandardBlockIsSelectedOncePerFoldedFormat)
{
    auto mesh = Mesh(2);
    // The arguments size the tables, here two passes and one query. The number of passes in use is
    // set separately by SetPassCount.
    ovMultipassShaderElementBehaviour behaviour(2, 1);
    behaviour.SetPassCount(2);
    for (int i = 0; i < 2; ++i)
        mesh->GetElement(i).GetGeometrySet()->SetShaderBlock(c_ovShaderBlockMultipass);
    // Both passes get the same standard block, so the second draw has no reason to change it. The
    // masks 0xFFFFFFFF and 0 let a pass draw although no query was set.
    behaviour.SetPassParameters(0, {c_ovShaderBlockStandard, 0xFFFFFFFFu, 0u});
    behaviour.SetPassParameters(1, {c_ovShaderBlockStandard, 0xFFFFFFFFu, 0u});
    const spGeometrySet& set = *mesh->GetElement(0).GetGeometrySet();
    // The standard block is looked up by folded format, so the expected value must go through the
    // same folding: a set of format 8 would use the block of format 7.
    const uint32_t standard =
        g_defaultShaderGroup->GetVertexFormatShaderBlock(ovFoldVertexFormat(set.GetVertexFormat()));
    // A marker that differs from the expected block, so that the comparison after the draw proves
    // RenderElement made the selection.
    spShaderManager::SetCurrentShaderBlock(0x12345678u);
    behaviour.RenderElement(*mesh, mesh->GetElement(0), 0);
    EXPECT_EQ(spShaderManager::GetCurrentShaderBlock(), standard);
    EXPECT_TRUE(spShaderManager::IsJumpTableValid());
    // The second element of the same folded format selects nothing: the jump table stays sent.
    behaviour.RenderElement(*mesh, mesh->GetElement(1), 1);
    EXPECT_TRUE(spShaderManager::IsJumpTableValid());
    EXPECT_EQ(ovFoldVertexFormat(2), 1);
    EXPECT_EQ(ovFoldVertexFormat(8), 7);
    EXPECT_EQ(ovFoldVertexFormat(9), 9);
}

// Needs no fixture, since the index checks come before any use of a device. EXPECT_DEATH runs its
// block in a child process and matches the text on stderr, so FatalToStderr has to be the first
// statement in each block.
TEST(ovShaderMaterialParametersDeathTest, IndicesOutsideTheTablesAreFatal)
{
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovMultipassShaderElementBehaviour behaviour(2, 1);
            behaviour.SetPassParameters(2, ovMultipassShaderElementBehaviour::c_resetPass);
        },
        "SetPassParameters\\(\\) -- pass 2 outside 0 to 1");
    // A behaviour built for one query has only slot 0, so index 1 is already outside. The null
    // query is not what stops the call.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovMultipassShaderElementBehaviour behaviour(2, 1);
            behaviour.SetSwitcherQuery(1, nullptr);
        },
        "SetSwitcherQuery\\(\\) -- query 1 outside 0 to 0");
    // The limit here is the fixed table of ten passes, not the pass count, which this test never
    // sets.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovShaderSwitcherMaterialParameters parameters;
            parameters.SetEnablingQueries(10, 1u);
        },
        "SetEnablingQueries\\(\\) -- pass 10 outside 0 to 9");
}
