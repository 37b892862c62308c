// Composition of the camera scripts, the weight tween, the fixed camera, the shake and the
// orientation helpers.
#include "game/core/OV_Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cameraTest
{

// Writes given contributions and counts its updates.
class ConstantScript : public ovCameraScript
{
public:
    ConstantScript(const mlVector3D& position, const mlQuaternion& orientation, float fov)
    {
        // These inherited fields are what the camera reads when it composes its scripts, so
        // setting them once fixes the contribution for the whole test.
        m_position = position;
        m_orientation = orientation;
        m_fieldOfView = fov;
    }
    // The count is static so that it can still be read after the camera has deleted its scripts.
    ~ConstantScript() override { ++s_deleted; }
    // The base update is not called, so no tween runs and the weight stays as the test set it; the
    // count shows whether the camera called the script at all.
    void Update(float, const mlVector3D&, const mlQuaternion&, float) override { ++m_updates; }

    int m_updates = 0;
    static inline int s_deleted = 0;
};

void ExpectVector(const mlVector3D& v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Same rotation (q and -q alike).
void ExpectRotation(const mlQuaternion& a, const mlQuaternion& b, float tolerance = 1e-4f)
{
    // For q and -q the dot product is -1, which fabs turns into 1. Dividing by both magnitudes
    // lets quaternions that are not quite of unit length compare equal too.
    const float dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    EXPECT_NEAR(std::fabs(dot) / std::sqrt(a.MagnitudeSquared() * b.MagnitudeSquared()), 1.0f, tolerance);
}

const mlQuaternion c_quarterTurnZ(mlVectorZ, 1.5707964f);

} // namespace cameraTest

using namespace cameraTest;

TEST(ovCameraTest, ConstructedWithoutScripts)
{
    ovCamera camera;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    camera.GetClipRange(nearClip, farClip);
    EXPECT_FLOAT_EQ(nearClip, 0.2f);
    EXPECT_FLOAT_EQ(farClip, 20000.0f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 90.0f);
    EXPECT_EQ(camera.Effect(7), 0);

    // No active script: origin, identity, field of view 0 (which the node refuses, keeping 90).
    auto* inactive = new ConstantScript(mlVector3D(1, 2, 3), c_quarterTurnZ, 40.0f);
    // Set before the first UpdateScripts, so the script is registered but neither updated nor
    // composed: its count stays 0 and its (1, 2, 3) never shows.
    inactive->m_active = false;
    camera.RegisterScript(inactive);
    camera.UpdateScripts(0.1f);
    EXPECT_EQ(inactive->m_updates, 0);
    ExpectVector(camera.GetComposedPosition(), 0, 0, 0);
    ExpectRotation(camera.GetComposedOrientation(), mlQuaternionIdentity);
    EXPECT_EQ(camera.GetComposedFieldOfView(), 0.0f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 90.0f);

    // The inactive script is still registered in front of this one, so the exact (5, 5, 5) and 60
    // also prove that it adds nothing.
    camera.RegisterScript(new ConstantScript(mlVector3D(5, 5, 5), c_quarterTurnZ, 60.0f));
    camera.UpdateScripts(0.1f);
    ExpectVector(camera.GetPosition(), 5, 5, 5);
    ExpectRotation(camera.GetOrientation(), c_quarterTurnZ);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 60.0f);
}

