#pragma once
// The menu items' test screens (tests/data/ui/menus.tui and its binary copy menus.bui, with the string
// table menus.stt): "options" holds a centred simple menu of a toggle line, a slider line and a plain
// line; "main" holds the status bar and a static menu of three choices with icons; "items" holds a
// background of the tiles "A_00" to "A_19", a fade, a heading of three sections ("K", "I", "G", two
// leading), a text, a flashing text, four images, a main menu of two choices centred at y 300, and a
// name-entry grid of 3 x 5 cells round (320, 150) with its one-choice menu from x 100 to 500 at y 60;
// "texts" holds a status bar, a drum menu of "a" to "d" at (200, 200) with 1.5 lines above and below 10
// apart, a centred label "j" at (320, 100), the high-score table, the credits roll of credits.txt over 10
// seconds, a centred sliding text "jj" / "a" in the box 100 to 300 wide whose top is 100 below the
// display's top, a left one "a" with cursor, a typed block "ab" / "cd", a list of two blocks of 2 and 3
// lines 20 high from (100, 100), three strings and a dummy. The
// textures the items name are placeholders of fixed sizes, and the font "bankgothic" has sized glyphs on a
// 512 x 64 texture: the letters 'a' to 'j' are 10 to 100 pixels wide at the simple menu's and the status
// bar's scale 0.63, the digits '1' to '9' 10 to 90 and '0' 100 pixels at the static menu's scale 1.3, and a
// line is 16 pixels high at 0.63. The text control hangs each line's glyphs below its position.

#include "tests/render/extras/fonts/SP_FontTestFiles.h"

#include "game/ui/OV_UIItemList.h"

#include "ui/OV_UISystem.h"
#include "ui/QK_Item.h"
#include "ui/QK_Screen.h"
#include "ui/QK_System.h"

#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "support/TS_StringTable.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace ovTest
{

struct MenuTexture
{
    const char* name;
    int width;
    int height;
};

inline constexpr const char* c_menuFontTexture = "menufont";

// Every texture the test screens name, at its size.
inline constexpr MenuTexture c_menuTextures[] = {
    {"/userinterface/menus/arrow", 16, 16},
    {"/userinterface/slider/bluslider_spine_end", 8, 16},
    {"/userinterface/slider/bluslider_spine_cross", 16, 16},
    {"/userinterface/slider/bluslider", 64, 16},
    {"/userinterface/menus/brack_big", 128, 32},
    {"/userinterface/menus/brack_big_blu_fill", 128, 32},
    {"/userinterface/menus/brack_big_red_fill", 128, 32},
    {"/userinterface/menus/bighilite", 16, 32},
    {"/userinterface/icons/locked", 32, 32},
    {"/userinterface/icons/play", 24, 16},
    {"/userinterface/icons/load", 32, 32},
    {"/userinterface/icons/extras", 32, 32},
    {"/userinterface/menus/brack_sml", 10, 20},
    {"/userinterface/menus/brack_sml_fill_blu", 16, 16},
    {"/userinterface/statusbar/orv_logo", 32, 24},
    {"/userinterface/statusbar/but_line_sml_vline", 4, 16},
    {"/userinterface/menus/smlhilite", 8, 16},
    {"/userinterface/menus/brack_sml_fill_red", 16, 16},
    {"/userinterface/menus/but_line_sml_fill_blu", 16, 16},
    {"/userinterface/menus/but_line_sml_fill_red", 16, 16},
    {"/userinterface/pictures/photo", 64, 64},
    {"/userinterface/menus/up_dn_arrow", 16, 8},
    {"/userinterface/common/controller", 512, 256},
    {"/userinterface/common/iconquin", 16, 16},
    {"/userinterface/common/iconWyck", 20, 24},
    {"/userinterface/pictures/weapon0", 32, 32},
    {"/userinterface/pictures/weapon1", 32, 32},
    {"/userinterface/pictures/weapon2", 32, 32},
    {"A_00", 128, 128},
    {"A_01", 128, 128},
    {"A_02", 128, 128},
    {"A_03", 128, 128},
    {"A_04", 128, 128},
    {"A_05", 128, 128},
    {"A_06", 128, 128},
    {"A_07", 128, 128},
    {"A_08", 128, 128},
    {"A_09", 128, 128},
    {"A_10", 128, 128},
    {"A_11", 128, 128},
    {"A_12", 128, 128},
    {"A_13", 128, 128},
    {"A_14", 128, 128},
    {"A_15", 128, 128},
    {"A_16", 128, 128},
    {"A_17", 128, 128},
    {"A_18", 128, 128},
    {"A_19", 128, 128},
    {c_menuFontTexture, 512, 64},
};

// A texture of a fixed size and no image.
class PlaceholderTexture : public spTexture
{
public:
    PlaceholderTexture(const char* name, int width, int height)
        : spTexture(name, name), m_width(width), m_height(height)
    {
    }
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }

private:
    int m_width;
    int m_height;
};

// A console texture of the size, opaque white.
inline spTexture* WhiteMenuPicture(const MenuTexture& texture)
{
    auto* made = new spTextureNative_Playstation2(texture.width, texture.height, 32);
    uint32_t* texels = made->GetConverterData().m_imageData[0]->m_data;
    std::fill(texels, texels + texture.width * texture.height, 0x80FFFFFFu);
    return made;
}

// Holds exactly the textures it is given (owned); any other name cannot be had.
class MenuTextureArchive : public spTextureArchiveSimple
{
public:
    using Maker = std::function<spTexture*(const MenuTexture&)>;

