// The Dezev's hover: a slow sway, and a body whose parts trail its motion, each delayed by its
// distance from "FULCRUM" along the skeleton, read from sampled histories.

#include "game/bosses/dezev/OV_ActorDezev.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationProcedural.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

namespace
{

// The histories hold this many samples; more in one frame would read past them.
constexpr int c_dezevLastSample = ovActorDezev::c_historyLength - 1;

} // namespace

// Walks the scene tree outwards from the starting node, up as well as down, and stores the path
// length at each procedural node it meets. The length is the sum of the straight world-space
// steps, so a step of 1.5 followed by one of 0.5 stores 2.0. It is measured in the pose the
// skeleton has at the time of the call.
void ovActorDezev::RecursiveBuildTemporalStreamData(spSceneNode* node, spSceneNode* from, spSceneNode* root,
                                                    float distance)
{
    for (int i = 0; i < Procedural_Count; ++i)
        if (m_proceduralNodes[i] == node)
            m_temporal.m_lagDistances[i] = distance;
    const mlVector3D here = spSceneUtil::GetWorldSpacePosition(node);
    spSceneNode* parent = node->GetParent();
    // Skipping the node the walk came from is what ends the recursion; otherwise parent and child
    // would call each other forever.
    if (parent != nullptr && parent != from)
        RecursiveBuildTemporalStreamData(parent, node, root,
                                         distance + (here - spSceneUtil::GetWorldSpacePosition(parent)).Magnitude());
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (child != from)
            RecursiveBuildTemporalStreamData(child, node, root,
                                             distance + (here - spSceneUtil::GetWorldSpacePosition(child)).Magnitude());
}

void ovActorDezev::RestartTemporalAnim()
{
    TemporalState& t = m_temporal;
    t.m_altitudeTimer = 0.0f;
    t.m_sidewaysTimer = 0.0f;
    t.m_accumulator = 0.0f;
    t.m_body = ActorTranslation();
    // With both positions equal the first motion is zero; a stale previous position would show up
    // as one large jump.
    t.m_previousBody = t.m_body;
    for (int k = 0; k < c_historyLength; ++k)
    {
        t.m_sway[k] = mlVector3DZero;
        t.m_motion[k] = mlVector3DZero;
        t.m_change[k] = mlVector3DZero;
    }
}

void ovActorDezev::CalculateTemporalAnim(float dt)
{
    static const float altitudePeriod = 4.0f;
    static const float sidewaysPeriod = 5.0f;
    static const mlVector3D altitudeVector(0.0f, 0.0f, 0.2f);
    static const mlVector3D sidewaysVector(0.0f, 1.0f, 0.0f);
    static const float amt = 0.3f;

    TemporalState& t = m_temporal;
    t.m_accumulator += dt;
    int n = 0;
    // Turns frame time into whole samples and keeps the rest for later: 0.08 seconds gives n = 2
    // and leaves about 0.013.
    while (t.m_accumulator > c_sampleTime)
    {
        t.m_accumulator -= c_sampleTime;
        ++n;
    }
    // A long frame keeps at most what the histories hold.
    if (n > c_dezevLastSample)
        n = c_dezevLastSample;
    // Makes room for n new samples at the front. It runs from the old end down, because going up
    // would overwrite entries before they were copied. With n = 2 it starts at 197, which moves to
    // 199; the two oldest samples drop out.
    for (int j = c_dezevLastSample - n; j >= 0; --j)
    {
        t.m_sway[j + n] = t.m_sway[j];
        t.m_motion[j + n] = t.m_motion[j];
        t.m_change[j + n] = t.m_change[j];
    }

    t.m_altitudeTimer += dt;
    if (t.m_altitudeTimer > altitudePeriod)
        t.m_altitudeTimer -= altitudePeriod;
    t.m_sidewaysTimer += dt;
    if (t.m_sidewaysTimer > sidewaysPeriod)
        t.m_sidewaysTimer -= sidewaysPeriod;
    const float sA = mlSinFast(mlAngleNormalise(c_mlTwoPi * t.m_altitudeTimer / altitudePeriod));
    const float sS = mlSinFast(mlAngleNormalise(c_mlTwoPi * t.m_sidewaysTimer / sidewaysPeriod));

    const mlQuaternion q = GetActor()->GetLocalToParentTransformOrIdentity().GetRotation();
    // The conjugate is the inverse of a unit quaternion. It turns the step between the two body
    // positions into the body's own axes, so the lean follows the body whichever way it faces.
    const mlQuaternion inverse(q.w, -q.x, -q.y, -q.z);
    const mlVector3D motion = inverse.TransformVector(t.m_body - t.m_previousBody);
    for (int k = 0; k < n; ++k)
    {
        t.m_sway[k] = sA * altitudeVector + sS * sidewaysVector;
        const mlVector3D target = (t.m_sway[k] - t.m_sway[k + 1]) + motion;
        // The shift copies without clearing, so entry 0 still holds the last motion and the new
        // one is eased from it instead of jumping to the target.
        t.m_motion[k] = mlInterpolate(amt, t.m_motion[k], target);
        t.m_change[k] = t.m_motion[k] - t.m_motion[k + 1];
    }
}

void ovActorDezev::ApplyTemporalAnim()
{
    static const float timeTime = 3.0f;
    static const float tiltAmt = -120.0f;
    static const float pitchAmt = -120.0f;
    static const float stomachAmt = -0.2f;
    static const float chestAmt = -0.3f;
    static const float neckAmt = -0.2f;
    static const float headAmt = -0.3f;
    static const float tentacleDriftAmt = 0.5f;
    const float bodyAmounts[Procedural_BodyCount] = {1.0f, stomachAmt, chestAmt, neckAmt, headAmt};

    const TemporalState& t = m_temporal;
    for (int i = 0; i < Procedural_Count; ++i)
    {
        // Far parts would read past the histories: they take the oldest sample.
        int e = static_cast<int>(t.m_lagDistances[i] * timeTime);
        if (e > c_dezevLastSample || e < 0)
            e = c_dezevLastSample;
        const mlVector3D& a = t.m_sway[e];
        const mlVector3D& b = t.m_motion[e];
        const mlVector3D& d = t.m_change[e];
        bkAnimationControllerProcedural* controller = m_procedurals[i];
        // Body parts get an absolute rotation, but a tentacle base adds its drift to the
        // translation it already has. HandleTentacles must therefore have set that translation
        // afresh in the same frame, or the drift would pile up.
        if (i < Procedural_BodyCount)
        {
            // The fulcrum leans by -120 degrees per unit of motion and the other four lean back
            // the other way; their amounts add up to -1.0 against its 1.0.
            const float tilt = tiltAmt * c_mlDegreesToRadians * bodyAmounts[i];
            const float pitch = pitchAmt * c_mlDegreesToRadians * bodyAmounts[i];
            const mlEulerAngles angles(d.y + b.y * tilt, -(d.x + b.x * pitch), 0.0f);
            controller->SetRotation(mlQuaternionFromEulerAngles(utLargeAngleNormalise(angles)));
            if (i == Procedural_Fulcrum)
                controller->SetTranslation(a);
        }
        else
            controller->SetTranslation(controller->GetTranslation() + a - tentacleDriftAmt * b);
    }
}
