/*
 * Runs a projectile in two phases, a flight and then an area effect, with one state value deciding
 * which of the two Update and Render serve. A world or object contact reaches the collision
 * handler, which moves the projectile and triggers the effect; a flight that ends by itself
 * triggers it from Update. The effect forwards its start, its records and its owner weapon to
 * whichever of visual, logic and damage exist. Record sets are built to mirror those parts, filled
 * by Serialise and then handed back through SetStaticData.
 */
#include "game/weapons/OV_AreaEffectProjectileBase.h"

#include "game/creatures/OV_CreatureBase.h"
#include "game/weapons/OV_ProjectileLogicBase.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "physics/nodes/PL_CollisionNode.h"

// Records.

ovAreaEffectStaticData::~ovAreaEffectStaticData()
{
    delete m_visual;
    delete m_logic;
    delete m_damage;
}

bool ovAreaEffectStaticData::Serialise(hrSerialiser& s)
{
    // One failed part does not stop the rest, so a bad visual block costs only the visual its
    // tuning, and the caller still learns that something was replaced by defaults.
    bool complete = true;
    if (m_visual != nullptr && !m_visual->Serialise(s))
    {
        m_visual->SetDefault();
        complete = false;
    }
    if (m_logic != nullptr && !m_logic->Serialise(s))
    {
        m_logic->SetDefault();
        complete = false;
    }
    if (m_damage != nullptr && !m_damage->Serialise(s))
    {
        m_damage->SetDefault();
        complete = false;
    }
    return complete;
}

ovAreaEffectProjectileStaticData::~ovAreaEffectProjectileStaticData()
{
    delete m_areaEffect;
}

bool ovAreaEffectProjectileStaticData::Serialise(hrSerialiser& s)
{
    // Both results are taken before they are combined. A single && expression would skip the area
    // effect's records after a failure in the projectile's own, leaving them without values or
    // defaults.
    const bool own = ovWeaponProjectileStaticData::Serialise(s);
    const bool area = m_areaEffect == nullptr || m_areaEffect->Serialise(s);
    return own && area;
}

// Area effect.

ovAreaEffectBase::~ovAreaEffectBase()
{
    delete m_visual;
    m_visual = nullptr;
    delete m_logic;
    m_logic = nullptr;
    delete m_damage;
    m_damage = nullptr;
}

void ovAreaEffectBase::Occur(const mlVector3D&)
{
    // The position is not used here; a subclass that needs the point has to keep it in its own
    // override. Setup puts the elapsed time back to 0, without which a reused effect would start
    // at the age its last run reached.
    if (m_logic != nullptr)
        m_logic->Setup();
}

ovAreaEffectStaticData* ovAreaEffectBase::GetStaticStruct()
{
    // A part that does not exist leaves its pointer null, and Serialise then skips that block. The
    // parts therefore have to exist before this is called, since they decide the layout that is
    // read or written.
    auto* data = new ovAreaEffectStaticData;
    if (m_visual != nullptr)
        data->m_visual = m_visual->GetStaticStruct();
    if (m_logic != nullptr)
        data->m_logic = m_logic->GetStaticStruct();
    if (m_damage != nullptr)
        data->m_damage = m_damage->GetStaticStruct();
    return data;
}

void ovAreaEffectBase::SetStaticData(ovAreaEffectStaticData* data)
{
    // Without a set, the parts keep the records they already have. A set with a null entry is
    // different: the null is passed on to the matching part.
    if (data == nullptr)
        return;
    if (m_logic != nullptr)
        m_logic->SetStaticData(data->m_logic);
    if (m_visual != nullptr)
        m_visual->SetStaticData(data->m_visual);
    if (m_damage != nullptr)
        m_damage->SetStaticData(data->m_damage);
}

void ovAreaEffectBase::SetOwnerWeapon(ovWeaponBase* weapon)
{
    if (m_damage != nullptr)
        m_damage->SetOwnerWeapon(weapon);
}

// Projectile.

ovAreaEffectProjectileBase::~ovAreaEffectProjectileBase()
{
    delete m_areaEffect;
}

void ovAreaEffectProjectileBase::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                       const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    // From here Update and Render follow the flight, even if the previous shot of this object
    // ended in its area effect.
    m_areaEffectState = AreaEffectState_InFlight;
    // Only the area effect hurts; the flying projectile touches without damage.
    if (m_collisionNode != nullptr)
        m_collisionNode->SetUserData(nullptr);
    if (m_areaEffect != nullptr)
        m_areaEffect->SetOwnerWeapon(weapon);
}

