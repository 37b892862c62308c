// Sub-scenes, procedural textures and the render-surface utilities through a whole console device and
// the GS model: surfaces made and freed, the device's camera state given back, channels written and
// copied, and what the textures leave in their surfaces' pixels.

#include "game/materials/OV_ProceduralTextureArchive.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/materials/OV_CellularSimulations2D.h"
#include "game/materials/OV_ProceduralTextureBehaviours.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_RenderSurfaceUtil.h"

#include "render/device/SP_Immediate.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_ParticleEmitter.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

// Adds nothing to ovGame. The archive tests make one before the archive, which puts its textures
// into this game's sub-scene slots without being handed the game.
class SubSceneGame : public ovGame
{
};

// A console device, the scene-node factory, the effect manager and the game's random sequence.
class ProceduralFixture : public spTest::PS2DrawingFixture
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxEffectManager::Startup();
        StartWithFormat(4);
        // Immediate mode keeps its own device pointer, so it is set once StartWithFormat has made
        // the device and cleared in TearDown before the device stops.
        spImmediate::SetDevice(m_device);
        // A fixed seed makes the particle draws, and so the pictures, the same on every run.
        m_random.Seed(5);
    }
    void TearDown() override
    {
        spImmediate::SetDevice(nullptr);
        // A test may already have stopped the console device to put another in its place.
        if (m_device != nullptr)
            StopDevice();
        spxEffectManager::Startup();
        spSceneNodeFactory::Shutdown();
        // The sub-level is static and outlasts the test, so it is put back for the next one.
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        PS2DrawingFixture::TearDown();
    }

    // Runs the work inside a device frame and lets the GS finish it.
    void InFrame(const std::function<void()>& work)
    {
        // Surfaces are read with Pixels after this returns, because the drawing reaches GS memory
        // only once the frame has been run through.
        m_device->BeginFrame();
        work();
        m_device->EndFrame();
        Frame();
    }

    // The 32-bit pixels of a texture surface, alpha included.
    static std::vector<uint32_t> Pixels(spRenderSurface& surface)
    {
        // The cast is unchecked: the surface must be a texture surface made by the console device.
        // Pixels come row by row, so (x, y) is at y * width + x.
        const spGSSurfaceInfo& info = static_cast<spTextureRenderSurface_PlayStation2&>(surface).GetSurfaceInfo();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < info.height; ++y)
            for (int x = 0; x < info.width; ++x)
                pixels.push_back(Pixel(gs::PSMCT32, info.fbp, info.width, x, y));
        return pixels;
    }

    // Channels 0 to 3 are red, green, blue and alpha: channel 1 of 0x80402010 is 0x20.
    static uint32_t Channel(uint32_t pixel, int c) { return pixel >> (8 * c) & 255u; }

    // The device's viewport and the immediate mode's pixels over the whole surface.
    void SurfaceViewport(const spRenderSurface& surface)
    {
        spDeviceViewport viewport;
        // The current viewport is read first so that the fields not set below keep their values.
        m_device->GetViewport(viewport);
        viewport.x = 0;
        viewport.y = 0;
        viewport.width = surface.GetWidth();
        viewport.height = surface.GetHeight();
        m_device->SetViewport(viewport);
        spImmediate::SetCoordinateRange(spImmediate::CoordinateMode_Pixels, spImmediate::ViewportMode_Viewport);
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
};

using ovSubSceneTest = ProceduralFixture;
using ovRenderSurfaceUtilTest = ProceduralFixture;
using ovProceduralTextureArchiveTest = ProceduralFixture;
using ovProceduralTexturePictureTest = ProceduralFixture;

// A swirling cloud whose alpha-from-green pass can be left out.
class SwirlingCloud : public ovProceduralTexture_SwirlingCloud
{
public:
    explicit SwirlingCloud(bool alphaFromGreen) { m_alphaFromGreen = alphaFromGreen; }
};

} // namespace

