/*
 * Checks that heap blocks are charged to a fixed budget and given back once, and that modules load
 * by known file name.
 */
#include "platform/lib/IOP_Sif.h"

#include <gtest/gtest.h>

TEST(hostIopTest, HeapIsATwoMegabyteBudget)
{
    iopProcessor::Reset();
    void* a = sceSifAllocIopHeap(1u << 20);
    void* b = sceSifAllocIopHeap(1u << 20);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two blocks of 1,048,576 bytes use up the whole budget.
    EXPECT_EQ(sceSifAllocIopHeap(256), nullptr);
    EXPECT_EQ(sceSifFreeIopHeap(a), 0);
    EXPECT_EQ(sceSifFreeIopHeap(a), -1);
    EXPECT_NE(sceSifAllocIopHeap(256), nullptr);
    iopProcessor::Reset();
}

TEST(hostIopTest, OnlyKnownModulesLoad)
{
    iopProcessor::Reset();
    EXPECT_GE(sceSifLoadModule("host0:./IOP/padman.irx", 0, nullptr), 0);
    EXPECT_LT(sceSifLoadModule("host0:./IOP/unknown.irx", 0, nullptr), 0);
    iopProcessor::AddKnownModule("Driver.irx");
    // The match ignores folder and case.
    EXPECT_GE(sceSifLoadModule("host0:DRIVER.IRX", 0, nullptr), 0);
    // Refused loads count as attempts too.
    EXPECT_EQ(iopProcessor::LoadAttempts(), 3);
    EXPECT_EQ(iopProcessor::LoadedModules(), 2);
    iopProcessor::Reset();
}
