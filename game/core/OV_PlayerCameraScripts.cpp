/*
 * Works out the camera's position and orientation from the player creature that SetTarget has
 * accepted; with no such target, Update leaves the last values alone. The third-person and boss
 * scripts form a wanted offset around the player, ease towards it with a spring or a fixed
 * fraction per call, and pass the result through Clip. None of the scripts reads the elapsed time,
 * so the easing speed follows the number of Update calls. The boss camera also takes the current
 * sub-level from ovMetaGameTransientData to know which creature to look for.
 */
#include "game/core/OV_PlayerCameraScripts.h"

#include "game/bosses/mutant/OV_CreatureMutant.h"
#include "game/bosses/zazadi/OV_CreatureZazadi.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureQueen.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerCreature.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr float c_springStep = 0.016666668f;
constexpr float c_fieldOfView = 70.0f;
constexpr float c_offsetStiffness = 400.0f;
constexpr float c_offsetDamping = 31.6227766f;
constexpr float c_lookStiffness = 500.0f;
constexpr float c_lookDamping = 28.0446072f;
constexpr float c_eyeHeight = 1.7f;

// Offsets are in the player's heading frame, where negative x is behind. The camera's z is counted
// from the eye height, the look point's z from the player's position.
struct OffsetModeValues
{
    const char* event;
    mlVector3D camera;
    mlVector3D look;
};

// Indexed by OffsetMode, so the rows must keep the order of that enum.
const OffsetModeValues c_offsetModes[ovThirdPersonTestCameraScript::OffsetMode_Count] = {
    {"NormalCameraModeSwitch", mlVector3D(-3.0f, 0.0f, 0.7f), mlVector3D(0.0f, 0.0f, 1.7f)},
    {"CloseCameraModeSwitch", mlVector3D(-1.5f, 0.0f, 0.35f), mlVector3D(0.0f, 0.0f, 1.7f)},
    {"FarCameraModeSwitch", mlVector3D(-3.29f, 0.0f, 1.6f), mlVector3D(0.0f, 0.0f, 2.3f)},
    {"CloseLeftCameraModeSwitch", mlVector3D(-1.2f, 0.0f, 0.51f), mlVector3D(0.0f, 0.0f, 1.6f)},
};

// The point G of a creature in the player's frame, lowered to the eye height.
mlVector3D AimInPlayerFrame(const ovPlayerCreature& player, const ovCreatureBase& creature)
{
    mlVector3D point;
    // A creature that gives no target position is aimed at by its plain position.
    if (!creature.GetTargetPosition(0, point))
        point = creature.GetPosition();
    mlVector3D g = player.GetMatrix().TransformPointByTranspose(point);
    g.z -= c_eyeHeight;
    return g;
}

bool IsOfType(const ovCreatureBase* creature, const ovTypeInfo& type)
{
    // Compares the creature's own type info with the given one, and null is of no type. Callers
    // rely on a match before they downcast.
    return creature != nullptr && *creature->GetTypeInfo() == type;
}

} // namespace

// ---- Base ----

void ovPlayerCameraScript::SetTarget(ovCreatureBase* creature)
{
    m_target =
        IsOfType(creature, ovPlayerCreature::c_typeInfo) ? static_cast<ovPlayerCreature*>(creature) : nullptr;
}

mlVector3D ovPlayerCameraScript::Clip(const mlVector3D& wanted)
{
    if (!ovCameraClippingEnabled())
        return wanted;
    // m_clip may be a distance shared with the other scripts of a view, so clipping here can carry
    // on from where another script left it.
    mlVector3D out;
    ClipCameraToCollisionScene(*m_clip, m_target, wanted, out);
    return out;
}

void ovCameraSpring::Step(const mlVector3D& goal, float stiffness, float damping)
{
    // The damping is a factor on the whole velocity, so it must stay below 60 or the velocity
    // would change sign. With stiffness 400 and damping 31.62, a spring at rest at 0 with goal 1
    // gains velocity 6.67, keeps 0.473 of it (3.15) and moves to about 0.053.
    m_velocity += (goal - m_position) * (stiffness * c_springStep);
    m_velocity *= 1.0f - damping * c_springStep;
    m_position += m_velocity * c_springStep;
}

