#pragma once
// The pre-game globe's test world on the recording device and the virtual clock: the briefing
// fixture's device, animation library and executor helper (its screens stopped), a texture archive of
// placeholders for the globe's seven textures and "comet" (each 8 x 4 pixels, the bracket corner 4 x 6)
// with the font "bankgothic" of the menu tests (a line 16 × 0.225 / 0.63 pixels high at the globe's
// scale), the pre-game context with an empty animation configuration, the model "UISpaceSphere", the
// test-made "AnimProto_world" (its nine named nodes below a root) with "AnimSourceSet_world" ("missions"
// 1 s, "zoom" 1 s, "options" 2 s, "training" 1 s, "coop" 0.5 s), and the globe data in text form:
//
//   location A: five panels; panel 0 "ab" over a frame (100, 400)-(300, 380) typing "abc"; panel 1 "cd"
//   over (100, 280)-(300, 270) (two lines) typing "ab", "cd", "" and "efg"; panels 2 to 4 "a" over small frames;
//   crosshair (400, 300)
//   location B: panels "bb" / "ab" and "cc" / "a"; crosshair (10, 20)
//   location C: one panel "dd" / "abc"
//   location D: none

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/game/support/OV_BriefingScreens.h"
#include "tests/game/support/OV_MaterialDatabases.h"
#include "tests/render/SP_TestVertexSet.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/ui/OV_UIGlobeText.h"

#include "support/UT_RegionAndBroadcast.h"

#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"

#include <map>
#include <string>

namespace ovTest
{

inline constexpr MenuTexture c_globeTextures[] = {
    {"/userinterface/globedata/45bracket", 4, 6},   {"/userinterface/globedata/brack_line", 8, 4},
    {"/userinterface/globedata/textline", 8, 4},    {"/userinterface/globedata/sml_target1", 8, 4},
    {"/userinterface/globedata/sml_target2", 8, 4}, {"/userinterface/globedata/sml_target3", 8, 4},
    {"/userinterface/globedata/dotlline", 8, 4},    {"/userinterface/globedata/comet", 8, 4},
    {c_menuFontTexture, 512, 64},
};

// Exactly the globe's textures and the font's.
class GlobeTextureArchive : public spTextureArchiveSimple
{
public:
    GlobeTextureArchive()
    {
        for (const MenuTexture& texture : c_globeTextures)
            m_textures[texture.name] = new PlaceholderTexture(texture.name, texture.width, texture.height);
    }
    ~GlobeTextureArchive() override
    {
        for (auto& entry : m_textures)
            delete entry.second;
    }
    spTexture* GetTexture(const char* name) override
    {
        auto found = m_textures.find(name);
        return found != m_textures.end() ? found->second : nullptr;
    }

private:
    std::map<std::string, spTexture*> m_textures;
};

inline ovUIGlobeTextBlock GlobePanel(float headingY, const char* heading, float left, float top, float right,
                                     float bottom, const char* body)
{
    ovUIGlobeTextBlock block;
    block.m_headingY = headingY;
    block.m_heading = heading;
    block.m_left = left;
    block.m_top = top;
    block.m_right = right;
    block.m_bottom = bottom;
    block.m_body = body;
    return block;
}

using GlobeLocations = ovUIGlobeTextLocationRecord[ovUIGlobeTextLocation_Count];

// The locations described above.
inline void MakeGlobeLocations(GlobeLocations& locations)
{
    for (ovUIGlobeTextLocationRecord& location : locations)
        location = ovUIGlobeTextLocationRecord();
    locations[0].m_blocks = {GlobePanel(420.0f, "ab", 100.0f, 400.0f, 300.0f, 380.0f, "abc"),
                             GlobePanel(300.0f, "cd", 100.0f, 280.0f, 300.0f, 270.0f, "ab\ncd\n\nefg"),
                             GlobePanel(150.0f, "a", 50.0f, 140.0f, 90.0f, 120.0f, "a"),
                             GlobePanel(110.0f, "a", 50.0f, 100.0f, 90.0f, 80.0f, "a"),
                             GlobePanel(70.0f, "a", 50.0f, 60.0f, 90.0f, 40.0f, "a")};
    locations[0].m_crossHairX = 400.0f;
    locations[0].m_crossHairY = 300.0f;
    locations[0].m_equaliserX = 1.0f;
    locations[0].m_equaliserY = 2.0f;
    locations[1].m_blocks = {GlobePanel(420.0f, "bb", 100.0f, 400.0f, 300.0f, 380.0f, "ab"),
                             GlobePanel(300.0f, "cc", 100.0f, 280.0f, 300.0f, 200.0f, "a")};
    locations[1].m_crossHairX = 10.0f;
    locations[1].m_crossHairY = 20.0f;
    locations[2].m_blocks = {GlobePanel(420.0f, "dd", 100.0f, 400.0f, 300.0f, 380.0f, "abc")};
}

// The locations written in text form.
inline std::string GlobeDataText(GlobeLocations& locations)
{
    std::string buffer(1 << 16, '\0');
    hrTextMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    {
        hrSerialiser ser(&stream);
        ovUIGlobeText::Serialise(ser, locations, "test");
        EXPECT_TRUE(ser.Good());
    }
    buffer.resize(static_cast<size_t>(stream.Tell()));
    return buffer;
}

// The locations written in binary form.
inline std::string GlobeDataBinary(GlobeLocations& locations)
{
    return hrTest::WriteBinaryBytes([&](hrSerialiser& ser) { ovUIGlobeText::Serialise(ser, locations, "test"); },
                                    1 << 16);
}

inline std::string GlobeDataText()
{
    GlobeLocations locations;
    MakeGlobeLocations(locations);
    return GlobeDataText(locations);
}

class GlobeFixture : public BriefingFixture
{
protected:
    static constexpr const char* c_dataFile = "host/userinterface/globedata/globedata";
    // A body line's height at the globe's scale.
    static constexpr float c_lineHeight = 16.0f * 0.225f / 0.63f;

