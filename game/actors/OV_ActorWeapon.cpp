/*
 * Connects an actor's model to weapons borrowed from the weapon system's managers. A gun looks up
 * its muzzle node once, borrows a weapon in Initialise and gives it back in Uninitialise. Between
 * those, CacheFireRequest has to obtain a request, and store the aim point with it, before Fire
 * can shoot; the shot uses the request up. The gun subclasses change how the muzzle is turned or
 * when the shot comes. ovActorTarget stands apart and owns a fixed set of aim controls that can be
 * copied into a gun's own control.
 */
#include "game/actors/OV_ActorWeapon.h"

#include "game/actors/OV_ActorBase.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/shell/UT_CreatureDebugger.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include "animation/BK_AnimationActor.h"
#include "render/extras/effects/SP_LookAt.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Transform.h"

#include <cstdio>

const mlVector3D ovActorWeapon::c_ShootStraight(-1000000.0f, -1000000.0f, -1000000.0f);

namespace
{

// The named node of the actor's animated model; fatal, naming node and prototype, when it has none.
spSceneNode* FindActorNode(ovActorBase* actor, const kswString* name, const char* owner)
{
    bkAnimationActor* model = actor != nullptr ? actor->GetActor() : nullptr;
    const char* nodeName = name != nullptr ? name->c_str() : "";
    spSceneNode* node = model != nullptr ? model->FindNode(nodeName) : nullptr;
    if (node == nullptr)
    {
        const char* prototype =
            model != nullptr && model->GetPrototype() != nullptr ? model->GetPrototype()->GetName() : "";
        KSW_FATAL("[%s] No node %s in %s\n", owner, nodeName, prototype);
    }
    return node;
}

mlQuaternion Conjugate(const mlQuaternion& q)
{
    // Equals the inverse rotation only for a quaternion of unit length; ConstrainAndShoot relies
    // on that.
    return mlQuaternion(q.w, -q.x, -q.y, -q.z);
}

mlQuaternion WorldOrientation(const spSceneNode* node)
{
    // Identity for a missing node lets a muzzle without a parent use its world rotation directly
    // as its local one.
    if (node == nullptr)
        return mlQuaternionIdentity;
    mlTransform transform;
    spSceneUtil::BuildLocalToWorldTransform(transform, node);
    return transform.GetRotation();
}

// The weapon back to its type's manager, when that still exists.
void ReleaseToManager(ovWeaponBase*& weapon)
{
    if (weapon == nullptr)
        return;
    // The weapon is a reference to the caller's member, which is nulled only after the hand-back;
    // without a manager it stays as it was.
    if (ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(weapon->GetWeaponType()))
    {
        manager->ReleaseWeapon(weapon);
        weapon = nullptr;
    }
}

} // namespace

ovActorWeapon::ovActorWeapon(const ovActorWeaponStaticData* staticData) : m_staticData(staticData)
{
    m_muzzle = FindActorNode(staticData->m_actor, staticData->m_muzzleName, "ovActorWeapon");
    // Read before anything aims the muzzle. AimMuzzle goes back to this rotation for a straight
    // shot, so a later reading would take an aimed pose for the rest pose.
    m_restOrientation = m_muzzle->GetLocalToParentTransformOrIdentity().GetRotation();
    m_aimInterest.SetOriginNode(staticData->m_actor->GetNode());
    m_aimInterest.SetInterest(c_ShootStraight);
    // The wrapper is built on the address of a member, so it must not outlive this object; the
    // destructor deletes it.
    m_aimControl = new ovActorInterestPointInfo2Wrapper(&m_aimInterest);
}

ovActorWeapon::~ovActorWeapon()
{
    Uninitialise();
    delete m_aimControl;
    m_aimControl = nullptr;
}

