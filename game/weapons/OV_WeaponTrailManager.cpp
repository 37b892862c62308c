/*
 * Runs pools of fading trails for projectiles. InitialiseTrailStore fills a store per trail type
 * through registered makers; GetTrail hands out an idle trail, and Setup marks it busy. From then
 * on Update ages its points until the last has expired, which clears the trail and makes it
 * available again, so trails are reused rather than freed. Render draws the busy ones, and
 * RenderSection gives sprite trails a row of sprites between neighbouring points.
 */
#include "game/weapons/OV_WeaponTrailManager.h"

#include "game/core/OV_ClassRegistry.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/weapons/OV_ProjectileBase.h"

#include "shell/UT_ExecutionProfiler.h"

#include <cstring>

namespace
{

const char* const c_trailClassNames[ovWeaponTrailManager::c_trailTypeCount] = {
    "ovRuvazuvaBoltTrail",      "ovQuinZidoderTrail",         "ovCreamCornTrail",
    "ovZevodivivuGrenadeTrail", "ovSharkGuyAreaEffectTrail", "ovBrainoidTrail",
};

constinit ovClassRegistry<ovWeaponTrailManager::TrailMaker, ovWeaponTrailManager::c_trailTypeCount> s_makers;

bool IsTrailType(int32_t type)
{
    return type >= 0 && type < ovWeaponTrailManager::c_trailTypeCount;
}

} // namespace

// Trail base.

ovWeaponProjectileTrailBase::ovWeaponProjectileTrailBase(int32_t capacity, float maximumAge)
    : m_points(capacity), m_maximumAge(maximumAge)
{
}

// Points are not cleared here; Update does that when a trail expires. The level falls back to 0
// without a projectile.
void ovWeaponProjectileTrailBase::Setup(ovProjectileBase* projectile)
{
    m_projectileLevel = projectile != nullptr ? projectile->GetProjectileLevel() : 0;
    m_active = true;
    m_attached = true;
}

// Gives true once the trail has ended. With a maximum age of 0.5 and steps of 0.2, a point reaches
// 0.2, 0.4 and 0.6, and the fourth call finds nothing left to age, clears the points and frees the
// trail for reuse. A trail with no points ends at its first update.
bool ovWeaponProjectileTrailBase::Update(float dt)
{
    bool ageing = false;
    for (int32_t i = 0; i < m_points.GetCount(); ++i)
    {
        ovProjectileTrailBasePoint& point = m_points[i];
        if (point.m_age < m_maximumAge)
        {
            point.m_age += dt;
            ageing = true;
        }
    }
    if (ageing)
        return false;
    m_points.Clear();
    m_active = false;
    return true;
}

// Sprite trail.

ovSpriteTrail::~ovSpriteTrail()
{
    delete m_stateBlock;
}

void ovSpriteTrail::PostRender()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

// Places sprites from the older point up to, but not on, the newer one, so 3 distinct points with
// 4 subdivisions give at most 8 sprites and the newest point gets none.
void ovSpriteTrail::RenderSection(const ovGenericInterfaceReduced_RenderStateBlock* block, int32_t subdivisions,
                                  float maximumAge, float tailSize, float headSize)
{
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(block, 1.0f, 0.0f);
    const int32_t count = m_points.GetCount();
    if (count < 2 || subdivisions <= 0)
        return;
    const float steps = static_cast<float>(subdivisions);
    for (int32_t i = 0; i + 1 < count; ++i)
    {
        const ovProjectileTrailBasePoint& older = m_points[i];
        const ovProjectileTrailBasePoint& newer = m_points[i + 1];
        const mlVector3D& p = older.m_position;
        const mlVector3D& q = newer.m_position;
        if (p.x == q.x && p.y == q.y && p.z == q.z)
            continue;
        const mlVector3D step = (q - p) * (1.0f / steps);
        const float ageStep = (newer.m_age - older.m_age) / steps;
        mlVector3D position = p;
        float age = older.m_age;
        for (int32_t k = 0; k < subdivisions; ++k)
        {
            // When ages fall towards the newer point, only the first sprite can trip this, which
            // drops the whole stretch once its older end has expired.
            if (age > maximumAge)
                break;
            // This runs from 0 for a fresh point to 1 at the maximum age: at age 0.5 of 2, with
            // tail size 1 and head size 5, it is 0.25 and the sprite's size 4. A maximum of 0
            // gives 1 instead of a division by zero.
            const float t = maximumAge > 0.0f ? age / maximumAge : 1.0f;
            float alpha = CalculateAlpha(1.0f - t);
            // Kept within 0 to 1 because the product must fit the top eight bits; 0.5 packs to
            // 0x7FFFFFFF.
            alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
            const uint32_t packed = static_cast<uint32_t>(255.0f * alpha) << 24 | 0x00FFFFFFu;
            stream.AddNativeColor(position, tailSize + (1.0f - t) * (headSize - tailSize), ovNativeColour(packed));
            position += step;
            age += ageStep;
        }
    }
}

