// The actor pool over test-written pool files, its bodies made by test makers and the agent's model,
// and the factory's names.

#include "tests/game/support/OV_PlayerBodyFolder.h"
#include "tests/game/support/OV_PoolBody.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorPool.h"
#include "game/player/OV_PlayerAnimationHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using Entries = std::vector<std::pair<std::string, int>>;

// The agent's model is loaded from the disc; the pool files are the test's own.
class ovActorPoolTest : public ovTest::PlayerBodyFolder
{
protected:
    // The base runs first because it loads the agent's model from the disc; after that the test
    // turns back to its own folder, where WritePool puts the files.
    void SetUp() override
    {
        ovTest::PlayerBodyFolder::SetUp();
        UseFolderAgain();
    }

    // host/<name>.pol with the entries.
    void WritePool(const std::string& name, const Entries& entries)
    {
        std::string text = "~PoolData\n{\n\t" + std::to_string(entries.size()) + "\n";
        for (const auto& [actor, count] : entries)
            text += "\t\"" + actor + "\" " + std::to_string(count) + "\n";
        Write("host/" + name + ".pol", text + "}\n");
    }

    // Puts test makers behind these names, so that filling a pool makes PoolBody objects, which
    // count themselves.
    ovTest::ScopedActorMakers m_makers{"ovActorRiduri2", "ovActorMech", "ovActorKelortian"};
};

TEST_F(ovActorPoolTest, AnEmptyFileStillHoldsThePlayerBodies)
{
    WritePool("empty", {});
    for (bool multiplayer : {false, true})
    {
        // Set before the pool is made, because the pool builds its player bodies in its
        // constructor: two for multiplayer, one otherwise.
        m_config.m_multiplayer = multiplayer;
        ovActorPool pool("empty");
        EXPECT_EQ(pool.GetPoolCount(), 0);
        std::vector<ovPlayerAnimationHandler*> bodies;
        // An exhausted pool answers null, which ends the loop after it has borrowed every player
        // body.
        while (ovPlayerAnimationHandler* body = pool.GetPlayerActorFromPool())
        {
            EXPECT_EQ(body->GetCharacter(), ovMetaGameCharacter_Quin);
            bodies.push_back(body);
        }
        EXPECT_EQ(bodies.size(), multiplayer ? 2u : 1u);
        // The total counts bodies on loan, player bodies included, and so falls back to 0 once
        // they are returned.
        EXPECT_EQ(pool.TotalAllocatedActorCount(), static_cast<int>(bodies.size()));
        for (ovPlayerAnimationHandler* body : bodies)
            pool.ReturnPlayerActorToPool(body);
        EXPECT_EQ(pool.TotalAllocatedActorCount(), 0);
    }
}

TEST_F(ovActorPoolTest, AnAgentWhoseModelIsNotLoadedGetsNoBody)
{
    // Only the first agent's model is loaded: the pool builds the chosen agent, not that one.
    WritePool("empty", {});
    ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Wyck);
    ovActorPool pool("empty");
    // The missing model leaves the pool without a player body; the caller sees null and no fatal
    // report.
    EXPECT_EQ(pool.GetPlayerActorFromPool(), nullptr);
}

TEST_F(ovActorPoolTest, OtherContextsReadNoFileAndHoldNoPlayerBody)
{
    for (ovGameContext context : {ovGameContext_PreGame, ovGameContext_Briefing})
    {
        ovTransientOptions::SetGameContext(context);
        // No file of this name was written, so the pool has to get through its construction
        // without needing one.
        ovActorPool pool("missing");
        EXPECT_EQ(pool.GetPoolCount(), 0);
        EXPECT_EQ(pool.GetPlayerActorFromPool(), nullptr);
    }
}

TEST_F(ovActorPoolTest, CountsHoldWhileBodiesAreLent)
{
    WritePool("level", {{"ovActorRiduri2", 3}, {"ovActorMech", 1}});
    ovActorPool pool("level");
    // 3 + 1 bodies exist before the first is lent: the constructor makes them all. The player body
    // is of another class and is not in this count.
    EXPECT_EQ(ovTest::PoolBody::s_live, 4);
    EXPECT_EQ(pool.GetActorPoolCount("ovActorRiduri2"), 3);
    EXPECT_EQ(pool.GetActorPoolCount("ovActorMech"), 1);
    // Asking for a name without a pool gives 0 here and null below; returning a body under such a
    // name is fatal.
    EXPECT_EQ(pool.GetActorPoolCount("ovActorQueen"), 0);
    ASSERT_NE(pool.GetActorFromPool("ovActorRiduri2"), nullptr);
    ASSERT_NE(pool.GetActorFromPool("ovActorMech"), nullptr);
    EXPECT_EQ(pool.GetActorFromPool("ovActorMech"), nullptr); // exhausted
    EXPECT_EQ(pool.GetActorFromPool("ovActorQueen"), nullptr);
    // Still 3 with one lent: this is the size of the pool, not the number of free bodies.
    EXPECT_EQ(pool.GetActorPoolCount("ovActorRiduri2"), 3);
    // One of each name is out; the two requests that got null add nothing.
    EXPECT_EQ(pool.TotalAllocatedActorCount(), 2);
    ASSERT_NE(pool.GetPlayerActorFromPool(), nullptr);
    EXPECT_EQ(pool.TotalAllocatedActorCount(), 3);
}