// ---- First person ----

ovFirstPersonCameraScript::ovFirstPersonCameraScript(ovCreatureBase* target)
{
    SetTarget(target);
    m_fieldOfView = c_fieldOfView;
}

void ovFirstPersonCameraScript::Update(float, const mlVector3D&, const mlQuaternion&, float)
{
    if (m_target == nullptr)
        return;
    mlMatrix3x4 heading;
    // Only the heading turns the eye offset, so a tilt of the player's matrix does not swing the
    // eye sideways.
    GetTransformAlignZAxis(heading, m_target->GetMatrix());
    m_position = m_target->GetPosition() + heading.TransformVector(m_eyeOffset);
    m_orientation =
        CalcCameraOrientation(m_target->GetPlayersTargetPosition() - m_position, mlVectorZ, m_orientation);
    m_fieldOfView = c_fieldOfView;
}

// ---- Third person ----

ovThirdPersonCameraScript::ovThirdPersonCameraScript(ovCreatureBase* target)
{
    SetTarget(target);
    m_fieldOfView = c_fieldOfView;
}

void ovThirdPersonCameraScript::Update(float, const mlVector3D&, const mlQuaternion&, float)
{
    if (m_target == nullptr)
        return;
    const mlVector3D p = m_target->GetPosition();
    const mlVector3D aim = m_target->GetPlayersTargetPosition();
    // Points from the aim towards a spot 2.1 above the player, which puts the camera on the far
    // side of the player from the aim. With the player at the origin and the aim at (10, 0, 2.1),
    // back is (-1, 0, 0) and the wanted offset (-3, 0, 2).
    mlVector3D back = p + mlVector3D(0.0f, 0.0f, 2.1f) - aim;
    back.Normalise();
    const mlVector3D desired = back * -m_offset.x + mlVector3D(0.0f, 0.0f, m_offset.z);
    // The spring smooths the offset, not the world position, so the player's own movement is
    // followed without lag.
    m_offsetSpring.Step(desired, c_offsetStiffness, c_offsetDamping);
    m_position = Clip(p + m_offsetSpring.m_position);
    m_lookSpring.Step(aim, c_lookStiffness, c_lookDamping);
    // Uses the clipped position, so the view stays on the smoothed aim point even when a wall has
    // moved the camera.
    m_orientation = CalcCameraOrientation(m_lookSpring.m_position - m_position, mlVectorZ, m_orientation);
}

// ---- Third person in play ----

ovThirdPersonTestCameraScript::ovThirdPersonTestCameraScript()
    : m_cameraOffset(c_offsetModes[OffsetMode_Normal].camera),
      m_lookOffset(c_offsetModes[OffsetMode_Normal].look), m_smoothedCameraOffset(m_cameraOffset)
{
    // The smoothed offset is initialised from m_cameraOffset, which therefore has to stay declared
    // before it in the class.
    m_fieldOfView = c_fieldOfView;
    if (!ovEvent::IsStarted())
        return;
    m_callbacks[OffsetMode_Normal].Initialise(c_offsetModes[OffsetMode_Normal].event, this,
                                              &ovThirdPersonTestCameraScript::NormalCallBack);
    m_callbacks[OffsetMode_CloseLeft].Initialise(c_offsetModes[OffsetMode_CloseLeft].event, this,
                                                 &ovThirdPersonTestCameraScript::CloseLeftCallBack);
    m_callbacks[OffsetMode_Close].Initialise(c_offsetModes[OffsetMode_Close].event, this,
                                             &ovThirdPersonTestCameraScript::CloseCallBack);
    m_callbacks[OffsetMode_Far].Initialise(c_offsetModes[OffsetMode_Far].event, this,
                                           &ovThirdPersonTestCameraScript::FarCallBack);
}

