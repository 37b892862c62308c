// The kick node: the scene's update and render reach its scheduled object while that is active, its
// cull never does; the node goes without touching the object.
#include "tests/game/enemyweapons/dezev/OV_DezevDrawingFixture.h"

#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"

#include "game/core/OV_Game.h"

#include "render/scene/SP_Scene.h"

#include <gtest/gtest.h>

namespace kickScheduledObjectTest
{

// The object the node drives, counting what reaches it.
class Counted : public ovScheduledObject
{
public:
    void Update() override { ++m_updates; }
    void Render() override { ++m_renders; }
    void Cull() override { ++m_culls; }
    void End() override
    {
        ++m_ends;
        ovScheduledObject::End();
    }
    void Start() { Begin(); }

    int m_updates = 0;
    int m_renders = 0;
    int m_culls = 0;
    int m_ends = 0;
};

// A scene view through a recording device: the scene's update and the display's cull and render.
class ovKickScheduledObjectTest : public ovTest::DezevDrawingFixture
{
};

TEST_F(ovKickScheduledObjectTest, UpdateAndRenderReachAnActiveObjectCullNever)
{
    Counted object;
    auto* kick = new ovKickScheduledObject(object);
    kick->SetParent(m_scene);
    EXPECT_TRUE(kick->HasAttribute(spSceneNodeAttribute_Visible));
    EXPECT_EQ(&kick->GetObject(), &object);
    // Idle: nothing passed on.
    m_scene->Update();
    m_display->Render();
    EXPECT_EQ(object.m_updates + object.m_renders, 0);
    object.Start();
    for (int i = 0; i < 3; ++i)
    {
        m_scene->Update();
        m_display->Render();
    }
    EXPECT_EQ(object.m_updates, 3);
    EXPECT_EQ(object.m_renders, 3);
    EXPECT_EQ(object.m_culls, 0);
    delete kick;
}

TEST_F(ovKickScheduledObjectTest, TheNodeGoesLeavingItsObjectAlone)
{
    Counted object;
    object.Start();
    {
        spScene scene;
        (new ovKickScheduledObject(object))->SetParent(&scene);
    }
    EXPECT_TRUE(object.IsActive());
    EXPECT_EQ(object.m_ends, 0);
    EXPECT_EQ(object.m_updates + object.m_renders + object.m_culls, 0);
}

TEST_F(ovKickScheduledObjectTest, DrivesTheFireBallsCentreThroughTheScene)
{
    ovDezevFireyProjectileCentre centre;
    centre.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    spScene scene;
    auto* kick = new ovKickScheduledObject(centre);
    kick->SetParent(&scene);
    for (int i = 0; i < 6; ++i)
        kick->Update();
    EXPECT_NEAR(centre.GetElapsed(), 0.2f, 1e-5f);
}

} // namespace kickScheduledObjectTest