void ovActorWeapon::Initialise(ovCreatureBase* owner)
{
    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(m_staticData->m_weaponType);
    // A request obtained from an earlier weapon must not be handed to the one borrowed below.
    m_fireRequest = nullptr;
    if (manager == nullptr)
    {
        // Without a manager the gun stays usable but empty: Fire still turns the muzzle and shoots
        // nothing, and CacheFireRequest counts a failure.
        m_weapon = nullptr;
        m_initialised = false;
        return;
    }
    m_weapon = manager->GetWeapon(owner, 0, m_muzzle);
    if (m_weapon == nullptr)
        KSW_FATAL(
            "[ovActorWeapon::Initialise] Failed to get a weapon for a listed ATTACK for %s weapon type\n",
            ovWeaponSystem::GetWeaponStringFromType(m_staticData->m_weaponType).c_str());
    m_aimInterest.ClearInterest();
    m_initialised = true;
}

void ovActorWeapon::Uninitialise()
{
    if (!m_initialised)
        return;
    ReleaseToManager(m_weapon);
    m_fireRequest = nullptr;
    m_initialised = false;
}

void ovActorWeapon::CacheFireRequest()
{
    // A cached request stays, with the aim point it was given.
    if (m_fireRequest != nullptr)
        return;
    m_fireRequest = m_weapon != nullptr ? m_weapon->GetFireRequest() : nullptr;
    if (m_fireRequest != nullptr)
    {
        m_aimInterest.Update();
        m_aimPoint = *m_aimInterest.GetInterestPositionAbsolute();
        m_fireRequestFailures = 0;
        return;
    }
    // Counts refusals in a row: three of them log 1, 2 and 3, and after a success the next one
    // logs 1 again. Having no weapon counts as a refusal too.
    ++m_fireRequestFailures;
    // The longest text fits: 26 fixed characters, up to 11 for the number and the terminator make
    // 38.
    char text[48];
    std::snprintf(text, sizeof(text), "Fire request failed %d times", m_fireRequestFailures);
    utCreatureDebugger::Log(m_fireRequestFailures, m_staticData->m_actor->GetCreature(), kswString(text));
}

void ovActorWeapon::AimMuzzle()
{
    // The comparison is exact, which works because -1000000 has an exact float value. One
    // differing component is enough to aim, so (-1000000, -1000000, 0) is an ordinary point.
    if (m_aimPoint.x != c_ShootStraight.x || m_aimPoint.y != c_ShootStraight.y ||
        m_aimPoint.z != c_ShootStraight.z)
        LookAtPoint(m_muzzle, m_aimPoint, mlVector3D(0.0f, 0.0f, 1.0f));
    else
        m_muzzle->SetOrientation(m_restOrientation);
}

void ovActorWeapon::ConstrainAndShoot()
{
    const float limit = m_staticData->m_facingLimit;
    if (limit > 0.0f)
    {
        // Measures the muzzle as it stands now, so any aiming must be done before this method is
        // called.
        const mlQuaternion world = WorldOrientation(m_muzzle);
        const mlQuaternion parent = WorldOrientation(m_muzzle->GetParent());
        const mlQuaternion facing = m_staticData->m_actor->GetOrientation();
        const mlQuaternion limited = ovScriptRoutines::ConstrainFacingOrientation(facing, world, limit);
        // The limited world rotation in the parent's frame.
        m_muzzle->SetOrientation(Conjugate(parent) * limited);
    }
    // Without a cached request there is nothing to fire.
    if (m_weapon != nullptr && m_fireRequest != nullptr)
    {
        const ovCreatureBase* owner = m_weapon->GetOwnerCreature();
        kswTraceOutput("ovActorWeapon -- (Marrow ID: %d) fires %s in step %d\n",
                       owner != nullptr ? static_cast<int>(owner->GetPlacementId()) : -1,
                       ovWeaponSystem::GetWeaponName(m_weapon->GetWeaponType()),
                       static_cast<int>(ovGame::GetSimulationFrameCounter()));
        m_weapon->FireWeaponPrimary(m_fireRequest);
    }
    // Dropped whether or not a shot was fired, so one request gives at most one shot and the next
    // needs a new CacheFireRequest.
    m_fireRequest = nullptr;
}

bool ovActorWeapon::Fire()
{
    AimMuzzle();
    ConstrainAndShoot();
    return true;
}

