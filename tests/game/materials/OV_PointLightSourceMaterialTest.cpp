// The game's VU1 material shaders through the console device: the layer queries, the contexts each
// shader uploads into VU1 data memory, and the per-vertex programs run on the VU1 model. The scene
// view's camera stands at world (-50, 0, 0) looking along +x: world (x, y, z) is camera (-y, z, x + 50).

#include "tests/game/materials/OV_ShaderTestFixture.h"

#include "game/materials/OV_IlluminationGeometry.h"
#include "game/materials/OV_PointLightSourceMaterial.h"
#include "game/materials/OV_ProjectiveTextureMaterial.h"
#include "game/materials/OV_GlossMappingMaterial.h"
#include "game/materials/OV_SpotLightSourceMaterial.h"

#include "render/device/ps2/SP_Shader_Lighting.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SurfaceProperties.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Environment = ovPointLightSourceEnvironment;

class ovPointLightSourceMaterialTest : public ovTest::ShaderFixture
{
};

// One enabled layer at the world position.
void Light(Environment& environment, int index, const mlVector3D& world, float radius, const spColor& colour)
{
    // The layer is changed in place and its cached camera position is left alone. Once a query has
    // cached a position, a light moved here or by hand is seen at its new place only after the
    // environment's Update.
    Environment::Layer& layer = environment.GetLayer(index);
    layer.m_worldPosition = world;
    layer.m_radius = radius;
    layer.m_colour = colour;
    layer.m_enabled = true;
}

} // namespace

// The environment has two layers on purpose: index 1 reaches a layer that exists but is disabled,
// and index 2 reaches past the end. Both must answer false, not fail.
TEST_F(ovPointLightSourceMaterialTest, LayerQueriesNeedAnOverlapOfTheSpheres)
{
    Environment environment(2);
    // Camera (0, 0, 10), radius 2.
    Light(environment, 0, mlVector3D(-40.0f, 0.0f, 0.0f), 2.0f, spColorWhite);
    Light(environment, 1, mlVector3D(-40.0f, 0.0f, 0.0f), 2.0f, spColorWhite);
    // Light switches a layer on, so this has to follow it. The layer keeps the same sphere as
    // layer 0, so the flag alone explains its negative answer.
    environment.GetLayer(1).m_enabled = false;
    spMeshSurface surface;
    struct Case
    {
        const char* what;
        bool current;
        float depth; // of the surface's unit sphere in camera space
        int layer;
        bool lit;
    };
    // The light is at depth 10 with radius 2 and the surface has radius 1, so they overlap when
    // the centres are less than 3 apart. At 13.0 the distance is exactly 3 and counts as unlit; at
    // 12.9 it is 2.9 and lit. The last three cases use depth 10, where the centres coincide and
    // distance cannot be the reason for a false answer.
    const Case cases[] = {
        {"touching spheres", true, 13.0f, 0, false}, {"overlapping spheres", true, 12.9f, 0, true},
        {"a disabled layer", true, 10.0f, 1, false}, {"a layer the environment lacks", true, 10.0f, 2, false},
        {"no current environment", false, 10.0f, 0, false},
    };
    for (const Case& c : cases)
    {
        ovSetCurrentShaderEnvironment<Environment>(c.current ? &environment : nullptr);
        surface.SetBoundingVolume(spBoundingVolume(mlVector3D(0.0f, 0.0f, c.depth), 1.0f));
        EXPECT_EQ(Environment::QueryEffectedByLayer(surface, c.layer), c.lit) << c.what;
    }
    // The three named queries are those of layers 0, 1 and 2.
    ovSetCurrentShaderEnvironment<Environment>(&environment);
    // Depth 11 is 1 away from the light, well inside the reach of 3, so layer 0 answers true while
    // the disabled and the absent layer still do not.
    surface.SetBoundingVolume(spBoundingVolume(mlVector3D(0.0f, 0.0f, 11.0f), 1.0f));
    EXPECT_TRUE(Environment::QueryEffectedByLayerZero(surface));
    EXPECT_FALSE(Environment::QueryEffectedByLayerOne(surface));
    EXPECT_FALSE(Environment::QueryEffectedByLayerTwo(surface));
    // The surface's centre goes through the model-to-camera matrix.
    g_modelToCamera = mlMatrix4x4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 20, 1});
    // The translation puts the surface's centre at depth 31, which is 21 from the light, although
    // its own bounding volume has not changed.
    EXPECT_FALSE(Environment::QueryEffectedByLayerZero(surface));
}