TEST_F(ovSubSceneTest, SurfacesNeedASizeAndADeviceThatMakesThem)
{
    // The death tests match the message on stderr, so fatal errors have to be sent there. Each
    // EXPECT_DEATH statement dies in a child process, and the test itself goes on.
    ovTest::FatalToStderr();
    const struct
    {
        int width;
        int height;
    } unsized[] = {{-1, -1}, {-1, 64}, {64, 0}};
    // A resolution is refused if either side is unset at -1 or is 0, even when the other side is
    // usable.
    for (const auto& c : unsized)
    {
        ovSubScene scene;
        scene.SetRenderSurfaceResolution(c.width, c.height);
        EXPECT_DEATH(scene.RenderSurface(),
                     "ovSubScene::RenderSurface\\(\\) -- render surface resolution has not been specified");
    }
    // The recording device takes the console device's place and is expected to give no surface.
    // The message must then name the size, the depth and the texture's own type.
    StopDevice();
    spTest::TestRenderDevice recording;
    ovProceduralTexture_QueenFirePlasma plasma;
    EXPECT_DEATH(plasma.RenderSurface(), "Cannot allocate sub scene render surface.\nWidth \\(128\\), Height \\(128\\), "
                                          "BitDepth \\(32\\)\nType\\(ovProceduralTexture_QueenFirePlasma\\)");
}

TEST_F(ovSubSceneTest, AResolutionOrDepthChangeFreesTheSurface)
{
    ovSubScene scene;
    scene.SetRenderSurfaceResolution(64, 32);
    spRenderSurface* first = scene.RenderSurface();
    ASSERT_NE(first, nullptr);
    // RenderSurface makes the surface on the first call and returns the same one afterwards;
    // FindRenderSurface, used below, only looks and may return null.
    EXPECT_EQ(scene.RenderSurface(), first);
    EXPECT_EQ(first->GetWidth(), 64);
    const struct
    {
        const char* name;
        std::function<void()> change;
        int width;
        int bits;
    } cases[] = {
        {"the same size", [&] { scene.SetRenderSurfaceResolution(64, 32); }, 64, 32},
        {"a new size", [&] { scene.SetRenderSurfaceResolution(32, 16); }, 32, 32},
        {"a new depth", [&] { scene.SetRenderSurfaceBitDepth(16); }, 32, 16},
    };
    // The cases run on one scene, each starting from the state the last one left: 64 × 32, then 32
    // × 16, then 32 × 16 at 16 bits. The first shows that setting even the same size frees the
    // surface.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(scene.RenderSurface(), nullptr);
        c.change();
        EXPECT_EQ(scene.FindRenderSurface(), nullptr);
        spRenderSurface* made = scene.RenderSurface();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetWidth(), c.width);
        EXPECT_EQ(made->GetBitsPerPixel(), c.bits);
    }
    // The scene's viewport follows the last resolution set, so its right edge is at 32.
    EXPECT_EQ(scene.Viewport().GetScreenRect().x1, 32.0f);
}

