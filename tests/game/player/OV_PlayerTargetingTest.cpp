// The player's target lists and aim point, with creatures in play around a player without a body who
// stands at the origin facing +X, and a wall of the collision scene that hides them when raised.

#include "game/player/OV_PlayerCreature.h"

#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerManager.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using TargetRecord = ovPlayerCreature::TargetInfo;

// A wall across every ray while raised.
class TargetingWall : public plCollisionSceneDatabase
{
public:
    explicit TargetingWall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    bool HasRayTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D&, const mlVector3D&) override
    {
        if (m_raised)
            result.m_time = 0.5f;
    }
    bool m_raised = false;
};

class ovPlayerTargetingTest : public ovTest::GameFolder
{
protected:
    void SetUp() override
    {
        ovTest::GameFolder::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = 0x01000000;
        m_wall = new TargetingWall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        m_player = std::make_unique<ovPlayerCreature>(nullptr);
    }
    void TearDown() override
    {
        for (auto& creature : m_creatures)
            creature->TakeOutOfPlay();
        m_creatures.clear();
        m_player.reset();
        ovPlayerManager::Shutdown();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovTest::GameFolder::TearDown();
    }

    // A creature in play with one target point (or the points given).
    ovTest::RecordingCreature& Add(std::initializer_list<mlVector3D> points)
    {
        m_creatures.push_back(std::make_unique<ovTest::RecordingCreature>(nullptr, ""));
        ovTest::RecordingCreature& creature = *m_creatures.back();
        creature.MakeTarget(50.0f, static_cast<int32_t>(m_creatures.size()));
        creature.SetTargetPoints(points);
        ovCreatureSystem::SpawnCreature(&creature, 0);
        return creature;
    }

    std::unique_ptr<ovPlayerCreature> m_player;
    std::vector<std::unique_ptr<ovTest::RecordingCreature>> m_creatures;
    TargetingWall* m_wall = nullptr;
};

TEST_F(ovPlayerTargetingTest, TheConesTakeCreaturesAheadWithinTheirWidths)
{
    // 10 ahead: the creature cone is 5.22 wide to each side, the power-up cone 0.344.
    const struct
    {
        mlVector3D point;
        bool potential;
        bool powerUp;
    } cases[] = {
        {{10, 5.21f, 0}, true, false},  {{10, -5.21f, 0}, true, false}, {{10, 5.23f, 0}, false, false},
        {{10, 0.343f, 0}, true, true},  {{10, -0.345f, 0}, true, false}, {{0, 1, 0}, false, false},
        {{-5, 0, 0}, false, false},     {{40, 1.0f, 0}, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        ovTest::RecordingCreature& creature = Add({c.point});
        m_player->UpdatePowerUpModePotentialTargets();
        EXPECT_EQ(m_player->GetPotentialTargetListCount(), c.potential ? 1 : 0);
        EXPECT_EQ(m_player->GetPowerUpTargetListCount(), c.powerUp ? 1 : 0);
        if (c.potential)
        {
            const TargetRecord* record = m_player->GetPotentialTargetInfoAtIndex(0);
            EXPECT_EQ(record->m_creature, &creature);
            EXPECT_NEAR(record->m_localPosition.z, -1.7f, 1e-5f);
            EXPECT_NEAR(record->m_distance, c.point.Magnitude(), 1e-4f);
        }
        creature.TakeOutOfPlay();
    }
    // A dead creature, or one of no health, is no target.
    ovTest::RecordingCreature& hurt = Add({{10, 0, 0}});
    hurt.SetHealth(0.0f);
    m_player->UpdatePowerUpModePotentialTargets();
    EXPECT_EQ(m_player->GetPotentialTargetListCount(), 0);
}

TEST_F(ovPlayerTargetingTest, TheComparatorsOrderAsTheirSortModesSay)
{
    auto record = [](float distance, float aside, bool marked = false) {
        TargetRecord t;
        t.m_distance = distance;
        t.m_localPosition = mlVector3D(distance, aside, 0.0f);
        t.m_markedFirst = marked;
        return t;
    };
    using Comparator = bool (*)(const TargetRecord&, const TargetRecord&);
    const struct
    {
        Comparator compare;
        TargetRecord a;
        TargetRecord b;
        bool aFirst;
    } cases[] = {
        {&TargetRecord::Compare, record(3, 2), record(4, 0), true},
        {&TargetRecord::Compare, record(8, 0, true), record(3, 0), true},
        // Two marked records fall through to the measure; a record never sorts before itself.
        {&TargetRecord::Compare, record(8, 0, true), record(3, 0, true), false},
        {&TargetRecord::Compare, record(3, 0, true), record(3, 0, true), false},
        {&TargetRecord::CompareDistanceFromCenter, record(30, 1), record(3, 2), true},
        {&TargetRecord::CompareDistanceFromCenter, record(3, -0.5f), record(3, 1), true},
        {&TargetRecord::CompareDistanceFromCenter, record(3, 2, true), record(3, 1, true), false},
        // Near (5 or less) before far, then central.
        {&TargetRecord::CompareDistanceFromCenterSmart, record(4, 3), record(6, 0), true},
        {&TargetRecord::CompareDistanceFromCenterSmart, record(5, 3), record(6, 0), true},
        {&TargetRecord::CompareDistanceFromCenterSmart, record(4, 1), record(3, 2), true},
        // Layer 0 (ratio 7.5) before layer 2 (ratio 1.5), then nearer within a layer.
        {&TargetRecord::CompareDistanceFromCenterLayered, record(30, 4), record(3, 2), true},
        {&TargetRecord::CompareDistanceFromCenterLayered, record(3, 2), record(30, 4), false},
        {&TargetRecord::CompareDistanceFromCenterLayered, record(12, 3), record(10, 2.5f), false},
        {&TargetRecord::CompareDistanceFromCenterLayered, record(12, 3, true), record(10, 2.5f), true},
        {&TargetRecord::CompareDistanceFromCenterLayered, record(12, 3, true), record(10, 2.5f, true), false},
    };
    int i = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(i++);
        EXPECT_EQ(c.compare(c.a, c.b), c.aFirst);
    }
}