TEST(ovCameraTest, WeightsOneAndZero)
{
    struct Case
    {
        float weight;
        mlVector3D position;
        mlQuaternion orientation;
        float fov;
    };
    // The weight scales the second script's position and turn but not its field of view. At 0.5
    // its (10, 0, 0) adds 5 to x, giving (6, 2, 3), and its quarter turn becomes an eighth, while
    // the field of view is 70 + 30 = 100 in each case. The offset is added along the world's axes:
    // turned by the first script's quarter turn it would have landed on y.
    const Case cases[] = {
        {1.0f, mlVector3D(11, 2, 3), c_quarterTurnZ * c_quarterTurnZ, 100.0f},
        {0.0f, mlVector3D(1, 2, 3), c_quarterTurnZ, 100.0f},
        {0.5f, mlVector3D(6, 2, 3), c_quarterTurnZ * mlQuaternion(mlVectorZ, 0.7853982f), 100.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.weight);
        ovCamera camera;
        camera.RegisterScript(new ConstantScript(mlVector3D(1, 2, 3), c_quarterTurnZ, 70.0f));
        auto* second = new ConstantScript(mlVector3D(10, 0, 0), c_quarterTurnZ, 30.0f);
        second->SetWeight(c.weight);
        camera.RegisterScript(second);
        camera.UpdateScripts(1.0f / 30.0f);
        ExpectVector(camera.GetComposedPosition(), c.position.x, c.position.y, c.position.z);
        ExpectRotation(camera.GetComposedOrientation(), c.orientation);
        EXPECT_FLOAT_EQ(camera.GetComposedFieldOfView(), c.fov);
    }
}

TEST(ovCameraTest, SeventeenthScriptIgnoredAndScriptsDeletedWithTheCamera)
{
    // Tests that ran earlier in the same process also delete ConstantScripts, so the static count
    // has to start again from 0.
    ConstantScript::s_deleted = 0;
    // This one lives on the stack, outside the camera's scope, because a refused script stays with
    // its caller. Its own destructor runs only after the count of 16 is checked.
    ConstantScript extra(mlVector3D(100, 0, 0), mlQuaternionIdentity, 1.0f);
    {
        ovCamera camera;
        for (int i = 0; i < ovCamera::c_maxScripts; ++i)
            camera.RegisterScript(new ConstantScript(mlVector3D(1, 0, 0), mlQuaternionIdentity, 1.0f));
        camera.RegisterScript(&extra);
        EXPECT_EQ(camera.GetScriptCount(), 16);
        camera.UpdateScripts(0.1f);
        // Sixteen scripts of x = 1 add up to 16; had the extra one been taken, x would be 116.
        ExpectVector(camera.GetComposedPosition(), 16, 0, 0);
        EXPECT_EQ(extra.m_updates, 0);
    }
    EXPECT_EQ(ConstantScript::s_deleted, 16);
}

TEST(ovCameraScriptTest, WeightTween)
{
    // The base update eases the weight with 3t² - 2t³ and lands on the target.
    ovCameraScript script;
    script.SetWeight(0.0f);
    script.Tween(1.0f, 1.0f);
    script.Update(0.25f, mlVector3DZero, mlQuaternionIdentity, 0.0f);
    // A quarter of the way through, t = 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, well below
    // the 0.25 of a linear tween.
    EXPECT_FLOAT_EQ(script.GetWeight(), 3 * 0.0625f - 2 * 0.015625f);
    script.Update(0.25f, mlVector3DZero, mlQuaternionIdentity, 0.0f);
    EXPECT_FLOAT_EQ(script.GetWeight(), 0.5f);
    script.Update(0.5f, mlVector3DZero, mlQuaternionIdentity, 0.0f);
    EXPECT_FLOAT_EQ(script.GetWeight(), 1.0f);
    EXPECT_FALSE(script.IsTweening());

    // Duration 0 completes at the next update, whatever dt.
    script.Tween(0.25f, 0.0f);
    // Tween only stores the target; the weight moves in Update, so even a tween of duration 0
    // still reads the old 1 here.
    EXPECT_FLOAT_EQ(script.GetWeight(), 1.0f);
    script.Update(0.0f, mlVector3DZero, mlQuaternionIdentity, 0.0f);
    EXPECT_FLOAT_EQ(script.GetWeight(), 0.25f);
    EXPECT_FALSE(script.IsTweening());
}

