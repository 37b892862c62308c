/*
 * Checks the emulated Iop's heap budget and module loading; each test resets that shared state
 * before and after, so none depends on another.
 */
#include "platform/IOP_Sif.h"

#include <gtest/gtest.h>

TEST(hostIopTest, HeapIsATwoMegabyteBudget)
{
    host::Iop::Reset();
    void* a = sceSifAllocIopHeap(1u << 20);
    void* b = sceSifAllocIopHeap(1u << 20);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two blocks of 1 MiB use up the budget, so even 256 bytes fail until a is freed.
    EXPECT_EQ(sceSifAllocIopHeap(256), nullptr);
    EXPECT_EQ(sceSifFreeIopHeap(a), 0);
    EXPECT_EQ(sceSifFreeIopHeap(a), -1);
    EXPECT_NE(sceSifAllocIopHeap(256), nullptr);
    host::Iop::Reset();
}

TEST(hostIopTest, OnlyKnownModulesLoad)
{
    host::Iop::Reset();
    EXPECT_GE(sceSifLoadModule("host0:./IOP/padman.irx", 0, nullptr), 0);
    EXPECT_LT(sceSifLoadModule("host0:./IOP/unknown.irx", 0, nullptr), 0);
    host::Iop::AddKnownModule("Driver.irx");
    EXPECT_GE(sceSifLoadModule("host0:DRIVER.IRX", 0, nullptr), 0);
    // The refused module counts as an attempt but not as loaded.
    EXPECT_EQ(host::Iop::LoadAttempts(), 3);
    EXPECT_EQ(host::Iop::LoadedModules(), 2);
    host::Iop::Reset();
}
