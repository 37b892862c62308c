// The level's sun: its state gathered from a "SunState" object, what a new state builds (blocks, flare
// texture, saved palette), and its drawing through a whole console device and the GS model, the camera
// at (-50, 0, 0) looking along +x at a sun at the origin: the glow, and the flare multiplying a
// mid-grey frame by twice its palette texture's colours unless the world, a collision entity or the
// sub-level keeps it hidden.

#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_ScenePictureFixture.h"
#include "tests/physics/PL_TestParticle.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/effects/OV_SunVisual.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_TextureSource.h"

#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "physics/PL_CollisionModelSphere.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace sunVisualTest
{

const char* const c_sunDictionary =
    "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
    "\t~SunState\n\t{\n\t\tInteger \"False\" \"Enabled\" 0 \"\"\n\t\tString \"False\" \"Position\" \"0 0 0\" \"\"\n"
    "\t\tFloat \"False\" \"Radius\" 0 \"\"\n\t\tString \"False\" \"Color0\" \"1 1 1 1\" \"\"\n"
    "\t\tString \"False\" \"Color1\" \"1 1 1 1\" \"\"\n\t\tString \"False\" \"Texture0\" \"\" \"\"\n"
    "\t\tString \"False\" \"Texture1\" \"\" \"\"\n\t}\n}\n";

// A database of one sun of the given value lines, with only the keys named in its file dictionary.
std::string SunDatabase(const std::string& keys, const std::string& values)
{
    return "3505\n~IncludedFiles\n{\n\t\"sun.tmd\"\n}\n~FileDictionary\n{\n\t~SunState\n\t{\n" + keys +
           "\t}\n}\n~Instances\n{\n\t~SunState\n\t{\n\t\tObjectId:       1\n" + values + "\t}\n}\n";
}

class ovSunStateTest : public ovTest::GameFolder
{
protected:
    void TearDown() override
    {
        dkDictionaryManager::RemoveAllDictionaries();
        ovTest::GameFolder::TearDown();
    }
};

} // namespace sunVisualTest

using namespace sunVisualTest;

