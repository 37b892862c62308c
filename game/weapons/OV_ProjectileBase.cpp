/*
 * Carries pooled projectiles from launch back to free and keeps the array that owns them.
 * ConstructFromStaticData points the parts at a level's records, Setup launches, Update steps the
 * logic and lets the collision node and sound follow its place, and Cleanup frees the projectile
 * without deleting a part. The store's searches go by m_state alone. Contacts arrive through the
 * collision handler, which may call Cleanup itself.
 */
#include "game/weapons/OV_ProjectileBase.h"

#include "game/materials/OV_SceneTreeManager.h"
#include "game/weapons/OV_ProjectileCollisionHandler.h"
#include "game/weapons/OV_ProjectileLogicBase.h"
#include "game/weapons/OV_WeaponDamage.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "physics/PL_CollisionModel.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "shell/SH_GameConfig.h"
#include "support/ML_Transform.h"

namespace
{

// A box model has eight points; anything else is fitted as a sphere.
bool IsBox(const plxCollisionNode* node)
{
    const plCollisionModel* model = node->GetCollisionModel();
    return model != nullptr && model->GetPointCount() == 8;
}

// DisableCollision takes the node's parent away, so each enabling has to come through here again.
// Without a scene tree manager the node stays unattached.
void AttachToWeaponsPartition(spSceneNode& node)
{
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(node, ovManagedNodeType_Weapons);
}

} // namespace

// Records.

ovWeaponProjectileStaticData::~ovWeaponProjectileStaticData()
{
    // The logics only point at m_logic, so the set has to outlive every projectile configured from
    // it.
    delete m_visual;
    delete m_logic;
    delete m_damage;
}

bool ovWeaponProjectileStaticData::Serialise(hrSerialiser& s)
{
    // A failure does not stop the records after it: when the visual fails it takes its defaults,
    // the damage is still serialised from where the stream then stands, and the result is false.
    bool complete = true;
    if (m_logic != nullptr && !m_logic->Serialise(s))
    {
        m_logic->SetDefault();
        complete = false;
    }
    if (m_visual != nullptr && !m_visual->Serialise(s))
    {
        m_visual->SetDefault();
        complete = false;
    }
    if (m_damage != nullptr && !m_damage->Serialise(s))
    {
        m_damage->SetDefault();
        complete = false;
    }
    return complete;
}

// Projectile.

ovProjectileBase::~ovProjectileBase()
{
    // The node goes before the handler it points at. The level's records are left alone, since
    // they belong to their ovWeaponProjectileStaticData.
    delete m_collisionNode;
    delete m_collisionHandler;
    delete m_damage;
    delete m_logic;
    delete m_visual;
}

// The records must be in place before this call, because the straight and homing logics copy their
// start speed from them in their own Setup. The logic goes first, as the node then takes its
// position from it.
void ovProjectileBase::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                             const mlQuaternion& orientation)
{
    m_ownerWeapon = weapon;
    m_reservingWeapon = nullptr;
    if (m_logic != nullptr)
        m_logic->Setup(position, orientation);
    if (m_collisionNode != nullptr)
    {
        m_collisionNode->SetPosition(m_logic != nullptr ? m_logic->GetPosition() : mlVector3DZero);
        m_collisionNode->SetOrientation(orientation);
        // Hit code finds the damage through the node's user data.
        m_collisionNode->SetUserData(m_damage);
        m_collisionNode->SetCollisionHandler(m_collisionHandler);
        if (m_collisionHandler != nullptr)
            m_collisionHandler->Setup();
    }
    if (m_damage != nullptr)
        m_damage->SetOwnerWeapon(weapon);
    m_state = ovProjectileState_InFlight;
    // Comes once the node stands at the launch point, because enabling also teleports it; any
    // earlier, the jump would end at the place of the last flight.
    EnableCollision();
    TriggerSound(position);
}

// Parts, node and handler are kept for the next launch, so a handler can call this from its own
// collision callback. The level and the record pointers stay too, until the next configuration
// replaces them.
void ovProjectileBase::Cleanup()
{
    ReleaseSound();
    DisableCollision();
    if (m_collisionHandler != nullptr)
        m_collisionHandler->Cleanup();
    m_state = ovProjectileState_Free;
    if (m_logic != nullptr)
        m_logic->Cleanup();
    m_ownerWeapon = nullptr;
    m_reservingWeapon = nullptr;
}