    explicit MenuTextureArchive(const Maker& maker = {})
    {
        for (const MenuTexture& texture : c_menuTextures)
            m_textures[texture.name] =
                maker ? maker(texture) : new PlaceholderTexture(texture.name, texture.width, texture.height);
    }
    ~MenuTextureArchive() override
    {
        for (auto& entry : m_textures)
            delete entry.second;
    }
    spTexture* GetTexture(const char* name) override
    {
        auto found = m_textures.find(name);
        return found != m_textures.end() ? found->second : nullptr;
    }
    // Takes the texture out, so that its name cannot be had.
    void Forget(const char* name)
    {
        auto found = m_textures.find(name);
        if (found == m_textures.end())
            return;
        delete found->second;
        m_textures.erase(found);
    }

private:
    std::map<std::string, spTexture*> m_textures;
};

// The font file of "bankgothic" described above.
inline std::string MenuFontBytes()
{
    constexpr float c_width = 512.0f;
    constexpr float c_glyphHeight = 16.0f / (0.63f * 64.0f);
    spxFont font;
    font.SetLoadTextures(false);
    for (int i = 0; i < 10; ++i)
    {
        const float letter = 10.0f * static_cast<float>(i + 1) / (0.63f * c_width);
        spxFontGlyph glyph = spTest::Glyph(0.0f, 0.0f, letter, c_glyphHeight);
        font.AddGlyph(&glyph, static_cast<uint16_t>('a' + i));
        const float digit = 10.0f * static_cast<float>(i == 0 ? 10 : i) / (1.3f * c_width);
        glyph = spTest::Glyph(0.0f, 0.0f, digit, c_glyphHeight);
        font.AddGlyph(&glyph, static_cast<uint16_t>('0' + i));
    }
    // For the heading's scale 0.5: 'B' to 'K' 10 to 100 pixels wide, ' ' 5 and ']' 10, so " ] " is 20.
    for (int i = 0; i < 10; ++i)
    {
        spxFontGlyph glyph =
            spTest::Glyph(0.0f, 0.0f, 10.0f * static_cast<float>(i + 1) / (0.5f * c_width), c_glyphHeight);
        font.AddGlyph(&glyph, static_cast<uint16_t>('B' + i));
    }
    for (const auto& [character, pixels] : {std::pair<char, float>{' ', 5.0f}, {']', 10.0f}})
    {
        spxFontGlyph glyph = spTest::Glyph(0.0f, 0.0f, pixels / (0.5f * c_width), c_glyphHeight);
        font.AddGlyph(&glyph, static_cast<uint16_t>(character));
    }
    // The cursor '_' 10 pixels wide at 0.63.
    spxFontGlyph cursor = spTest::Glyph(0.0f, 0.0f, 10.0f / (0.63f * c_width), c_glyphHeight);
    font.AddGlyph(&cursor, static_cast<uint16_t>('_'));
    // The text control measures "A" to learn the texture's size.
    spxFontGlyph glyph = spTest::Glyph(0.0f, 0.0f, 10.0f / c_width, c_glyphHeight);
    font.AddGlyph(&glyph, static_cast<uint16_t>('A'));
    font.SetTextureName(c_menuFontTexture);
    return spTest::FontBytes(font);
}

// A file of tests/data/ui/ in the checkout at the folder.
inline std::string ReadUIDataFile(const char* name, const std::string& checkout = ORV_SOURCE_DIR)
{
    std::ifstream in(checkout + "/tests/data/ui/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The test screens' world: the files in the host folder, the archive, the font manager, the string
// table and the UI system with the game's items and the plain screen class. Made inside a test fixture
// that has a host folder; write puts a file into it.
class MenuScreens
{
public:
    using Write = std::function<void(const std::string& path, const std::string& bytes)>;

    // The checkout's files are read from the folder.
    MenuScreens(const Write& write, const MenuTextureArchive::Maker& maker = {}, bool binary = false,
                const std::string& checkout = ORV_SOURCE_DIR)
        : m_archive(maker)
    {
        write("host/FONTS/BANKGOTHIC.SBN", MenuFontBytes());
        for (const char* name : {"menus.tui", "menus.bui", "menus.stt", "credits.txt"})
            write(std::string("host/") + name, ReadUIDataFile(name, checkout));
        spxFontManager::Startup("/fonts", true);
        {
            hrTextFileInputStream stream("menus.stt");
            hrSerialiser ser(&stream);
            m_strings.Serialise(ser);
        }
        tessel::stringtable::SetDefaultStringTable(&m_strings);
        ovUISystem::SetScreenList({c_screens, 1});
        ovUIItemList::Install();
        ovUISystem::Startup("menus", binary ? OVUISystemDataType_Binary : OVUISystemDataType_Text, "", false);
    }
    ~MenuScreens()
    {
        ovUISystem::Shutdown(false);
        ovUISystem::SetScreenList({});
        ovUISystem::SetItemList({});
        tessel::stringtable::SetDefaultStringTable(nullptr);
        spxFontManager::Shutdown();
    }
    MenuScreens(const MenuScreens&) = delete;
    MenuScreens& operator=(const MenuScreens&) = delete;

    static ovUISystem& UI() { return *ovUISystem::GetInstance(); }
    static qkSystem& System() { return *UI().GetSystem(); }
    static qkScreen& Screen(const char* name) { return *System().GetScreen(name); }
    template <typename Item>
    static Item& Get(const char* screen, const char* item)
    {
        return *qkItemCast<Item>(Screen(screen).GetItem(item));
    }
    // Shows the screen and runs one update of the seconds.
    static void Show(const char* screen, float seconds = 0.0f)
    {
        UI().GoToScreen(screen);
        System().Update(seconds);
    }

    MenuTextureArchive m_archive;
    tessel::stringtable::StringTable m_strings;

private:
    static inline const ovUIFactoryEntry<qkScreen> c_screens[] = {{"Screen", &ovUIRegisterClass<qkScreen, qkScreen>}};
};

} // namespace ovTest