TEST_F(ovSubSceneTest, TheDeviceCameraStateIsGivenBack)
{
    ovSubScene scene;
    scene.SetRenderSurfaceResolution(64, 64);
    scene.SetBackgroundColor(spColor(0.0f, 1.0f, 0.0f, 1.0f));
    InFrame(
        [&]
        {
            spDeviceViewport viewport;
            viewport.x = 10;
            viewport.y = 20;
            // The sub-scene draws its background over its whole surface all the same.
            viewport.width = 300;
            viewport.height = 200;
            m_device->SetViewport(viewport);
            // The values are unlike one another, so a mix-up would show, and each is exact in
            // binary, so the checks after the update can ask for equality.
            g_ps2CurrentTanHalfFOV = 0.25f;
            g_ps2CurrentFieldOfView = 0.5f;
            g_ps2CurrentNearClip = 0.75f;
            g_ps2CurrentFarClip = 99.0f;
            g_ps2CurrentAspectRatio = 1.25f;
            mlMatrix4x4 matrices[3] = {mlMatrix4x4Identity, mlMatrix4x4Identity, mlMatrix4x4Identity};
            const spRenderTransformState states[3] = {spRenderTransform_WorldToCamera, spRenderTransform_ModelToCamera,
                                                      spRenderTransform_CameraToProjection};
            for (int i = 0; i < 3; ++i)
            {
                // Each matrix gets its own numbers, 1, 2 and 3 in the last row and 0.5, 1 and 1.5
                // in the first, so transforms restored to the wrong state can't pass.
                matrices[i][3].x = static_cast<float>(i + 1);
                matrices[i][0].y = 0.5f * static_cast<float>(i + 1);
                m_device->SetTransform(states[i], matrices[i]);
            }
            ovRenderDeviceTransformState before;
            before.Gather();

            // Draws with the scene's own camera in the middle of a frame that already has camera
            // state set; what Gather reads afterwards must match what it read before.
            scene.UpdateRenderSurface();

            ovRenderDeviceTransformState after;
            after.Gather();
            EXPECT_EQ(after.m_tanHalfFieldOfView, 0.25f);
            EXPECT_EQ(after.m_fieldOfView, 0.5f);
            EXPECT_EQ(after.m_nearClip, 0.75f);
            EXPECT_EQ(after.m_farClip, 99.0f);
            EXPECT_EQ(after.m_aspectRatio, 1.25f);
            EXPECT_EQ(after.m_viewport.x, before.m_viewport.x);
            EXPECT_EQ(after.m_viewport.width, before.m_viewport.width);
            EXPECT_EQ(after.m_viewport.height, before.m_viewport.height);
            for (int row = 0; row < 4; ++row)
            {
                EXPECT_EQ(after.m_worldToCamera[row].x, before.m_worldToCamera[row].x) << row;
                EXPECT_EQ(after.m_worldToCamera[row].y, before.m_worldToCamera[row].y) << row;
                EXPECT_EQ(after.m_modelToCamera[row].x, before.m_modelToCamera[row].x) << row;
                EXPECT_EQ(after.m_modelToCamera[row].y, before.m_modelToCamera[row].y) << row;
                EXPECT_EQ(after.m_cameraToScreen[row].x, before.m_cameraToScreen[row].x) << row;
                EXPECT_EQ(after.m_cameraToScreen[row].y, before.m_cameraToScreen[row].y) << row;
            }
        });
    // The surface holds the background over every pixel, opaque.
    const std::vector<uint32_t> pixels = Pixels(*scene.RenderSurface());
    ASSERT_EQ(pixels.size(), 64u * 64u);
    for (uint32_t pixel : pixels)
        ASSERT_EQ(pixel & 0xFFFFFFu, pixels[0] & 0xFFFFFFu);
    // The background is pure green: any red would mean that something besides the background was
    // drawn.
    EXPECT_GT(Channel(pixels[0], 1), 100u);
    EXPECT_EQ(Channel(pixels[0], 0), 0u);
}

TEST_F(ovRenderSurfaceUtilTest, FillBufferWritesTheMaskedChannelsOnly)
{
    spRenderSurface* surface = m_device->CreateRenderSurface(32, 16, 32, spRenderSurfaceType_Texture, nullptr);
    ASSERT_NE(surface, nullptr);
    // FillBuffer is called once on a surface that has ended its frame, so that it must begin and
    // end one itself, and once inside an open frame, which it must leave open.
    for (bool rendering : {false, true})
    {
        SCOPED_TRACE(rendering);
        InFrame(
            [&]
            {
                // Remembered before the surface becomes the target, to check that the device draws
                // to the same target again at the end.
                spRenderSurface* target = m_device->GetRenderTarget();
                surface->BeginFrame();
                SurfaceViewport(*surface);
                // The clear leaves alpha at 0, so any alpha found later comes from FillBuffer.
                m_device->ClearViewport(spClearFlag_Colour, 0x00204060u, 1.0f, 0);
                if (!rendering)
                    surface->EndFrame();
                // The mask opens the alpha byte alone; red, green and blue have to stay as
                // cleared.
                ovRenderSurfaceUtil::FillBuffer(*surface, 0xFF000000u);
                // A surface that was rendering still is; one that was not was ended again.
                EXPECT_EQ(surface->IsRendering(), rendering);
                if (rendering)
                    surface->EndFrame();
                EXPECT_EQ(m_device->GetRenderTarget(), target);
            });
        const std::vector<uint32_t> pixels = Pixels(*surface);
        for (uint32_t pixel : pixels)
        {
            ASSERT_EQ(pixel & 0xFFFFFFu, pixels[0] & 0xFFFFFFu);
            ASSERT_NE(pixel >> 24, 0u);
        }
        // A fill that ignored the mask would leave the colour channels white.
        EXPECT_NE(pixels[0] & 0xFFFFFFu, 0xFFFFFFu);
    }
    m_device->DeleteRenderSurface(surface);
}

