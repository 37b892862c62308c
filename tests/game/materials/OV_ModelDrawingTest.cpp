// Models and partitions drawn through a scene display, the console device and the whole hardware
// model: a textured model from its zip archive, loaded managed into Creature, its group placed and its
// state blocks compiled, at the pixels the projection gives; and partition order deciding which of
// two quads in one place shows.

#include "tests/game/support/OV_RenderStateDefaults.h"
#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/extras/SP_TextureTestFiles.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SceneTreeManager.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureGroup.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"

#include "shell/SH_GameConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// The texture's quadrants, rows from the top: red, green over blue, yellow.
constexpr uint32_t c_quadrants[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFF00u}};
constexpr uint32_t c_black = 0xFF000000u;

// A square in the plane x = depth facing the camera at (-50, 0, 0), from (y0, z0) to (y1, z1), its
// texture coordinates running 0 to 1 with y and with z.
constexpr uint16_t c_squareIndices[6] = {0, 1, 2, 2, 1, 3};

spMeshSurface* Square(float depth, float y0, float z0, float y1, float z1, const spColor& colour,
                      spTexture* texture)
{
    spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(
        4, spVertexSet::Position | spVertexSet::Color | spVertexSet::TextureCoords);
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < 4; ++i)
        {
            const float u = static_cast<float>(i & 1);
            const float v = static_cast<float>(i >> 1);
            group.m_position[i] = mlVector3D(depth, y0 + (y1 - y0) * u, z0 + (z1 - z0) * v);
            group.m_color[i] = colour;
            group.m_textureCoords[i] = mlVector2D(u, v);
        }
    }
    set->Unlock();
    // The creation's reference goes with the mesh.
    spMaterial material = spMaterialDefault;
    spFaceSet* faces[1] = {new spFaceSet(spFaceSet::TriangleList, c_squareIndices, 6)};
    auto* mesh = new spMeshSurface(set, faces, &material, &texture, 1);
    mesh->UpdateBoundingVolume();
    return mesh;
}

std::string WriteScene(spSceneNode& root)
{
    std::vector<char> buffer(1 << 16);
    hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    hrSerialiser s(&stream);
    root.Serialise(s);
    EXPECT_TRUE(s.Good());
    return std::string(buffer.data(), static_cast<size_t>(stream.Tell()));
}

// A 16 x 16 picture of the quadrants.
std::string QuadrantPsd()
{
    spTest::Psd psd;
    psd.width = 16;
    psd.height = 16;
    psd.planes.assign(3, std::string(256, '\0'));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const uint32_t colour = c_quadrants[y / 8][x / 8];
            for (int c = 0; c < 3; ++c)
                psd.planes[static_cast<size_t>(c)][static_cast<size_t>(y * 16 + x)] =
                    static_cast<char>(colour >> (16 - 8 * c));
        }
    return spTest::MakePsd(psd);
}

// A packed colour as the picture holds it (red in the low byte).
uint32_t InPicture(uint32_t argb)
{
    return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

// With ORV_WRITE_GOLDEN set (a folder), writes the picture there as <name>.png for a person to see.
void WritePicture(const gsPicture& picture, const char* name)
{
    if (const char* folder = std::getenv("ORV_WRITE_GOLDEN"))
    {
        const std::string path = std::string(folder) + "/" + name + ".png";
        EXPECT_TRUE(host::WritePng(path.c_str(), picture.width, picture.height, picture.pixels)) << path;
    }
}

class ovModelDrawingTest : public spTest::PS2DrawingFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_maker = spPS2GetVertexSetMaker();
        m_reader = spPS2GetGeometrySourceReader();
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
        MakeSceneView();
        // Also what names textures in the scene files written.
        m_textures = std::make_unique<spTextureArchiveSimple>();
    }
    void TearDown() override
    {
        m_archive.reset();
        m_manager.reset();
        DeleteSceneView();
        m_renderStates.reset();
        m_config.reset();
        m_textures.reset();
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
    }

    // "host/models/<name>.zip": the scene file of a textured square and its texture.
    void WriteTexturedModel(const char* name)
    {
        spTest::TestRenderDevice writer;
        spTest::UseMemoryVertexSets(writer);
        spTexture texture("quadrants", "quadrants");
        spSceneNode root;
        root.SetName(name);
        Square(0.0f, -10.0f, -10.0f, 10.0f, 10.0f, spColorWhite, &texture)->SetParent(&root);
        Write(std::string("host/models/") + name + ".zip",
              hrTest::MakeZip(
                  {{std::string(name) + ".sbin", WriteScene(root)}, {"quadrants.psd", QuadrantPsd()}}));
    }

    // What the in-game start-up makes before the models: texture archive, render-state manager with
    // its regulated environment, the scene's partitions and the model archive.
    void StartGameRendering()
    {
        m_config = std::make_unique<shGameConfig>();
        m_renderStates = std::make_unique<ovRenderStateManager>();
        m_renderStates->InitialiseDevice();
        m_manager = std::make_unique<ovSceneTreeManager>(*m_scene, false, false);
        m_archive = std::make_unique<ovModelArchive>();
    }

    // The partitions' texture region lives in the device's video memory: everything goes before the device.
    void Finish()
    {
        m_archive.reset();
        m_manager.reset();
        m_renderStates.reset();
        StopDevice();
    }

    // The picture's pixel at a world point.
    uint32_t At(const gsPicture& picture, const mlVector3D& world) const
    {
        mlVector2D screen;
        EXPECT_TRUE(m_display->TransformPointToScreen(world, screen));
        return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    std::unique_ptr<spTextureArchiveSimple> m_textures;
    std::unique_ptr<shGameConfig> m_config;
    std::unique_ptr<ovRenderStateManager> m_renderStates;
    std::unique_ptr<ovSceneTreeManager> m_manager;
    std::unique_ptr<ovModelArchive> m_archive;
    // The game's render states turn the texture groups' fade off for every later drawing.
    ovTest::RenderStateDefaults m_renderStateDefaults;
    spPS2VertexSetMaker m_maker;
    spPS2GeometrySourceReader m_reader = nullptr;
};

} // namespace

