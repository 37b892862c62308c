/*
 * Lays a chain of segments along two joined curves and lets a laser hang from the wrist. On each
 * update the Dezev's tentacle first reads its skeleton nodes and hands the curve to the base
 * class, which then advances growth, places segments and tip, and updates the scene node last. The
 * number of visible segments links these steps: it decides how far the chain is laid, where the
 * tip sits and what is hidden.
 */
#include "game/bosses/dezev/OV_DezevTentacle.h"

#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/enemyweapons/dezev/OV_DezevCageBeam.h"

#include "animation/BK_AnimationActor.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_CameraSpaceFrustum.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/ML_Euler.h"

namespace
{

constexpr uint32_t c_tentacleDrawFlag = 0x1;
constexpr uint32_t c_tentacleShownFlag = 0x2;
// The tentacles' own block of the frame.
constexpr utExecution c_tentacleKey = static_cast<utExecution>(80);
const kswString c_tentacleLaserRegistration("CommandBase");

// The game's fixed step: its rate when a game runs.
float TentacleStepTime()
{
    if (ovGame::s_instance != nullptr && ovGame::s_instance->GetSimulationRate() > 0.0f)
        return 1.0f / ovGame::s_instance->GetSimulationRate();
    return ovGame::GetStepTime();
}

// The node at the point, turned from +X onto the direction (kept as it was for none).
void TentaclePlace(spSceneNode* node, const mlVector3D& at, const mlVector3D& direction)
{
    node->SetPosition(at);
    const float length = direction.Magnitude();
    // Coinciding points give no direction; skipping them avoids dividing by zero.
    if (length > 0.0f)
        node->SetOrientation(mlQuaternionFromEulerAngles(mlEulerAnglesFromDirection(direction * (1.0f / length))));
}

} // namespace

const mlVector3D ovDezevTentacle::c_laserMin(0.0f, -0.8f, -3.3f);
const mlVector3D ovDezevTentacle::c_laserMax(40.0f, 0.8f, 3.3f);

spSceneNodeCullBehaviour::CullResult ovDezevCullBehaviour::PreCull()
{
    // The ratio is global, so PostCull has to follow or whatever is culled afterwards would also
    // be tested against 0. The saved value lives in the behaviour, which is why segments do not
    // share one.
    m_savedRatio = g_currentScreenspaceCullingRatio;
    g_currentScreenspaceCullingRatio = 0.0f;
    return CullResult_NoOpinion;
}

spSceneNodeCullBehaviour::CullResult ovDezevCullBehaviour::PostCull(CullResult result)
{
    g_currentScreenspaceCullingRatio = m_savedRatio;
    return result;
}

// The count is made even so that both curves get the same number of segments: 7 becomes 6. A count
// of 0 or 1 leaves no segments, and the template is then not taken over.
ovAnimatedTentacle::ovAnimatedTentacle(int count, spSceneNode* segmentTemplate)
    : m_count(count - count % 2), m_segments(new spSceneNode*[static_cast<size_t>(count - count % 2)])
{
    for (int i = 0; i < m_count; ++i)
    {
        // The template itself becomes segment 0 and is deleted with the others, so the caller must
        // not delete it.
        spSceneNode* segment = i == 0 ? segmentTemplate : segmentTemplate->Clone();
        segment->SetParent(this, c_last);
        segment->SetAttribute(c_tentacleShownFlag | c_tentacleDrawFlag, true);
        segment->SetCullBehaviour(new ovDezevCullBehaviour, spSceneNodeBehaviourUsage_Owned);
        m_segments[i] = segment;
    }
    for (int i = 0; i < 3; ++i)
    {
        m_points[i] = mlVector3DZero;
        m_tangents[i] = mlVector3DZero;
    }
    m_visible = m_count;
}

ovAnimatedTentacle::~ovAnimatedTentacle()
{
    for (int i = 0; i < m_count; ++i)
        delete m_segments[i];
    delete[] m_segments;
}

void ovAnimatedTentacle::SetCurve(const mlVector3D& p0, const mlVector3D& t0, const mlVector3D& p1,
                                  const mlVector3D& t1, const mlVector3D& p2, const mlVector3D& t2)
{
    m_points[0] = p0;
    m_points[1] = p1;
    m_points[2] = p2;
    m_tangents[0] = t0;
    m_tangents[1] = t1;
    m_tangents[2] = t2;
}

mlVector3D ovAnimatedTentacle::Hermite(const mlVector3D& a, const mlVector3D& ta, const mlVector3D& b,
                                       const mlVector3D& tb, float u)
{
    // Coefficients of u squared and u cubed, chosen so that the curve gives a at u = 0 and b at u
    // = 1 with slopes ta and tb. From 0 to 1 with zero tangents, u = 0.5 gives 0.75 - 0.25 = 0.5.
    const mlVector3D c2 = 3.0f * (b - a) - 2.0f * ta - tb;
    const mlVector3D c3 = 2.0f * (a - b) + ta + tb;
    return a + ta * u + c2 * (u * u) + c3 * (u * u * u);
}