TEST_F(ovRenderSurfaceUtilTest, MoveGreenToAlphaCopiesEveryPixelsGreen)
{
    // Whole pages (128 x 64 is two across and two down), a width a multiple of 16 and not, and parts
    // of pages across and down: the 16-bit view covers the surface's pages whatever its size.
    const struct
    {
        int width;
        int height;
    } sizes[] = {{128, 64}, {32, 16}, {40, 16}, {72, 40}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(size.width);
        const int width = size.width;
        const int height = size.height;
        spRenderSurface* surface =
            m_device->CreateRenderSurface(width, height, 32, spRenderSurfaceType_Texture, nullptr);
        ASSERT_NE(surface, nullptr);
        InFrame(
            [&]
            {
                surface->BeginFrame();
                SurfaceViewport(*surface);
                // No texture, opaque blending and no depth test: the squares' colours go into the
                // surface as they are, alpha included.
                m_device->SetTexture(0, nullptr);
                m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
                m_device->SetRenderOption(spRenderOption_DepthTest, false);
                // Squares of four pixels, each its own green, red and blue from its place and alpha low.
                for (int y = 0; y < height; y += 4)
                    for (int x = 0; x < width; x += 4)
                    {
                        // Green runs from 20 to 249, so it stays above the alpha of 16 everywhere.
                        // At x = 4, y = 8 it is 20 + (12 + 56) % 230 = 88.
                        const auto green = static_cast<uint32_t>(20 + (3 * x + 7 * y) % 230);
                        // Red and blue fit their bytes at the largest size: the last square starts
                        // at x = 124, which gives red 248, and y stays below 64.
                        const uint32_t colour =
                            0x10000000u | static_cast<uint32_t>(2 * x) << 16 | green << 8 | static_cast<uint32_t>(y);
                        const spScreenVertex a{static_cast<float>(x), static_cast<float>(y), colour, 0.0f, 0.0f};
                        const spScreenVertex b{static_cast<float>(x + 4), static_cast<float>(y + 4), colour, 0.0f,
                                               0.0f};
                        m_device->RenderRect(a, b);
                    }
                surface->EndFrame();
            });
        const std::vector<uint32_t> before = Pixels(*surface);
        // The surface is both source and destination, so the copy must not disturb the green it is
        // reading.
        InFrame([&] { ovRenderSurfaceUtil::MoveGreenToAlpha(*surface, *surface); });
        const std::vector<uint32_t> after = Pixels(*surface);
        ASSERT_EQ(after.size(), before.size());
        int differing = 0;
        int wrong = 0;
        for (size_t i = 0; i < after.size(); ++i)
        {
            // Counted instead of asserted for each pixel, so a failure prints one number and not
            // thousands of lines. A pixel can count twice, once for changed colour and once for
            // wrong alpha.
            wrong += (after[i] & 0xFFFFFFu) != (before[i] & 0xFFFFFFu) ? 1 : 0;
            wrong += Channel(after[i], 3) != Channel(before[i], 1) ? 1 : 0;
            differing += Channel(before[i], 3) != Channel(before[i], 1) ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0);
        // In the picture before the move no pixel's alpha equals its green, so a move that did
        // nothing would fail at every pixel.
        EXPECT_EQ(differing, static_cast<int>(after.size()));
        m_device->DeleteRenderSurface(surface);
    }
}

