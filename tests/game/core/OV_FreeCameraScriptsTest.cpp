// The cut-scene camera's keyframe, pause and shake, and the slew camera's dead zone, boost and
// stops, steered by scripted controls.
#include "game/core/OV_FreeCameraScripts.h"

#include "game/core/OV_Game.h"

#include "support/ML_Euler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace freeCameraTest
{

class ScriptedControls : public ovCameraControls
{
public:
    float GetAxis(int command) const override
    {
        const auto it = m_axes.find(command);
        return it != m_axes.end() ? it->second : 0.0f;
    }
    bool IsDown(int command) const override { return GetAxis(command) != 0.0f; }

    std::map<int, float> m_axes;
};

void Step(ovCameraScript& script, float dt)
{
    script.Update(dt, mlVector3DZero, mlQuaternionIdentity, 0.0f);
}

} // namespace freeCameraTest

using namespace freeCameraTest;

TEST(ovCutSceneCameraScriptTest, KeyframeStartsInPlaceAndArrivesExactly)
{
    ovCutSceneCameraScript script;
    script.SetPosition(mlVector3D(1, 2, 3));
    script.SetFieldOfView(60.0f);
    script.SetBehaviourType(ovCutSceneCameraScript::BehaviourType_Keyframe);
    const mlQuaternion target(mlVectorZ, 1.0f);
    script.StartKeyframeMode(mlVector3D(11, 2, 3), target, 80.0f, 0.3f);

    Step(script, 0.1f); // f = 0
    EXPECT_FLOAT_EQ(script.GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(script.GetFieldOfView(), 60.0f);
    Step(script, 0.1f); // f = 1/3
    EXPECT_NEAR(script.GetPosition().x, 1.0f + 10.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(script.GetFieldOfView(), 60.0f + 20.0f / 3.0f, 1e-4f);
    Step(script, 0.1f); // f = 2/3, elapsed ends at 0.3
    EXPECT_LT(script.GetPosition().x, 11.0f);
    Step(script, 0.1f); // elapsed not below the time: the target exactly
    EXPECT_EQ(script.GetPosition().x, 11.0f);
    EXPECT_EQ(script.GetFieldOfView(), 80.0f);
    mlQuaternion normalised = target;
    normalised.Normalise();
    EXPECT_EQ(script.GetOrientation().z, normalised.z);
}

TEST(ovCutSceneCameraScriptTest, PauseTwiceThenResumeAndAPausedGame)
{
    ovCutSceneCameraScript script;
    script.SetBehaviourType(ovCutSceneCameraScript::BehaviourType_Keyframe);
    script.SetBehaviourType(ovCutSceneCameraScript::BehaviourType_Pause);
    script.SetBehaviourType(ovCutSceneCameraScript::BehaviourType_Pause);
    EXPECT_EQ(script.GetBehaviourType(), ovCutSceneCameraScript::BehaviourType_Pause);
    script.SetBehaviourType(ovCutSceneCameraScript::BehaviourType_Resume);
    EXPECT_EQ(script.GetBehaviourType(), ovCutSceneCameraScript::BehaviourType_Keyframe);

    // Paused by type or by the game: neither moves nor shakes.
    mlVector3D amplitude(1, 0, 0);
    script.StartKeyframeMode(mlVector3D(5, 0, 0), mlQuaternionIdentity, 90.0f, 0.0f);
    script.StartShakeMode(1.0f, 0.4f, amplitude, 0.0f);
    script.SetBehaviourType(ovCutSceneCameraScript::BehaviourType_Pause);
    Step(script, 0.1f);
    EXPECT_EQ(script.GetPosition().x, 0.0f);
    script.SetBehaviourType(ovCutSceneCameraScript::BehaviourType_Resume);
    ovGame::SetPaused(true);
    Step(script, 0.1f);
    ovGame::SetPaused(false);
    EXPECT_EQ(script.GetPosition().x, 0.0f);
    Step(script, 0.1f);
    EXPECT_EQ(script.GetPosition().x, 5.0f); // the shake starts at phase 0
}

TEST(ovCutSceneCameraScriptTest, ShakeDecaysToATenth)
{
    ovCutSceneCameraScript script;
    mlVector3D amplitude(0, 0, 2);
    // A quarter period at the end of the shake time: sin = 1 there.
    script.StartShakeMode(1.0f, 4.0f / 5.0f, amplitude, 0.0f);
    float lastOffset = 0.0f;
    for (int i = 0; i < 10; ++i)
        Step(script, 0.1f);
    lastOffset = script.GetPosition().z;
    // At elapsed 0.9 the offset is 2 · exp(ln 0.1 · 0.9) · sin(2π · 0.9 / 0.8).
    EXPECT_NEAR(lastOffset, 2.0f * std::pow(0.1f, 0.9f) * std::sin(6.2831855f * 0.9f / 0.8f), 2e-3f);
    Step(script, 0.1f);
    // Elapsed reached the time: the last offset stays in the position.
    EXPECT_EQ(script.GetPosition().z, lastOffset);
    // The decay factor itself ends at a tenth: elapsed 1.0 would give 2 · 0.1 · sin.
    mlVector3D pure(0, 0, 1);
    ovCutSceneCameraScript end;
    end.StartShakeMode(2.0f, 4.0f, pure, 0.0f);
    for (int i = 0; i < 10; ++i)
        Step(end, 0.1f);
    Step(end, 0.1f); // elapsed 1.0: a quarter period, decay 0.1^(1/2)
    EXPECT_NEAR(end.GetPosition().z, std::sqrt(0.1f), 2e-3f);

    // Period 0 is refused.
    ovCutSceneCameraScript refused;
    refused.StartShakeMode(1.0f, 0.0f, pure, 0.0f);
    Step(refused, 0.1f);
    EXPECT_EQ(refused.GetPosition().z, 0.0f);
}

TEST(ovSlewCameraScriptTest, DeadZoneBoostAndStops)
{
    ScriptedControls controls;
    ovSlewCameraScript slew;
    slew.SetControls(&controls);

    // (0.34 / 2)³ = 0.0049: under the dead zone, no turn.
    controls.m_axes[57] = 0.34f;
    Step(slew, 1.0f / 30.0f);
    EXPECT_EQ(slew.GetOrientation().w, 1.0f);
    controls.m_axes[57] = 0.4f; // 0.008: turns
    Step(slew, 1.0f / 30.0f);
    EXPECT_LT(slew.GetOrientation().w, 1.0f);
    controls.m_axes[57] = 0.0f;

    // Thrust 0.75 or more held 1.5 s boosts; less resets the boost.
    controls.m_axes[62] = 0.8f;
    for (int i = 0; i < 50; ++i)
        Step(slew, 1.0f / 30.0f);
    EXPECT_GT(slew.GetBoost(), 0.0f);
    controls.m_axes[62] = 0.7f;
    Step(slew, 1.0f / 30.0f);
    EXPECT_EQ(slew.GetBoost(), 0.0f);
    controls.m_axes[62] = 0.0f;

    // The pitch stops at the vertical.
    controls.m_axes[56] = 2.0f;
    for (int i = 0; i < 20; ++i)
        Step(slew, 1.0f / 30.0f);
    const mlVector3D forward = slew.GetOrientation().TransformVector(mlVectorX);
    EXPECT_NEAR(std::fabs(forward.z), 1.0f, 1e-3f);
    controls.m_axes[56] = 0.0f;

    // The field of view stays inside (0, 180).
    slew.SetFieldOfView(179.9f);
    controls.m_axes[52] = 1.0f;
    Step(slew, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(slew.GetFieldOfView(), 179.9f);
    controls.m_axes[52] = 0.0f;
    slew.SetFieldOfView(0.1f);
    controls.m_axes[53] = 1.0f;
    Step(slew, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(slew.GetFieldOfView(), 0.1f);
}

TEST(ovSlewCameraScriptTest, FlightSimulatorBankStops)
{
    ScriptedControls controls;
    ovSlewCameraScript slew;
    slew.SetControls(&controls);
    slew.SetBehaviourType(ovSlewCameraScript::BehaviourType_FlightSimulator);
    controls.m_axes[46] = 2.0f;
    for (int i = 0; i < 400; ++i)
    {
        Step(slew, 1.0f / 30.0f);
        const mlEulerAngles e = mlEulerAnglesFromQuaternion(slew.GetOrientation());
        ASSERT_LE(std::fabs(e.x), 3.1416f);
    }
    EXPECT_EQ(slew.GetFieldOfView(), 70.0f);

    // Blimp looks straight down.
    slew.SetBehaviourType(ovSlewCameraScript::BehaviourType_Blimp);
    Step(slew, 1.0f / 30.0f);
    EXPECT_NEAR(slew.GetOrientation().TransformVector(mlVectorX).z, -1.0f, 1e-3f);
}