// Manager.

ovWeaponTrailManager* ovWeaponTrailManager::s_instance = nullptr;

bool ovWeaponTrailManager::RegisterTrailMaker(const char* className, const ovTypeInfo* type, TrailMaker maker)
{
    if (className == nullptr || maker == nullptr)
        return false;
    for (const char* name : c_trailClassNames)
        if (std::strcmp(name, className) == 0)
            return s_makers.Register(name, type, maker);
    return false;
}

bool ovWeaponTrailManager::RemoveTrailMaker(const char* className)
{
    const auto* entry = className != nullptr ? s_makers.FindName(className) : nullptr;
    if (entry == nullptr)
        return false;
    s_makers.Remove(entry);
    return true;
}

const char* ovWeaponTrailManager::GetTrailClassName(int32_t type)
{
    return IsTrailType(type) ? c_trailClassNames[type] : nullptr;
}

void ovWeaponTrailManager::Startup()
{
    if (s_instance == nullptr)
        s_instance = new ovWeaponTrailManager;
}

void ovWeaponTrailManager::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
}

ovWeaponTrailManager::~ovWeaponTrailManager()
{
    for (Store& store : m_stores)
        DeleteStore(store);
}

void ovWeaponTrailManager::DeleteStore(Store& store)
{
    for (int32_t i = 0; i < store.m_count; ++i)
        delete store.m_trails[i];
    delete[] store.m_trails;
    store = Store{};
}

// Replaces the old store, so trail pointers handed out before dangle afterwards; a count of 0 or
// less just empties it.
void ovWeaponTrailManager::InitialiseTrailStore(int32_t type, int32_t count)
{
    if (!IsTrailType(type))
        return;
    Store& store = m_stores[type];
    DeleteStore(store);
    if (count <= 0)
        return;
    const auto* entry = s_makers.FindName(c_trailClassNames[type]);
    store.m_count = count;
    store.m_trails = new ovWeaponProjectileTrailBase*[static_cast<size_t>(count)];
    // Without a maker the slots are null but still counted, which is why Update, Render and
    // GetTrail test each pointer.
    for (int32_t i = 0; i < count; ++i)
        store.m_trails[i] = entry != nullptr ? entry->m_maker() : nullptr;
}

// Does not reserve the trail: until Setup is called on it, the next request returns the same one.
// Null when all are busy.
ovWeaponProjectileTrailBase* ovWeaponTrailManager::GetTrail(int32_t type) const
{
    if (!IsTrailType(type))
        return nullptr;
    const Store& store = m_stores[type];
    for (int32_t i = 0; i < store.m_count; ++i)
        if (store.m_trails[i] != nullptr && !store.m_trails[i]->IsActive())
            return store.m_trails[i];
    return nullptr;
}

void ovWeaponTrailManager::Update(float dt)
{
    utRunTimed(utExecution_WeaponSystemUpdate,
               [this, dt]
               {
                   for (const Store& store : m_stores)
                       for (int32_t i = 0; i < store.m_count; ++i)
                           if (ovWeaponProjectileTrailBase* trail = store.m_trails[i]; trail != nullptr && trail->IsActive())
                               trail->Update(dt);
               });
}

void ovWeaponTrailManager::Render()
{
    utRunTimed(utExecution_WeaponRender,
               [this]
               {
                   for (const Store& store : m_stores)
                       for (int32_t i = 0; i < store.m_count; ++i)
                           if (ovWeaponProjectileTrailBase* trail = store.m_trails[i]; trail != nullptr && trail->IsActive())
                           {
                               trail->PreRender();
                               trail->Render();
                               trail->PostRender();
                           }
               });
}

int32_t ovWeaponTrailManager::GetTrailCount(int32_t type) const
{
    return IsTrailType(type) ? m_stores[type].m_count : 0;
}

// Unlike GetTrail this gives busy trails too, and null for a slot left without a maker.
ovWeaponProjectileTrailBase* ovWeaponTrailManager::GetTrailAtIndex(int32_t type, int32_t index) const
{
    if (!IsTrailType(type) || index < 0 || index >= m_stores[type].m_count)
        return nullptr;
    return m_stores[type].m_trails[index];
}
