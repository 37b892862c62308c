// The front end's UI data on the disc: what tools/make-frontend copies from tools/frontend/, every
// screen of a listed class holding the items its class fetches, and every picture it names.

#include "game/frontend/OV_UIScreenList.h"
#include "game/frontend/screens/OV_Screen.h"
#include "game/ui/OV_UIGlobeText.h"
#include "game/ui/OV_UIItemList.h"

#include "tests/files/HR_TestFolder.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include "ui/OV_UISystem.h"
#include "ui/QK_Item.h"
#include "ui/QK_Screen.h"
#include "ui/QK_System.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const fs::path c_sources = fs::path(ORV_SOURCE_DIR) / "tools" / "frontend" / "uidata";
const fs::path c_disc = fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2" / "USERINTERFACE";

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The files of the sources: "ingame/00ingame.tui", ..., "briefings/00docks/00docks.tui", the
// pre-game's credits; only the UI data files when asked.
std::vector<fs::path> FlowFiles(bool uiDataOnly = false)
{
    std::vector<fs::path> files;
    for (const auto& file : fs::recursive_directory_iterator(c_sources))
        if (file.is_regular_file() && (!uiDataOnly || file.path().extension() == ".tui"))
            files.push_back(fs::relative(file.path(), c_sources));
    std::sort(files.begin(), files.end());
    return files;
}

class ovFrontEndDataTest : public hrTest::Folder
{
};

TEST_F(ovFrontEndDataTest, TheDiscHoldsEachFlowFileAsTheSourcesHaveIt)
{
    const std::vector<fs::path> files = FlowFiles();
    ASSERT_EQ(files.size(), 7u);
    for (const fs::path& file : files)
    {
        const fs::path disc =
            c_disc / "UIDATA" / Upper(file.parent_path().string()) / Upper(file.filename().string());
        ASSERT_TRUE(fs::exists(disc)) << disc;
        EXPECT_EQ(Contents(disc), Contents(c_sources / file)) << file;
    }
}