void ovProjectileBase::Render()
{
    if (m_visual != nullptr && m_logic != nullptr)
        m_visual->Render(m_logic->GetPosition(), m_logic->GetOrientation());
}

// Only reports the end of a flight; nothing here calls Cleanup. The node and the sound are still
// moved on the last step. Without a logic the result stays true.
bool ovProjectileBase::Update(float dt)
{
    bool flying = m_logic != nullptr ? m_logic->Update(dt) : true;
    UpdateCollisionPositionAndOrientation();
    UpdateSoundPosition(GetPosition());
    return flying;
}

void ovProjectileBase::StartLogic()
{
    m_logic->Go();
}

void ovProjectileBase::StopLogic()
{
    m_logic->Stop();
}

bool ovProjectileBase::IsLogicActive()
{
    return m_logic->IsActive();
}

void ovProjectileBase::CreateCollisionData(const kswString& collisionType,
                                           ovProjectileCollisionHandler* handler)
{
    if (m_collisionNode != nullptr)
    {
        m_collisionNode->Deregister();
        m_collisionNode->Disable();
        delete m_collisionNode;
        delete m_collisionHandler;
    }
    // The radius must not be zero, since FitCollisionSphere resizes by a factor of the present
    // one.
    m_collisionNode = new plxCollisionNode(collisionType, mlVector3DZero, 0.1f);
    m_collisionHandler = handler != nullptr ? handler : new ovProjectileCollisionHandler(this, true);
    m_collisionNode->SetCollisionHandler(m_collisionHandler);
    AttachToWeaponsPartition(*m_collisionNode);
    m_collisionNode->Register("ProjectileBase");
    // The node's own offset is read before the position is zeroed below, which would lose it. A
    // box keeps this offset; a sphere's is replaced by the first fit.
    const mlTransform* local = m_collisionNode->GetLocalToParentTransform();
    m_collisionOffset = local != nullptr ? local->GetTranslation() : mlVector3DZero;
    m_collisionNode->SetPosition(mlVector3DZero);
    ApplyDrawVolumeAttribute();
}

void ovProjectileBase::EnableCollision()
{
    if (m_collisionNode == nullptr)
        return;
    AttachToWeaponsPartition(*m_collisionNode);
    m_collisionNode->Enable();
    // A jump, so that the node is not swept from where the last flight ended to the new place.
    m_collisionNode->Teleport();
    ApplyDrawVolumeAttribute();
}

void ovProjectileBase::DisableCollision()
{
    if (m_collisionNode == nullptr)
        return;
    m_collisionNode->Disable();
    m_collisionNode->SetParent(nullptr);
    m_collisionNode->SetAttribute(c_drawVolumeAttribute, false);
}

void ovProjectileBase::ApplyDrawVolumeAttribute()
{
    bool draw = shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
    m_collisionNode->SetAttribute(c_drawVolumeAttribute, draw);
}

// Needs a visual and a sphere node. Scale multiplies the present size, so the factor is the wanted
// radius over the current one: from 0.1 to 0.3 it is 3, and a repeat with the same visual gives 1.
void ovProjectileBase::FitCollisionSphere()
{
    float radius = 0.0f;
    m_visual->CalculateCollisionSphereAndOffset(m_collisionOffset, radius);
    mlVector3D centre;
    float current = 0.0f;
    m_collisionNode->GetDimensionData(centre, current);
    // A node shrunk to nothing cannot be scaled back to a size.
    if (current != 0.0f)
        m_collisionNode->Scale(radius / current);
}

void ovProjectileBase::UpdateCollisionPositionAndOrientation()
{
    if (m_collisionNode == nullptr || m_logic == nullptr)
        return;
    // Every step, so a visual that grows grows its collision volume with it.
    if (m_visual != nullptr && !IsBox(m_collisionNode))
        FitCollisionSphere();
    // The offset is in the projectile's own axes: (0.5, 0, 0) puts the node 0.5 ahead along the
    // forward axis whichever way it faces.
    const mlQuaternion& orientation = m_logic->GetOrientation();
    m_collisionNode->SetPosition(m_logic->GetPosition() + orientation.TransformVector(m_collisionOffset));
    m_collisionNode->SetOrientation(orientation);
}

