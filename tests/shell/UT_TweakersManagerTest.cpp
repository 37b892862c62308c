/*
 * Checks that the tweakers manager is reachable through GetInstance for exactly as long as it
 * lives, starting empty with storage reserved, and that copying a variable carries its fields
 * over.
 */
#include "shell/UT_TweakersManager.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(utTweakersManagerTest, CreatedEmptyWithRoomReserved)
{
    EXPECT_EQ(utTweakersManager::GetInstance(), nullptr);
    {
        utTweakersManager manager;
        EXPECT_EQ(utTweakersManager::GetInstance(), &manager);
        EXPECT_EQ(manager.VariableCount(), 0);
        // At least, not equal: a container may reserve more than it was asked for.
        EXPECT_GE(manager.VariableCapacity(), utTweakersManager::c_reservedVariables);
        EXPECT_GE(manager.WordCapacity(), utTweakersManager::c_reservedWords);
    }
    // The inner block has destroyed the manager, and its destructor must have cleared the pointer.
    EXPECT_EQ(utTweakersManager::GetInstance(), nullptr);
}

TEST(utTweakersManagerTest, VariableCopiesEveryField)
{
    // Each field gets a different value, so a copy that mixes up two fields shows. Arrays are
    // probed at one element each.
    utCVar original;
    original.m_word = 1;
    original.m_flag = 2;
    original.m_firstBlock[4] = 3;
    original.m_firstFlag = 4;
    original.m_secondBlock[0] = 5;
    original.m_secondFlag = 6;
    original.m_fourWords[3] = 7;
    original.m_twoWords[1] = 8;
    std::strcpy(original.m_name, "m_speed");
    original.m_lastWord = 9;
    utCVar copy(original);
    EXPECT_EQ(copy.m_word, 1u);
    EXPECT_EQ(copy.m_flag, 2);
    EXPECT_EQ(copy.m_firstBlock[4], 3u);
    EXPECT_EQ(copy.m_firstFlag, 4);
    EXPECT_EQ(copy.m_secondBlock[0], 5u);
    EXPECT_EQ(copy.m_secondFlag, 6);
    EXPECT_EQ(copy.m_fourWords[3], 7u);
    EXPECT_EQ(copy.m_twoWords[1], 8u);
    EXPECT_STREQ(copy.m_name, "m_speed");
    EXPECT_EQ(copy.m_lastWord, 9u);
}
