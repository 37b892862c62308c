/*
 * Produces the screen description as text, put together from small pieces, so that a test can load
 * a whole flow without data files. MemCardFlowData picks the type prefix, menu sizes and extra
 * items from the flow number, builds items with lambdas that return strings, and lets one further
 * lambda wrap them into screens appended to the result. MemCardStrings is separate: it supplies
 * the string table while such screens are in use, and has to outlive that use because the
 * installed table is its own member.
 */
#pragma once
// The UI data of one front-end flow's memory-card screens for tests and benchmarks: the check, the
// format question, the space check, the selection and, in the title, the start-up check, with a splash
// that stays for each screen they lead to. Texts show "STR_Dummy"; menus hold "KEY_Back" choices.

#include "game/frontend/screens/OV_ScreenMemCard.h"

#include "support/TS_StringTable.h"

#include <string>

namespace ovTest
{

// Installs a table of its own as the default string table while it lives; the one before comes back.
class MemCardStrings
{
public:
    MemCardStrings() { tessel::stringtable::SetDefaultStringTable(&m_table); }
    ~MemCardStrings()
    {
        // The built-in table is put back by passing nullptr rather than its address. The cast is
        // needed because the getter gives a const reference while the setter takes a non-const
        // pointer. This runs before m_table is destroyed, so the default never points at a dead
        // table.
        tessel::stringtable::SetDefaultStringTable(
            m_before == &tessel::stringtable::Default_StringTable
                ? nullptr
                : const_cast<tessel::stringtable::StringTable*>(m_before));
    }
    // A copy would restore the earlier table when it died, even with the first object still in
    // use.
    MemCardStrings(const MemCardStrings&) = delete;
    MemCardStrings& operator=(const MemCardStrings&) = delete;