TEST_F(ovProceduralTextureArchiveTest, EachSubLevelGetsItsTextures)
{
    // The address of a texture's create function serves as its key: the archive stores it beside
    // the texture and finds the texture by it.
    const ovProceduralTextureCreateFunction swirl = &ovProceduralTexture_SwirlingCloud::CreateProceduralTexture;
    const ovProceduralTextureCreateFunction dezev = &ovProceduralTexture_DezevFireyProjectile::CreateProceduralTexture;
    const ovProceduralTextureCreateFunction smoke = &ovProceduralTexture_SmokeCloud::CreateProceduralTexture;
    const ovProceduralTextureCreateFunction plasma = &ovProceduralTexture_QueenFirePlasma::CreateProceduralTexture;
    const struct
    {
        int subLevel;
        std::vector<const char*> types;
        std::vector<ovProceduralTextureCreateFunction> creates;
    } cases[] = {
        {22,
         {"ovProceduralTexture_SwirlingCloud", "ovProceduralTexture_DezevFireyProjectile",
          "ovProceduralTexture_SmokeCloud"},
         {swirl, dezev, smoke}},
        {27, {"ovProceduralTexture_SwirlingCloud"}, {swirl}},
        {18, {"ovProceduralTexture_QueenFirePlasma"}, {plasma}},
        {30, {}, {}},
        {7, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.subLevel);
        // The archive takes no arguments and picks its textures by the current sub-level, so this
        // must be set before it is constructed.
        ovMetaGameTransientData::SetSubLevel(c.subLevel);
        // The game is declared outside the archive's block so that its slots can still be looked
        // at after the archive is destroyed.
        SubSceneGame game;
        {
            ovProceduralTextureArchive archive;
            const auto& textures = archive.GetTextures();
            ASSERT_EQ(textures.size(), c.types.size());
            for (size_t i = 0; i < textures.size(); ++i)
            {
                EXPECT_STREQ(textures[i].m_texture->GetTypeInformation().m_name, c.types[i]);
                EXPECT_EQ(textures[i].m_create, c.creates[i]);
                // Made with its surface, in the game's slots in the order made.
                EXPECT_NE(textures[i].m_texture->FindRenderSurface(), nullptr);
                EXPECT_EQ(game.GetSubScene(static_cast<int>(i)), textures[i].m_texture);
            }
            // All four functions are tried at each sub-level, through the archive and through the
            // free function, so textures that should be absent are checked as well.
            for (ovProceduralTextureCreateFunction create : {swirl, dezev, smoke, plasma})
            {
                const bool held = std::find(c.creates.begin(), c.creates.end(), create) != c.creates.end();
                EXPECT_EQ(archive.FindTexture(create) != nullptr, held);
                EXPECT_EQ(ovProceduralTextureArchive_FindTexture(create) != nullptr, held);
            }
            if (c.subLevel == 22)
            {
                // The fire ball's orb draws with the swirling cloud's surface.
                auto* fireBall = static_cast<ovProceduralTexture_DezevFireyProjectile*>(archive.FindTexture(dezev));
                // A null stem would crash the next check, so the test stops here instead.
                ASSERT_NE(fireBall->GetOrb()->GetStem(), nullptr);
                EXPECT_EQ(fireBall->GetOrb()->GetStem()->GetTexture(),
                          ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>());
                // The three textures take slots 0 to 2, so the next slot is empty.
                EXPECT_EQ(game.GetSubScene(3), nullptr);
            }
        }
        // Destroying the archive must empty every slot, or the game would hold pointers to deleted
        // textures. The free function then has no archive to search and gives null.
        for (int slot = 0; slot < ovGame::c_subSceneSlots; ++slot)
            EXPECT_EQ(game.GetSubScene(slot), nullptr);
        EXPECT_EQ(ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>(), nullptr);
    }
}

TEST_F(ovProceduralTexturePictureTest, AnEmptySmokeCloudLeavesItsStripsAlphaInTheSurface)
{
    ovProceduralTexture_SmokeCloud smoke;
    // The game's frames start from the default block: the device takes 32-bit vertex colours, without
    // which an alpha below 128 reaches the GS as 0 and the strips fail the alpha test.
    InFrame(
        [&]
        {
            ovRenderStateManager::ApplyDefaultBlock();
            smoke.UpdateRenderSurface();
        });
    const std::vector<uint32_t> pixels = Pixels(*smoke.RenderSurface());
    ASSERT_EQ(pixels.size(), 256u * 256u);
    // Every cell 0: each vertex's alpha 63, which the GS writes as the pixels' alpha over the opaque
    // black background, its colour added at that alpha.
    const uint32_t alpha = Channel(pixels[128 * 256 + 128], 3);
    EXPECT_LT(alpha, 64u);
    EXPECT_GT(alpha, 0u);
    for (uint32_t pixel : pixels)
        ASSERT_EQ(Channel(pixel, 3), alpha);
    // Untextured here: white added at that alpha, twice (both layers), grey in every channel.
    const uint32_t centre = pixels[128 * 256 + 128];
    // Two layers add up to more than a single one at that alpha would give.
    EXPECT_GT(Channel(centre, 0), alpha);
    EXPECT_EQ(Channel(centre, 0), Channel(centre, 1));
    EXPECT_EQ(Channel(centre, 1), Channel(centre, 2));
}

