/*
 * Reads a revision number from the third field of a build string, giving 0 when that field is
 * missing or empty.
 */
#include "shell/SH_VersionManager.h"

#include <gtest/gtest.h>

TEST(shVersionManagerTest, RevisionOfTheBuildString)
{
    shVersionManager manager;
    EXPECT_EQ(shVersionManager::s_instance, &manager);
    EXPECT_EQ(manager.GetSourceVersionNumber(), 1782);
    EXPECT_EQ(manager.GetSourceVersionNumber(), 1782);

    struct Case
    {
        const char* text;
        int32_t revision;
    };
    // Each single space ends a field, so "a  9 c" splits into a, an empty field and 9.
    const Case cases[] = {
        {"OrvaneCorp $Revision: 1782 $ $Date: 1/05/02 2:06p $ RETAIL", 1782},
        {"a b 42", 42},
        {"a b 7x c", 7},
        {"a  9 c", 9},
        {"a b  5", 0}, // the third field is empty
        {"one space", 0},
        {"none", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shVersionManager::ReadRevision(c.text), c.revision) << c.text;
}
