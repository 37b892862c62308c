// library: orv_game
// Arbitrary bytes as the UI system's data file, read as "fuzz.bui" (binary) and as "fuzz.tui" (text)
// through ovUISystem with the tests' screen and item classes, the plain screen, the game's screens (read
// only; of them just the splash is shown, the others fetch items that the data must hold) and menu
// items (the sound system started quiet for their feedback sounds, a texture archive that has none). A
// small good file "inc" in both forms is there to be included, and the input may include itself or the
// other form; damage ends the reading quietly. The menu read is then shown and driven with key repeat for a
// few frames; nothing may crash, hang, read outside the data or leave a heap block behind. The 3D scene
// items and the briefing book read their data as they are but stand still when shown: their actors,
// models and voice lines come from the front end's archives and player, which the harness has none of.

#include "fuzz/FUZZ_Harness.h"

#include "tests/ui/QK_TestClasses.h"

#include "game/frontend/OV_UIScreenList.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_Screen.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/ui/OV_Item3DScene.h"
#include "game/ui/OV_Item3DSceneViewer.h"
#include "game/ui/OV_ItemFlashCards.h"
#include "game/ui/OV_UIItemList.h"

#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Trace.h"

#include "ui/OV_UISystem.h"
#include "ui/QK_System.h"

#include "render/extras/textures/SP_TextureArchive.h"

#include "files/HR_Serialiser.h"

#include <cstdint>

namespace
{

// The tests' screens, then the game's list.
constexpr int c_screenCount = 2 + ovUIScreenList::c_count;
ovUIFactoryEntry<qkScreen> g_screens[c_screenCount] = {
    {"TestScreen", &ovUIRegisterClass<qkTest::TestScreen, qkScreen>},
    {"Screen", &ovUIRegisterClass<qkScreen, qkScreen>}};
// The tests' items, then the game's list.
constexpr int c_itemCount = 2 + ovUIItemList::c_count;
ovUIFactoryEntry<qkItem> g_items[c_itemCount] = {
    {"TestItem", &ovUIRegisterClass<qkTest::TestItem, qkItem>},
    {"OtherItem", &ovUIRegisterClass<qkTest::OtherItem, qkItem>}};

// The menus' feedback sounds.
const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~UI_Select\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"select\"\n}\n"
                           "1\n~UI_Navigate\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"navigate\"\n}\n"
                           "1\n~UI_Cancel\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"cancel\"\n}\n"
                           "1\n~UI_Invalid\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"invalid\"\n}\n}\n";

const char c_include[] = "~UISystem\n{\n\tVersion = 1\n\t~TestScreen \"inc\"\n\t{\n\t\tVersion = 2:3\n\t\t1\n"
                         "\t\t\"i\" 0 0\n\t\t~TestItem \"i\"\n\t\t{\n\t\t\tVersion = 1:2\n\t\t\t\"visible "
                         "active\"\n\t\t\t\"$main\"\n\t\t\t0 0\n\t\t}\n\t}\n}\n";

void Run(OVUISystemDataType type);

// The item as read, doing nothing when shown.
template <typename Item>
class ReadOnly : public Item
{
public:
    bool LoadResources() override { return false; }
    bool UnloadResources() override { return false; }
    void Update(float) override {}
    void Render() override {}
    void ExecTransition_MoveIn() override {}
    void ExecTransition_Active() override {}
    void ExecTransition_MoveOut() override {}
    void ExecTransition_Inactive() override {}
};

template <typename Item>
void StandIn(const kswString& type)
{
    for (ovUIFactoryEntry<qkItem>& entry : g_items)
        if (type == entry.m_type)
            entry.m_register = &ovUIRegisterClass<ReadOnly<Item>, qkItem>;
}

// The images look their textures up here; none can be had.
class NoTextures : public spTextureArchiveSimple
{
public:
    spTexture* GetTexture(const char*) override { return nullptr; }
};

void Setup()
{
    fuzz::HostFolder::Make("ui-data");
    kswSetTraceMask(0);
    static shGameConfig s_config;
    s_config.m_enableCantor = false;
    static shRandom s_random;
    static NoTextures s_textures;
    ovTransientOptions::SetLanguage(ovLanguageName_EnglishUK);
    fuzz::HostFolder::Write("soundlst.txt", reinterpret_cast<const uint8_t*>(c_soundList),
                            sizeof(c_soundList) - 1);
    ovSoundSystem3::Startup(60.0f);
    ovSoundSystem3::PostStartup();
    ovSoundSystem3::CreateMicrophone(nullptr, 0);
    for (int i = 0; i < ovUIItemList::c_count; ++i)
        g_items[2 + i] = ovUIItemList::g_entries[i];
    for (int i = 0; i < ovUIScreenList::c_count; ++i)
        g_screens[2 + i] = ovUIScreenList::g_entries[i];
    StandIn<ovItem3DSceneModel>(ovItem3DSceneModel::s_type);
    StandIn<ovItem3DSceneAjents>(ovItem3DSceneAjents::s_type);
    StandIn<ovItem3DSceneViewer>(ovItem3DSceneViewer::s_type);
    StandIn<ovItemFlashCards>(ovItemFlashCards::s_type);
    ovUISystem::SetScreenList({g_screens, c_screenCount});
    ovUISystem::SetItemList({g_items, c_itemCount});
    fuzz::HostFolder::Write("inc.tui", reinterpret_cast<const uint8_t*>(c_include), sizeof(c_include) - 1);
    // The binary twin of the include, written from the text one; the first reading also makes what
    // the file library keeps for good.
    ovUISystem::Startup("inc", OVUISystemDataType_Text, "", false);
    static char s_binary[1024];
    hrBinaryMemoryOutputStream stream(s_binary, sizeof(s_binary));
    {
        hrSerialiser ser(&stream);
        ovUISystem::GetInstance()->GetSystem()->Serialise(ser);
    }
    ovUISystem::Shutdown(false);
    fuzz::HostFolder::Write("inc.bui", reinterpret_cast<const uint8_t*>(s_binary),
                            static_cast<size_t>(stream.Tell()));
}

void Run(OVUISystemDataType type)
{
    ovUISystem::Startup("fuzz", type, "", false);
    ovUISystem* ui = ovUISystem::GetInstance();
    qkSystem& system = *ui->GetSystem();
    for (const char* name : {"main", "options", "items", "texts", "inc", "a"})
    {
        const qkScreen* screen = system.GetScreen(name);
        if (screen == nullptr ||
            !(screen->GetType() == qkScreen::s_type || screen->GetType() == qkTest::TestScreen::s_type ||
              screen->GetType() == ovScreenSplash::s_type))
            continue;
        ui->GoToScreen(name);
        ovUIMenuControls controls;
        for (int frame = 0; frame < 8; ++frame)
        {
            controls.m_down[frame & 3] = (frame & 4) == 0;
            controls.m_pressed[frame & 3] = true;
            controls.m_horizontal = static_cast<float>(frame % 3) - 1.0f;
            controls.m_accept = frame == 5;
            controls.m_back = frame == 6;
            ui->ProcessControls(controls);
            ui->Update(0.25f);
            ui->Render();
        }
    }
    ovUISystem::Shutdown(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HeapCheck check;
    fuzz::HostFolder::Write("fuzz.bui", data, size);
    fuzz::HostFolder::Write("fuzz.tui", data, size);
    Run(OVUISystemDataType_Binary);
    Run(OVUISystemDataType_Text);
    return 0;
}
