/*
 * Checks the effect manager's update set and its per-display camera records, using effects that
 * log each update to a shared static list. A test puts effects on the set, runs a step and reads
 * the lines that step left. Callbacks hung on the effects make requests from inside the walk,
 * which is how deferred adds, removals and deletions are reached. The last two tests leave the set
 * alone and compare the addresses and contents of the records. The manager is static, so the
 * fixture starts it before each test and again afterwards.
 */
#include "tests/render/extras/effects/SP_EffectTestFixture.h"

#include "support/ML_Quaternion.h"

#include <memory>

namespace
{

using spTest::LoggingEffect;
using Log = std::vector<std::string>;

class spxEffectManagerTest : public spTest::EffectSceneFixture
{
protected:
    // An effect on the update set; its address orders the set, so tests look only at its own lines.
    LoggingEffect* Add(const char* name)
    {
        m_effects.push_back(std::make_unique<LoggingEffect>(name));
        spxEffectManager::AddToUpdateList(m_effects.back().get());
        return m_effects.back().get();
    }
    // Whether the effect logged an update in the last step.
    static bool Updated(const char* name)
    {
        // The whole line is compared, so an update logged as "below" does not count. Effects from
        // Add are in no group and log "root".
        const std::string line = std::string(name) + " update root";
        for (const std::string& entry : LoggingEffect::s_log)
            if (entry == line)
                return true;
        return false;
    }
    static void Step()
    {
        // The log is static and keeps growing; without this a line from an earlier step would
        // satisfy Updated.
        LoggingEffect::s_log.clear();
        spxEffectManager::Update(0.05f);
    }

    // Keeps the effects alive until the fixture object is destroyed, after TearDown, so tests may
    // hold the raw pointers.
    std::vector<std::unique_ptr<LoggingEffect>> m_effects;
};

TEST_F(spxEffectManagerTest, UpdateStoresTheStepAndUpdatesEachEffectOnce)
{
    // The step is stored even though no effect has been added yet.
    spxEffectManager::Update(0.25f);
    EXPECT_EQ(spxEffectBase::s_timeStep, 0.25f);
    LoggingEffect* a = Add("a");
    // A second add keeps one entry: the step below logs one line, not two.
    spxEffectManager::AddToUpdateList(a);
    Step();
    EXPECT_EQ(LoggingEffect::s_log, (Log{"a update root"}));
    EXPECT_EQ(spxEffectBase::s_timeStep, 0.05f);
    spxEffectManager::RemoveFromUpdateList(a);
    spxEffectManager::RemoveFromUpdateList(a);
    Step();
    EXPECT_TRUE(LoggingEffect::s_log.empty());
}

TEST_F(spxEffectManagerTest, ChangesDuringTheWalkWaitForItsEndAndTheLastRequestWins)
{
    LoggingEffect* self = Add("self");
    LoggingEffect* driver = Add("driver");
    LoggingEffect addRemove("addRemove");
    LoggingEffect* removeAdd = Add("removeAdd");
    std::vector<bool> answers;
    self->m_onUpdate = [&]
    {
        // IsInUpdateList answers by the latest request at once, although the set itself changes
        // after the walk: self reads as absent while its own update is still running.
        spxEffectManager::RemoveFromUpdateList(self);
        answers.push_back(spxEffectManager::IsInUpdateList(self));
    };
    driver->m_onUpdate = [&]
    {
        spxEffectManager::AddToUpdateList(&addRemove);
        answers.push_back(spxEffectManager::IsInUpdateList(&addRemove));
        spxEffectManager::RemoveFromUpdateList(&addRemove);
        spxEffectManager::RemoveFromUpdateList(removeAdd);
        spxEffectManager::AddToUpdateList(removeAdd);
        answers.push_back(spxEffectManager::IsInUpdateList(removeAdd));
        // Must stay the last statement: clearing the function destroys the running closure with
        // its captures. The second step then makes no new requests.
        driver->m_onUpdate = nullptr;
    };
    Step();
    EXPECT_TRUE(Updated("self"));
    EXPECT_TRUE(Updated("removeAdd"));
    // Its add was cancelled before the walk ended, so it never reached the set.
    EXPECT_FALSE(Updated("addRemove"));
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true}));
    Step();
    EXPECT_FALSE(Updated("self"));
    EXPECT_FALSE(Updated("addRemove"));
    EXPECT_TRUE(Updated("removeAdd"));
    EXPECT_FALSE(spxEffectManager::IsInUpdateList(self));
    EXPECT_TRUE(spxEffectManager::IsInUpdateList(removeAdd));
}

TEST_F(spxEffectManagerTest, AnEffectDestroyedDuringTheWalkIsNeverUpdatedAgain)
{
    // The set runs in address order: the lower effect deletes the higher one, which comes later.
    auto* x = new LoggingEffect("x");
    auto* y = new LoggingEffect("y");
    LoggingEffect* first = x < y ? x : y;
    LoggingEffect* second = x < y ? y : x;
    // Named only now, because which allocation has the lower address is not known beforehand.
    first->m_name = "first";
    second->m_name = "second";
    first->m_onUpdate = [&second]
    {
        delete second;
        second = nullptr;
    };
    spxEffectManager::AddToUpdateList(first);
    spxEffectManager::AddToUpdateList(second);
    // An effect added during the walk and destroyed in it leaves nothing behind.
    LoggingEffect* late = Add("late");
    late->m_onUpdate = []
    {
        auto* brief = new LoggingEffect("brief");
        spxEffectManager::AddToUpdateList(brief);
        delete brief;
    };
    Step();
    EXPECT_TRUE(Updated("first"));
    EXPECT_FALSE(Updated("second"));
    first->m_onUpdate = nullptr;
    // Adds wait for the end of the walk, so a leftover "brief" from the first step would log here,
    // not there.
    Step();
    EXPECT_TRUE(Updated("first"));
    EXPECT_FALSE(Updated("brief"));
    delete first;
}

