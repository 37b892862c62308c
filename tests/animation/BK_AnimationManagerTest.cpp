/*
 * Checks that a file load error goes to the handler installed last, and that nested captures give
 * way to the outer one again.
 */
#include "animation/BK_AnimationManager.h"

#include "BK_SplineTestHelpers.h"

#include <gtest/gtest.h>

TEST(bkAnimationManagerTest, FileLoadErrorsReachTheCurrentHandler)
{
    // The default handler takes them silently.
    bkAnimationManager::FileLoadError("ignored");
    {
        bkTest::ErrorCapture outer;
        {
            bkTest::ErrorCapture inner;
            bkAnimationManager::FileLoadError("first");
            EXPECT_EQ(inner.messages, std::vector<std::string>({"first"}));
        }
        bkAnimationManager::FileLoadError("second");
        EXPECT_EQ(outer.messages, std::vector<std::string>({"second"}));
    }
    // The call returns the handler it replaces; finding the default one shows that both captures
    // put back their predecessor.
    EXPECT_EQ(bkAnimationManager::SetErrorHandler(nullptr), &bkAnimationManager::defaultErrorHandler);
}
