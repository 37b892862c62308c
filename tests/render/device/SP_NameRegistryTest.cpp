/*
 * Checks that spNameRegistry matches names exactly, by case and within one category, between a
 * Startup and a Shutdown that forgets them.
 */
#include "render/device/SP_NameRegistry.h"

#include <gtest/gtest.h>

namespace
{

TEST(spNameRegistryTest, RegisteredNamesAreFoundExactlyPerCategory)
{
    spNameRegistry::Startup();
    spNameRegistry::RegisterName(spNameRegistry::Category_SceneNode, "Player");
    // Registering the same name twice is accepted, and it is still found.
    spNameRegistry::RegisterName(spNameRegistry::Category_SceneNode, "Player");
    spNameRegistry::RegisterName(spNameRegistry::Category_SceneNode, "");
    EXPECT_TRUE(spNameRegistry::IsRegisteredName(spNameRegistry::Category_SceneNode, "Player"));
    EXPECT_FALSE(spNameRegistry::IsRegisteredName(spNameRegistry::Category_SceneNode, "player"));
    EXPECT_FALSE(spNameRegistry::IsRegisteredName(spNameRegistry::Category_Other, "Player"));
    // The empty name is never registered, even after registering it.
    EXPECT_FALSE(spNameRegistry::IsRegisteredName(spNameRegistry::Category_SceneNode, ""));
    // A null name is a valid question with the answer false.
    EXPECT_FALSE(spNameRegistry::IsRegisteredName(spNameRegistry::Category_SceneNode, nullptr));
    spNameRegistry::Shutdown();
    // Lookups may still be made after Shutdown; they find nothing.
    EXPECT_FALSE(spNameRegistry::IsRegisteredName(spNameRegistry::Category_SceneNode, "Player"));
}

} // namespace
