/*
 * Keeps two pools of collision volumes and lends them out as timed damage zones. Occur takes the
 * first idle volume of the wanted shape, fits its collision node and activates it; Update counts
 * its time down and deactivates it, which alone makes it free for the next request. The pools, the
 * shared weapon and the request record are static, so Startup has to run before Occur can serve
 * anything, and Shutdown leaves the pools null, after which Occur returns null.
 */
#include "game/enemyweapons/OV_LocalDamage.h"

#include "game/core/OV_CollisionManager.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileBase.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModel.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "shell/SH_GameConfig.h"

#include <algorithm>
#include <functional>

ovLocalDamage::Pool* ovLocalDamage::s_sphereObjectPool = nullptr;
ovLocalDamage::Pool* ovLocalDamage::s_boxObjectPool = nullptr;
ovLocalDamageWeapon* ovLocalDamage::s_localDamageWeapon = nullptr;
int32_t ovLocalDamage::s_updateCount = 0;
int32_t ovLocalDamage::s_requestCount = 0;
ovLocalDamage::Request ovLocalDamage::s_lastRequest{mlVector3DZero, 0.0f, 0.0f, 0.0f};
int32_t ovLocalDamage::s_boxRequestCount = 0;
ovLocalDamage::BoxRequest ovLocalDamage::s_lastBoxRequest{mlVector3DZero, mlVector3DZero, 0.0f, 0.0f};

namespace
{

// A radius of 1 lets the node's scale serve directly as the world radius in Occur.
constexpr float c_localDamageSphereRadius = 1.0f;
const mlVector3D c_localDamageBoxCorner(1.0f, 1.0f, 1.0f);

// The material is found once the collision library runs; a node without one stays off.
bool LocalDamageRegistered(plxCollisionNode& node)
{
    // Tried at construction and again at each activation, so a volume built before the collision
    // library has started can still get its material later.
    if (node.GetMaterial() == nullptr && plCollisionManager::IsStarted())
        node.Register(ovCollisionEntity::c_strAlienWeapon);
    return node.GetMaterial() != nullptr;
}

} // namespace

ovLocalDamage::ovLocalDamage(ovLocalDamageType type)
    : ovWeaponDamageBase(s_localDamageWeapon), m_type(type),
      m_collisionNode(type == ovLocalDamageType_Sphere
                          ? new plxCollisionNode(ovCollisionEntity::c_strAlienWeapon, mlVector3DZero,
                                                 c_localDamageSphereRadius)
                          : new plxCollisionNode(ovCollisionEntity::c_strAlienWeapon, -c_localDamageBoxCorner,
                                                 c_localDamageBoxCorner)),
      m_collisionHandler(new ovCollisionNodeHandler)
{
    m_collisionNode->SetCollisionHandler(m_collisionHandler);
    // The address is stored as that of the ovWeaponDamageBase part, so whoever reads the user data
    // has to take it back as that type.
    m_collisionNode->SetUserData(static_cast<ovWeaponDamageBase*>(this));
    LocalDamageRegistered(*m_collisionNode);
    m_collisionNode->Disable();
}

ovLocalDamage::~ovLocalDamage()
{
    // The node goes first because it was given the handler's pointer.
    delete m_collisionNode;
    delete m_collisionHandler;
}

float ovLocalDamage::GetDamage(const ovWeaponDamageQuery&)
{
    // At 30 steps a second, 60 damage per second comes to 2 for each step of contact.
    return m_damage / ovWeaponSimulationRate();
}

void ovLocalDamage::Startup(int32_t sphereCount, int32_t boxCount)
{
    s_updateCount = 0;
    // The weapon must exist before the first volume, because the constructor hands
    // s_localDamageWeapon to its base.
    s_localDamageWeapon = new ovLocalDamageWeapon;
    s_sphereObjectPool = new Pool;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size; the loop below then builds nothing.
    s_sphereObjectPool->reserve(static_cast<size_t>(std::max(sphereCount, 0)));
    for (int32_t i = 0; i < sphereCount; ++i)
        s_sphereObjectPool->push_back(new ovLocalDamage(ovLocalDamageType_Sphere));
    s_boxObjectPool = new Pool;
    s_boxObjectPool->reserve(static_cast<size_t>(std::max(boxCount, 0)));
    for (int32_t i = 0; i < boxCount; ++i)
        s_boxObjectPool->push_back(new ovLocalDamage(ovLocalDamageType_Box));
}