TEST_F(ovFrontEndDataTest, EachScreenHoldsTheItemsItsClassFetchesAndEachPictureIsOnTheDisc)
{
    ovUIScreenList::Install();
    ovUIItemList::Install();
    const std::regex screenLine("^\t~(\\w+) \"(\\w+)\"");
    const std::regex modelLine("^\t+\"(/userinterface/[a-z0-9_/]+)\"\t\"(\\w+)\"$");
    const std::regex pictureLine("\"(/userinterface/[a-z0-9_/]+)\"");
    // A flash card's picture, by its folder and name.
    const std::regex cardPictureLine("^\t+\"/userinterface/pictures/\"\t\"(\\w+)\"$");
    int checked = 0;
    for (const fs::path& file : FlowFiles(true))
    {
        const std::string text = Contents(c_sources / file);
        Write("host/" + file.string(), text);
        ovUISystem::Startup(kswString(fs::path(file).replace_extension().string().c_str()),
                            OVUISystemDataType_Text, kswString(), false);
        qkSystem& system = *ovUISystem::GetInstance()->GetSystem();
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
        {
            std::smatch match;
            if (std::regex_search(line, match, cardPictureLine))
            {
                const fs::path picture = c_disc / "PICTURES" / (Upper(match[1].str()) + ".BTF");
                EXPECT_TRUE(fs::exists(picture)) << picture << " of " << file;
            }
            else if (std::regex_search(line, match, modelLine))
            {
                // A model's folder and name: the archive the model archive opens.
                const fs::path zip = c_disc /
                                     Upper(match[1].str().substr(std::string("/userinterface/").size())) /
                                     (Upper(match[2].str()) + ".ZIP");
                EXPECT_TRUE(fs::exists(zip)) << zip << " of " << file;
            }
            else if (std::regex_search(line, match, pictureLine))
            {
                std::string picture = match[1].str().substr(std::string("/userinterface/").size());
                EXPECT_TRUE(fs::exists(c_disc / (Upper(picture) + ".BTF"))) << picture << " of " << file;
            }
            if (!std::regex_search(line, match, screenLine))
                continue;
            qkScreen* screen = system.GetScreen(kswString(match[2].str().c_str()));
            ASSERT_NE(screen, nullptr) << match[2] << " of " << file;
            EXPECT_EQ(screen->GetType(), kswString(match[1].str().c_str()));
            const ovScreenItemNeeds* needs = ovUIScreenList::FindItemNeeds(screen->GetType());
            for (int i = 0; needs != nullptr && i < needs->m_count; ++i)
            {
                const ovScreenItemNeed& need = needs->m_items[i];
                qkItem* item = screen->GetItem(need.m_name);
                EXPECT_TRUE(item != nullptr && item->AsClass(*need.m_type) != nullptr)
                    << file << ": " << match[2] << " needs " << need.m_type->c_str() << " \"" << need.m_name
                    << "\"";
                ++checked;
            }
        }
        ovUISystem::Shutdown(false);
    }
    // The title, both language screens, the pause and the quit screens; the card screens: the title's
    // start-up check, then in each flow the card check, the format question, the selection and the space
    // check (the pre-game's format question switches two headings; the in-game and post-game selections
    // have no status bar); the title's name entry and new game; the post-game's sub-level time, level scores
    // and game over. The saved-game screens: the title's load-or-delete, loading and deleting; the
    // pre-game's name entry, new game, load-or-delete, loading (two headings more), deleting and options
    // saving; the in-game's and post-game's save and overwrite question. The pre-game's main menu, agents,
    // mission map, bosses and restart-or-continue; the docks' briefing (map halves, markers, objectives,
    // logo, cards) and its confirmation. The pre-game's classified menu, its alien viewer (heading, page
    // number, status bar, six texts and 29 viewers) and agent viewer (the same with two viewers). The
    // pre-game's options hub, game, audio and video pages, control page (menu and eight labels) and
    // training (menu, six models, six descriptions, four icon sets); the in-game's options hub, audio,
    // video and control pages; the post-game's high-score name entry.
    EXPECT_EQ(checked, 1 + 1 + 1 + 1 + 2 + 4 + (2 + 7 + 2 + 6) + (2 + 9 + 2 + 6) + 2 * (2 + 7 + 1 + 6) + 3 +
                           7 + 2 + 5 + 1 + (1 + 5 + 5) + (5 + 9 + 1 + 7 + 5 + 9) + 2 * (6 + 2) +
                           (1 + 2 + 3 + 1 + 1) + (8 + 1) + 1 + (3 + 6 + 29) + (3 + 6 + 2) + (4 + 9 + 17) + 4 + 3);
    ovUISystem::SetScreenList({});
    ovUISystem::SetItemList({});
}

// A menu's change-screen response ("$name" or "%name") names a screen of its own file.
TEST_F(ovFrontEndDataTest, EachChangeScreenResponseNamesAScreenOfItsFile)
{
    const std::regex screenLine("^\t~\\w+ \"(\\w+)\"");
    const std::regex response("\"[$%](\\w+)\"");
    int responses = 0;
    for (const fs::path& file : FlowFiles(true))
    {
        const std::string text = Contents(c_sources / file);
        std::set<std::string> screens;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
            if (std::smatch match; std::regex_search(line, match, screenLine))
                screens.insert(match[1].str());
        for (std::sregex_iterator at(text.begin(), text.end(), response), end; at != end; ++at, ++responses)
            EXPECT_TRUE(screens.count((*at)[1].str()) == 1) << (*at)[0] << " in " << file;
    }
    // The pause menu's way to the in-game options at least.
    EXPECT_GE(responses, 1);
}