// Only a world-space effect in a group below the scene root is updated with the flag off. A local
// effect in that same group, a world-space one in a root group and one in no group all log "root".
TEST_F(spxEffectManagerTest, TheRootLevelFlagFollowsTheEffectsSpaceAndItsGroup)
{
    spSceneNode* holder = new spSceneNode;
    holder->SetParent(m_scene);
    spxEffectGroup* below = AddGroup(holder);
    spxEffectGroup* root = AddGroup(m_scene);
    auto* inWorldBelow = new LoggingEffect("worldBelow", true);
    auto* inWorldAtRoot = new LoggingEffect("worldRoot", true);
    auto* local = new LoggingEffect("localBelow");
    below->AddEffect(inWorldBelow);
    below->AddEffect(local);
    root->AddEffect(inWorldAtRoot);
    LoggingEffect loose("loose", true);
    for (spxEffectBase* e : {static_cast<spxEffectBase*>(inWorldBelow), static_cast<spxEffectBase*>(local),
                             static_cast<spxEffectBase*>(inWorldAtRoot), static_cast<spxEffectBase*>(&loose)})
        spxEffectManager::AddToUpdateList(e);
    Step();
    Log log = LoggingEffect::s_log;
    // Address order can differ from run to run, so the lines are sorted before they are compared.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Log{"localBelow update root", "loose update root", "worldBelow update below",
                        "worldRoot update root"}));
}

TEST_F(spxEffectManagerTest, DisplayRecordsMeasureTheCameraSinceTheirPreviousFrame)
{
    // With no earlier frame to measure from, the delta is zero, while the matrix already holds the
    // camera's position.
    const auto& first = spxEffectManager::GetCurrentDisplayInstance(m_display);
    EXPECT_EQ(first.m_display, m_display);
    EXPECT_EQ(first.m_linearDelta.x, 0.0f);
    EXPECT_EQ(first.m_cameraMatrix[3].x, -50.0f);
    // Two frames later, moved and turned a little about the vertical (z) axis.
    m_display->Render();
    m_display->Render();
    m_camera->SetPosition(mlVector3D(-47, 1, 0));
    const float angle = 0.01f;
    m_camera->SetOrientation(mlQuaternion(std::cos(angle / 2), 0, 0, std::sin(angle / 2)));
    const auto& moved = spxEffectManager::GetCurrentDisplayInstance(m_display);
    // The record is updated in place, so first shows the new values too. The delta is the whole
    // move, not a share per frame: x is -47 - (-50) = 3 over two frames.
    EXPECT_EQ(&moved, &first);
    EXPECT_EQ(moved.m_frame, 2);
    EXPECT_FLOAT_EQ(moved.m_linearDelta.x, 3.0f);
    EXPECT_FLOAT_EQ(moved.m_linearDelta.y, 1.0f);
    EXPECT_NEAR(moved.m_angularDelta.x, 0.0f, 1e-6f);
    EXPECT_NEAR(moved.m_angularDelta.y, 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(moved.m_angularDelta.z), angle, 1e-4f);
    // Further requests in the same frame change nothing.
    m_camera->SetPosition(mlVector3D(0, 0, 0));
    // Measuring again would give 47 or 50, depending on the starting point.
    EXPECT_FLOAT_EQ(spxEffectManager::GetCurrentDisplayInstance(m_display).m_linearDelta.x, 3.0f);

    // An effect in world space gets the delta itself; one in a moved, turned group gets it in the
    // group's axes.
    g_currentSceneDisplay = m_display;
    spxEffectGroup* group = AddGroup(m_scene);
    // A quaternion takes half the angle, so 0.7853982 (pi / 4) makes a quarter turn. The expected
    // values put the group's x axis along world -y and its y axis along world +x, so the delta (3,
    // 1) reads as (-1, 3).
    group->SetOrientation(mlQuaternion(std::cos(0.7853982f), 0, 0, std::sin(0.7853982f)));
    auto* world = new LoggingEffect("world", true);
    auto* local = new LoggingEffect("local");
    group->AddEffect(world);
    group->AddEffect(local);
    EXPECT_FLOAT_EQ(world->GetCameraDeltaLinear().x, 3.0f);
    const mlVector3D turned = local->GetCameraDeltaLinear();
    EXPECT_NEAR(turned.x, -1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 3.0f, 1e-5f);
}

TEST_F(spxEffectManagerTest, AFifthDisplayDropsTheFourRecordsAndTakesTheFirst)
{
    spSceneDisplay displays[5];
    const spxEffectManager::DisplayInstance* records[5];
    for (int i = 0; i < 5; ++i)
    {
        displays[i].SetViewport(&m_viewport);
        displays[i].SetCamera(m_camera);
        // Displays 0 to 3 take records 0 to 3; display 4 finds no free one, so all four are
        // dropped and it gets record 0. From then on records[0] describes display 4.
        records[i] = &spxEffectManager::GetCurrentDisplayInstance(&displays[i]);
    }
    EXPECT_NE(records[1], records[0]);
    EXPECT_EQ(records[4], records[0]);
    EXPECT_EQ(records[4]->m_display, &displays[4]);
    // The first display is new again: it takes the next record.
    EXPECT_EQ(&spxEffectManager::GetCurrentDisplayInstance(&displays[0]), records[1]);
}

} // namespace
