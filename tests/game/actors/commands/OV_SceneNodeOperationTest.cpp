/*
 * Checks the operations that move or spin a target a little on each step, where the target is a
 * scene node or a procedural animation controller. A test binds an operation with Initialise, sets
 * its public speeds and accelerations, calls DoUpdate once per step and reads the result back from
 * the target. The step length comes from the game's global step time, which the fixture sets.
 * Binding and motion are separate state: Reset clears the motion, Uninitialise the binding, and a
 * bound operation must be unbound before it is bound again.
 */
#include "game/actors/commands/OV_SceneNodeOperation.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/core/OV_Game.h"

#include "animation/BK_AnimationProcedural.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

constexpr float c_g = 9.8f;
constexpr float c_dt = 1.0f / 30.0f;

class ovSceneNodeOperationTest : public bkTest::ActorFixture
{
protected:
    void SetUp() override
    {
        bkTest::ActorFixture::SetUp();
        ovGame::SetStepTime(c_dt);
    }
    // The actor is deleted while m_source still lives, since members are destroyed after TearDown,
    // so its controller does not outlast its source. The step time is global and is put back for
    // the tests that follow.
    void TearDown() override
    {
        delete m_actor;
        m_actor = nullptr;
        bkTest::ActorFixture::TearDown();
        ovGame::SetStepTime(1.0f / 30.0f);
    }

    // A procedural controller on "hip".
    bkAnimationControllerProcedural* Controller()
    {
        // The new source belongs to the caller and is kept in m_source. Call this once per test: a
        // second animation of the same name on the actor is fatal.
        m_source.reset(CreateAndRegisterProceduralAnimation(m_actor, kswString("hip")));
        return static_cast<bkAnimationControllerProcedural*>(m_actor->GetController(kswString("hip")));
    }

    std::unique_ptr<bkAnimationProcedural> m_source;
};

// Each step adds its own increment: the fall after n steps is g dt² n(n+1)/2, on a node in the
// world frame, on a node in its own frame and on a controller alike.
TEST_F(ovSceneNodeOperationTest, FallIsTheSumOfTheStepIncrements)
{
    spSceneNode parent;
    // The height of the parent must not leak into the node's own position; if it did, the heights
    // would be off by 100.
    parent.SetPosition(mlVector3D(0.0f, 0.0f, 100.0f));
    spSceneNode* node = bkTest::Node("n", &parent);
    bkAnimationControllerProcedural* controller = Controller();
    // 0 is the node in the world frame, 1 the node in its own frame and 2 the controller.
    for (int target = 0; target < 3; ++target)
    {
        SCOPED_TRACE(target);
        node->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        controller->SetTranslation(mlVector3D(0.0f, 0.0f, 0.0f));
        ovSceneNodeOperation_Translation fall;
        if (target == 2)
            fall.Initialise(controller);
        else
            fall.Initialise(node, target == 0);
        // Reset also clears the acceleration, so it has to come before the assignment.
        fall.Reset();
        fall.m_acceleration = mlVector3D(0.0f, 0.0f, -c_g);
        for (int n = 1; n <= 30; ++n)
        {
            fall.DoUpdate();
            float z = target == 2 ? controller->GetTranslation().z : node->GetPosition().z;
            // The velocity grows before it is applied, hence n(n+1)/2 and not n²/2: 0.0109 after
            // one step, 0.0327 after two, and 5.06 after thirty instead of 4.9.
            EXPECT_NEAR(z, -c_g * c_dt * c_dt * n * (n + 1) / 2.0f, 1e-4f) << "step " << n;
        }
        EXPECT_NEAR(fall.m_velocity.z, -c_g, 1e-4f);
    }
}

TEST_F(ovSceneNodeOperationTest, RotationAboutANonUnitAxisLeavesAUnitRotation)
{
    for (bool world : {false, true})
    {
        SCOPED_TRACE(world);
        spSceneNode node;
        ovSceneNodeOperation_RotationArbitraryAxis spin;
        spin.Initialise(&node, world);
        spin.Reset();
        // This axis has length 2.5. Used without normalising, it would give a quaternion that is
        // not of unit length.
        spin.m_axis = mlVector3D(0.0f, 1.5f, 2.0f);
        spin.m_angularSpeed = 4.0f;
        spin.m_angularAcceleration = 3.0f;
        for (int n = 0; n < 20; ++n)
        {
            spin.DoUpdate();
            EXPECT_NEAR(node.GetOrientation().MagnitudeSquared(), 1.0f, 1e-5f);
        }
        // The unit length alone would also hold for a node that never turned.
        EXPECT_NE(node.GetOrientation().w, 1.0f);
        EXPECT_NEAR(spin.m_angularSpeed, 4.0f + 20 * 3.0f * c_dt, 1e-4f);
    }
}