TEST_F(ovPlayerTargetingTest, TheSortModeOrdersThePotentialTargets)
{
    // Straight ahead at 6, and 4 away off to the side (3.6 ahead, 1.74 aside).
    ovTest::RecordingCreature& ahead = Add({{6, 0, 0}});
    ovTest::RecordingCreature& aside = Add({{3.6f, 1.7436f, 0}});
    const struct
    {
        int mode;
        const ovCreatureBase* first;
    } cases[] = {{0, &aside}, {1, &ahead}, {2, &aside}, {3, &ahead}};
    for (const auto& c : cases)
    {
        m_player->GetPlayerOptions().m_targetSortMode = c.mode;
        m_player->UpdatePowerUpModePotentialTargets();
        ASSERT_EQ(m_player->GetPotentialTargetListCount(), 2);
        EXPECT_EQ(m_player->GetPotentialTargetAtIndex(0), c.first) << c.mode;
    }
    // Straight ahead of the player at the best candidate's distance and height.
    m_player->GetPlayerOptions().m_targetSortMode = 1;
    m_player->UpdatePowerUpModePotentialTargets();
    const mlVector3D aim = m_player->GetPlayersTargetPosition();
    EXPECT_NEAR(aim.x, 6.0f, 1e-4f);
    EXPECT_NEAR(aim.y, 0.0f, 1e-4f);
    EXPECT_NEAR(aim.z, 0.0f, 1e-4f);
}

TEST_F(ovPlayerTargetingTest, WithoutCandidatesTheAimIsTheTargetOffsetAhead)
{
    m_player->SetFacingAngle(c_mlPi / 2.0f);
    // Before the first controllable step the offset is 10.5 high.
    mlVector3D aim = m_player->GetPlayersTargetPosition();
    EXPECT_NEAR(aim.x, 0.0f, 1e-3f);
    EXPECT_NEAR(aim.y, 500.0f, 1e-3f);
    EXPECT_NEAR(aim.z, 10.5f, 1e-5f);
    m_player->Initialise(nullptr);
    m_player->SetFacingAngle(c_mlPi / 2.0f);
    m_player->UpdatePowerUpModePotentialTargets();
    aim = m_player->GetPlayersTargetPosition();
    EXPECT_NEAR(aim.y, 500.0f, 1e-3f);
    EXPECT_NEAR(aim.z, 1.6f, 1e-5f);
}

