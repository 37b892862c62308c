// The front-end items' and screens' type strings, by which the factories make them and their data is
// recognised, and the name tables their classes compare with or pass on.

#include "game/frontend/screens/OV_ScreenPrGClassified.h"
#include "game/ui/OV_Item3DScene.h"
#include "game/ui/OV_Item3DSceneViewer.h"
#include "game/ui/OV_ItemImageTransitioning.h"
#include "game/ui/OV_ItemLists.h"
#include "game/ui/OV_ItemMenuScrolling.h"
#include "game/ui/OV_ItemSlideShow.h"
#include "game/ui/OV_ItemTextTransitioning.h"
#include "game/ui/OV_UI3DLevelSelect.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Each row pairs a class's static string with its spelling written out by hand, so a changed
// string fails here even if the code using it changes along with it. A further class needs a row
// of its own.
TEST(ovFrontEndItemDataTest, EachClassAnswersItsTypeString)
{
    const struct
    {
        // A reference to the class's own static, so the comparison reads that object and not a
        // copy made for the table.
        const kswString& type;
        const char* expected;
    } cases[] = {
        {ovScreenPrGClassified::s_type, "OVScreenPrGClassified"},
        {ovItem3DSceneViewer::s_type, "OVItem3DSceneViewer"},
        {ovScreenPrGClassified3DViewer::s_type, "OVScreenPrGClassified3DViewer"},
        {ovScreenPrGClassified3DViewerAlien::s_type, "OVScreenPrGClassified3DViewerAlien"},
        {ovScreenPrGClassified3DViewerAjent::s_type, "OVScreenPrGClassified3DViewerAjent"},
        {ovItemSlideShow::s_type, "OVItemSlideShow"},
        {ovScreenPrGClassifiedMakingOf::s_type, "OVScreenPrGClassifiedMakingOf"},
        {ovItemImageTransitioning::s_type, "OVItemImageTransitioning"},
        {ovItem3DScene::s_type, "OVItem3DScene"},
        {ovItem3DSceneAjents::s_type, "OVItem3DSceneAjents"},
        {ovItem3DSceneModel::s_type, "OVItem3DSceneModel"},
        {ovItemLabel::s_type, "OVItemLabel"},
        {ovItemMenuScrolling::s_type, "OVItemMenuScrolling"},
        {ovItemDummy::s_type, "OVItemDummy"},
        {ovItemStringList::s_type, "OVItemStringList"},
        {ovItemTextTransitioning::s_type, "OVItemTextTransitioning"},
    };
    // A mismatch under EXPECT_EQ doesn't end the test, so one run reports every row that differs.
    for (const auto& c : cases)
        EXPECT_EQ(c.type, kswString(c.expected));
    // The screens answer theirs through GetType.
    EXPECT_EQ(ovScreenPrGClassified3DViewerAlien().GetType(),
              kswString("OVScreenPrGClassified3DViewerAlien"));
    // The rows above read only the statics. Asking an object also catches a GetType that answers
    // another class's string, such as "OVScreenPrGClassified3DViewer". The temporary screen lives
    // until the comparison is done.
    EXPECT_EQ(ovScreenPrGClassified3DViewerAjent().GetType(),
              kswString("OVScreenPrGClassified3DViewerAjent"));
    EXPECT_EQ(ovScreenPrGClassifiedMakingOf().GetType(), kswString("OVScreenPrGClassifiedMakingOf"));
}

