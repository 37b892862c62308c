/*
 * Checks that the cache sets of collision models stay in step with the databases that cache. Sets
 * are linked in a static list, newest first, and RebuildAll reaches them without being handed
 * them, numbering the databases and giving each set its own cache for each. The numbering is
 * static too, so the fixture clears it after each test.
 */
#include "physics/PL_CollisionSceneDatabase.h"

#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_CollisionSceneHeightMapData.h"

#include <gtest/gtest.h>

namespace
{

class plCollisionSceneCacheSetTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Leave no caching database numbered for the next test.
        plCollisionSceneCacheSet::RebuildAll({});
    }
};

TEST_F(plCollisionSceneCacheSetTest, CachesFollowTheCachingDatabases)
{
    plCollisionModelSphere sphere(mlVector3DZero, 1.0f);
    plCollisionSceneCacheSet first(&sphere);
    plCollisionSceneCacheSet second(&sphere);
    plCollisionSceneDatabaseList none;
    first.Rebuild(none);
    second.Rebuild(none);
    EXPECT_EQ(plCollisionSceneCacheSet::s_cacheCount, 0);
    EXPECT_EQ(first.GetCache(0), nullptr);

    // A caching database joining after both sets exist gives each a cache of its own at index 0.
    plCollisionSceneHeightMapData heights(nullptr);
    plCollisionSceneHeightMapData other(nullptr);
    plCollisionSceneDatabaseList caching = {&heights};
    plCollisionSceneCacheSet::RebuildAll(caching);
    EXPECT_EQ(heights.GetCacheIndex(), 0);
    ASSERT_NE(first.GetCache(0), nullptr);
    ASSERT_NE(second.GetCache(0), nullptr);
    EXPECT_NE(first.GetCache(0), second.GetCache(0));
    EXPECT_EQ(static_cast<plHeightMapCache*>(first.GetCache(0))->m_hintCount, 1);
    // -1 is what a database without a cache has as its index, so looking it up gives null, as does
    // an index past the end.
    EXPECT_EQ(first.GetCache(-1), nullptr);
    EXPECT_EQ(first.GetCache(1), nullptr);

    // Every change of the list remakes the caches empty, renumbered in list order.
    static_cast<plHeightMapCache*>(first.GetCache(0))->m_hints[0] = 77;
    // Putting other in front moves heights from 0 to 1, so an index read before a rebuild may be
    // out of date after it.
    caching = {&other, &heights};
    plCollisionSceneCacheSet::RebuildAll(caching);
    EXPECT_EQ(other.GetCacheIndex(), 0);
    EXPECT_EQ(heights.GetCacheIndex(), 1);
    // The 77 went into the cache heights had at index 0; a 0 here shows a fresh cache and not the
    // old one moved along.
    EXPECT_EQ(static_cast<plHeightMapCache*>(first.GetCache(1))->m_hints[0], 0);
}

TEST_F(plCollisionSceneCacheSetTest, ReleasingASetFromTheMiddleKeepsTheList)
{
    plCollisionModelSphere sphere(mlVector3DZero, 1.0f);
    plCollisionSceneCacheSet* oldest = new plCollisionSceneCacheSet(&sphere);
    plCollisionSceneCacheSet* middle = new plCollisionSceneCacheSet(&sphere);
    plCollisionSceneCacheSet* newest = new plCollisionSceneCacheSet(&sphere);
    ASSERT_EQ(plCollisionSceneCacheSet::s_first, newest);
    // The neighbours must be joined up, or the list would lead into freed memory.
    delete middle;
    EXPECT_EQ(plCollisionSceneCacheSet::s_first, newest);
    EXPECT_EQ(newest->m_next, oldest);
    EXPECT_EQ(oldest->m_next, nullptr);
    // Here s_first itself has to move on, as the set at the head goes.
    delete newest;
    EXPECT_EQ(plCollisionSceneCacheSet::s_first, oldest);
    delete oldest;
    EXPECT_EQ(plCollisionSceneCacheSet::s_first, nullptr);
}

TEST_F(plCollisionSceneCacheSetTest, TheBaseDatabaseAnswersNothing)
{
    plCollisionSceneDatabase base(nullptr);
    EXPECT_EQ(base.GetCacheIndex(), -1);
    // A single true answer among the six would fail the check.
    EXPECT_FALSE(base.HasRayTest() || base.HasCylinderTest() || base.HasCollisionTest() ||
                 base.HasIntersectionTest() || base.HasHeightTest() || base.HasCacheData());
    EXPECT_EQ(base.GetCache(nullptr), nullptr);
}

} // namespace