void ovAreaEffectProjectileBase::Cleanup()
{
    ovProjectileBase::Cleanup();
    // Update and Render test only for InFlight, so Idle takes the same branch as GoneOff.
    m_areaEffectState = AreaEffectState_Idle;
}

void ovAreaEffectProjectileBase::Render()
{
    if (m_areaEffectState == AreaEffectState_InFlight)
    {
        if (m_visual != nullptr && m_logic != nullptr)
            m_visual->Render(m_logic->GetPosition(), m_logic->GetOrientation());
        return;
    }
    if (m_areaEffect != nullptr)
        m_areaEffect->Render();
}

bool ovAreaEffectProjectileBase::Update(float dt)
{
    // Once the flight is over, the area effect's own answer decides how long the projectile stays
    // alive.
    if (m_areaEffectState != AreaEffectState_InFlight)
        return m_areaEffect != nullptr && m_areaEffect->Update(dt);
    if (ovProjectileBase::Update(dt))
        return true;
    // The flight ran out in the air: it goes off where it is, and the area effect steps from the
    // next frame on. Without an area effect nothing is left to run.
    if (m_logic != nullptr)
        m_logic->Stop();
    if (m_areaEffect == nullptr)
        return false;
    TriggerAreaEffect(GetPosition());
    return true;
}

void ovAreaEffectProjectileBase::TriggerAreaEffect(const mlVector3D& position)
{
    if (m_areaEffect == nullptr)
        return;
    // The state changes before the effect starts, so the next Update and Render go to the effect.
    // Collision is switched off so that later contacts do not start it again.
    m_areaEffectState = AreaEffectState_GoneOff;
    DisableCollision();
    m_areaEffect->Occur(position);
}

void ovAreaEffectProjectileBase::CreateCollisionData(const kswString& collisionType,
                                                     ovProjectileCollisionHandler* handler)
{
    // The base call comes first because the node is used right after it without a null test.
    ovProjectileBase::CreateCollisionData(
        collisionType, handler != nullptr ? handler : new ovAreaEffectProjectileCollisionHandler(this));
    m_collisionNode->SetAttribute(c_drawVolumeAttribute, false);
}

ovWeaponProjectileStaticData* ovAreaEffectProjectileBase::GetStaticDataStruct()
{
    // The inherited records are filled in here rather than by the base version, because the object
    // itself must be of the derived type: ConstructFromStaticData casts to it without a check.
    auto* data = new ovAreaEffectProjectileStaticData;
    if (m_logic != nullptr)
        data->m_logic = m_logic->GetStaticStruct();
    if (m_visual != nullptr)
        data->m_visual = m_visual->GetStaticStruct();
    if (m_damage != nullptr)
        data->m_damage = m_damage->GetStaticStruct();
    if (m_areaEffect != nullptr)
        data->m_areaEffect = m_areaEffect->GetStaticStruct();
    return data;
}

void ovAreaEffectProjectileBase::ConstructFromStaticData(ovWeaponProjectileStaticData* data)
{
    ovProjectileBase::ConstructFromStaticData(data);
    // The manager builds this projectile's records with GetStaticDataStruct above.
    auto* record = static_cast<ovAreaEffectProjectileStaticData*>(data);
    // If either side has no area effect, only the projectile's own parts receive records.
    if (record != nullptr && m_areaEffect != nullptr && record->m_areaEffect != nullptr)
        m_areaEffect->SetStaticData(record->m_areaEffect);
}

// Collision handler.

void ovAreaEffectProjectileCollisionHandler::GoOffAt(const mlVector3D& position)
{
    // The projectile is moved to the contact point first, so that it and its effect share one
    // place. The cast holds because the handler's constructor accepts only area-effect
    // projectiles.
    MoveProjectileTo(position);
    static_cast<ovAreaEffectProjectileBase*>(m_projectile)->TriggerAreaEffect(position);
}

void ovAreaEffectProjectileCollisionHandler::HandleWorldCollision_Internal(
    plxCollisionNode::WorldCollisionData* data)
{
    GoOffAt(data->m_position);
}

void ovAreaEffectProjectileCollisionHandler::HandleObjectCollision_Internal(
    plxCollisionNode::ObjectCollisionData* data)
{
    // An ignored contact returns before anything changes: the state stays InFlight, collision
    // stays on, and the projectile can still go off at a later contact.
    const ovWeaponBase* weapon = m_projectile->GetOwnerWeapon();
    if (weapon != nullptr &&
        weapon->GetOwnerCreature() == static_cast<ovCreatureBase*>(data->m_otherUserData))
        return;
    if (data->m_otherType == c_incidentalType)
        return;
    GoOffAt(data->m_position);
}
