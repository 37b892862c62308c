// The Zuviz in the ruins over a prototype holding one triangle: its tree (depth-write switcher, creatures'
// lighting switcher, model), its fall and landing on height 0 with one ring of smoke (and none when no
// smoke is free, without trying again), and its model drawn by a scene display with depth writing on.

#include "game/effects/OV_ZuvizInRuinedMesh.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/game/support/OV_RecordedBehaviourPools.h"
#include "tests/render/scene/SP_MeshTestFixture.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_SetDepthWriteEnableSwitcher.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using E = ovGraphicsEventsManager;

// Fixture that puts one Zuviz, taken from an archive with a single-row table, over a hand-made
// prototype and drives it through Begin, Update and End at a fixed step of 1/30 s. Smoke and the
// scene view are optional: a test calls StartSmoke or MakeSceneView when it needs them, and
// TearDown looks at m_smoke and m_scene to undo just what was started. The archive owns the Zuviz,
// so m_zuviz is valid only while m_archive lives.
class ovZuvizInRuinedMeshTest : public spTest::MeshFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        spTest::MeshFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        // The step time is global to the game, so the old value is kept here and put back in
        // TearDown.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        spxParticleEmitterBase::SetTimeStep(1.0f / 30.0f);
        spxEffectManager::Startup();
        spxEffectBase::s_isRootLevel = true;
        m_prototype = bkTest::MakePrototype(ovZuvizInRuinedMesh::c_prototype);
        // The triangle stands in the plane x = 0, two units wide at its base and two high. Its
        // name is what the tree test looks up to show that the actor was built from this
        // prototype.
        spMeshSurface* body = ovTest::EdgeMesh({{0, -1, 0}, {0, 1, 0}, {0, 0, 2}}, {ovTest::List({0, 1, 2})});
        body->SetName("body");
        body->SetParent(m_prototype->GetFirstChild());
        // The prototype must be registered before the archive below creates its object, because
        // the object's model is made from it.
        bkAnimationManager::AddPrototype(m_prototype);
        static const ovScheduledObjectDistribution c_table[] = {
            {&ovZuvizInRuinedMesh::CreationMethod, "ovZuvizInRuinedMesh", 1, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(c_table, 1);
        m_zuviz = ovScheduledObjectArchive_FindFreeObject<ovZuvizInRuinedMesh>();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(m_zuviz, nullptr);
    }
    void TearDown() override
    {
        if (m_smoke)
        {
            // Smoke that is still running holds a stem, so it is ended before the stems are
            // released. The rest goes down in the reverse of StartSmoke: stems, events manager,
            // then the dependency manager it started first.
            for (ovParticleEmitterBehaviour* behaviour : ovTest::g_recordedPools[E::EventType_CircleSmoke])
                if (behaviour->CheckActive())
                    behaviour->End();
            m_stems.reset();
            E::Shutdown();
            ovTest::g_recordedPools.clear();
            ovDependancyManager::Shutdown();
        }
        if (m_scene != nullptr)
        {
            // The archive belongs to the fixture, not to the scene, so it is detached before the
            // scene view is deleted and freed on its own below.
            m_archive->SetParent(nullptr);
            DeleteSceneView();
        }
        // The Zuviz and its model go before the prototype they were made from, and the prototype
        // before its manager.
        m_archive.reset();
        delete m_prototype;
        bkAnimationManager::Shutdown();
        spxEffectManager::Startup();
        ovGame::SetStepTime(m_savedStep);
        spSceneNodeFactory::Shutdown();
        spTest::MeshFixture::TearDown();
    }

    // A pool of one circle smoke, and stems when asked.
    void StartSmoke(bool stems)
    {
        ovDependancyManager::Startup();
        // The game's rows are copied so that the circle smoke row can be swapped for a recording
        // pool of one without touching the game's own table.
        E::TableRow table[E::c_eventTypeCount];
        for (int32_t i = 0; i < E::c_eventTypeCount; ++i)
            table[i] = E::GetGameTable()[i];
        ovTest::RecordRow<ovParticleEmitterBehaviour_CircleSmoke>(table, E::EventType_CircleSmoke, 1);
        E::Startup(table);
        // Without stems a smoke behaviour has nothing to run on, so a request for a ring fails.
        // Passing false is how a test gets "no smoke free".
        if (stems)
        {
            static const ovEmitterStemDistribution c_stems[] = {{50, 2, ovParticleEmitterType_Standard, nullptr}};
            m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        }
        m_smoke = true;
    }
    // Lists the smokes running now, not those ever started: a ring that has ended drops out.
    std::vector<ovParticleEmitterBehaviour*> Smokes() const
    {
        return ovTest::StartedBehaviours(E::EventType_CircleSmoke);
    }

    float m_savedStep = 0.0f;
    bkAnimationPrototype* m_prototype = nullptr;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    ovZuvizInRuinedMesh* m_zuviz = nullptr;
    bool m_smoke = false;
};

} // namespace