TEST(ovFixedCameraScriptTest, TweenZeroLeavesTheEarlierCameraButItsFieldOfView)
{
    ovCamera camera;
    camera.RegisterScript(new ConstantScript(mlVector3D(1, 2, 3), c_quarterTurnZ, 70.0f));
    auto* fixed = new ovFixedCameraScript;
    camera.RegisterScript(fixed);
    const mlQuaternion fixedOrientation(mlVectorY, 0.5f);
    // A fixed camera blends towards its own pose instead of adding to the earlier scripts. At full
    // weight the result is (-4, 5, 6) and 35, where a sum would give (-3, 7, 9) and 105.
    fixed->SetFixedCamera(mlVector3D(-4, 5, 6), fixedOrientation, 35.0f);

    // Weight 1: the fixed camera.
    camera.UpdateScripts(0.1f);
    ExpectVector(camera.GetComposedPosition(), -4, 5, 6);
    ExpectRotation(camera.GetComposedOrientation(), fixedOrientation);
    EXPECT_FLOAT_EQ(camera.GetComposedFieldOfView(), 35.0f);

    // Tween(0) completed: the camera before it, but the fixed field of view while active.
    fixed->Tween(0.0f, 0.2f);
    // Two updates of 0.1 s are needed to use up the tween's 0.2 s; after the first the weight
    // would still be between 1 and 0.
    camera.UpdateScripts(0.1f);
    camera.UpdateScripts(0.1f);
    EXPECT_FLOAT_EQ(fixed->GetWeight(), 0.0f);
    ExpectVector(camera.GetComposedPosition(), 1, 2, 3);
    ExpectRotation(camera.GetComposedOrientation(), c_quarterTurnZ);
    EXPECT_FLOAT_EQ(camera.GetComposedFieldOfView(), 35.0f);
}

TEST(ovShakeScriptTest, EntriesLimitsAndPeriods)
{
    ovShakeScript shake;
    EXPECT_EQ(shake.GetFieldOfView(), 0.0f);
    const mlVector3D period(0.2f, 0.3f, 0.4f);
    const ovCameraShakeParameters first(period, 0.9f, 1.0f, 0.0f, 0.0f, 0.1f);
    // Only the last value, the limit, differs from the first set, so this counts as the same kind
    // and shares its entry.
    const ovCameraShakeParameters sameKindWiderLimit(period, 0.9f, 1.0f, 0.0f, 0.0f, 5.0f);

    // (2, -2, 0.05) clamped to the first limit 0.1, and a second add of the same kind keeps it.
    shake.AddShake(mlVector3D(2.0f, -2.0f, 0.05f), first);
    ExpectVector(shake.GetAmplitude(0), 0.1f, -0.1f, 0.05f);
    // Amplitudes of one kind add up and are clamped again: z goes from 0.05 to 2.05 and then to
    // 0.1. Had the new limit of 5 been taken over, the result would be (2.1, -2.1, 2.05).
    shake.AddShake(mlVector3D(2.0f, -2.0f, 2.0f), sameKindWiderLimit);
    EXPECT_EQ(shake.GetShakeCount(), 1);
    ExpectVector(shake.GetAmplitude(0), 0.1f, -0.1f, 0.1f);

    // Eight kinds at most; the ninth is ignored.
    for (int i = 1; i < 9; ++i)
        shake.AddShake(mlVector3D(1, 1, 1), ovCameraShakeParameters(period, 0.9f + 0.001f * i, 1, 0, 0, 1));
    // Each pass changes the 0.9 a little and so makes a new kind. With the entry from above,
    // passes 1 to 7 fill the eight places and pass 8 finds none left.
    EXPECT_EQ(shake.GetShakeCount(), 8);

    // A period component not above 0 is refused (its phase loop would never end).
    ovShakeScript other;
    // NaN is among the bad periods because any comparison with it is false: a check for "0 or
    // less" would let it through, one for "not above 0" refuses it.
    for (const mlVector3D& bad : {mlVector3D(0, 1, 1), mlVector3D(1, -1, 1), mlVector3D(1, 1, NAN)})
        other.AddShake(mlVector3D(1, 1, 1), ovCameraShakeParameters(bad, 0.9f, 1, 0, 0, 1));
    EXPECT_EQ(other.GetShakeCount(), 0);
}