TEST_F(ovPlayerTargetingTest, APowerUpTargetOutOfSightLeavesAfterHalfASecond)
{
    ovTest::RecordingCreature& creature = Add({{10, 0, 0}});
    m_player->SetCharging(true);
    auto steps = [&](int n) {
        for (int i = 0; i < n; ++i)
            m_player->UpdatePowerUpModePotentialTargets();
    };
    steps(1);
    ASSERT_EQ(m_player->GetPowerUpTargetListCount(), 1);
    EXPECT_EQ(m_player->GetPowerUpTargetInfoAtIndex(0)->m_creature, &creature);
    EXPECT_EQ(m_player->GetPowerUpTargetInfoAtIndex(1), nullptr);

    // Hidden for 10 steps of 1/30 s, then seen again: it keeps its place and its clock restarts.
    m_wall->m_raised = true;
    steps(10);
    EXPECT_EQ(m_player->GetPowerUpTargetListCount(), 1);
    m_wall->m_raised = false;
    steps(1);
    EXPECT_EQ(m_player->GetPowerUpTargetInfoAtIndex(0)->m_outOfSightTime, 0.0f);
    m_wall->m_raised = true;
    steps(14);
    EXPECT_EQ(m_player->GetPowerUpTargetListCount(), 1);
    steps(2);
    EXPECT_EQ(m_player->GetPowerUpTargetListCount(), 0);
    // Still a potential target behind the wall.
    EXPECT_EQ(m_player->GetPotentialTargetListCount(), 1);

    // Not charging, the list is rebuilt from the visible creatures each step.
    m_player->SetCharging(false);
    m_wall->m_raised = false;
    steps(2);
    EXPECT_EQ(m_player->GetPowerUpTargetListCount(), 1);
}

TEST_F(ovPlayerTargetingTest, TwoTargetPointsGiveTwoRecordsOnce)
{
    ovTest::RecordingCreature& creature = Add({{10, 0, 0}, {10, 0, 1}});
    m_player->SetCharging(true);
    for (int i = 0; i < 3; ++i)
        m_player->UpdatePowerUpModePotentialTargets();
    ASSERT_EQ(m_player->GetPowerUpTargetListCount(), 2);
    EXPECT_EQ(m_player->GetPotentialTargetListCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(m_player->GetPowerUpTargetInfoAtIndex(i)->m_creature, &creature);
        EXPECT_EQ(m_player->GetPowerUpTargetInfoAtIndex(i)->m_targetPointIndex, i);
    }
    // A creature that dies leaves the charged list.
    creature.SetHealth(0.0f);
    m_player->UpdatePowerUpModePotentialTargets();
    EXPECT_EQ(m_player->GetPowerUpTargetListCount(), 0);
}

