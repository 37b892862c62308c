// A laser barrier's look drawn through a scene display, the console device and the whole hardware
// model: its "shieldemitter" model read by the model archive, the laser field under the Effects
// partition and the posts under OpaqueEffects, at the pixels the projection gives; the field hidden
// while the barrier is off. Beside it a tape barrier's band, its four layers added up.

#include "game/creatures/OV_BarrierVisual.h"
#include "game/creatures/OV_OrvTape.h"

#include "tests/game/support/OV_ConsoleGeometrySets.h"
#include "tests/game/support/OV_ScenePictureFixture.h"
#include "tests/render/SP_TestVertexSet.h"
#include "tests/support/UT_NoiseTableGuard.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SceneTreeManager.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "shell/SH_GameConfig.h"
#include "support/UT_Noise.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace barrierDrawingTest
{

// Both windings of two triangles.
constexpr uint16_t c_quadIndices[12] = {0, 1, 2, 2, 1, 3, 2, 1, 0, 3, 1, 2};

// A quad of the part's own x-z plane from (x0, z0) to (x1, z1), named, in its material's colour.
spMeshSurface* PartQuad(const char* name, float x0, float z0, float x1, float z1, const spColor& colour)
{
    spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(4, spVertexSet::Position);
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < 4; ++i)
            group.m_position[i] = mlVector3D((i & 1) != 0 ? x1 : x0, 0.0f, (i & 2) != 0 ? z1 : z0);
    }
    set->Unlock();
    spMaterial material = spMaterialDefault;
    material.m_diffuse = colour;
    spTexture* texture = nullptr;
    spFaceSet* faces[1] = {new spFaceSet(spFaceSet::TriangleList, c_quadIndices, 12)};
    auto* mesh = new spMeshSurface(set, faces, &material, &texture, 1);
    mesh->UpdateBoundingVolume();
    mesh->SetName(name);
    return mesh;
}

// The model's zip: a red laser segment a unit long from 0.3 to 1.2 high, a green post 0.2 wide and
// 1.4 high.
std::string ShieldEmitterModel()
{
    spTest::TestRenderDevice writer;
    spTest::UseMemoryVertexSets(writer);
    spSceneNode root;
    root.SetName("shieldemitter");
    PartQuad("laserfield", 0.0f, 0.3f, 1.0f, 1.2f, spColor(1.0f, 0.0f, 0.0f, 1.0f))->SetParent(&root, spSceneNode::c_last);
    PartQuad("emitter", -0.1f, 0.0f, 0.1f, 1.4f, spColor(0.0f, 1.0f, 0.0f, 1.0f))->SetParent(&root, spSceneNode::c_last);
    std::vector<char> buffer(1 << 16);
    hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    hrSerialiser s(&stream);
    root.Serialise(s);
    EXPECT_TRUE(s.Good());
    return hrTest::MakeZip({{"shieldemitter.sbin", std::string(buffer.data(), static_cast<size_t>(stream.Tell()))}});
}

class ovBarrierDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        Write("host/fxmdl/shieldemitter.zip", ShieldEmitterModel());
        m_geometrySets.emplace();
        StartWithFormat(4);
        m_textures = std::make_unique<spTextureArchiveSimple>();
        m_config = std::make_unique<shGameConfig>();
        m_renderStates = std::make_unique<ovRenderStateManager>();
        m_renderStates->InitialiseDevice();
        m_manager = std::make_unique<ovSceneTreeManager>(*m_scene, false, false);
        m_archive = std::make_unique<ovModelArchive>();
        utNoise::Startup([] { return 0u; });
        // The camera 8 back along -x at the beam's height, looking along +x.
        m_camera->SetPosition(mlVector3D(-8.0f, 0.0f, 0.7f));
    }
    void TearDown() override
    {
        m_visuals.clear();
        utNoise::Shutdown();
        m_archive.reset();
        m_manager.reset();
        m_renderStates.reset();
        m_config.reset();
        m_textures.reset();
        StopDevice();
        ScenePictureFixture::TearDown();
        m_geometrySets.reset();
    }

    // The two visuals of a barrier along y from a to b, as the laser barrier makes them.
    void Barrier(const mlVector3D& a, const mlVector3D& b)
    {
        for (const bool posts : {false, true})
        {
            auto visual = std::make_unique<ovBarrierVisual2>();
            ASSERT_NE(visual->GetModel(), nullptr);
            m_manager->AttachNode(*visual, posts ? ovManagedNodeType_OpaqueEffects : ovManagedNodeType_Effects);
            visual->Begin(a, b, 0.0f, posts, false);
            m_visuals.push_back(std::move(visual));
        }
    }
    void SetActive(bool active)
    {
        for (auto& visual : m_visuals)
            visual->SetActive(active);
    }
    static uint32_t Red(uint32_t pixel) { return pixel & 0xFFu; }
    static uint32_t Green(uint32_t pixel) { return pixel >> 8 & 0xFFu; }

    std::unique_ptr<spTextureArchiveSimple> m_textures;
    std::unique_ptr<shGameConfig> m_config;
    std::unique_ptr<ovRenderStateManager> m_renderStates;
    std::unique_ptr<ovSceneTreeManager> m_manager;
    std::unique_ptr<ovModelArchive> m_archive;
    std::vector<std::unique_ptr<ovBarrierVisual2>> m_visuals;
    std::optional<ovTest::ConsoleGeometrySets> m_geometrySets;
    // The tests fill the noise table with their own draws.
    utTest::NoiseTableGuard m_noise;
};

