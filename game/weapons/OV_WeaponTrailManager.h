#pragma once
// Projectile trails: a trail is a ring of its projectile's recent positions, each with an age, drawn
// as a stream of camera-facing sprites between consecutive positions, older parts smaller and more
// transparent. It frees itself once every position has aged out, which may be well after its
// projectile hit something. The manager pools the trails per trail type: the weapon managers of the
// trailing weapons fill the stores at their start-up, one trail per pooled projectile; projectiles
// borrow a free one at Setup; the weapon system updates and draws every active trail.

#include "game/core/OV_TypeInfo.h"

#include "support/ML_Vector.h"
#include "support/UT_CircularArray.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovProjectileBase;

struct ovProjectileTrailBasePoint
{
    mlVector3D m_position = mlVector3DZero;
    float m_age = 0.0f;
};

class ovWeaponProjectileTrailBase
{
public:
    // A ring of capacity points (at most capacity - 1 held; below 2 none), free.
    ovWeaponProjectileTrailBase(int32_t capacity, float maximumAge);
    virtual ~ovWeaponProjectileTrailBase() = default;
    ovWeaponProjectileTrailBase(const ovWeaponProjectileTrailBase&) = delete;
    ovWeaponProjectileTrailBase& operator=(const ovWeaponProjectileTrailBase&) = delete;

    // Takes the projectile's level; active and attached.
    virtual void Setup(ovProjectileBase* projectile);
    // Detached: the points go on ageing and drawing until they have aged out.
    virtual void Cleanup() { m_attached = false; }
    // Ages every point still below the maximum age; with none below it the ring is emptied, the
    // trail goes free and the call answers true.
    virtual bool Update(float dt);
    // Records the position; the trails here never read it back.
    virtual void SetProjectilePosition(const mlVector3D& position) { m_projectilePosition = position; }
    virtual void PreRender() {}
    virtual void PostRender() {}
    virtual void Render() = 0;

    // A new point of age 0 (what a trailing projectile adds each step while the trail is active).
    void AddPoint(const mlVector3D& position) { m_points.Add({position, 0.0f}); }

    bool IsActive() const { return m_active; }
    bool IsAttached() const { return m_attached; }
    float GetMaximumAge() const { return m_maximumAge; }
    int32_t GetProjectileLevel() const { return m_projectileLevel; }
    const utCircularArray<ovProjectileTrailBasePoint>& GetPoints() const { return m_points; }

protected:
    utCircularArray<ovProjectileTrailBasePoint> m_points;
    bool m_active = false;
    bool m_attached = false;
    float m_maximumAge;
    int32_t m_projectileLevel = 0;
    mlVector3D m_projectilePosition = mlVector3DZero;
};

// Sprites in full white along the trail, each section between two points cut into subdivisions: a
// sprite of age a (at most the maximum age A, t = a / A) has alpha CalculateAlpha(1 - t) and size
// tail + (1 - t)(head - tail).
class ovSpriteTrail : public ovWeaponProjectileTrailBase
{
public:
    ovSpriteTrail(int32_t capacity, float maximumAge) : ovWeaponProjectileTrailBase(capacity, maximumAge) {}
    // Deletes the state block.
    ~ovSpriteTrail() override;

    // Regulated option 1 back to its preference.
    void PostRender() override;
    void Render() override
    {
        RenderSection(m_stateBlock, m_subdivisions, m_maximumAge, m_tailSize, m_headSize);
    }
    // Alpha from freshness (1 new, 0 aged out); the identity here.
    virtual float CalculateAlpha(float freshness) { return freshness; }

    // One sprite stream over the block; nothing drawn below two points, nor for two equal points.
    void RenderSection(const ovGenericInterfaceReduced_RenderStateBlock* block, int32_t subdivisions,
                       float maximumAge, float tailSize, float headSize);

    // Owned; null until a trail kind builds it.
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    float m_tailSize = 0.0f;
    float m_headSize = 1.0f;
    int32_t m_subdivisions = 20;
};

class ovWeaponTrailManager
{
public:
    // The trail types in their fixed order; each names its class below.
    enum TrailType : int32_t
    {
        TrailType_RuvazuvaBolt = 0,
        TrailType_QuinZidoder = 1,
        TrailType_CreamCorn = 2,
        TrailType_ZevodivivuGrenade = 3,
        TrailType_SharkGuyAreaEffect = 4,
        TrailType_Brainoid = 5,
    };
    static constexpr int32_t c_trailTypeCount = 6;

    // Makes one trail of a type's class.
    using TrailMaker = ovWeaponProjectileTrailBase* (*)();

    // Gives the trail class of a type its maker; false for a name that is no trail class of the
    // types, or one with a maker already. A type whose class has no maker gets an empty store.
    static bool RegisterTrailMaker(const char* className, const ovTypeInfo* type, TrailMaker maker);
    // Takes the class's maker away; false when it had none.
    static bool RemoveTrailMaker(const char* className);
    // The class of the type, or null outside 0 to 5.
    static const char* GetTrailClassName(int32_t type);

    // Makes the manager with six empty stores; a manager there already is kept.
    static void Startup();
    // Deletes every trail of every store and the manager.
    static void Shutdown();
    static ovWeaponTrailManager* Instance() { return s_instance; }

    // Records the count and makes the store of count trails of the type's class (null slots
    // without a maker); a store made before is deleted first. Nothing for a type outside 0 to 5.
    void InitialiseTrailStore(int32_t type, int32_t count);
    // The first free trail of the store; null when all are active, or the store is empty.
    ovWeaponProjectileTrailBase* GetTrail(int32_t type) const;
    // Every active trail's Update, stores in type order, inside profiler key 57.
    void Update(float dt);
    // Every active trail's PreRender, Render and PostRender inside profiler key 29.
    void Render();

    int32_t GetTrailCount(int32_t type) const;
    ovWeaponProjectileTrailBase* GetTrailAtIndex(int32_t type, int32_t index) const;

private:
    struct Store
    {
        int32_t m_count = 0;
        ovWeaponProjectileTrailBase** m_trails = nullptr;
    };

    ovWeaponTrailManager() = default;
    ~ovWeaponTrailManager();
    ovWeaponTrailManager(const ovWeaponTrailManager&) = delete;
    ovWeaponTrailManager& operator=(const ovWeaponTrailManager&) = delete;

    static void DeleteStore(Store& store);

    Store m_stores[c_trailTypeCount];

    static ovWeaponTrailManager* s_instance;
};
