#pragma once
// The pre-game menus of tests/data/ui/premenus.tui over the briefing fixture's world (agents, sights and
// cube actors, executor helper): the game's screen list with plain screens ("Screen") standing in for the
// screens other flows own, each screen moving in and out at once. "MainMenuScreen" has five choices,
// "CharacterScreen" two agents and the four mode headings, "LevelScreen" five missions over two map
// halves, "WeaponScreen" six trainings with their cube models, typed descriptions and four icon sets,
// "BossScreen" five bosses, "PersonnelScreen" a credits roll of 2 s, "HighScoreScreen" a heading and
// "HertzScreen" three choices. A data file of the same folder can take its place (Start), and a pad
// can be plugged in (PlugPad).

#include "tests/game/support/OV_BriefingScreens.h"
#include "tests/game/support/OV_PluggedPad.h"

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/frontend/OV_UIScreenList.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/ui/OV_ItemMenu.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <vector>

namespace ovTest
{

class PreGameMenusFixture : public BriefingFixture
{
protected:
    static constexpr float c_step = 1.0f / 50.0f;

    void SetUp() override
    {
        BriefingFixture::SetUp();
        Start("premenus");
        ovMetaGamePersistentData::ResetToInitialValues();
        ovMetaGameTransientData::SetMode(1);
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
        Sounds();
    }
    void TearDown() override
    {
        m_pad.reset();
        ovMetaGamePersistentData::ResetToInitialValues();
        ovMetaGameTransientData::SetMode(0);
        BriefingFixture::TearDown();
    }

    // The UI system on tests/data/ui/<name>.tui with the string table of the folder.
    void Start(const char* name, const char* strings = "briefing.stt")
    {
        StopScreens();
        Write("host/FONTS/BANKGOTHIC.SBN", MenuFontBytes());
        const std::string file = std::string(name) + ".tui";
        for (const std::string& each : {file, std::string(strings), std::string("credits.txt")})
            Write("host/" + each, ReadUIDataFile(each.c_str()));
        m_textures = std::make_unique<MenuTextureArchive>();
        spxFontManager::Startup("/fonts", true);
        {
            hrTextFileInputStream stream(strings);
            hrSerialiser ser(&stream);
            m_strings.Serialise(ser);
        }
        tessel::stringtable::SetDefaultStringTable(&m_strings);
        m_screens.assign(ovUIScreenList::g_entries, ovUIScreenList::g_entries + ovUIScreenList::c_count);
        m_screens.push_back({"Screen", &ovUIRegisterClass<qkScreen, qkScreen>});
        ovUISystem::SetScreenList({m_screens.data(), static_cast<int>(m_screens.size())});
        ovUIItemList::Install();
        ovUISystem::Startup(kswString(name), OVUISystemDataType_Text, "", true);
    }

    // Pad 0 read by an input manager before each update, so that a test presses start.
    void PlugPad()
    {
        std::ifstream map(std::string(ORV_SOURCE_DIR "/disc/ORV2/INPUTMAP/PS2.TSM"), std::ios::binary);
        std::stringstream bytes;
        bytes << map.rdbuf();
        Write("host/inputmap/ps2.tsm", bytes.str());
        m_pad = std::make_unique<PluggedPad>(c_step);
    }
    // A command's button down for one update, then up.
    void Press(host::PadButton button)
    {
        padPorts::SetButton(0, button, true);
        Step(0.0f);
        padPorts::SetButton(0, button, false);
        if (m_pad)
            m_pad->Read();
    }

    static const kswString& Current() { return System().GetCurrentScreen()->GetName(); }
    static bool Running() { return UI().IsActive(); }
    template <typename Class>
    static Class& ScreenAs(const char* name)
    {
        return *static_cast<Class*>(&Screen(name));
    }
    static ovItemMenu& Menu(const char* screen, const char* menu) { return Get<ovItemMenu>(screen, menu); }
    // Updates the menus for the seconds on the virtual clock.
    void Step(float seconds = c_step)
    {
        Advance(seconds);
        if (m_pad)
            m_pad->Read();
        UI().Update(seconds);
    }
    void Input(qkInput input)
    {
        System().ProcessInput(input, 0);
        Step();
    }
    void Select(ovItemMenu& menu, int choice)
    {
        menu.SetCurrentChoice(choice);
        Input(qkInput_Accept);
    }
    // The UI sounds started since the last call, in order.
    std::vector<ovSoundList::soundIDlist> Sounds()
    {
        std::vector<std::pair<uint32_t, ovSoundList::soundIDlist>> started;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
        {
            const ovSoundNode& node = ovOneShotSoundPlayer::Node(i);
            if (node.GetUniqueID() > m_soundsSeen)
                started.emplace_back(node.GetUniqueID(), node.GetSoundID());
        }
        std::sort(started.begin(), started.end());
        std::vector<ovSoundList::soundIDlist> sounds;
        for (const auto& entry : started)
        {
            sounds.push_back(entry.second);
            m_soundsSeen = entry.first;
        }
        return sounds;
    }

private:
    std::unique_ptr<PluggedPad> m_pad;
    std::vector<ovUIFactoryEntry<qkScreen>> m_screens;
    uint32_t m_soundsSeen = 0;
};

} // namespace ovTest