    tessel::stringtable::StringTable& Table() { return m_table; }

private:
    // Initialised before the constructor body runs, so it holds the earlier table and not m_table.
    const tessel::stringtable::StringTable* m_before = &tessel::stringtable::GetDefaultStringTable();
    tessel::stringtable::StringTable m_table;
};

// The screens the card screens lead to.
inline constexpr const char* c_memCardEnds[] = {
    "OptionsScreen",          "SubLevelTimeScreen",  "MemGameLoadOrDeleteScreen", "MemGameOverwriteConfirmScreen",
    "MemGameNameEntryScreen", "OptionsSavingScreen", "PostLevelSaveScreen",       "USALegalInfoScreen",
    "EuropeLegalInfoScreen"};

// The text of the flow's data (ovMemCardFlowName).
inline std::string MemCardFlowData(int flow)
{
    // Indexed by the flow without a check, so the order must follow the enum and the flow must lie
    // below ovMemCardFlow_Count. The prefix goes into the type names: "InG" gives
    // "OVScreenInGMemCard".
    static constexpr const char* c_prefix[ovMemCardFlow_Count] = {"Tit", "PrG", "InG", "PoG"};
    const std::string p = c_prefix[flow];
    const bool preGame = flow == ovMemCardFlow_PreGame;
    const bool withContinue = flow == ovMemCardFlow_InGame || flow == ovMemCardFlow_PostGame;
    std::string out = "~UISystem\n{\n\tVersion = 1\n";
    // Unlike the item lambdas, this one appends to out directly. The focus has to name one of the
    // items passed with it.
    auto screen = [&](const std::string& type, const std::string& name, const std::string& focus,
                      const std::string& items)
    {
        out += "\t~" + type + " \"" + name + "\"\n\t{\n\t\tVersion = 2:1:1:1\n\t\t\"" + focus + "\"\t0\t0\n" +
               items + "\t}\n";
    };
    auto text = [](const std::string& name, const std::string& flags = "visible ")
    {
        return "\t\t~OVItemText \"" + name + "\"\n\t\t{\n\t\t\tVersion = 1:2:1\n\t\t\t\"" + flags +
               "\"\n\t\t\t100\t100\t400\t30\n\t\t\t\"centre\"\t1\t4294967295\n\t\t\t\"STR_Dummy\"\t\"bankgothic\"\n\t\t}\n";
    };
    // The count is written ahead of the choices, so it must equal the number of lines the loop
    // adds: 2 gives "2" and two "KEY_Back" lines. The main kind differs in its type name, has -1
    // in place of 480, and ends with one more number.
    auto menu = [](const std::string& name, int choices, bool main = false)
    {
        std::string m = "\t\t~" + std::string(main ? "OVItemMenuMain" : "OVItemMenuSimple") + " \"" + name +
                        "\"\n\t\t{\n\t\t\tVersion = 1:4:1\n\t\t\t\"active visible \"\n\t\t\t\"\"\t\"\"\t\"\"\t\"\"\n"
                        "\t\t\t-1\t200\t" +
                        std::string(main ? "-1" : "480") + "\t0\n\t\t\t" + std::to_string(choices) + "\n";
        for (int i = 0; i < choices; ++i)
            m += "\t\t\t\"KEY_Back\"\t\"\"\n";
        if (main)
            m += "\t\t\t10\n";
        return m + "\t\t}\n";
    };
    // Stands in as the focus item on screens that have no menu to start on, such as the space
    // check and the splashes.
    const std::string dummy = "\t\t~OVItemDummy \"DummyItem\"\n\t\t{\n\t\t\tVersion = 1:1\n\t\t\t\"visible \"\n\t\t}\n";
    const std::string status = "\t\t~OVItemTextTransitioning \"MemCardStatusText\"\n\t\t{\n\t\t\tVersion = 1:1\n"
                               "\t\t\t\"visible \"\n\t\t\t100\t380\t540\t420\n\t\t\t\"centre\"\t0.63\t4294967295\n"
                               "\t\t\t\"STR_Dummy\"\t\"bankgothic\"\n\t\t}\n";
    const std::string bar = "\t\t~OVItemStatusBar \"StatusBar\"\n\t\t{\n\t\t\tVersion = 1:1\n\t\t\t\"visible \"\n"
                            "\t\t\t200\t60\t600\t40\n\t\t}\n";
    auto heading = [](const std::string& name)
    {
        return "\t\t~OVItemHeading \"" + name +
               "\"\n\t\t{\n\t\t\tVersion = 1:1\n\t\t\t\"visible \"\n\t\t\t3\t2\n\t\t\t\"KEY_Back\"\t\"KEY_Back\"\t\"KEY_Back\"\n\t\t}\n";
    };
    const std::string checkMenu = withContinue ? "MemCardMenuWithContinue" : "MemCardMenu";
    // The in-game and post-game menus start hidden: the screen shows them.
    std::string check = menu(checkMenu, preGame ? 2 : 3);
    // 17 is the length of the searched text with both quotes: 15 characters and 2 quotes. If the
    // flags written by the menu lambda change, find fails and replace throws, so the two must be
    // kept in step.
    if (withContinue)
        check.replace(check.find("\"active visible \""), 17, "\"active \"");
    screen("OVScreen" + p + "MemCard", "MemCardScreen", checkMenu, check + status);
    screen("OVScreen" + p + "MemCardFormat", "MemCardFormatScreen", "MemCardFormatMenu",
           text("FormatQuestion") + menu("MemCardFormatMenu", 2) + text("FormattingText") +
               text("DoNotRemoveCardText") + text("FormatFailedText") + menu("FormatFailedMenu", 1) +
               text("FormatSuccessText") +
               (preGame ? heading("MemCardFormattingInHeading") + heading("MemCardFormattingOutHeading") : ""));
    screen("OVScreen" + p + "MemCardSpaceCheck", "MemCardSpaceCheckScreen", "DummyItem",
           dummy + text("InsufficientSpaceText") + text("CardErrorText") + text("SpaceRequiredText") +
               text("PleaseCheckCardText") + menu("NoSpaceMenu", 1));
    // Only the pre-game flow uses the main menu kind here. The comparison relies on the enum
    // order: the title and pre-game flows come first and get the status bar.
    screen("OVScreen" + p + "MemGame", "MemGameScreen", "MemGameMenu",
           menu("MemGameMenu", 3, preGame) + (flow <= ovMemCardFlow_PreGame ? bar : ""));
    // The title alone has this second space check, and its NoSpaceMenu offers two choices where
    // the ordinary one offers one.
    if (flow == ovMemCardFlow_Title)
        screen("OVScreenTitMemCardBootSpaceCheck", "MemCardBootSpaceCheckScreen", "DummyItem",
               dummy + text("InsufficientSpaceText") + text("InsertCardWithSpaceText") + menu("NoSpaceMenu", 2));
    // Written out by hand because a splash has a three-part version and a line of its own before
    // the focus, which the screen lambda does not produce. Each flow gets all of them, whether or
    // not it leads there.
    for (const char* end : c_memCardEnds)
        out += std::string("\t~OVScreenSplash \"") + end +
               "\"\n\t{\n\t\tVersion = 2:1:1\n\t\t0\t-1\t\"ShutdownQuokka\"\tfalse \n\t\t\"DummyItem\"\t0\t0\n" +
               dummy + "\t}\n";
    return out + "}\n";
}

} // namespace ovTest