TEST_F(ovActorPoolTest, FreeBodiesAreLentInTurn)
{
    WritePool("level", {{"ovActorKelortian", 3}});
    const kswString name("ovActorKelortian");
    auto serial = [](ovActorBase* body) { return static_cast<ovTest::PoolBody*>(body)->m_serial; };
    {
        // Made X, Y, Z: lent Z, Y, X, each waiting at (1, 1, 1).
        ovActorPool pool("level");
        // A serial is the number of bodies made before it. If 10 existed earlier, s_made is now
        // 13, so X is 10, Y is 11 and Z is 12.
        const int x = ovTest::PoolBody::s_made - 3;
        for (int expected : {x + 2, x + 1, x})
        {
            ovActorBase* body = pool.GetActorFromPool(name);
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(serial(body), expected);
            mlVector3D p = body->GetNode()->GetPosition();
            EXPECT_EQ(p.x, 1.0f);
            EXPECT_EQ(p.y, 1.0f);
            EXPECT_EQ(p.z, 1.0f);
        }
    }
    // Z lent and returned at once goes behind the others: Y, X, Z.
    ovActorPool pool("level");
    const int x = ovTest::PoolBody::s_made - 3;
    ovActorBase* z = pool.GetActorFromPool(name);
    pool.ReturnActorToPool(name, z);
    // Returning a body also takes it out of play, exactly once.
    EXPECT_EQ(static_cast<ovTest::PoolBody*>(z)->m_uninitialised, 1);
    EXPECT_EQ(serial(pool.GetActorFromPool(name)), x + 1);
    EXPECT_EQ(serial(pool.GetActorFromPool(name)), x);
    EXPECT_EQ(pool.GetActorFromPool(name), z);
}

TEST_F(ovActorPoolTest, LendingAndReturningAllocateNothing)
{
    WritePool("level", {{"ovActorKelortian", 4}, {"ovActorMech", 2}});
    ovActorPool pool("level");
    // Both names are made before the counter starts, since turning a literal into a kswString
    // could itself be counted.
    const kswString kelortian("ovActorKelortian");
    const kswString mech("ovActorMech");
    kswTest::AllocationCounter counter;
    for (int round = 0; round < 10; ++round)
    {
        ovActorBase* a = pool.GetActorFromPool(kelortian);
        ovActorBase* b = pool.GetActorFromPool(kelortian);
        ovActorBase* c = pool.GetActorFromPool(mech);
        ovPlayerAnimationHandler* player = pool.GetPlayerActorFromPool();
        // The first body lent goes back before the second, so the list of lent bodies is not
        // simply used as a stack. Ten rounds would also show a list that keeps growing.
        pool.ReturnActorToPool(kelortian, a);
        pool.ReturnActorToPool(mech, c);
        pool.ReturnActorToPool(kelortian, b);
        pool.ReturnPlayerActorToPool(player);
    }
    EXPECT_EQ(counter.GetHeapCount(), 0);
    EXPECT_EQ(counter.GetStringCount(), 0u);
}

TEST_F(ovActorPoolTest, TheDestructorDeletesLentAndFreeBodies)
{
    // Two entries of one name make two pools, 2 + 3 = 5 bodies, though a lookup by name reaches
    // the first.
    WritePool("level", {{"ovActorKelortian", 2}, {"ovActorKelortian", 3}});
    {
        ovActorPool pool("level");
        EXPECT_EQ(pool.GetActorPoolCount("ovActorKelortian"), 2); // the first entry of the name
        // One body stays out on purpose, so the destructor meets both lent and free ones.
        pool.GetActorFromPool("ovActorKelortian");
        EXPECT_EQ(ovTest::PoolBody::s_live, 5);
    }
    EXPECT_EQ(ovTest::PoolBody::s_live, 0);
}