// A controller target multiplies each step in: two quarter turns about z make a half turn.
TEST_F(ovSceneNodeOperationTest, RotationAddsToAController)
{
    bkAnimationControllerProcedural* controller = Controller();
    ovSceneNodeOperation_RotationArbitraryAxis spin;
    spin.Initialise(controller);
    spin.m_axis = mlVector3D(0.0f, 0.0f, 1.0f);
    // A quarter turn per step, so the two updates must multiply up to a half turn and not replace
    // each other.
    spin.m_angularSpeed = 3.14159265f / 2.0f / c_dt;
    spin.DoUpdate();
    spin.DoUpdate();
    // A half turn about z is (0, 0, ±1, 0). Both signs are the same rotation, so the sign is
    // dropped.
    EXPECT_NEAR(std::fabs(controller->GetRotation().z), 1.0f, 1e-3f);
    EXPECT_NEAR(controller->GetRotation().w, 0.0f, 1e-3f);
}

TEST_F(ovSceneNodeOperationTest, ResetKeepsTheBindingAndUninitialiseTheMotion)
{
    spSceneNode node;
    ovSceneNodeOperation_Translation move;
    move.Initialise(&node, true);
    move.m_velocity = mlVector3D(1.0f, 2.0f, 3.0f);
    move.m_acceleration = mlVector3D(4.0f, 5.0f, 6.0f);
    // Makes the step count differ from 0, so that the check after Reset means something.
    move.CountStep();
    move.Reset();
    EXPECT_EQ(move.GetNode(), &node);
    EXPECT_TRUE(move.IsWorldFrame());
    EXPECT_EQ(move.GetStepCount(), 0);
    EXPECT_EQ(move.m_velocity.x, 0.0f);
    EXPECT_EQ(move.m_acceleration.z, 0.0f);

    ovSceneNodeOperation_RotationArbitraryAxis spin;
    spin.Initialise(&node, false);
    spin.m_axis = mlVector3D(0.0f, 0.0f, 1.0f);
    spin.m_angularSpeed = 2.0f;
    spin.m_angularAcceleration = 1.0f;
    // The reverse of Reset: the target is let go, while axis, speed and acceleration stay until
    // Reset clears them.
    spin.Uninitialise();
    EXPECT_FALSE(spin.IsBound());
    EXPECT_EQ(spin.m_axis.z, 1.0f);
    EXPECT_EQ(spin.m_angularSpeed, 2.0f);
    EXPECT_EQ(spin.m_angularAcceleration, 1.0f);
    spin.Reset();
    EXPECT_EQ(spin.m_axis.z, 0.0f);
    EXPECT_EQ(spin.m_angularSpeed, 0.0f);
}

// An unbound operation still integrates but moves nothing.
TEST_F(ovSceneNodeOperationTest, UnboundUpdateIntegratesOnly)
{
    ovSceneNodeOperation_Translation move;
    // 30 over a step of 1/30 s adds exactly 1 to the velocity, and likewise to the angular speed
    // below.
    move.m_acceleration = mlVector3D(0.0f, 0.0f, 30.0f);
    move.DoUpdate();
    EXPECT_NEAR(move.m_velocity.z, 1.0f, 1e-6f);
    ovSceneNodeOperation_RotationArbitraryAxis spin;
    spin.m_axis = mlVector3D(1.0f, 0.0f, 0.0f);
    spin.m_angularAcceleration = 30.0f;
    spin.DoUpdate();
    EXPECT_NEAR(spin.m_angularSpeed, 1.0f, 1e-6f);
}

TEST_F(ovSceneNodeOperationTest, SecondInitialiseIsFatalEvenOnTheSameTarget)
{
    spSceneNode node;
    bkAnimationControllerProcedural* controller = Controller();
    // EXPECT_DEATH matches this as a regular expression against stderr, so the brackets and full
    // stops are escaped.
    const char* message = "\\[ovSceneNodeOperationBase::Initialise\\] is already initialised\\.  You must "
                          "uninitialise this class before re-initialising it\\.";
    ovSceneNodeOperation_Translation onNode;
    onNode.Initialise(&node, false);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            onNode.Initialise(&node, false);
        },
        message);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            onNode.Initialise(controller);
        },
        message);
    ovSceneNodeOperation_RotationArbitraryAxis onController;
    onController.Initialise(controller);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            onController.Initialise(controller);
        },
        message);
    // The fatal calls ran in child processes, so here onNode is still bound to the node. Once
    // unbound it may take a target of another kind.
    onNode.Uninitialise();
    onNode.Initialise(controller);
    EXPECT_EQ(onNode.GetController(), controller);
}

TEST_F(ovSceneNodeOperationTest, CreateAndRegisterProceduralAnimation)
{
    // The fatal messages below quote the actor's name.
    m_actor->SetName("Body");
    bkAnimationProcedural* source = CreateAndRegisterProceduralAnimation(m_actor, kswString("leg"));
    // Ownership is taken before the first check, so a failed assertion does not leak the source.
    m_source.reset(source);
    EXPECT_STREQ(source->GetName().c_str(), "leg");
    bkAnimationController* controller = m_actor->GetController(kswString("leg"));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetSource(), source);

    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            CreateAndRegisterProceduralAnimation(m_actor, kswString("tail"));
        },
        "\\[CreateAndRegisterProceduralAnimation\\] - There is no node named \"tail\" in actor \"Body\"");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            CreateAndRegisterProceduralAnimation(m_actor, kswString("leg"));
        },
        "\\[CreateAndRegisterProceduralAnimation\\] - There already exists an animation with name \"leg\" in "
        "actor \"Body\"");
}

} // namespace
