// library: orv_game
// Arbitrary bytes as the scrolling text file of a credits screen: the screen of one scrolling-text item
// is read through ovUISystem, shown and run for a few frames with back pressed on the last; a damaged
// file leaves the item without lines, moving out. Nothing may crash, hang, read outside the data or
// leave a heap block behind.

#include "fuzz/FUZZ_Harness.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/ui/OV_ItemTextScrolling.h"
#include "game/ui/OV_UIItemList.h"

#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Trace.h"

#include "ui/OV_UISystem.h"
#include "ui/QK_Screen.h"
#include "ui/QK_System.h"

#include <cstdint>
#include <vector>

namespace
{

const ovUIFactoryEntry<qkScreen> c_screens[] = {{"Screen", &ovUIRegisterClass<qkScreen, qkScreen>}};

const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~UI_Cancel\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"cancel\"\n}\n}\n";

const char c_screen[] = "~UISystem\n{\n\tVersion = 1\n\t~Screen \"credits\"\n\t{\n\t\tVersion = 2\n"
                        "\t\t\"roll\"\t4\t4\n\t\t~OVItemTextScrolling \"roll\"\n\t\t{\n\t\t\tVersion = 1:1\n"
                        "\t\t\t\"active visible \"\n\t\t\t\"fuzz.txt\"\t0.05\n\t\t}\n\t}\n}\n";

void Setup()
{
    fuzz::HostFolder::Make("scrolling-text");
    kswSetTraceMask(0);
    static shGameConfig s_config;
    s_config.m_enableCantor = false;
    static shRandom s_random;
    ovTransientOptions::SetLanguage(ovLanguageName_EnglishUK);
    fuzz::HostFolder::Write("soundlst.txt", reinterpret_cast<const uint8_t*>(c_soundList), sizeof(c_soundList) - 1);
    ovSoundSystem3::Startup(60.0f);
    ovSoundSystem3::PostStartup();
    ovSoundSystem3::CreateMicrophone(nullptr, 0);
    ovUISystem::SetScreenList({c_screens, 1});
    ovUIItemList::Install();
    fuzz::HostFolder::Write("credits.tui", reinterpret_cast<const uint8_t*>(c_screen), sizeof(c_screen) - 1);
    // The first reading makes what the file library keeps for good.
    static const uint8_t c_warmUp[] = "0a\r\n1b";
    fuzz::HostFolder::Write("fuzz.txt", c_warmUp, sizeof(c_warmUp) - 1);
    ovUISystem::Startup("credits", OVUISystemDataType_Text, "credits", false);
    ovUISystem::GetInstance()->Update(0.5f);
    ovUISystem::Shutdown(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HeapCheck check;
    fuzz::HostFolder::Write("fuzz.txt", data, size);
    // The lines read straight from a block of exactly the data's size.
    {
        std::vector<char> block(data, data + size);
        std::vector<ovItemTextScrollingLine> lines;
        const char* why = nullptr;
        ovItemTextScrolling::ParseLines(block.data(), block.size(), lines, why);
    }
    ovUISystem::Startup("credits", OVUISystemDataType_Text, "credits", false);
    ovUISystem* ui = ovUISystem::GetInstance();
    for (int frame = 0; frame < 8; ++frame)
    {
        ovUIMenuControls controls;
        controls.m_back = frame == 7;
        ui->ProcessControls(controls);
        ui->Update(0.25f);
        ui->Render();
    }
    ovUISystem::Shutdown(false);
    return 0;
}