// The first query fills the cache, the world position then moves behind its back, and Update makes
// the cache stale. The order matters: without the first query there would be no old position to
// answer from.
TEST_F(ovPointLightSourceMaterialTest, TheCameraPositionIsComputedOnceAFrame)
{
    Environment environment(1);
    Light(environment, 0, mlVector3D(-40.0f, 0.0f, 0.0f), 2.0f, spColorWhite);
    ovSetCurrentShaderEnvironment<Environment>(&environment);
    spMeshSurface surface;
    surface.SetBoundingVolume(spBoundingVolume(mlVector3D(0.0f, 0.0f, 10.0f), 1.0f));
    EXPECT_TRUE(Environment::QueryEffectedByLayerZero(surface));
    EXPECT_TRUE(environment.GetLayer(0).m_cameraPositionValid);
    // Moved within the frame: the cached camera position still answers.
    environment.GetLayer(0).m_worldPosition = mlVector3D(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Environment::QueryEffectedByLayerZero(surface));
    environment.Update();
    // World x 0 is 50 ahead of the camera at -50, so the light is now 40 from the surface at depth
    // 10 and out of reach.
    EXPECT_FALSE(Environment::QueryEffectedByLayerZero(surface));
    EXPECT_FLOAT_EQ(environment.GetLayer(0).m_cameraPosition.z, 50.0f);
}

// Both shaders upload the model-space position with a falloff factor in w, then the colour. The
// point light stores 1/r² (0.25 for radius 2) and the attenuation map 1/r (0.5). A radius of 0
// gives a factor of 0 instead of a division by zero.
TEST_F(ovPointLightSourceMaterialTest, ContextsCarryTheLightInModelSpace)
{
    Environment environment(1);
    // Camera (0, 0, 10); the model sits at camera (0, 0, 4), so the light is at model (0, 0, 6).
    Light(environment, 0, mlVector3D(-40.0f, 0.0f, 0.0f), 2.0f, spColor(0.5f, 0.25f, 1.0f, 1.5f));
    g_modelToCamera = mlMatrix4x4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 4, 1});
    ovPointLightSourceMaterial point;
    ovAttenuationMapSinglePass single(0);
    struct Case
    {
        const char* what;
        spShader* shader;
        bool current;
        float radius;
        std::vector<float> expected;
    };
    // Red, green and blue are scaled by 128, so 0.5, 0.25 and 1 become 64, 32 and 128. Alpha
    // differs: the point light passes 1.5 through unscaled, as its factor for the old colour,
    // while the attenuation map scales it to 192. With no environment the light's values are
    // written as zeros, so nothing of an earlier case is left in memory.
    const Case cases[] = {
        {"point light, no environment", &point, false, 2.0f, {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255}},
        {"point light", &point, true, 2.0f, {0, 0, 6, 0.25f, 64, 32, 128, 1.5f, 255, 255, 255, 255}},
        {"point light of radius 0", &point, true, 0.0f, {0, 0, 6, 0, 64, 32, 128, 1.5f, 255, 255, 255, 255}},
        {"attenuation map, no environment", &single, false, 2.0f, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"attenuation map", &single, true, 2.0f, {0, 0, 6, 0.5f, 64, 32, 128, 192}},
        {"attenuation map of radius 0", &single, true, 0.0f, {0, 0, 6, 0, 64, 32, 128, 192}},
    };
    for (const Case& c : cases)
    {
        // Only the radius changes between cases, so the layer's cached camera position stays right
        // and no Update is needed.
        environment.GetLayer(0).m_radius = c.radius;
        ovSetCurrentShaderEnvironment<Environment>(c.current ? &environment : nullptr);
        c.shader->m_contextAddress = 60;
        c.shader->LoadContext();
        // Values are read back from VU1 memory only after Send has passed on what LoadContext
        // queued.
        Send();
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(VuFloat(60 + static_cast<uint32_t>(i / 4), static_cast<int>(i % 4)), c.expected[i], 1e-4f)
                << c.what << " float " << i;
    }
    EXPECT_EQ(ovAttenuationMapSinglePass::ShaderName(2), "ovAttenuationMapSinglePass[2]");
}