TEST_F(ovModelDrawingTest, AManagedTexturedModelDrawsItsTextureWhereTheProjectionPutsIt)
{
    WriteTexturedModel("panel");
    spSceneNode* model = nullptr;
    auto picture = DrawDisplayTwice(
        *m_display,
        [&]
        {
            StartGameRendering();
            model = m_archive->Load(ovModelDescription("panel", "models", 272, ovManagedNodeType_Creature));
            ASSERT_NE(model, nullptr);
            m_manager->AttachNode(*model, ovManagedNodeType_Creature);
            m_archive->ResolveManagedTextureGroups();
        });
    ASSERT_NE(model, nullptr);
    spTextureGroup& group = *m_manager->GetTextureGroup(ovManagedNodeType_Creature);
    ASSERT_EQ(group.GetTextureCount(), 1);
    EXPECT_TRUE(group.GetTexture(0)->IsLoaded());
    EXPECT_TRUE(m_manager->IsTextureGroupResolved(ovManagedNodeType_Creature));
    ASSERT_NE(group.GetCapture(), nullptr);
    // Its element carries a state block compiled against the group's place.
    auto* mesh = static_cast<spMeshSurface*>(model->GetFirstChild());
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh->GetElement(0).GetStateBlock(), nullptr);
    WritePicture(*picture, "model_archive_textured_panel");

    // Texture coordinate u runs with world y and v with world z; the picture's top rows are v = 0.
    struct Probe
    {
        float y, z;
        uint32_t colour;
    };
    const Probe probes[] = {
        {-5.0f, -5.0f, c_quadrants[0][0]}, {5.0f, -5.0f, c_quadrants[0][1]}, {-5.0f, 5.0f, c_quadrants[1][0]},
        {5.0f, 5.0f, c_quadrants[1][1]},   {0.0f, 12.0f, c_black},           {12.0f, 0.0f, c_black},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, p.y, p.z)), InPicture(p.colour)) << p.y << "," << p.z;
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    Finish();
}

TEST_F(ovModelDrawingTest, AQuadUnderEffectsDrawsOverOneUnderStaticSceneAtTheSameDepth)
{
    // Equal depths pass the depth test, so the partition drawn later shows where the quads overlap.
    auto picture =
        DrawDisplayTwice(*m_display,
                         [&]
                         {
                             StartGameRendering();
                             for (const auto& [type, colour, y] :
                                  {std::tuple{ovManagedNodeType_Effects, spColor(0, 0, 1, 1), 4.0f},
                                   std::tuple{ovManagedNodeType_StaticScene, spColor(1, 0, 0, 1), -4.0f}})
                             {
                                 spMeshSurface* quad =
                                     Square(0.0f, y - 8.0f, -8.0f, y + 8.0f, 8.0f, colour, nullptr);
                                 spSceneOptimiser::Optimise(quad, 0x2);
                                 m_manager->AttachNode(*quad, type);
                             }
                         });
    WritePicture(*picture, "partitions_effects_over_static_scene");
    const uint32_t blue = Drawn(0xFF0000FFu);
    const uint32_t red = Drawn(0xFFFF0000u);
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 0)), blue);
    EXPECT_EQ(At(*picture, mlVector3D(0, 10, 0)), blue);
    EXPECT_EQ(At(*picture, mlVector3D(0, -10, 0)), red);
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 10)), c_black);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    Finish();
}