TEST_F(ovZuvizInRuinedMeshTest, TheModelHangsBelowTheLightingSwitcherBelowTheDepthWriteSwitcher)
{
    // Declared before the Zuviz, so it is destroyed after it.
    ovDynamicLightingControl control;
    // A Zuviz built directly, outside the archive, so its topmost node has no parent.
    ovZuvizInRuinedMesh zuviz;
    ASSERT_NE(zuviz.GetActor(), nullptr);
    EXPECT_EQ(zuviz.GetActor()->GetParent(), zuviz.GetLightingSwitcher());
    EXPECT_EQ(zuviz.GetLightingSwitcher()->GetParent(), zuviz.GetDepthWriteSwitcher());
    EXPECT_EQ(zuviz.GetDepthWriteSwitcher()->GetParent(), nullptr);
    EXPECT_NE(zuviz.GetActor()->FindNode("body"), nullptr);
    EXPECT_FALSE(zuviz.IsActive());
    EXPECT_FALSE(zuviz.HasSmoked());
}

TEST_F(ovZuvizInRuinedMeshTest, ItFallsUnderGravityAndItsLightingFollows)
{
    const mlQuaternion turned(mlAxis_Z, 1.0f);
    m_zuviz->Begin(mlVector3D(1.0f, 2.0f, 30.0f), turned);
    EXPECT_TRUE(m_zuviz->IsActive());
    EXPECT_FLOAT_EQ(m_zuviz->GetOrientation().w, turned.w);
    const float dt = 1.0f / 30.0f;
    m_zuviz->Update();
    // Speed is stepped before position, so the first update already drops 9.8 * dt * dt, about
    // 0.0109. The second drops twice that, which makes three times in all, or z of about 29.967.
    EXPECT_FLOAT_EQ(m_zuviz->GetPosition().z, 30.0f - 9.8f * dt * dt);
    m_zuviz->Update();
    EXPECT_FLOAT_EQ(m_zuviz->GetPosition().z, 30.0f - 3.0f * 9.8f * dt * dt);
    EXPECT_FLOAT_EQ(m_zuviz->GetActor()->GetPosition().z, m_zuviz->GetPosition().z);
    EXPECT_FLOAT_EQ(m_zuviz->GetLightingSwitcher()->GetSample().m_position.z, m_zuviz->GetPosition().z);
    EXPECT_EQ(m_zuviz->GetLightingSwitcher()->GetSample().m_overrideCode, 0);
    EXPECT_EQ(m_zuviz->GetPosition().x, 1.0f);
    EXPECT_FALSE(m_zuviz->HasSmoked());
    // It never ends by itself.
    for (int i = 0; i < 300; ++i)
        m_zuviz->Update();
    // The 300 updates cover 10 s, while the fall from 30 reaches the ground on about the 74th
    // update, so most of them run with the Zuviz already landed.
    EXPECT_TRUE(m_zuviz->IsActive());
    // Exact equality holds because landing sets the height to 0 instead of leaving the last step's
    // overshoot.
    EXPECT_EQ(m_zuviz->GetPosition().z, 0.0f);
}