TEST_F(ovSunStateTest, TheSevenKeysAreGatheredAndMissingOnesTakeTheirDefaults)
{
    const std::string all = "\t\t\"Enabled\"\n\t\t\"Position\"\n\t\t\"Radius\"\n\t\t\"Color0\"\n\t\t\"Color1\"\n"
                            "\t\t\"Texture0\"\n\t\t\"Texture1\"\n";
    const struct
    {
        const char* name;
        std::string keys;
        std::string values;
        bool enabled;
        float x, radius, glowRed;
        const char* flare;
    } cases[] = {
        {"every key", all,
         "\t\tNotDefault 7\n\t\tNotDefault \"40 -12 18\"\n\t\tNotDefault 3\n\t\tNotDefault \"1 0.5 0.25 1\"\n"
         "\t\tDefault\n\t\tNotDefault \"SunGlow\"\n\t\tNotDefault \"SunFlare\"\n",
         true, 40.0f, 3.0f, 1.0f, "SunFlare"},
        {"disabled", all, "\t\tNotDefault 0\n\t\tNotDefault \"1 2 3\"\n\t\tDefault\n\t\tNotDefault \"0.5 0 0 1\"\n"
                          "\t\tDefault\n\t\tDefault\n\t\tDefault\n",
         false, 1.0f, 0.0f, 0.5f, ""},
        {"no Enabled key", "\t\t\"Radius\"\n", "\t\tNotDefault 2\n", false, 0.0f, 2.0f, 1.0f, ""},
        {"no key", "", "", false, 0.0f, 0.0f, 1.0f, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Write("host/sun.tmd", c_sunDictionary);
        Write("host/Sun.tdb", SunDatabase(c.keys, c.values));
        dkDatabase database;
        ASSERT_TRUE(utLoadDatabase(&database, "Sun"));
        dkObject* object = database.GetFirstObject();
        ASSERT_NE(object, nullptr);
        ovSunState state;
        state.m_texture0 = "left over";
        state.Gather(*object);
        EXPECT_EQ(state.m_enabled, c.enabled);
        EXPECT_FLOAT_EQ(state.m_position.x, c.x);
        EXPECT_FLOAT_EQ(state.m_radius, c.radius);
        EXPECT_FLOAT_EQ(state.m_color0.r, c.glowRed);
        EXPECT_FLOAT_EQ(state.m_color1.g, 1.0f);
        EXPECT_STREQ(state.m_texture1.c_str(), c.flare);
        dkDictionaryManager::RemoveAllDictionaries();
    }
}

namespace sunVisualTest
{

// The flare's palette entries: mid grey (no change), white (twice as bright), dark grey (half), and
// the texture's bands of four columns each: grey, white, dark, grey.
constexpr uint32_t c_grey = 0xFF808080u;
constexpr uint32_t c_white = 0xFFFFFFFFu;
constexpr uint32_t c_dark = 0xFF404040u;
constexpr int c_bandEntries[4] = {3, 9, 17, 3};

// Native textures by name: "glow" (32-bit white), "flare" (8-bit, the bands above), "flare4" (4-bit).
class NativeArchive : public spTextureArchive
{
public:
    spTexture* GetTexture(const char* name) override
    {
        const std::string key = name;
        auto found = m_textures.find(key);
        if (found != m_textures.end())
            return found->second.get();
        std::unique_ptr<spTextureNative_Playstation2> texture;
        if (key == "glow")
            texture = std::make_unique<spTextureNative_Playstation2>(0xFFFFFFFFu);
        else if (key == "flare")
            texture = Flare();
        else if (key == "flare4")
            texture = std::make_unique<spTextureNative_Playstation2>(16, 16, 4);
        else
            return nullptr;
        return (m_textures[key] = std::move(texture)).get();
    }
    void DeleteTexture(spTexture*) override {}
    void DeleteTexture(const char*) override {}
    void AddTexture(spTexture*) override {}
    void RemoveTexture(spTexture*) override {}
    spTexture* CreateTexture(const char*) override { return nullptr; }

    static std::unique_ptr<spTextureNative_Playstation2> Flare()
    {
        auto texture = std::make_unique<spTextureNative_Playstation2>(16, 16, 8);
        auto* texels = reinterpret_cast<uint8_t*>(texture->GetConverterData().m_imageData[1]->m_data);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                texels[y * 16 + x] = static_cast<uint8_t>(c_bandEntries[x / 4]);
        uint32_t entries[256] = {};
        entries[3] = c_grey;
        entries[9] = c_white;
        entries[17] = c_dark;
        texture->SetPaletteEntryArray(entries);
        return texture;
    }

    std::map<std::string, std::unique_ptr<spTextureNative_Playstation2>> m_textures;
};

// Reports a hit at a set fraction of every segment.
class Wall : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    bool HasRayTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D&, const mlVector3D&) override
    {
        if (m_fraction < result.m_time)
            result.m_time = m_fraction;
    }
    float m_fraction = 2.0f;
};

class ovSunVisualTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_archive = std::make_unique<NativeArchive>();
        m_source = std::make_unique<ovTextureSource>();
        m_ground = std::make_unique<ovTest::GroundScene>();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new Wall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        m_state.m_enabled = true;
        m_state.m_radius = 1.0f;
        m_state.m_color0 = spColor(1.0f, 0.0f, 0.0f, 1.0f);
        m_state.m_texture1 = "flare";
    }
    void TearDown() override
    {
        m_ground.reset();
        // The device lets the textures go first.
        if (m_device != nullptr)
            StopDevice();
        m_source.reset();
        m_archive.reset();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ScenePictureFixture::TearDown();
    }

    // The sun drawn over a frame cleared to grey 0x40.
    std::unique_ptr<gsPicture> DrawSun(ovSunVisual& sun)
    {
        return Draw(
            [&]
            {
                m_device->ClearViewport(spClearFlag_Colour | spClearFlag_Depth, 0xFF404040u, 1.0f, 0);
                sun.Render();
            });
    }

    // The pixel at texture coordinates (u, v) of the flare of half size h round the origin.
    uint32_t Flare(const gsPicture& picture, float u, float v, float h = 2.5f) const
    {
        return At(picture, mlVector3D(0.0f, h * (2.0f * u - 1.0f), h * (2.0f * v - 1.0f)));
    }

    // The four bands' pixels along v = 0.875, clear of the glow.
    std::array<uint32_t, 4> Bands(const gsPicture& picture) const
    {
        return {Flare(picture, 0.125f, 0.875f), Flare(picture, 0.375f, 0.875f), Flare(picture, 0.625f, 0.875f),
                Flare(picture, 0.875f, 0.875f)};
    }

    std::unique_ptr<NativeArchive> m_archive;
    std::unique_ptr<ovTextureSource> m_source;
    std::deque<plTestParticle> m_particles;
    std::deque<plCollisionModelSphere> m_spheres;
    std::unique_ptr<ovTest::GroundScene> m_ground;
    Wall* m_wall = nullptr;
    ovSunState m_state;
};