TEST_F(ovActorPoolTest, ReturnsThatDoNotMatchAreFatal)
{
    WritePool("level", {{"ovActorKelortian", 1}});
    ovActorPool pool("level");
    ovActorBase* body = pool.GetActorFromPool("ovActorKelortian");
    // The first return is correct and happens in the test process; the same call in the child
    // process is then the second.
    pool.ReturnActorToPool("ovActorKelortian", body);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            pool.ReturnActorToPool("ovActorKelortian", body);
        },
        "ovActorPool::ReturnActorToPool   Actor ovActorKelortian not in allocated list.");
    // The name has a maker but no entry in this file, so the search for the pool fails before the
    // body matters.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            pool.ReturnActorToPool("ovActorMech", body);
        },
        "ovActorPool::ReturnActorToPool no pool for ovActorMech.");
    ovPlayerAnimationHandler* player = pool.GetPlayerActorFromPool();
    pool.ReturnPlayerActorToPool(player);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            pool.ReturnPlayerActorToPool(player);
        },
        "ovActorPool::ReturnPlayerActorToPool   Player Animation Handler not in allocated list.");
}

TEST_F(ovActorPoolTest, ACountOutsideTheLimitOrNotAWholeNumberIsDamage)
{
    // The numbers are kept as text so that values beyond an int can be written. Cut to 32 bits,
    // 4294967295 would become -1 and 4294967297 would become a harmless 1, so the range must be
    // checked before narrowing.
    const struct
    {
        // The header count of the file; actors is the count of its second entry, which follows a
        // good one.
        const char* pools;
        const char* actors;
        const char* message;
    } cases[] = {
        {"2", "1025", "Class count outside 0 to 1024 in huge.pol"},
        {"2", "-1", "Class count outside 0 to 1024 in huge.pol"},
        {"2", "2147483648", "Class count outside 0 to 1024 in huge.pol"},
        {"2", "4294967295", "Class count outside 0 to 1024 in huge.pol"},
        {"4294967297", "1", "Pool count outside 0 to 1024 in huge.pol"},
        {"-1", "1", "Pool count outside 0 to 1024 in huge.pol"},
        {"99999999999999999999", "1", "Pool count outside 0 to 1024 in huge.pol"},
        {"1e20", "1", "Pool count is not a whole number in huge.pol"},
        {"2", "1e20", "Class count is not a whole number in huge.pol"},
        {"2", "12abc", "Class count is not a whole number in huge.pol"},
        {"2", "\"3\"", "Class count is not a whole number in huge.pol"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.actors);
        Write("host/huge.pol", std::string("~PoolData\n{\n\t") + c.pools +
                                   "\n\t\"ovActorMech\" 1\n\t\"ovActorKelortian\" " + c.actors + "\n}\n");
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                ovActorPool pool("huge");
            },
            c.message);
        // The same file is read again with damage tolerated: the pool must still be constructed
        // and must hold nothing for the damaged entry.
        kswSetDamageIsFatal(false);
        {
            ovActorPool pool("huge");
            // A bad class count may leave the good "ovActorMech" entry in front of it, and a bad
            // pool count may leave none, so 0 and 1 both pass.
            EXPECT_LE(pool.GetPoolCount(), 1);
            EXPECT_EQ(pool.GetActorPoolCount("ovActorKelortian"), 0);
        }
        // The setting outlasts the pool, and the death test of the next case needs it on again.
        kswSetDamageIsFatal(true);
    }
    // The upper limit itself is allowed; 1025 in the table above is the first count over it.
    WritePool("full", {{"ovActorKelortian", 1024}});
    ovActorPool pool("full");
    EXPECT_EQ(pool.GetActorPoolCount("ovActorKelortian"), 1024);
}

// ---- factory ----

class ovActorFactoryTest : public ::testing::Test
{
protected:
    ovTest::ScopedActorMakers m_makers{"ovActorZoror", "ovActorVivizore"};
    // A table name without a maker, whatever an earlier pool registered.
    ovTest::ScopedActorMakers m_withoutQueen{{"ovActorQueen"}, ovActorFactory::Maker(nullptr)};
};

TEST_F(ovActorFactoryTest, OnlyExactTableNamesWithAMakerAreMade)
{
    ovActorBase* body = ovActorFactory::NewOVActor("ovActorZoror");
    ASSERT_NE(body, nullptr);
    // The factory hands the body over, and the caller has to delete it.
    delete body;
    // The position in the factory's name table, so adding or moving a name in front of it changes
    // this number.
    EXPECT_EQ(ovActorFactory::FindName("ovActorVivizore"), 5);
    // A maker can be registered just for a name in the table; any other is refused with false.
    EXPECT_FALSE(ovActorFactory::RegisterMaker("ovActorVivizore2", &ovTest::PoolBody::Make));

    // A longer name, other letter case and a trailing blank or tab must not match. "ovActorQueen"
    // is in the table but has no maker here, and ends in the same report.
    for (const char* name : {"ovActorZoror2", "ovActorVivizore2", "ovactorzoror", "OVACTORZOROR",
                             "ovActorZoror ", "ovActorZoror\t", "ovActorQueen"})
    {
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                ovActorFactory::NewOVActor(name);
            },
            std::string("ovActorFactory::NewOVActor unknown ovActorBase name ") + name)
            << name;
    }
}

} // namespace