    void SetUp() override
    {
        BriefingFixture::SetUp();
        StopScreens();
        m_device.SetVertexSetMaker(&spTest::MakeMemoryVertexSet, &spTest::DropMemoryVertexSet);
        // The stationary lights of the pre-game run on display refreshes.
        utRegionAndBroadcast::SetCodeFileReader(
            [](const kswString&, int32_t& region)
            {
                region = utRegion_Europe;
                return utRegionAndBroadcast::ReadResult_Ok;
            });
        utRegionAndBroadcast::Startup();
        m_globeTextures = std::make_unique<GlobeTextureArchive>();
        spxFontManager::Startup("/fonts", true);
        ovTransientOptions::SetGameContext(ovGameContext_PreGame);
        WriteEmptyMaterialDatabases(m_top / "host");
        Write("host/userinterface/uidata/pregame/demo/AnimManagerConfig.stxt", "Version:        \t2\n\n");
        Write(std::string(c_dataFile) + ".tgd", GlobeDataText());
        WriteSphere();
        Prototype("AnimProto_world", {"latlongdaddy", "camera_sight", "cube6_1", "cube6_2", "corona3_1", "globe_camera",
                                      "globe_interest", "globe", "grid_daddy"});
        SourceSet("AnimSourceSet_world",
                  {{"missions", 1.0f}, {"zoom", 1.0f}, {"options", 2.0f}, {"training", 1.0f}, {"coop", 0.5f}});
        m_scene = new spScene;
        m_camera = new spCamera;
        m_camera->SetParent(m_scene);
        m_device.Take();
    }
    void TearDown() override
    {
        delete m_scene;
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        spxFontManager::Shutdown();
        m_globeTextures.reset();
        ovTransientOptions::SetGameContext(ovGameContext_None);
        BriefingFixture::TearDown();
    }

    // "host/userinterface/common/UISpaceSphere.zip": a root "UISpaceSphere".
    void WriteSphere()
    {
        spSceneNode root;
        root.SetName("UISpaceSphere");
        const std::string scene = hrTest::WriteBinaryBytes([&](hrSerialiser& s) { root.Serialise(s); }, 1 << 16);
        Write("host/userinterface/common/UISpaceSphere.zip", hrTest::MakeZip({{"UISpaceSphere.sbin", scene}}));
    }

    std::unique_ptr<GlobeTextureArchive> m_globeTextures;
    spScene* m_scene = nullptr;
    spCamera* m_camera = nullptr;
};

} // namespace ovTest