ovThirdPersonTestCameraScript::~ovThirdPersonTestCameraScript()
{
    if (!ovEvent::IsStarted())
        return;
    // The callbacks hold a pointer to this script, so they must be withdrawn before it goes.
    for (auto& callback : m_callbacks)
        callback.UnInitialise();
}

void ovThirdPersonTestCameraScript::SetOffsetMode(const int& mode)
{
    if (mode < 0 || mode >= OffsetMode_Count)
        return;
    // Changes only the goals; Update glides the smoothed offsets towards them, so a switch of mode
    // does not cut.
    m_cameraOffset = c_offsetModes[mode].camera;
    m_lookOffset = c_offsetModes[mode].look;
}

void ovThirdPersonTestCameraScript::NormalCallBack(const char*, void*)
{
    SetOffsetMode(OffsetMode_Normal);
}

void ovThirdPersonTestCameraScript::CloseLeftCallBack(const char*, void*)
{
    SetOffsetMode(OffsetMode_CloseLeft);
}

void ovThirdPersonTestCameraScript::CloseCallBack(const char*, void*)
{
    SetOffsetMode(OffsetMode_Close);
}

void ovThirdPersonTestCameraScript::FarCallBack(const char*, void*)
{
    SetOffsetMode(OffsetMode_Far);
}

void ovThirdPersonTestCameraScript::Update(float, const mlVector3D&, const mlQuaternion&, float)
{
    if (m_target == nullptr)
        return;
    // Turns 0.15 of the remaining angle per call, so the camera trails behind quick turns of the
    // player.
    m_smoothedHeading =
        mlAngleNormalise(mlAngleInterpolate(0.15f, m_smoothedHeading, m_target->GetFacingAngle()));
    const mlQuaternion heading(mlAxis_Z, m_smoothedHeading);
    mlVector3D desired = m_cameraOffset;

    const ovCreatureBase* aimed = nullptr;
    // Takes the first listed target that appears on the radar, not the nearest.
    for (int i = 0; i < m_target->GetPotentialTargetListCount() && aimed == nullptr; ++i)
    {
        const ovCreatureBase* candidate = m_target->GetPotentialTargetAtIndex(i);
        if (candidate != nullptr && candidate->AppearsOnRadar())
            aimed = candidate;
    }
    if (aimed != nullptr)
    {
        const mlVector3D g = AimInPlayerFrame(*m_target, *aimed);
        const float length = g.Magnitude();
        if (length > 1.0f)
        {
            // The height the line to the target gains over the camera's distance behind the
            // player. The camera moves the opposite way by half of it, dropping for a high target
            // so that player and target line up. In normal mode a target 4 above the eye at length
            // 8 gives 4 * 3 / 8 = 1.5 and lowers z from 0.7 to -0.05. Values within 0.3 count as
            // level, which keeps the camera still for small height differences.
            float s = g.z * std::fabs(m_cameraOffset.x) / length;
            if (s > -0.3f && s < 0.3f)
                s = 0.0f;
            desired.z -= 0.5f * mlClamp(s, -2.3f, 2.3f);
        }
    }
    m_smoothedCameraOffset = mlInterpolate(0.07f, m_smoothedCameraOffset, desired);
    const mlVector3D p = m_target->GetPosition();
    m_position = p + heading.TransformVector(m_smoothedCameraOffset) +
                 heading.TransformVector(mlVector3D(0.0f, 0.0f, c_eyeHeight));
    m_smoothedLookOffset = mlInterpolate(0.2f, m_smoothedLookOffset, m_lookOffset);
    const mlVector3D look = heading.TransformVector(m_smoothedLookOffset) + p;
    m_orientation = CalcCameraOrientation(look - m_position, mlVectorZ, m_orientation);
    // Clipped only after the orientation is set, so a wall moves the camera without turning the
    // view.
    m_position = Clip(m_position);
}

// ---- Static ----

ovStaticCameraScript::ovStaticCameraScript()
{
    // A fixed spot in the world: Update only turns the camera towards a point 2 above the player's
    // position.
    m_position = mlVector3D(2.77f, -14.59f, 6.33f);
    m_fieldOfView = c_fieldOfView;
}