TEST_F(ovZuvizInRuinedMeshTest, BegunBelowTheGroundItLandsAtOnceWithOneRingOfSmoke)
{
    StartSmoke(true);
    m_zuviz->Begin(mlVector3D(4.0f, 5.0f, -0.5f), mlQuaternionIdentity);
    m_zuviz->Update();
    EXPECT_EQ(m_zuviz->GetPosition().z, 0.0f);
    EXPECT_TRUE(m_zuviz->HasSmoked());
    // Fatal, because the next line indexes the first smoke.
    ASSERT_EQ(Smokes().size(), 1u);
    // The ring takes x and y from the Zuviz but lies at the corrected height 0, not at the
    // starting -0.5.
    const mlVector3D at = Smokes()[0]->GetStem()->GetPosition();
    EXPECT_EQ(at.x, 4.0f);
    EXPECT_EQ(at.y, 5.0f);
    EXPECT_EQ(at.z, 0.0f);
    // Ending the ring frees the pool's one place. Otherwise a second request in the updates below
    // would fail for lack of room and go unnoticed.
    Smokes()[0]->End();
    for (int i = 0; i < 5; ++i)
        m_zuviz->Update();
    EXPECT_TRUE(Smokes().empty());
    EXPECT_EQ(m_zuviz->GetPosition().z, 0.0f);
}

TEST_F(ovZuvizInRuinedMeshTest, WithNoSmokeFreeItLandsWithoutAndDoesNotTryAgain)
{
    StartSmoke(false);
    m_zuviz->Begin(mlVector3D(0.0f, 0.0f, -1.0f), mlQuaternionIdentity);
    m_zuviz->Update();
    // The flag records the attempt, not its success, which is why it is set although no ring
    // started.
    EXPECT_TRUE(m_zuviz->HasSmoked());
    EXPECT_TRUE(Smokes().empty());
    static const ovEmitterStemDistribution c_stems[] = {{50, 2, ovParticleEmitterType_Standard, nullptr}};
    // Smoke is now available, so the next update would start a ring if the landing were tried
    // again.
    m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    m_zuviz->Update();
    EXPECT_TRUE(Smokes().empty());
    // Begun again, it smokes again.
    m_zuviz->End();
    m_zuviz->Begin(mlVector3D(0.0f, 0.0f, -1.0f), mlQuaternionIdentity);
    // Begin clears the flag, and the next landing may smoke once more.
    EXPECT_FALSE(m_zuviz->HasSmoked());
    m_zuviz->Update();
    EXPECT_EQ(Smokes().size(), 1u);
}

TEST_F(ovZuvizInRuinedMeshTest, TheDisplayDrawsItsModelWithDepthWritingOn)
{
    // Depth writing preferred off around it: its triangle is drawn between the switcher's on and off.
    ovRegulatedRenderStateEnvironment environment;
    ovRenderStateRegulations regulations;
    regulations.m_mode = ovRenderStateRegulations::Mode_Regulated;
    regulations.m_preference[ovRegulatedRenderOption_DepthWrite] = ovRenderStateRegulations::Preference_Off;
    ASSERT_TRUE(environment.PushRegulations(regulations));
    MakeSceneView();
    // Hanging the archive in the scene is what lets the display reach the Zuviz. TearDown detaches
    // it again.
    m_archive->SetParent(m_scene);
    m_zuviz->Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
    // Throws away what the device recorded so far, so the lines read below come from this one
    // Render.
    m_device->Take();
    m_display->Render();
    std::vector<std::string> lines = m_device->Take();
    const auto on = std::find(lines.begin(), lines.end(), "SetRenderOption 7 1");
    ASSERT_NE(on, lines.end());
    // The search starts at the "on" line, so an earlier "off" cannot match.
    const auto off = std::find(on, lines.end(), "SetRenderOption 7 0");
    ASSERT_NE(off, lines.end());
    // rfind with position 0 tests for a prefix, so "SetRenderOption" lines do not count as
    // drawing. If nothing is drawn in between, find_if returns off and the check below fails.
    const auto drawn = std::find_if(on, off, [](const std::string& line) { return line.rfind("Render", 0) == 0; });
    EXPECT_NE(drawn, off) << ::testing::PrintToString(lines);
    // Idle, it is not culled.
    m_zuviz->End();
    m_display->Render();
    lines = m_device->Take();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "SetRenderOption 7 1"), lines.end());
    environment.PopRegulations();
}