TEST_F(ovProceduralTexturePictureTest, TheSwirlingCloudsAlphaIsItsGreen)
{
    // The same particles drawn twice from the same draws: once as they are, once with the green moved
    // into the alpha and the (missing, so white) overlay drawn over the colour.
    std::vector<uint32_t> pictures[2];
    // Pass 0 leaves the green where it is, pass 1 moves it into the alpha. The cloud is destroyed
    // at the end of each pass, so the second pass doesn't update the first one's particles.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Seeded before the cloud is made, and followed by the same 45 steps (1.5 seconds), so
        // both passes have the same particles in the same places.
        m_random.Seed(11);
        SwirlingCloud cloud(pass == 1);
        for (int step = 0; step < 45; ++step)
            spxEffectManager::Update(1.0f / 30.0f);
        InFrame([&] { cloud.UpdateRenderSurface(); });
        pictures[pass] = Pixels(*cloud.RenderSurface());
    }
    int lit = 0;
    for (size_t i = 0; i < pictures[0].size(); ++i)
    {
        // The alpha of the second picture is compared with the green of the first, because the
        // overlay has changed the second picture's own colours.
        ASSERT_EQ(Channel(pictures[1][i], 3), Channel(pictures[0][i], 1)) << i;
        // Without enough lit pixels two black pictures would pass the comparison above.
        lit += Channel(pictures[0][i], 1) > 8 ? 1 : 0;
    }
    EXPECT_GT(lit, 100);
}

TEST_F(ovProceduralTexturePictureTest, TheDezevsFireBallBurnsOrangeRoundAWhiteCentreOnBlack)
{
    // This sub-level's archive holds both the fire ball and the swirling cloud that its orb draws
    // with.
    ovMetaGameTransientData::SetSubLevel(22);
    SubSceneGame game;
    ovProceduralTextureArchive archive;
    ovProceduralTexture* swirl = archive.FindTexture(&ovProceduralTexture_SwirlingCloud::CreateProceduralTexture);
    ovProceduralTexture* fire = archive.FindTexture(&ovProceduralTexture_DezevFireyProjectile::CreateProceduralTexture);
    ASSERT_NE(swirl, nullptr);
    ASSERT_NE(fire, nullptr);
    // A third of a second of the game: the orb's and the halo's particles spread round the centre.
    for (int frame = 0; frame < 10; ++frame)
    {
        // Three steps of 1/30 second before each of the ten frames: thirty updates, or one second
        // of effect time.
        for (int step = 0; step < 3; ++step)
            spxEffectManager::Update(1.0f / 30.0f);
        InFrame(
            [&]
            {
                ovRenderStateManager::ApplyDefaultBlock();
                // The cloud is updated first because the fire ball's orb uses the cloud's surface
                // as its texture; the other way round it would show the previous frame's cloud.
                swirl->UpdateRenderSurface();
                fire->UpdateRenderSurface();
            });
    }
    const std::vector<uint32_t> pixels = Pixels(*fire->RenderSurface());
    ASSERT_EQ(pixels.size(), 128u * 128u);
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * 128 + x)]; };
    // White in the middle, every pixel's alpha full.
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(Channel(at(64, 64), c), 240u) << c;
    int orange = 0;
    for (uint32_t pixel : pixels)
    {
        // Alpha 0x80 is 1.0 on the GS, so this is full opacity and not half.
        ASSERT_EQ(Channel(pixel, 3), 0x80u);
        const uint32_t r = Channel(pixel, 0);
        const uint32_t g = Channel(pixel, 1);
        const uint32_t b = Channel(pixel, 2);
        // Orange needs a strong red, green at least 40 below it and blue at least 20 below green:
        // (220, 120, 40) counts, while white (255, 255, 255) fails as 255 is less than 295.
        orange += r >= 180 && r >= g + 40 && g >= b + 20 ? 1 : 0;
    }
    EXPECT_GT(orange, 500);
    // The corners stay black.
    EXPECT_EQ(at(0, 0) & 0xFFFFFFu, 0u);
    // Opposite corners are enough to show that the glow ends inside the surface instead of being
    // cut off at its edge.
    EXPECT_EQ(at(127, 127) & 0xFFFFFFu, 0u);
}