void ovLocalDamage::Update(float dt)
{
    ++s_updateCount;
    for (const Pool* pool : {s_sphereObjectPool, s_boxObjectPool})
    {
        if (pool == nullptr)
            continue;
        for (ovLocalDamage* volume : *pool)
        {
            if (!volume->m_active)
                continue;
            volume->m_timeLeft -= dt;
            // A time of exactly 0 is still active: a duration of 0.25 with steps of 0.125 goes to
            // 0.125, 0 and -0.125, and so ends on the third update.
            if (volume->m_timeLeft < 0.0f)
                volume->Deactivate();
        }
    }
}

void ovLocalDamage::Shutdown()
{
    // The references reach the static pointers themselves, so setting pool to null below clears
    // the members and a second Shutdown finds nothing to delete.
    for (Pool*& pool : {std::ref(s_sphereObjectPool), std::ref(s_boxObjectPool)})
    {
        if (pool == nullptr)
            continue;
        for (ovLocalDamage* volume : *pool)
            delete volume;
        delete pool;
        pool = nullptr;
    }
    // Deleted after the volumes, since each of them was built with this weapon.
    delete s_localDamageWeapon;
    s_localDamageWeapon = nullptr;
}

int32_t ovLocalDamage::GetPoolSize(ovLocalDamageType type)
{
    const Pool* pool = type == ovLocalDamageType_Sphere ? s_sphereObjectPool : s_boxObjectPool;
    return pool != nullptr ? static_cast<int32_t>(pool->size()) : 0;
}

ovLocalDamage* ovLocalDamage::FirstFree(const Pool* pool)
{
    if (pool == nullptr)
        return nullptr;
    // The volume found is not reserved here; it counts as free until Activate sets m_active.
    for (ovLocalDamage* volume : *pool)
        if (!volume->m_active)
            return volume;
    return nullptr;
}

ovLocalDamage* ovLocalDamage::Occur(const mlVector3D& position, float radius, float duration,
                                    float damagePerSecond)
{
    s_lastRequest = {position, radius, duration, damagePerSecond};
    ++s_requestCount;
    ovLocalDamage* volume = FirstFree(s_sphereObjectPool);
    if (volume == nullptr)
        return nullptr;
    // Size and place are set before Activate, so the node is not enabled with those of its last
    // use.
    volume->m_collisionNode->SetScale(radius);
    volume->m_collisionNode->SetPosition(position);
    volume->Activate(duration, damagePerSecond);
    return volume;
}

ovLocalDamage* ovLocalDamage::Occur(const mlVector3D& corner1, const mlVector3D& corner2, float duration,
                                    float damagePerSecond)
{
    s_lastBoxRequest = {corner1, corner2, duration, damagePerSecond};
    ++s_boxRequestCount;
    ovLocalDamage* volume = FirstFree(s_boxObjectPool);
    if (volume != nullptr)
        volume->ActivateBox(corner1, corner2, duration, damagePerSecond);
    return volume;
}

void ovLocalDamage::ActivateBox(const mlVector3D& corner1, const mlVector3D& corner2, float duration,
                                float damagePerSecond)
{
    // Sorting each axis lets the corners come in any order: (4, 0, 5) and (1, 2, 3) give the
    // minimum (1, 0, 3) and the maximum (4, 2, 5).
    plCollisionModelInitialiseData box{};
    box.m_minCorner = mlVector3D(std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y),
                                 std::min(corner1.z, corner2.z));
    box.m_maxCorner = mlVector3D(std::max(corner1.x, corner2.x), std::max(corner1.y, corner2.y),
                                 std::max(corner1.z, corner2.z));
    m_collisionNode->ReinitialiseCollisionModel(box);
    // The corners are world positions already, so the node adds no scale or offset of its own.
    m_collisionNode->SetScale(1.0f);
    m_collisionNode->SetPosition(mlVector3DZero);
    Activate(duration, damagePerSecond);
}

void ovLocalDamage::Activate(float duration, float damagePerSecond)
{
    m_active = true;
    m_timeLeft = duration;
    m_damage = damagePerSecond;
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_collisionNode, ovManagedNodeType_Weapons);
    const bool draw =
        shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
    m_collisionNode->SetAttribute(ovProjectileBase::c_drawVolumeAttribute, draw);
    // Without a material the node stays disabled, yet the volume is active and holds its place in
    // the pool until its time runs out.
    if (LocalDamageRegistered(*m_collisionNode))
        m_collisionNode->Enable();
}

void ovLocalDamage::Deactivate()
{
    m_active = false;
    m_collisionNode->Disable();
    // The node is only taken out of the tree; the volume keeps it for its next activation.
    m_collisionNode->SetParent(nullptr);
    m_collisionNode->SetAttribute(ovProjectileBase::c_drawVolumeAttribute, false);
}