TEST_F(ovBarrierDrawingTest, LaserSegmentsAndPostsShowWhereTheProjectionPutsThem)
{
    // A beam 3.7 long: three segments from y -1.5 to 1.5, posts at y -1.05 and 1.05.
    Barrier(mlVector3D(0.0f, -1.85f, 0.0f), mlVector3D(0.0f, 1.85f, 0.0f));
    SetActive(true);
    auto picture = Draw([] {});
    for (const float y : {-1.4f, -0.6f, 0.0f, 0.4f, 1.4f})
    {
        const uint32_t pixel = At(*picture, mlVector3D(0.0f, y, 0.75f));
        EXPECT_GT(Red(pixel), 0x60u) << y << std::hex << " " << pixel;
        EXPECT_EQ(Green(pixel), 0u) << y;
    }
    // The posts above the field and below it.
    for (const float y : {-1.05f, 1.05f})
        for (const float z : {0.15f, 1.3f})
        {
            const uint32_t pixel = At(*picture, mlVector3D(0.0f, y, z));
            EXPECT_GT(Green(pixel), 0x60u) << y << ", " << z << std::hex << " " << pixel;
            EXPECT_EQ(Red(pixel), 0u) << y << ", " << z;
        }
    // Beyond the segments, between the ends, and above the posts: nothing.
    for (const mlVector3D& p : {mlVector3D(0.0f, 1.65f, 0.75f), mlVector3D(0.0f, -1.65f, 0.75f),
                                mlVector3D(0.0f, 0.0f, 1.5f), mlVector3D(0.0f, 1.05f, 1.6f)})
        EXPECT_EQ(At(*picture, p), 0u) << p.y << ", " << p.z;
}

TEST_F(ovBarrierDrawingTest, SwitchedOffOnlyThePostsShow)
{
    Barrier(mlVector3D(0.0f, -1.85f, 0.0f), mlVector3D(0.0f, 1.85f, 0.0f));
    auto picture = Draw([] {});
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 0.75f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 1.4f, 0.75f)), 0u);
    EXPECT_GT(Green(At(*picture, mlVector3D(0.0f, 1.05f, 0.75f))), 0x60u);
    // A short beam gets no posts: nothing at all.
    m_visuals.clear();
    Barrier(mlVector3D(0.0f, -1.2f, 0.0f), mlVector3D(0.0f, 1.2f, 0.0f));
    SetActive(true);
    auto shortBeam = Draw([] {});
    EXPECT_GT(Red(At(*shortBeam, mlVector3D(0.0f, 0.5f, 0.75f))), 0x60u);
    EXPECT_EQ(At(*shortBeam, mlVector3D(0.0f, 1.1f, 0.75f)), 0u);
    EXPECT_EQ(At(*shortBeam, mlVector3D(0.0f, -1.1f, 0.15f)), 0u);
}

TEST_F(ovBarrierDrawingTest, ATapesBandAddsItsFourLayersBetweenItsEnds)
{
    ovOrvTape band;
    band.Calibrate(mlVector3D(0.0f, -2.0f, 0.7f), mlVector3D(0.0f, 2.0f, 0.7f), false, 0.33f);
    auto picture = Draw([&] { band.Render(); });
    // Three layers of 0.4 and one of 0.3, untextured here, add up past white inside the band.
    for (const mlVector3D& p : {mlVector3D(0.0f, 0.0f, 0.7f), mlVector3D(0.0f, -1.9f, 0.45f),
                                mlVector3D(0.0f, 1.9f, 0.95f)})
    {
        const uint32_t pixel = At(*picture, p);
        EXPECT_GT(Red(pixel), 0xE0u) << p.y << ", " << p.z << std::hex << " " << pixel;
        EXPECT_GT(Green(pixel), 0xE0u) << p.y << ", " << p.z;
    }
    for (const mlVector3D& p : {mlVector3D(0.0f, 0.0f, 1.1f), mlVector3D(0.0f, 0.0f, 0.3f),
                                mlVector3D(0.0f, 2.2f, 0.7f), mlVector3D(0.0f, -2.2f, 0.7f)})
        EXPECT_EQ(At(*picture, p), 0u) << p.y << ", " << p.z;
}

} // namespace barrierDrawingTest