TEST(ovShakeScriptTest, PositionShakeMovesWithoutTurning)
{
    ovCamera camera;
    camera.RegisterScript(new ConstantScript(mlVector3D(1, 2, 3), mlQuaternionIdentity, 70.0f));
    auto* shake = new ovShakeScript;
    camera.RegisterScript(shake);
    shake->AddShake(mlVector3D(0.05f, 0.05f, 0.05f), ovCameraShakeParameters_HighFrequencyPositionShake);
    // One update of 0.05 s: the amplitude decays once, the timers stand at 0.05.
    camera.UpdateScripts(0.05f);
    // The decay comes before the offset is worked out, so the amplitude is already 0.05 * 0.93 =
    // 0.0465. Each axis has its own period: on z, 0.05 s is half of 0.1 s, the cosine is -1 and
    // the position is 3 - 0.0465 = 2.9535.
    const float a = 0.05f * 0.93f;
    const float twoPi = 6.2831855f;
    ExpectVector(camera.GetComposedPosition(), 1 + a * std::cos(twoPi * 0.05f / 0.16f),
                 2 + a * std::cos(twoPi * 0.05f / 0.17f), 3 + a * std::cos(twoPi * 0.05f / 0.1f), 1e-3f);
    ExpectRotation(camera.GetComposedOrientation(), mlQuaternionIdentity, 1e-6f);
    EXPECT_FLOAT_EQ(camera.GetComposedFieldOfView(), 70.0f);

    // A turning shake turns the camera.
    ovShakeScript turning;
    turning.AddShake(mlVector3D(1, 1, 1), ovCameraShakeParameters_LowFrequencyShake);
    turning.Update(0.05f, mlVector3DZero, mlQuaternionIdentity, 0.0f);
    // The identity has w = 1, so a w below this bound means a real turn; fabs accepts either sign
    // of the quaternion.
    EXPECT_LT(std::fabs(turning.GetOrientation().w), 0.99999f);
}

TEST(ovCameraOrientationTest, LooksAlongTheDirection)
{
    // The direction has length 2 on purpose, since callers need not normalise it. The camera looks
    // along its local x axis with z up, which the two checks below confirm.
    const mlQuaternion q = CalcCameraOrientation(mlVector3D(0, 2, 0), mlVectorZ);
    ExpectVector(q.TransformVector(mlVectorX), 0, 1, 0);
    ExpectVector(q.TransformVector(mlVectorZ), 0, 0, 1);

    // A zero direction or one along up keeps the previous orientation.
    for (const mlVector3D& d : {mlVector3DZero, mlVector3D(0, 0, 3), mlVector3D(0, 0, -1)})
    {
        // With such a direction no sideways axis can be formed from it and up, so the third
        // argument is returned. The checks compare exactly because it must come back unchanged.
        const mlQuaternion kept = CalcCameraOrientation(d, mlVectorZ, c_quarterTurnZ);
        EXPECT_EQ(kept.w, c_quarterTurnZ.w);
        EXPECT_EQ(kept.z, c_quarterTurnZ.z);
    }
}

TEST(ovCameraOrientationTest, AlignZAxisKeepsTheHeading)
{
    mlMatrix3x4 in;
    // A heading of 0.5 about z combined with a tilt of 0.4 about y. The result should lose the
    // tilt alone: x stays at the heading (cos 0.5, sin 0.5) but level, z is upright and the
    // translation in row 3 passes through.
    in.SetRotation(mlQuaternion(mlVectorZ, 0.5f) * mlQuaternion(mlVectorY, 0.4f));
    in[3] = mlVector3D(1, 2, 3);
    mlMatrix3x4 out;
    GetTransformAlignZAxis(out, in);
    // The rotation's own sine and cosine are the maths library's fast ones.
    ExpectVector(out[0], std::cos(0.5f), std::sin(0.5f), 0, 1e-4f);
    ExpectVector(out[2], 0, 0, 1);
    ExpectVector(out[1], -std::sin(0.5f), std::cos(0.5f), 0, 1e-4f);
    ExpectVector(out[3], 1, 2, 3);
}