void ovActorWeapon::Charge(float fraction)
{
    if (m_weapon != nullptr)
        m_weapon->WeaponCharge(fraction);
}

bool ovActorWeaponNoReAim::Fire()
{
    ConstrainAndShoot();
    return true;
}

void ovActorWeaponExplicitAim::Aim(const mlVector3D& point)
{
    LookAtPoint(GetMuzzle(), point, mlVector3D(0.0f, 0.0f, 1.0f));
}

void ovActorWeaponExplicitAim::Rotate(const mlQuaternion& rotation)
{
    GetMuzzle()->Rotate(spSceneNode::RotationType_Local, rotation);
}

bool ovActorWeaponHoldTrigger::Fire()
{
    // Restarts the full time even during a burst. A hold time of 0 ends a running burst, and the
    // single shot below still needs a cached request.
    m_timeLeft = m_holdTime;
    if (m_holdTime > 0.0f)
        return true;
    return ovActorWeapon::Fire();
}

void ovActorWeaponHoldTrigger::Update(float dt)
{
    // Tested before the step is subtracted, so the step that crosses zero can still shoot: 0.1
    // seconds with steps of 0.04 leaves 0.06, 0.02 and -0.02, which makes three updates with a
    // possible shot.
    if (m_timeLeft <= 0.0f)
        return;
    m_timeLeft -= dt;
    if (!IsReadyToFire())
        CacheFireRequest();
    // Asked again because the weapon may have refused. The base Fire is named explicitly: this
    // class's own Fire would reset the time left and the burst would not end.
    if (IsReadyToFire())
        ovActorWeapon::Fire();
}

ovActorMeleeWeapon::ovActorMeleeWeapon(const ovActorMeleeWeaponStaticData* staticData)
    : m_staticData(staticData)
{
    m_node = FindActorNode(staticData->m_actor, staticData->m_nodeName, "ovActorMeleeWeapon");
}

ovActorMeleeWeapon::~ovActorMeleeWeapon()
{
    Uninitialise();
}

void ovActorMeleeWeapon::Initialise(ovCreatureBase* owner)
{
    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(m_staticData->m_weaponType);
    if (manager == nullptr)
    {
        m_weapon = nullptr;
        m_initialised = false;
        return;
    }
    m_weapon = manager->GetWeapon(owner, 0, m_node);
    if (m_weapon == nullptr)
        KSW_FATAL("[ovActorMeleeWeapon::Initialise] Failed to get a weapon for a listed ATTACK for %s weapon "
                  "type\n",
                  ovWeaponSystem::GetWeaponStringFromType(m_staticData->m_weaponType).c_str());
    m_initialised = true;
}

void ovActorMeleeWeapon::Uninitialise()
{
    if (!m_initialised)
        return;
    ReleaseToManager(m_weapon);
    m_initialised = false;
}

ovActorTarget::ovActorTarget(int count) : m_count(count)
{
    // Index falls back to element 0, so there has to be at least one target.
    if (count < 1)
        KSW_FATAL("[ovActorTarget] A target count of %d\n", count);
    // The controls hold addresses into this array, so it must not be reallocated while they exist.
    m_targets = new ovActorInterestPointInfo2[count];
    m_controls = new ovActorInterestPointInfo2Wrapper*[count];
    for (int i = 0; i < count; ++i)
        m_controls[i] = new ovActorInterestPointInfo2Wrapper(&m_targets[i]);
}

ovActorTarget::~ovActorTarget()
{
    for (int i = 0; i < m_count; ++i)
    {
        // The controls go before the targets they point to.
        delete m_controls[i];
        m_controls[i] = nullptr;
    }
    delete[] m_controls;
    delete[] m_targets;
}

ovActorInterestPointInfo2Wrapper* ovActorTarget::GetTargetControl(int index)
{
    // With a count of 2, index 1 gives control 1, while -1 and 5 both give control 0.
    return m_controls[Index(index)];
}

void ovActorTarget::CopyTargetInto(int index, ovActorInterestPointInfo2Wrapper* destination)
{
    destination->SetInterest(m_targets[Index(index)]);
}