TEST_F(ovPlayerTargetingTest, ALockTakesTheNearestCreatureInRangeAndSight)
{
    m_player->GetPlayerOptions().m_lockOnNearest = true;
    const struct
    {
        const char* what;
        std::vector<mlVector3D> points;
        bool wall;
        int locked; // index into points, -1 for none
    } cases[] = {
        {"the nearer of two ahead", {{20, 2, 0}, {12, -3, 0}}, false, 1},
        {"within range", {{29.9f, 0, 0}}, false, 0},
        {"out of range", {{30.1f, 0, 0}}, false, -1},
        {"beside the player", {{0, -10, 0}}, false, -1},
        {"behind a wall", {{10, 0, 0}}, true, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_player->SetTarget(nullptr);
        m_player->SetFacingAngle(0.0f);
        m_wall->m_raised = c.wall;
        std::vector<ovTest::RecordingCreature*> added;
        for (const mlVector3D& point : c.points)
            added.push_back(&Add({point}));
        m_player->UpdatePowerUpModePotentialTargets();
        if (c.locked < 0)
        {
            EXPECT_EQ(m_player->GetTarget(), nullptr);
            EXPECT_EQ(m_player->GetFacingAngle(), 0.0f);
        }
        else
        {
            const mlVector3D point = c.points[static_cast<size_t>(c.locked)];
            EXPECT_EQ(m_player->GetTarget(), added[static_cast<size_t>(c.locked)]);
            EXPECT_NEAR(m_player->GetFacingAngle(), std::atan2(point.y, point.x), 1e-5f);
            const mlVector3D aim = m_player->GetPlayersTargetPosition();
            EXPECT_NEAR((aim - point).Magnitude(), 0.0f, 1e-5f);
        }
        for (ovTest::RecordingCreature* creature : added)
            creature->TakeOutOfPlay();
    }
}

TEST_F(ovPlayerTargetingTest, ALockIsHeldAndFacedUntilItsCreatureDiesOrLeaves)
{
    m_player->GetPlayerOptions().m_lockOnNearest = true;
    ovTest::RecordingCreature& first = Add({{10, 0, 0}});
    ovTest::RecordingCreature& second = Add({{15, 1, 0}});
    m_player->UpdatePowerUpModePotentialTargets();
    ASSERT_EQ(m_player->GetTarget(), &first);

    // Held when it goes round behind the player, who turns to face it; the other stays nearer ahead.
    first.SetTargetPoints({{-12, 5, 0}});
    m_player->UpdatePowerUpModePotentialTargets();
    EXPECT_EQ(m_player->GetTarget(), &first);
    EXPECT_NEAR(m_player->GetFacingAngle(), std::atan2(5.0f, -12.0f), 1e-5f);

    // Its death passes the lock to the nearest one left in front.
    first.SetHealth(0.0f);
    m_player->SetFacingAngle(0.0f);
    m_player->UpdatePowerUpModePotentialTargets();
    EXPECT_EQ(m_player->GetTarget(), &second);

    // Out of range, out of sight or out of play, it is let go.
    second.SetTargetPoints({{35, 0, 0}});
    m_player->UpdatePowerUpModePotentialTargets();
    EXPECT_EQ(m_player->GetTarget(), nullptr);
    second.SetTargetPoints({{15, 0, 0}});
    m_player->UpdatePowerUpModePotentialTargets();
    ASSERT_EQ(m_player->GetTarget(), &second);
    m_wall->m_raised = true;
    m_player->UpdatePowerUpModePotentialTargets();
    EXPECT_EQ(m_player->GetTarget(), nullptr);
    m_wall->m_raised = false;
    m_player->UpdatePowerUpModePotentialTargets();
    ASSERT_EQ(m_player->GetTarget(), &second);
    second.TakeOutOfPlay();
    m_player->UpdatePowerUpModePotentialTargets();
    EXPECT_EQ(m_player->GetTarget(), nullptr);
}

// A locked point the creature stops offering (a part of a boss shot off) hands the lock to the first
// point it still offers: the player faces and aims there, not at the creature's feet.
TEST_F(ovPlayerTargetingTest, ALockedPointThatGoesHandsTheLockToThePointLeft)
{
    m_player->GetPlayerOptions().m_lockOnNearest = true;
    ovTest::RecordingCreature& boss = Add({{10, 0, 2}, {12, 4, 3}, {12, -4, 3}});
    m_player->UpdatePowerUpModePotentialTargets();
    ASSERT_EQ(m_player->GetTarget(), &boss);
    ASSERT_EQ(m_player->GetTargetPointIndex(), 0);
    boss.DropTargetPoint(0);
    m_player->UpdatePowerUpModePotentialTargets();
    EXPECT_EQ(m_player->GetTarget(), &boss);
    EXPECT_EQ(m_player->GetTargetPointIndex(), 1);
    EXPECT_NEAR(m_player->GetFacingAngle(), std::atan2(4.0f, 12.0f), 1e-5f);
    EXPECT_NEAR((m_player->GetPlayersTargetPosition() - mlVector3D(12, 4, 3)).Magnitude(), 0.0f, 1e-5f);
    boss.DropTargetPoint(1);
    m_player->UpdatePowerUpModePotentialTargets();
    EXPECT_EQ(m_player->GetTargetPointIndex(), 2);
    EXPECT_NEAR(m_player->GetFacingAngle(), std::atan2(-4.0f, 12.0f), 1e-5f);
}

} // namespace