// The two contexts start ten quadwords apart, so both can be uploaded with one Send and read
// afterwards. The eye position is the first quadword of the spherical context but the fifth of the
// specular one, where the material colour follows it.
TEST_F(ovPointLightSourceMaterialTest, ReflectionContextsEndInTheirConstants)
{
    g_modelToCamera = mlMatrix4x4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1});
    g_materialDiffuse = spColor(0.5f, 1.0f, 1.0f, 1.0f);
    ovSphericalReflectionMaterial spherical;
    spherical.m_contextAddress = 60;
    spherical.LoadContext();
    ovSpecularMappingMaterial specular;
    specular.m_contextAddress = 70;
    specular.LoadContext();
    Send();
    const float ends[8] = {0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1.0f, 1.0f, 0.5f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(VuFloat(63 + static_cast<uint32_t>(i / 4), i % 4), ends[i]) << i;
    // The camera in model space: minus the translation, w 1.
    EXPECT_FLOAT_EQ(VuFloat(60, 0), -1.0f);
    EXPECT_FLOAT_EQ(VuFloat(60, 2), -3.0f);
    EXPECT_FLOAT_EQ(VuFloat(60, 3), 1.0f);
    EXPECT_FLOAT_EQ(VuFloat(74, 1), -2.0f);
    EXPECT_FLOAT_EQ(VuFloat(74, 3), 1.0f);
    EXPECT_FLOAT_EQ(VuFloat(75, 0), 64.0f); // material colour × 128
    // The material colour is a global, so it is put back to white for whatever runs next.
    g_materialDiffuse = spColorWhite;
}

// Unlike the point light, which uploads zeros, the spot light leaves its context untouched when
// there is no environment. The sevens are a marker that shows whether anything was written.
TEST_F(ovPointLightSourceMaterialTest, SpotLightUploadsOnlyWithAnEnvironment)
{
    ovSpotLightSourceMaterial spot(0);
    spot.m_contextAddress = 60;
    for (uint32_t q = 60; q < 68; ++q)
        Vu().Store(q, {7.0f, 7.0f, 7.0f, 7.0f});
    spot.LoadContext();
    Send();
    EXPECT_EQ(VuFloat(64, 0), 7.0f);

    ovSpotLightSourceEnvironment environment(1);
    ovSpotLightSourceEnvironment::Layer& layer = environment.GetLayer(0);
    layer.m_worldPosition = mlVector3D(-40.0f, 0.0f, 0.0f);
    // The length of 2 is deliberate: the uploaded direction must come out normalised, as -1 and
    // not -2.
    layer.m_worldDirection = mlVector3D(0.0f, 0.0f, -2.0f);
    layer.m_range = 4.0f;
    layer.m_colour = spColor(1.0f, 0.5f, 0.0f, 1.0f);
    ovSetCurrentShaderEnvironment<ovSpotLightSourceEnvironment>(&environment);
    spot.LoadContext();
    Send();
    // The environment is a local object, so the current pointer is cleared once the upload is
    // done.
    ovSetCurrentShaderEnvironment<ovSpotLightSourceEnvironment>(nullptr);
    // The fifth quadword carries 1/range in w, here 1/4; the direction, position and colour × 128
    // follow it.
    EXPECT_FLOAT_EQ(VuFloat(64, 3), 0.25f);
    // Down the world is down the camera's y, a unit direction with w 0; the position with w 1.
    EXPECT_FLOAT_EQ(VuFloat(65, 1), -1.0f);
    EXPECT_EQ(VuFloat(65, 3), 0.0f);
    EXPECT_FLOAT_EQ(VuFloat(66, 2), 10.0f);
    EXPECT_EQ(VuFloat(66, 3), 1.0f);
    EXPECT_FLOAT_EQ(VuFloat(67, 1), 64.0f);
}