// Position matters as much as spelling: with "Horizontal" and "Vertical" swapped, slide kinds 1
// and 2 would both fail. Only the entries listed are read, so one added to a table needs a new
// row.
TEST(ovFrontEndItemDataTest, TheNameTablesHoldTheirEntriesByIndex)
{
    const struct
    {
        const char* table;
        // Used only in the failure message. The entry beside it is picked by its own subscript, so
        // the two numbers must be changed together. The blend names are single strings and carry
        // 0.
        int index;
        // Held as std::string so that EXPECT_EQ compares characters; two plain char pointers would
        // be compared by address.
        std::string entry;
        const char* expected;
    } cases[] = {
        {"slide kinds", 0, c_ovItemSlideShow_CombinationString[0].c_str(), "Single"},
        {"slide kinds", 1, c_ovItemSlideShow_CombinationString[1].c_str(), "Horizontal"},
        {"slide kinds", 2, c_ovItemSlideShow_CombinationString[2].c_str(), "Vertical"},
        {"blend alpha", 0, c_ovItemImageTransitioning_BlendStringAlpha.c_str(), "BlendAlpha"},
        {"blend add", 0, c_ovItemImageTransitioning_BlendStringAdd.c_str(), "BlendAdd"},
        {"justification", 0, c_ovItemLabel_JustificationString[0], "Left"},
        {"justification", 1, c_ovItemLabel_JustificationString[1], "Centre"},
        {"justification", 2, c_ovItemLabel_JustificationString[2], "Right"},
        {"level select", 0, c_ovUI3DLevelSelect_AnimName[0], "Level2"},
        {"level select", 1, c_ovUI3DLevelSelect_AnimName[1], "Level3"},
        {"level select", 2, c_ovUI3DLevelSelect_AnimName[2], "Level4"},
        {"level select", 3, c_ovUI3DLevelSelect_AnimName[3], "Level5"},
        {"level select", 4, c_ovUI3DLevelSelect_AnimName[4], "lock"},
        {"agent", 0, c_ovItem3DSceneAjents_AnimNameAjent[0], "RiseUp"},
        {"agent", 1, c_ovItem3DSceneAjents_AnimNameAjent[1], "SelectedIdleLoop"},
        {"agent", 2, c_ovItem3DSceneAjents_AnimNameAjent[2], "UnselectedIdleLoop"},
        {"agent", 3, c_ovItem3DSceneAjents_AnimNameAjent[3], "PumpAction"},
        {"platform", 0, c_ovItem3DSceneAjents_AnimNamePlatform[0], "RiseUp"},
        {"platform", 1, c_ovItem3DSceneAjents_AnimNamePlatform[1], "SelectWyck"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.entry, c.expected) << c.table << " " << c.index;
}

// A sample of rows at fixed places, which pins the order too: a row inserted at 9 would move
// Zuviz's from 10 to 11, where Dezev's is expected. The first table must reach index 28 and the
// second index 1.
TEST(ovFrontEndItemDataTest, TheViewersDetailsNameEachModelAndItsThreeKeys)
{
    const auto& aliens = ovScreenPrGClassified3DViewerAlien::c_ovScreenPrGClassified3DViewerAlien_Details;
    const auto& agents = ovScreenPrGClassified3DViewerAjent::c_ovScreenPrGClassified3DViewerAgent_Details;
    const struct
    {
        const ovScreenPrGClassified3DViewer::Details& row;
        const char* viewer;
        const char* name;
        // The second key is not always an AKA: row 10 has "STR_Sarodian" first and "STR_Zuviz"
        // second, so there the viewer's own name stands in m_second.
        const char* second;
        const char* profile;
    } cases[] = {
        {aliens[0], "ZevodivivuSceneViewer", "STR_Zevodivivu", "STR_ZevodivivuAKA", "STR_ZevodivivuProfile"},
        {aliens[8], "ZivuvodRalphSceneViewer", "STR_Zivuvod", "STR_ZivuvodRalph", "STR_ZivuvodRalphProfile"},
        {aliens[10], "ZuvizSceneViewer", "STR_Sarodian", "STR_Zuviz", "STR_ZuvizProfile"},
        {aliens[11], "DezevSceneViewer", "STR_Kreulite", "STR_Dezev", "STR_DezevProfile"},
        {aliens[25], "SkragSceneViewer", "STR_Skrag", "STR_SkragAKA", "STR_SkragProfile"},
        {aliens[28], "XSecurityDroidSceneViewer", "STR_XSecurityDroid", "STR_XSecurityDroidAKA",
         "STR_XSecurityDroidProfile"},
        {agents[0], "QuinSceneViewer", "STR_AgentQuin", "STR_HollisDarrow", "STR_QuinProfile"},
        {agents[1], "WyckSceneViewer", "STR_AgentWyck", "STR_OrrinPlace", "STR_WyckProfile"},
    };
    for (const auto& c : cases)
    {
        // EXPECT_STREQ compares the text, and a null pointer counts as a mismatch with any string.
        // The checks below add the expected viewer to their message, which tells whose row failed.
        EXPECT_STREQ(c.row.m_viewer, c.viewer);
        EXPECT_STREQ(c.row.m_name, c.name) << c.viewer;
        EXPECT_STREQ(c.row.m_second, c.second) << c.viewer;
        EXPECT_STREQ(c.row.m_profile, c.profile) << c.viewer;
    }
}

} // namespace
