// The logic set: name lookups without regard to case but of the same length, placeholders for unknown
// names when the set makes them, the reaction kinds by number and each logic deleted once.

#include "game/incidentals/OV_IncidentalLogic.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include <gtest/gtest.h>

#include <string>

namespace incidentalLogicSetTest
{

// Counts its deletions.
class CountedUpdateLogic : public ovIncidentalUpdateLogic
{
public:
    // Holds a reference to the caller's counter, so the counter must outlive the logic and the set
    // that deletes it.
    CountedUpdateLogic(const char* name, int& deletions) : ovIncidentalUpdateLogic(name), m_deletions(deletions) {}
    ~CountedUpdateLogic() override { ++m_deletions; }
    void Execute(ovIncidentalObject&, ovIncidentalScene&) const override {}

    int& m_deletions;
};

} // namespace incidentalLogicSetTest

using namespace incidentalLogicSetTest;

TEST(ovIncidentalLogicSetTest, NamesMatchWithoutRegardToCaseButNotByPrefixOrSuffix)
{
    // With false the set makes no placeholders, so an unknown name stays unknown.
    ovIncidentalLogicSet set(false);
    // The set takes ownership of what it is given and deletes it, which is why a new object can be
    // handed over without keeping a pointer.
    set.AddUpdateLogic(*new ovTest::RecordingUpdateLogic("Spin30RPM", nullptr));
    set.AddUpdateLogic(*new ovTest::RecordingUpdateLogic("Gib", nullptr));
    set.AddCollisionLogic(*new ovTest::RecordingCollisionLogic("Gib", nullptr));
    // Two logics are registered, at 0 and 1. A miss answers 2, the length of the list, and not -1.
    const std::pair<const char*, int> cases[] = {
        {"Spin30RPM", 0}, {"spin30rpm", 0}, {"SPIN30RPM", 0}, {"gib", 1},
        {"Spin30", 2},    {"Spin30RPMs", 2}, {"", 2},         {"Gi", 2},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(set.FindUpdater(name), index) << name;
    // The same name in another list is another logic.
    EXPECT_EQ(set.FindCollisionLogic("GIB"), 0);
    // The two logics have different types, so both are cast to their common base before the
    // addresses are compared.
    EXPECT_NE(static_cast<const ovIncidentalLogic*>(set.CollisionLogic(0)),
              static_cast<const ovIncidentalLogic*>(set.UpdateLogic(1)));
    // The index a miss gives lies one past the end and yields null, so callers can detect a miss
    // by looking up the logic.
    EXPECT_EQ(set.UpdateLogic(2), nullptr);
}

TEST(ovIncidentalLogicSetTest, AnEmptyListAnswersZeroWhichNamesNoLogic)
{
    ovIncidentalLogicSet set(false);
    // The length of an empty list is 0, so a miss here looks like a hit on the first entry. Only
    // the null logic below tells them apart.
    EXPECT_EQ(set.FindCuller("Normal"), 0);
    EXPECT_EQ(set.FindUpdater("Gib"), 0);
    EXPECT_EQ(set.FindCombustionLogic("Burn"), 0);
    EXPECT_EQ(set.UpdateLogic(0), nullptr);
    EXPECT_EQ(set.CullLogic(0), nullptr);
    // A negative index is accepted too and yields null.
    EXPECT_EQ(set.UpdateLogic(-1), nullptr);
    EXPECT_EQ(set.CullLogicCount(), 0);
}

TEST(ovIncidentalLogicSetTest, PlaceholdersAreMadeOncePerNameAndAreFatalWhenRun)
{
    ovIncidentalLogicSet set(true);
    // With true, a lookup of an unknown name appends a placeholder and returns its index, so
    // looking up changes the set.
    const int first = set.FindUpdater("Wobble");
    // The second lookup differs only in case and must find the placeholder already made. The next
    // new name then gets the following index.
    EXPECT_EQ(set.FindUpdater("WOBBLE"), first);
    EXPECT_EQ(set.FindUpdater("Other"), first + 1);
    ASSERT_NE(set.UpdateLogic(first), nullptr);
    // The placeholder keeps the spelling of the first lookup.
    EXPECT_EQ(std::string(set.UpdateLogic(first)->GetName().c_str()), "Wobble");
    // Every kind makes its own.
    EXPECT_EQ(set.FindReactor(ovIncidentalEvent_Combustion, "Burn"), 0);
    ASSERT_NE(set.ReactionLogic(ovIncidentalEvent_Combustion, 0), nullptr);
    EXPECT_EQ(set.FindReactor(ovIncidentalEvent_MessageHandler, "Glass"), 0);
    EXPECT_EQ(set.FindCuller("Normal"), 0);
    EXPECT_EQ(set.FindCollisionLogic("Box"), 0);

    ovIncidentalScene scene(false);
    ovIncidentalObject object;
    // The statement runs in a child process, so the fatal handling set up inside it does not leak
    // into this one. The pattern is matched against what the child writes to stderr.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            set.UpdateLogic(first)->Execute(object, scene);
        },
        "Dummy logic");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            set.CullLogic(0)->Execute(object, scene, 10.0f);
        },
        "Dummy logic");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            set.MessageHandlerLogic(0)->Execute(object, scene, "a", "b");
        },
        "Dummy logic");
}

TEST(ovIncidentalLogicSetTest, KindThreeIsNoReactionAndAnInGameSetHasNoCombustion)
{
    ovIncidentalLogicSet set(false);
    // "Box" exists as a collision logic, so the -1 below comes from the kind and not from an
    // unknown name.
    set.AddCollisionLogic(*new ovTest::RecordingCollisionLogic("Box", nullptr));
    set.AddMessageHandlerLogic(*new ovTest::RecordingMessageHandlerLogic("GlassDestruction", nullptr));
    EXPECT_EQ(set.FindReactor(ovIncidentalEvent_None, "Box"), -1);
    // A kind outside the known ones is treated like None. This -1 differs from a miss within a
    // real kind, which answers the list's length.
    EXPECT_EQ(set.FindReactor(static_cast<ovIncidentalEvent>(7), "Box"), -1);
    for (int index : {-1, 0, 1})
        EXPECT_EQ(set.ReactionLogic(ovIncidentalEvent_None, index), nullptr) << index;
    EXPECT_NE(set.ReactionLogic(ovIncidentalEvent_Collision, 0), nullptr);
    // Nothing was added to this list, so even index 0 has no logic.
    EXPECT_EQ(set.ReactionLogic(ovIncidentalEvent_Combustion, 0), nullptr);
    EXPECT_EQ(set.FindReactor(ovIncidentalEvent_MessageHandler, "glassdestruction"), 0);
}

TEST(ovIncidentalLogicSetTest, DestroyingTheSetDeletesEachLogicOnce)
{
    // Declared outside the block, because the destructors still write to it when the set goes out
    // of scope.
    int deletions = 0;
    {
        ovIncidentalLogicSet set(true);
        for (const char* name : {"A", "B", "C"})
            set.AddUpdateLogic(*new CountedUpdateLogic(name, deletions));
        // Adds a fourth entry to the same list. It is not a counted logic, so the total stays at 3
        // while the set still has to delete a mixture of both.
        set.FindUpdater("placeholder");
    }
    EXPECT_EQ(deletions, 3);
}