void ovStaticCameraScript::Update(float, const mlVector3D&, const mlQuaternion&, float)
{
    if (m_target == nullptr)
        return;
    m_orientation = CalcCameraOrientation(m_target->GetPosition() + mlVector3D(0.0f, 0.0f, 2.0f) - m_position,
                                          mlVectorZ, m_orientation);
}

// ---- Boss ----

ovBossCameraScript::ovBossCameraScript()
{
    m_fieldOfView = c_fieldOfView;
}

void ovBossCameraScript::SetTarget(ovCreatureBase* creature)
{
    ovPlayerCameraScript::SetTarget(creature);
    if (m_target == nullptr)
        return;
    mlMatrix3x4 heading;
    GetTransformAlignZAxis(heading, m_target->GetMatrix());
    m_position = heading.TransformPoint(mlVector3D(-3.0f, 0.0f, 1.6f));
    // Starts the spring at the rotated offset; from its default of zero the camera would swing out
    // of the player's own position. The position set above lasts until the first Update replaces
    // it.
    m_offsetSpring.m_position = m_target->GetOrientation().TransformVector(m_offset);
    m_orientation = CalcCameraOrientation(m_target->GetPosition() - m_position, mlVectorZ, m_orientation);
}

// Picks the boss class by sub-level, then returns the first active creature of that class, or null
// while none is active.
ovCreatureBase* ovBossCameraScript::FindBoss()
{
    const ovTypeInfo* bossType = nullptr;
    switch (ovMetaGameTransientData::GetSubLevel())
    {
    case 18:
        bossType = &ovCreatureQueen::c_typeInfo;
        break;
    case 13:
        bossType = &ovCreatureMutant::c_typeInfo;
        break;
    case 27:
        bossType = &ovCreatureZazadi::c_typeInfo;
        // This boss is viewed from further back and higher. The change stays in m_offset, so
        // Update must call FindBoss before it reads the offset.
        m_offset = mlVector3D(-4.5f, 0.0f, 3.25f);
        break;
    default:
        KSW_FATAL("Boss camera script started, but no boss exists!");
    }
    for (ovCreatureBase* c = ovCreatureSystem::GetFirstActiveCreature(); c != nullptr; c = c->GetNextActive())
    {
        if (c != m_target && IsOfType(c, *bossType))
            return c;
    }
    return nullptr;
}

void ovBossCameraScript::Update(float, const mlVector3D&, const mlQuaternion&, float)
{
    if (m_target == nullptr)
        return;
    m_boss = FindBoss();
    mlQuaternion facing = m_target->GetFacingOrientation();
    // With a target or while strafing, the facing of the animations replaces the player's plain
    // facing as the frame of the camera offset.
    if (m_target->GetTarget() != nullptr || m_target->IsLeftRightStrafing())
        facing = m_target->GetAnimationsFacingOrientation();
    mlVector3D look(0.0f, 0.0f, c_eyeHeight);
    mlVector3D desired = m_offset;
    if (m_boss != nullptr)
    {
        const mlVector3D g = AimInPlayerFrame(*m_target, *m_boss);
        const float length = g.Magnitude();
        if (length > 1.0f)
        {
            // Lowers the camera for a high boss and raises it for a low one, without the dead zone
            // or halving of the third-person script. With offset x -3, a boss 5 above the eye at
            // length 10 gives 1.5, so z goes from 2.5 to 1.0.
            desired.z -= mlClamp(g.z * std::fabs(m_offset.x) / length, -2.5f, 2.5f);
            look.z += 0.3f;
        }
    }
    m_offsetSpring.Step(facing.TransformVector(desired), c_offsetStiffness, c_offsetDamping);
    const mlVector3D p = m_target->GetPosition();
    m_position = m_offsetSpring.m_position + p;
    m_orientation = CalcCameraOrientation(look + p - m_position, mlVectorZ, m_orientation);
    m_position = Clip(m_position);
    // The boss is looked up afresh each call and dropped here, so no pointer to a creature that
    // may be deleted survives between calls.
    m_boss = nullptr;
}
