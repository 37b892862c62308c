/*
 * Checks the tables that tell the user interface which item and screen types it can create. Each
 * test first pins the length of its table and the place of some entries, then passes it to a
 * shared check. That check registers the entries in a fresh factory, creates an object from each
 * type string and compares the type it reports.
 */
#include "game/frontend/OV_UIScreenList.h"
#include "game/ui/OV_UIItemList.h"

#include "ui/QK_Item.h"
#include "ui/QK_Screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

// Every entry's string made through a factory filled by the list gives an object of that type.
template <typename Base>
void CheckList(const ovUIFactoryEntry<Base>* entries, int count, const char* prefix)
{
    // A new factory for each list, so an entry cannot pass thanks to something the other list
    // registered.
    qkFactory<Base> factory;
    std::set<std::string> seen;
    for (int i = 0; i < count; ++i)
    {
        const std::string type = entries[i].m_type;
        EXPECT_EQ(type.rfind(prefix, 0), 0u) << type;
        EXPECT_TRUE(seen.insert(type).second) << type;
        if (entries[i].m_register != nullptr)
            entries[i].m_register(factory);
    }
    for (int i = 0; i < count; ++i)
    {
        Base* made = factory.Create(entries[i].m_type);
        // An entry without a register function is a known name that cannot be built: creating it
        // must give null.
        if (entries[i].m_register == nullptr)
        {
            EXPECT_EQ(made, nullptr) << entries[i].m_type;
            continue;
        }
        ASSERT_NE(made, nullptr) << entries[i].m_type;
        EXPECT_EQ(made->GetType(), kswString(entries[i].m_type));
        // The factory hands over a new object, which the caller deletes.
        delete made;
    }
    // Only the game's strings, matched exactly.
    for (const char* other : {"Item", "Screen", "ItemText", "ItemImage", "ovItemImage", "ovScreenTitTitle"})
        EXPECT_EQ(factory.Create(other), nullptr) << other;
}

TEST(ovUIFactoryListsTest, ItemListHoldsTheGameItemsInOrder)
{
    using namespace ovUIItemList;
    // Checked first, because the fixed indices below reach 32.
    ASSERT_EQ(c_count, 33);
    EXPECT_STREQ(g_entries[0].m_type, "OVItem3DSceneAjents");
    EXPECT_STREQ(g_entries[6].m_type, "OVItemFadeInOut");
    EXPECT_STREQ(g_entries[9].m_type, "OVItemImage");
    EXPECT_STREQ(g_entries[21].m_type, "OVItemOptionText");
    EXPECT_STREQ(g_entries[32].m_type, "OVItemTextTransitioningWithCursor");
    CheckList(g_entries, c_count, "OVItem");
}

TEST(ovUIFactoryListsTest, ScreenListHoldsTheGameScreensInOrder)
{
    using namespace ovUIScreenList;
    ASSERT_EQ(c_count, 66);
    EXPECT_STREQ(g_entries[0].m_type, "OVScreenBrfBriefing");
    EXPECT_STREQ(g_entries[5].m_type, "OVScreenInGMemCardSpaceCheck");
    EXPECT_STREQ(g_entries[6].m_type, "OVScreenInGMemCardFormat");
    EXPECT_STREQ(g_entries[54].m_type, "OVScreenSplash");
    EXPECT_STREQ(g_entries[65].m_type, "OVScreenTitTitle");
    CheckList(g_entries, c_count, "OVScreen");
}

} // namespace
