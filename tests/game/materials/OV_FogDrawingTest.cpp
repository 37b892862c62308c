// Fog layers and vortices through a whole console device and the GS model, the camera on the -x side
// looking along +x, without textures: a layer's sprites over its box in its grid's colours (a green soft
// light at one end of a red fog), nothing from too far or when the box lies behind the camera, and a
// vortex's particles trailing behind a node moving across the view.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_FogLayer.h"
#include "game/materials/OV_FogVortex.h"
#include "game/materials/OV_VolumeQueryControl.h"

#include "render/scene/SP_Light.h"
#include "shell/SH_Random.h"
#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

namespace
{

uint32_t Red(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t Green(uint32_t pixel)
{
    return pixel >> 8 & 0xFFu;
}
uint32_t Blue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

// The fog: a box 4 deep, 6 across and 1.5 high in front of the camera, red.
const spBoundingBox c_box(mlVector3D(-2.0f, -3.0f, -1.0f), mlVector3D(2.0f, 3.0f, 0.5f));

class ovFogDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_camera->SetPosition(mlVector3D(-12.0f, 0.0f, 0.0f));
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        m_random.Seed(5);
        spMaterial material = spMaterialDefault;
        material.m_diffuse = spColor(1.0f, 0.0f, 0.0f, 1.0f);
        m_surface.SetMaterial(material);
    }
    void TearDown() override
    {
        delete m_light;
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }

    // A green point light at the box's +y end, reaching 2 units.
    std::vector<spLightSoftImage*> GreenLight()
    {
        const std::string text =
            "~LightSoftImage \"green\"\n{\n\tVersion\t1\n\tsoftImageType   1\n\tactive          true\n"
            "\tinterestPosition ( 0 0 0 )\n\t\n\tcone            0\n\tspread          0\n\tstartFalloff    0\n"
            "\tendFalloff      2\n\tintensity       1\n\tcolor           ( 0 1 0 0 )\n\tVersion\t3\n"
            "\tposition        ( 0 3 0.5 )\n\trotation        ( 0 0 0 1 )\n\tscale           1\n"
            "\tattributes      0\n\t~BoundingVolume\n\t{\n\t\tVersion\t1\n\t\tHasBoundingVolume\ttrue\n\t\tType\t1\n\t\tSphere Centre\t( 0 0 0 )\n\t\t\n\t\tSphere Radius\t-1\n\t}\n"
            "\t~BoundingVolume\n\t{\n\t\tVersion\t1\n\t\tHasBoundingVolume\ttrue\n\t\tType\t1\n\t\tSphere Centre\t( 0 0 0 )\n\t\t\n\t\tSphere Radius\t-1\n\t}\n}\n";
        Write("host/light.stxt", text);
        hrTextFileInputStream stream("light.stxt");
        hrSerialiser s(&stream);
        spSceneNode* node = spInternal_CreateSceneNodeFromSerialiser(s);
        delete m_light;
        m_light = static_cast<spLightSoftImage*>(node);
        return {m_light};
    }

    float m_savedStep = 0.0f;
    shRandom m_random;
    ovVolumeQueryControl m_control;
    spSurfaceProperties m_surface;
    spLightSoftImage* m_light = nullptr;
};

} // namespace

TEST_F(ovFogDrawingTest, TheLayersSpritesCoverItsBoxInTheGridsColours)
{
    ovFogLayer layer;
    layer.Begin(c_box, GreenLight(), m_surface);
    auto picture = Draw([&] { layer.Render(); });
    // Red across the box, green only near the light's end. The sprites stand at the heights of the
    // density grid, which the first layer of the process builds from the noise table of its time, so
    // each screen column is searched from the box's bottom to its top.
    const auto column = [&](float y, bool (*colour)(uint32_t))
    {
        for (float z = c_box.m_min.z; z <= c_box.m_max.z; z += 0.125f)
            if (colour(At(*picture, mlVector3D(0.0f, y, z))))
                return true;
        return false;
    };
    const auto red = [](uint32_t pixel) { return Red(pixel) > 0 && Green(pixel) == 0 && Blue(pixel) == 0; };
    const auto green = [](uint32_t pixel) { return Green(pixel) > 0 && Red(pixel) > 0; };
    for (float y = -2.5f; y <= -0.5f; y += 0.5f)
        EXPECT_TRUE(column(y, red)) << y;
    EXPECT_TRUE(column(2.8f, green));
    // Nothing above the box nor beside it.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 2.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 4.5f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, -4.5f, 0.0f)), 0u);
}

TEST_F(ovFogDrawingTest, NothingIsDrawnFromTooFarOrWithTheBoxBehindTheCamera)
{
    ovFogLayer layer;
    layer.Begin(c_box, {}, m_surface);
    const struct
    {
        const char* name;
        mlVector3D camera;
        bool drawn;
    } cases[] = {{"near", {-12.0f, 0.0f, 0.0f}, true},
                 {"25 units from the nearer corner", {-27.0f, 0.0f, 0.0f}, false},
                 {"every corner behind", {10.0f, 0.0f, 0.0f}, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_camera->SetPosition(c.camera);
        auto picture = Draw([&] { layer.Render(); });
        int lit = 0;
        for (int i = 0; i < picture->width * picture->height; ++i)
            lit += (picture->pixels[i] & 0xFFFFFFu) != 0 ? 1 : 0;
        EXPECT_EQ(lit > 0, c.drawn) << lit;
    }
}

TEST_F(ovFogDrawingTest, AVortexTrailsItsParticlesBehindAMovingNode)
{
    ovFogLayer layer;
    layer.Begin(c_box, {}, m_surface);
    spSceneNode node;
    node.SetPosition(mlVector3D(0.0f, -2.5f, -0.5f));
    ovFogVortex vortex;
    vortex.Begin(node, false);
    for (int i = 0; i < 24; ++i)
    {
        node.SetPosition(node.GetPosition() + mlVector3D(0.0f, 0.1f, 0.0f));
        vortex.Update();
    }
    const float y = node.GetPosition().y;
    auto picture = Draw([&] { vortex.Render(); });
    int behind = 0;
    for (float back = 0.3f; back <= 1.5f; back += 0.3f)
        for (float z = -0.5f; z <= 0.0f; z += 0.1f)
            behind += Blue(At(*picture, mlVector3D(0.0f, y - back, z))) > 0 ? 1 : 0;
    EXPECT_GT(behind, 3);
    // The fog's red with the vortex's blue added.
    int ahead = 0;
    for (float z = -0.5f; z <= 0.0f; z += 0.1f)
        ahead += At(*picture, mlVector3D(0.0f, y + 1.0f, z)) != 0u ? 1 : 0;
    EXPECT_EQ(ahead, 0);
}