// Each part makes its own kind of record. The logics cast theirs without a check, so a set given
// to ConstructFromStaticData must come from a projectile with the same kinds of parts.
ovWeaponProjectileStaticData* ovProjectileBase::GetStaticDataStruct()
{
    auto* data = new ovWeaponProjectileStaticData;
    if (m_logic != nullptr)
        data->m_logic = m_logic->GetStaticStruct();
    if (m_visual != nullptr)
        data->m_visual = m_visual->GetStaticStruct();
    if (m_damage != nullptr)
        data->m_damage = m_damage->GetStaticStruct();
    return data;
}

void ovProjectileBase::ConstructFromStaticData(ovWeaponProjectileStaticData* data)
{
    if (data == nullptr)
        return;
    if (m_logic != nullptr && data->m_logic != nullptr)
        m_logic->SetStaticData(data->m_logic);
    if (m_visual != nullptr && data->m_visual != nullptr)
        m_visual->SetStaticData(data->m_visual);
    if (m_damage != nullptr && data->m_damage != nullptr)
        m_damage->SetStaticData(data->m_damage);
    if (m_collisionNode != nullptr && m_visual != nullptr && !IsBox(m_collisionNode))
        FitCollisionSphere();
}

mlVector3D ovProjectileBase::GetPosition() const
{
    return m_logic != nullptr ? m_logic->GetPosition() : mlVector3DZero;
}

mlQuaternion ovProjectileBase::GetOrientation() const
{
    return m_logic != nullptr ? m_logic->GetOrientation() : mlQuaternionIdentity;
}

void ovProjectileBase::SetPosition(const mlVector3D& position)
{
    if (m_logic != nullptr)
        m_logic->SetPosition(position);
    UpdateCollisionPositionAndOrientation();
}

void ovProjectileBase::SetOrientation(const mlQuaternion& orientation)
{
    if (m_logic != nullptr)
        m_logic->SetOrientation(orientation);
    UpdateCollisionPositionAndOrientation();
}

void ovProjectileBase::Teleport()
{
    if (m_collisionNode != nullptr && m_collisionNode->GetParent() != nullptr)
        m_collisionNode->Teleport();
}

void ovProjectileBase::TriggerWorldImpactEffect(const ovImpactEffectBase::ImpactEvent& event)
{
    TriggerWorldImpactSound(event);
    WorldImpactOccur(event);
}

void ovProjectileBase::TriggerCreatureImpactEffect(const ovImpactEffectBase::ImpactEvent& event)
{
    TriggerCreatureImpactSound(event);
    CreatureImpactOccur(event);
}

// Store.

ovWeaponProjectileStore::ovWeaponProjectileStore(int32_t count, ovProjectileWeaponManagerBase* manager)
    : m_count(count > 0 ? count : 0), m_projectiles(new ovProjectileBase*[static_cast<size_t>(m_count)])
{
    // A negative count has become 0 and gives an empty array. The creation method must not return
    // null, since the searches read each entry's state unchecked.
    for (int32_t i = 0; i < m_count; ++i)
        m_projectiles[i] = manager->ProjectileCreationMethod();
}

ovWeaponProjectileStore::~ovWeaponProjectileStore()
{
    for (int32_t i = 0; i < m_count; ++i)
        delete m_projectiles[i];
    delete[] m_projectiles;
}

// Does not mark what it returns: until the caller reserves or launches it, the next call can give
// the same projectile.
ovProjectileBase* ovWeaponProjectileStore::GetProjectile() const
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_projectiles[i]->GetState() == ovProjectileState_Free)
            return m_projectiles[i];
    return nullptr;
}

ovProjectileBase* ovWeaponProjectileStore::GetFirstActiveProjectile() const
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_projectiles[i]->GetState() == ovProjectileState_InFlight)
            return m_projectiles[i];
    return nullptr;
}

ovProjectileBase* ovWeaponProjectileStore::GetNextActiveProjectile(const ovProjectileBase* p) const
{
    // With p at index 1 and indices 0 and 3 in flight the answer is index 3. If p is not in the
    // store, i stops at m_count and the result is null, which ends a walk.
    int32_t i = 0;
    while (i < m_count && m_projectiles[i] != p)
        ++i;
    for (++i; i < m_count; ++i)
        if (m_projectiles[i]->GetState() == ovProjectileState_InFlight)
            return m_projectiles[i];
    return nullptr;
}

int32_t ovWeaponProjectileStore::GetActiveCount() const
{
    int32_t active = 0;
    for (int32_t i = 0; i < m_count; ++i)
        if (m_projectiles[i]->GetState() != ovProjectileState_Free)
            ++active;
    return active;
}