TEST_F(ovPointLightSourceMaterialTest, TheProjectorMapsItsAxisToTheTextureCentreWithVFlipped)
{
    const ovProjector projector{1.5707964f, 1.0f, 1.0f, 100.0f, mlMatrix4x4Identity};
    ovProjectiveTextureMaterialConstants constants;
    const float tanHalf = g_ps2CurrentTanHalfFOV;
    ovProjectiveTextureMaterial::LoadContextFromProjector(projector, constants);
    // Building the projector's matrix must leave the global half-angle tangent as it was, because
    // that value belongs to the camera's own view.
    EXPECT_EQ(g_ps2CurrentTanHalfFOV, tanHalf);
    // Model space is camera space here: camera (-y, z, x + 50) holds world (x, y, z).
    auto texture = [&](float x, float y, float z)
    { return constants.m_modelToTexture.TransformVector(mlVector4D(-y, z, x + 50.0f, 1.0f)); };
    // The transform returns homogeneous coordinates, so each result is divided by its w before it
    // is compared. This point lies on the projector's +z axis.
    const mlVector4D axis = texture(0.0f, 0.0f, 5.0f);
    EXPECT_NEAR(axis.x / axis.w, 0.5f, 1e-5f);
    EXPECT_NEAR(axis.y / axis.w, 0.5f, 1e-5f);
    const mlVector4D right = texture(1.0f, 0.0f, 5.0f);
    const mlVector4D up = texture(0.0f, 1.0f, 5.0f);
    EXPECT_GT(right.x / right.w, 0.5f);
    // Up in the world gives a smaller v, since v grows downwards in the texture.
    EXPECT_LT(up.y / up.w, 0.5f);
    const mlVector4D nearPlane = texture(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(nearPlane.z / nearPlane.w, 0.5f, 1e-4f);
}

// Each vertex takes three quadwords: texture coordinates, then colour or normal, then position.
// The programs work on them in place, and the later sections reuse the same addresses, so each
// section stores whatever its program reads anew.
TEST_F(ovPointLightSourceMaterialTest, ProgramsOnTheVectorUnit)
{
    // Point light at model (0, 0, 0), 1/r² = 1/4, colour (128, 64, 0) and old-colour factor 0.5.
    const uint32_t context = 60, first = 200;
    Vu().Store(context, {0.0f, 0.0f, 0.0f, 0.25f});
    Vu().Store(context + 1, {128.0f, 64.0f, 0.0f, 0.5f});
    Vu().Store(context + 2, {255.0f, 255.0f, 255.0f, 255.0f});
    const mlVector3D at[3] = {{0, 0, 0}, {1, 0, 0}, {0, 3, 0}};
    for (uint32_t v = 0; v < 3; ++v)
    {
        for (int f = 0; f < 4; ++f)
            Vu().Word(first + 3 * v + 1, f) = f == 3 ? 77u : 200u;
        Vu().Store(first + 3 * v + 2, {at[v].x, at[v].y, at[v].z, 1.0f});
    }
    // The factor is t = 1 - d² / 4, with d of 0, 1 and 3. At d = 1 red is 200 × 0.5 + 128 × 0.75 =
    // 196. At d = 3 t would be -1.25, and without the clamp the light would darken the surface.
    // The alpha word 77 is never touched.
    Run(&ovShaderAssembly_PointLightSourceMaterial, first, 3, context);
    // At the light: 100 + 128 = 228, 100 + 64, 100; at r/2: t = 0.75; beyond r: t clamped at 0.
    const uint32_t expected[3][4] = {{228, 164, 100, 77}, {196, 148, 100, 77}, {100, 100, 100, 77}};
    for (uint32_t v = 0; v < 3; ++v)
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(Vu().Word(first + 3 * v + 1, f), expected[v][f]) << v << " " << f;

    // Attenuation map: light at (1, 2, 0), 1/r = 0.5, colour (100, 80, 60, 40).
    Vu().Store(context, {1.0f, 2.0f, 0.0f, 0.5f});
    Vu().Store(context + 1, {100.0f, 80.0f, 60.0f, 40.0f});
    const mlVector3D points[3] = {{1, 2, 0}, {0, 2, 2}, {1, 2, 4}};
    // Only positions are rewritten. The colour words still hold the previous results, so the
    // values expected below also show that this program replaces the colour and does not add to
    // it.
    for (uint32_t v = 0; v < 3; ++v)
        Vu().Store(first + 3 * v + 2, {points[v].x, points[v].y, points[v].z, 1.0f});
    Run(&ovShaderAssembly_AttenuationMapSinglePass, first, 3, context);
    EXPECT_FLOAT_EQ(VuFloat(first, 0), 0.5f);
    EXPECT_FLOAT_EQ(VuFloat(first, 1), 0.5f);
    // The offset is light minus vertex, so a vertex to the left of the light gets the larger u.
    EXPECT_FLOAT_EQ(VuFloat(first + 3, 0), 0.75f); // d.x = 1: 0.5 + 1 × 0.5 / 2
    EXPECT_EQ(Vu().Word(first + 1, 0), 100u);
    EXPECT_EQ(Vu().Word(first + 4, 1), 60u); // r below: 1 - (2 × 0.25)² = 0.75
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(Vu().Word(first + 7, f), 0u); // 2r above: nothing

    // Spot light: down -z from (0, 0, 0), range 4, identity projector, colour (100, 100, 100, 50).
    for (uint32_t i = 0; i < 4; ++i)
        Vu().Store(context + i, {i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f,
                                 i == 3 ? 1.0f : 0.0f});
    Vu().Store(context + 4, {0.25f, 0.25f, 0.25f, 0.25f});
    Vu().Store(context + 5, {0.0f, 0.0f, -1.0f, 0.0f});
    Vu().Store(context + 6, {0.0f, 0.0f, 0.0f, 1.0f});
    Vu().Store(context + 7, {100.0f, 100.0f, 100.0f, 50.0f});
    const mlVector3D spots[3] = {{0, 0, 1}, {0, 0, -2}, {0, 0, -6}};
    for (uint32_t v = 0; v < 3; ++v)
        Vu().Store(first + 3 * v + 2, {spots[v].x, spots[v].y, spots[v].z, 1.0f});
    // The falloff is linear along the direction, 1 - distance / range, clamped to 0 and 1: -1
    // gives 1, 2 gives 0.5 and 6 gives 0. It scales red, green and blue only, so alpha stays 50
    // even beyond the range.
    Run(&ovShaderAssembly_ProjectiveSpotlightMaterial, first, 3, context);
    EXPECT_EQ(Vu().Word(first + 1, 0), 100u); // behind the light: full
    EXPECT_EQ(Vu().Word(first + 4, 0), 50u);  // halfway
    EXPECT_EQ(Vu().Word(first + 7, 0), 0u);   // beyond the range
    EXPECT_EQ(Vu().Word(first + 7, 3), 50u);
    EXPECT_FLOAT_EQ(VuFloat(first + 3, 2), -2.0f); // texture coordinates through the identity

    // Spherical reflection from an eye on +z: the facing pole at the texture centre, the side pole at
    // the edge.
    Vu().Store(context, {0.0f, 0.0f, 10.0f, 1.0f});
    Vu().Store(context + 2, {10.0f, 20.0f, 30.0f, 40.0f});
    Vu().Store(context + 3, {0.5f, 0.5f, 0.5f, -0.5f});
    Vu().Store(context + 4, {1.0f, 1.0f, 1.0f, 0.5f});
    Vu().Store(first + 1, {0.0f, 0.0f, 1.0f, 0.0f});
    Vu().Store(first + 2, {0.0f, 0.0f, 1.0f, 1.0f});
    Vu().Store(first + 4, {1.0f, 0.0f, 0.0f, 0.0f});
    Vu().Store(first + 5, {1.0f, 0.0f, 0.0f, 1.0f});
    // This form runs first because the other one writes a colour over the normal.
    Run(&ovShaderAssembly_SphericalReflectionNoLMaterial, first, 2, context);
    EXPECT_NEAR(VuFloat(first, 0), 0.5f, 1e-5f);
    EXPECT_NEAR(VuFloat(first, 1), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(VuFloat(first + 1, 2), 1.0f); // the normal stays in the NoL form
    // From the side pole the eye lies towards (-1, 0, 10), so the reflection points almost
    // straight away from it. That lands close to the map's rim but not exactly on it, hence the
    // wider tolerance.
    EXPECT_NEAR(VuFloat(first + 3, 0), 0.0f, 0.01f);
    Run(&ovShaderAssembly_SphericalReflectionMaterial, first, 1, context);
    EXPECT_EQ(Vu().Word(first + 1, 3), 40u);
}

// Three meshes are offered and one is taken. The second has another name; the third has the right
// name but already carries a render behaviour, which the control must not replace.
TEST_F(ovPointLightSourceMaterialTest, IlluminationGeometryIsShownFromOneLevelOfTwoHundredFiftyFive)
{
    spSceneNode root;
    auto* glowing = new spMeshSurface;
    glowing->SetName("IlluminationGeometry00");
    glowing->CreateElement(nullptr, spMaterialDefault, nullptr);
    glowing->SetParent(&root);
    auto* other = new spMeshSurface;
    other->SetName("IlluminationGeometry01");
    other->SetParent(&root);
    auto* taken = new spMeshSurface;
    taken->SetName("IlluminationGeometry00");
    taken->SetRenderBehaviour(new spMeshSurfaceRenderBehaviour, spSceneNodeBehaviourUsage_Owned);
    taken->SetParent(&root);

    ovIlluminationGeometryControl control(root);
    ASSERT_EQ(control.GetNodes().size(), 1u);
    EXPECT_EQ(control.GetNodes()[0].m_node, glowing);
    // The control itself switches the mesh's elements to additive blending.
    EXPECT_EQ(glowing->GetElement(0).GetSurfaceProperties()->GetRenderStateGroup().GetPixelBlend(),
              spPixelBlendMode_AddAlpha);
    EXPECT_FALSE(glowing->HasAttribute(spSceneNodeAttribute_Visible)); // ends dark
    EXPECT_TRUE(other->HasAttribute(spSceneNodeAttribute_Visible));
    // 0.003 × 255 is 0.77, below one level, so the mesh stays hidden; 0.004 × 255 is 1.02 and
    // shows it. One colour channel is enough, and the alpha of 1 does not count.
    control.SetIllumination(0, spColor(0.003f, 0.003f, 0.003f, 1.0f));
    EXPECT_FALSE(glowing->HasAttribute(spSceneNodeAttribute_Visible));
    control.SetIllumination(0, spColor(0.004f, 0.003f, 0.003f, 1.0f));
    EXPECT_TRUE(glowing->HasAttribute(spSceneNodeAttribute_Visible));
    EXPECT_FLOAT_EQ(control.GetNodes()[0].m_behaviour->GetVertexColorScale()[0], 0.004f);

    // A model without illumination geometry: nothing to do.
    spSceneNode empty;
    ovIlluminationGeometryControl none(empty);
    none.SetIllumination(0, spColorWhite);
    EXPECT_TRUE(none.GetNodes().empty());
}