void ovAnimatedTentacle::Update()
{
    // Once progress reaches 1 this block is skipped, and a count set through SetVisibleCount stays
    // as it is.
    if (m_progress < 1.0f)
    {
        m_progress += m_rate * TentacleStepTime();
        if (m_progress > 1.0f)
            m_progress = 1.0f;
        // Smooth growth eases in and out: progress 0.25 becomes about 0.156. The count below is
        // cut to a whole number, so a range of 0 to 1 with 20 segments shows 10 at the halfway
        // point.
        const float p = m_smooth ? m_progress * m_progress * (3.0f - 2.0f * m_progress) : m_progress;
        m_visible = static_cast<int32_t>((m_start + p * (m_end - m_start)) * static_cast<float>(m_count));
    }

    const int half = m_count / 2;
    mlVector3D previous = m_points[0];
    int placed = 0;
    for (int k = 0; k < m_count; ++k)
    {
        const int curve = k < half ? 0 : 1;
        // Starts one step in and ends on the curve's end point. With 20 segments, k = 0 to 9 give
        // 0.1 to 1.0 on the first curve and k = 10 to 19 repeat that on the second.
        const float u = static_cast<float>(k - curve * half + 1) / static_cast<float>(half);
        if (k == half)
            previous = m_points[1];
        const mlVector3D point =
            Hermite(m_points[curve], m_tangents[curve], m_points[curve + 1], m_tangents[curve + 1], u);
        spSceneNode* segment = m_segments[k];
        segment->SetScale(c_segmentScale);
        TentaclePlace(segment, point, point - previous);
        previous = point;
        placed = k;
        // Leaves after placing this segment but before showing it, since the tip borrows its
        // position and orientation below.
        if (k == m_visible)
            break;
        segment->SetAttribute(c_tentacleShownFlag, true);
    }

    if (m_tip != nullptr)
    {
        // While part of the chain is hidden the tip rides on the first hidden segment; otherwise
        // it sits at the end of the second curve, facing along its tangent.
        if (m_visible < m_count && m_visible >= 0)
        {
            const spSceneNode* at = m_segments[m_visible > placed ? placed : m_visible];
            m_tip->SetPosition(at->GetPosition());
            m_tip->SetOrientation(at->GetOrientation());
        }
        else
            TentaclePlace(m_tip, m_points[2], m_tangents[2]);
    }
    // Also hides segments shown earlier when the count has gone down. A negative count never stops
    // the loop above, so the whole chain is hidden here.
    for (int k = m_visible < 0 ? 0 : m_visible; k < m_count; ++k)
        m_segments[k]->SetAttribute(c_tentacleShownFlag, false);

    spSceneNode::Update();
}

ovDezevTentacle::ovDezevTentacle(ovActorDezev* actor, int count, spSceneNode* segmentTemplate, spSceneNode* a,
                                 spSceneNode* b, spSceneNode* w)
    : ovAnimatedTentacle(count, segmentTemplate), m_actor(actor), m_a(a), m_b(b), m_w(w)
{
    m_laserNode = new spSceneNode;
    m_laserNode->SetParent(w, c_last);
    m_laserNode->SetAttribute(c_tentacleShownFlag, true);
    m_laserBox = new plxCollisionNode(ovCollisionEntity::c_strDynamicBackgroundReactToPlayer, c_laserMin, c_laserMax);
    m_laserBox->SetParent(m_laserNode, c_last);
    m_laserBox->SetAttribute(c_tentacleShownFlag, false);
    // Needs m_laserBox to exist already, because switching off works on the box.
    EnableLaser(false);
}

ovDezevTentacle::~ovDezevTentacle()
{
    // The laser node hangs under the wrist node and not under this tentacle, so it has to be
    // deleted explicitly.
    delete m_laserNode;
    if (m_beam != nullptr)
        m_beam->Kill();
    m_beam = nullptr;
}

void ovDezevTentacle::EnableLaser(bool on)
{
    // Ending the held beam first means that switching on twice replaces the beam instead of
    // holding two from the pool.
    if (m_beam != nullptr)
        m_beam->Kill();
    m_beam = nullptr;
    m_laserOn = on;
    if (on)
    {
        m_laserBox->Register(c_tentacleLaserRegistration);
        m_laserBox->Enable();
        m_beam = ovScheduledObjectArchive_FindFreeObject<ovDezevCageBeam>();
        if (m_beam != nullptr)
            m_beam->Begin(m_laserNode);
        return;
    }
    m_laserBox->Disable();
    m_laserBox->Deregister();
    m_laserBox->Disable();
}

void ovDezevTentacle::UpdateCurve()
{
    // The points are taken relative to this node and later used as local positions of the
    // segments, so the tentacle's own space must coincide with it.
    const spSceneNode* actor = m_actor->GetActor();
    mlTransform ta;
    mlTransform tb;
    mlTransform tw;
    spSceneUtil::BuildTransform(ta, m_a, actor);
    spSceneUtil::BuildTransform(tb, m_b, actor);
    spSceneUtil::BuildTransform(tw, m_w, actor);
    const mlVector3D a = ta.GetTranslation();
    const mlVector3D b = tb.GetTranslation();
    const mlVector3D w = tw.GetTranslation();
    const float lAB = (b - a).Magnitude();
    const mlVector3D xAxis(1.0f, 0.0f, 0.0f);
    // The middle tangent w - a serves both curves, so they join at B without a kink. The end
    // tangents follow the nodes' own +X axes and scale with the distance from A to B: a distance
    // of 2 gives lengths 2 and 6.
    SetCurve(a, ta.GetRotation().TransformVector(xAxis) * lAB, b, w - a, w,
             tw.GetRotation().TransformVector(xAxis) * (lAB * wristVelocityScale));
}

void ovDezevTentacle::Update()
{
    utRunTimed(c_tentacleKey,
               [this]
               {
                   UpdateCurve();
                   ovAnimatedTentacle::Update();
               });
}