// Every model a pre-game viewer shows ("AnimProto_<NAME>") is a file "<name>.zip" that the pre-game's
// animation configuration lists and the disc holds: the stand-in alien, the agents, the demo's creatures.
TEST_F(ovFrontEndDataTest, EachPreGameViewersModelIsListedAndOnTheDisc)
{
    const std::string config = Contents(c_disc / "UIDATA" / "PREGAME" / "DEMO" / "ANIMMANAGERCONFIG.STXT");
    const std::string data = Contents(c_sources / "pregame" / "00pregame.tui");
    const std::regex prototype("\"AnimProto_(\\w+)\"\t\"AnimSourceSet_\\w+\"");
    std::set<std::string> models;
    for (std::sregex_iterator at(data.begin(), data.end(), prototype), end; at != end; ++at)
    {
        std::string file = (*at)[1].str();
        for (char& c : file)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        file += ".zip";
        const size_t listed = config.find("/" + file + "\"");
        ASSERT_NE(listed, std::string::npos) << file;
        const size_t open = config.rfind('"', listed);
        const std::string path = config.substr(open + 2, listed - open - 1 + file.size());
        EXPECT_TRUE(fs::exists(c_disc.parent_path() / Upper(path))) << path;
        models.insert(file);
    }
    EXPECT_EQ(models, (std::set<std::string>{"alienui.zip", "bluezoror.zip", "quinui.zip", "skrag.zip",
                                             "vovudedo.zip", "wyckui.zip", "zudured.zip"}));
}

// Every string key a flow's data names is in each language's table on the disc; the language screens'
// keys in the table of language names.
TEST_F(ovFrontEndDataTest, EachStringKeyOfTheDataIsInEveryLanguagesTable)
{
    const fs::path strings = fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2" / "STRINGS";
    const std::regex key("\"(STR_\\w+)\"");
    for (const fs::path& file : FlowFiles(true))
    {
        const std::string text = Contents(c_sources / file);
        std::set<std::string> keys;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator();
             ++it)
            keys.insert((*it)[1].str());
        const bool languages = file.begin()->string() == "language";
        const std::vector<std::string> tables =
            languages ? std::vector<std::string>{"LANGNAME.STT"}
                      : std::vector<std::string>{"ENG_UK.STT", "ENG_USA.STT", "FRENCH.STT",
                                                 "GERMAN.STT", "ITALIAN.STT", "SPANISH.STT"};
        for (const std::string& table : tables)
        {
            const std::string entries = Contents(strings / table);
            ASSERT_FALSE(entries.empty()) << table;
            for (const std::string& name : keys)
                EXPECT_NE(entries.find("\"" + name + "\""), std::string::npos)
                    << name << " of " << file << " in " << table;
        }
    }
}

// The pre-game globe's panels as the disc holds them: every location read whole, the menus' texts at the
// first three, none at the fourth.
TEST_F(ovFrontEndDataTest, TheGlobesPanelsReadWholeFromTheDisc)
{
    Write("host/userinterface/globedata/globedata.tgd", Contents(c_disc / "GLOBEDATA" / "GLOBEDATA.TGD"));
    hrTextFileInputStream stream(kswString("/userinterface/globedata/globedata.tgd"));
    ASSERT_TRUE(stream.Good());
    hrSerialiser ser(&stream);
    ovUIGlobeTextLocationRecord locations[ovUIGlobeTextLocation_Count];
    ovUIGlobeText::Serialise(ser, locations, "globedata.tgd");
    EXPECT_TRUE(ser.Good());
    const size_t panels[ovUIGlobeTextLocation_Count] = {2, 1, 1, 0};
    for (int i = 0; i < ovUIGlobeTextLocation_Count; ++i)
        EXPECT_EQ(locations[i].m_blocks.size(), panels[i]) << i;
    ASSERT_FALSE(locations[0].m_blocks.empty());
    EXPECT_EQ(locations[0].m_blocks[0].m_heading, kswString("MISSIONS"));
    std::vector<kswString> lines;
    EXPECT_EQ(ovUIGlobeText::BreakStringIntoLines(locations[0].m_blocks[0].m_body, lines), 3u);
    EXPECT_EQ(locations[0].m_crossHairX, 400.0f);
    EXPECT_EQ(locations[0].m_crossHairY, 300.0f);
}

} // namespace