uint32_t Grey(uint32_t level)
{
    return level * 0x010101u;
}

} // namespace sunVisualTest

TEST_F(ovSunVisualTest, ANewStateBuildsBothBlocksTheFlareTextureAndItsSavedPalette)
{
    ovSunVisual sun;
    EXPECT_FALSE(sun.HasAttribute(spSceneNodeAttribute_Visible));
    EXPECT_EQ(sun.GetGlowBlock(), nullptr);
    m_state.m_texture0 = "glow";
    sun.SetSunState(m_state);
    EXPECT_TRUE(sun.HasAttribute(spSceneNodeAttribute_Visible));
    ASSERT_NE(sun.GetGlowBlock(), nullptr);
    EXPECT_EQ(sun.GetGlowBlock()->GetTexture(), m_archive->m_textures["glow"].get());
    EXPECT_EQ(sun.GetGlowBlock()->GetPixelBlendMode(), spPixelBlendMode_Alpha);
    EXPECT_TRUE(sun.GetGlowBlock()->GetDepthTest());
    EXPECT_FALSE(sun.GetGlowBlock()->GetDepthWrite());
    spTextureNative_Playstation2* flare = m_archive->m_textures["flare"].get();
    EXPECT_EQ(sun.GetFlareTexture(), flare);
    ASSERT_NE(sun.GetFlareBlock(), nullptr);
    EXPECT_EQ(sun.GetFlareBlock()->GetTexture(), flare);
    EXPECT_EQ(sun.GetFlareBlock()->GetPixelBlendMode(), spPixelBlendMode_MultiplyAlpha2X);
    EXPECT_FALSE(sun.GetFlareBlock()->GetDepthTest());
    EXPECT_FALSE(sun.GetFlareBlock()->GetDepthWrite());
    // The saved palette holds the texture's own colours; the texture now carries its channel palettes.
    const std::unique_ptr<spTextureNative_Playstation2> original = NativeArchive::Flare();
    ASSERT_NE(sun.GetSavedPalette(), nullptr);
    const uint32_t* own = original->PaletteImageData(0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(sun.GetSavedPalette()[i] & 0xFFFFFFu, own[i] & 0xFFFFFFu) << i;
    EXPECT_TRUE(flare->HasOption(spTexture::Option_RGBInAlphaCLUTs));

    // The same state again, and on a second visual: the same colours.
    sun.SetSunState(m_state);
    ovSunVisual other;
    other.SetSunState(m_state);
    for (const ovSunVisual* visual : {&sun, &other})
    {
        ASSERT_NE(visual->GetSavedPalette(), nullptr);
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(visual->GetSavedPalette()[i] & 0xFFFFFFu, own[i] & 0xFFFFFFu) << i;
    }

    // A disabled state hides the node; a flare texture without a 256-entry palette, or none, keeps
    // no palette.
    const struct
    {
        const char* flareName;
        bool texture;
    } cases[] = {{"flare4", true}, {"missing", false}, {"", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.flareName);
        m_state.m_enabled = false;
        m_state.m_texture1 = c.flareName;
        sun.SetSunState(m_state);
        EXPECT_FALSE(sun.HasAttribute(spSceneNodeAttribute_Visible));
        EXPECT_EQ(sun.GetFlareTexture() != nullptr, c.texture);
        EXPECT_EQ(sun.GetSavedPalette(), nullptr);
        ASSERT_NE(sun.GetFlareBlock(), nullptr);
    }
}

TEST_F(ovSunVisualTest, TheGlowShowsAndTheFlareMultipliesTheGreyByTwiceItsColours)
{
    ovSunVisual sun;
    sun.SetSunState(m_state);
    auto picture = DrawSun(sun);
    // Grey texels leave the grey, white ones double it, dark ones halve it.
    // Outside the flare the grey stays: the frame's own grey, g.
    const uint32_t g = Flare(*picture, 0.5f, 1.2f) & 0xFFu;
    EXPECT_NEAR(static_cast<double>(g), 64.0, 1.0);
    EXPECT_EQ(Flare(*picture, 0.5f, 1.2f), Grey(g));
    const auto bands = Bands(*picture);
    EXPECT_EQ(bands[0], Grey(g)) << std::hex << bands[0];
    EXPECT_EQ(bands[1], Grey(g * 255 >> 7)) << std::hex << bands[1];
    EXPECT_EQ(bands[2], Grey(g * 64 >> 7)) << std::hex << bands[2];
    EXPECT_EQ(bands[3], Grey(g)) << std::hex << bands[3];
    // The glow: red at the sun.
    const uint32_t glow = At(*picture, mlVector3D(0, 0, 0.2f));
    EXPECT_GT(glow & 0xFFu, 0x40u) << std::hex << glow;
    EXPECT_EQ(glow >> 8 & 0xFFu, glow >> 16 & 0xFFu) << std::hex << glow;
}

TEST_F(ovSunVisualTest, TheWorldOrAnEntityBetweenTheSunAndTheCameraHidesTheFlareButNotTheGlow)
{
    ovSunVisual sun;
    sun.SetSunState(m_state);
    plCollisionMaterial* things = plCollisionManager::CreateMaterial("things");
    const struct
    {
        const char* name;
        float fraction;
        mlVector3D entity; // x above 0: none
        bool flare;
    } cases[] = {
        {"nothing", 2.0f, mlVector3D(1, 0, 0), true},
        {"world at the sun", 0.0f, mlVector3D(1, 0, 0), false},
        {"world half way", 0.5f, mlVector3D(1, 0, 0), false},
        {"world at the camera", 1.0f, mlVector3D(1, 0, 0), false},
        {"world past the camera", 1.5f, mlVector3D(1, 0, 0), true},
        {"entity on the way", 2.0f, mlVector3D(-25, 0, 0), false},
        {"entity aside", 2.0f, mlVector3D(-25, 10, 0), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_wall->m_fraction = c.fraction;
        plCollisionEntity* entity = nullptr;
        if (c.entity.x <= 0.0f)
        {
            plPhysicsKinematicParticle& particle = m_particles.emplace_back();
            particle.SetPosition(c.entity);
            plCollisionModelSphere& model = m_spheres.emplace_back(mlVector3DZero, 1.0f);
            entity = plCollisionManager::CreateCollisionEntity(&particle, &model, things);
            ASSERT_NE(entity, nullptr);
            // A game entity has its owner as user data; the sight test ignores none.
            entity->SetUserData(&sun);
        }
        auto picture = DrawSun(sun);
        const uint32_t g = Flare(*picture, 0.5f, 1.2f) & 0xFFu;
        EXPECT_EQ(Bands(*picture)[1], c.flare ? Grey(g * 255 >> 7) : Grey(g)) << std::hex << Bands(*picture)[1];
        EXPECT_EQ(Bands(*picture)[2], c.flare ? Grey(g * 64 >> 7) : Grey(g)) << std::hex << Bands(*picture)[2];
        EXPECT_GT(At(*picture, mlVector3D(0, 0, 0.2f)) & 0xFFu, 0x40u);
        if (entity != nullptr)
            plCollisionManager::DestroyCollisionEntity(entity);
    }
}

TEST_F(ovSunVisualTest, OnSubLevelSevenTheFlareShowsOnlyFromTheFarSideOfTheLevel)
{
    const mlVector3D far(-83.0f, 0, 0);
    const mlVector3D farther(-200.0f, 5, 5);
    const mlVector3D near(-82.9f, 0, 0);
    const struct
    {
        int32_t subLevel;
        const mlVector3D* camera;
        bool allowed;
    } cases[] = {{3, nullptr, true}, {7, &far, true}, {7, &farther, true}, {7, &near, false}, {7, nullptr, false},
                 {6, &near, true}};
    for (const auto& c : cases)
        EXPECT_EQ(ovSunVisual::FlareAllowedOnSubLevel(c.subLevel, c.camera), c.allowed)
            << c.subLevel << " " << (c.camera != nullptr ? c.camera->x : 0.0f);

    // Without a game there is no first view: on sub-level 7 the glow alone.
    ovSunVisual sun;
    sun.SetSunState(m_state);
    ovMetaGameTransientData::SetSubLevel(7);
    auto picture = DrawSun(sun);
    EXPECT_EQ(Bands(*picture)[1], Flare(*picture, 0.5f, 1.2f));
    EXPECT_GT(At(*picture, mlVector3D(0, 0, 0.2f)) & 0xFFu, 0x40u);
}
