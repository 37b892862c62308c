#pragma once
// Test classes of the weapon core: a projectile manager and a melee manager, whose projectiles carry
// a logic, a visual and a damage model with records of their own blocks, and the text of their
// prototype files.

#include "game/player/OV_PlayerZidoderWeapon.h"
#include "game/weapons/OV_MeleeWeaponBase.h"
#include "game/weapons/OV_QuinZidoderProjectile.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_ProjectileLogicBase.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"
#include "game/weapons/OV_WeaponFiringTraits.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponRecord.h"
#include "game/weapons/OV_WeaponSystem.h"
#include "game/weapons/OV_WeaponTrailManager.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "files/HR_Directory.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <string>
#include <vector>

namespace ovTest
{

// "TestLogicBlock": "Speed:", "Range:", "Tag:".
class TestLogicRecord : public ovProjectileLogicStaticData
{
public:
    bool Serialise(hrSerialiser& s) override
    {
        return ovWeaponRecord::Begin(s, "TestLogicBlock") && ovWeaponRecord::Value(s, "Speed:", m_speed) &&
               ovWeaponRecord::Value(s, "Range:", m_range) && ovWeaponRecord::Value(s, "Tag:", m_tag) &&
               ovWeaponRecord::End(s);
    }
    void SetDefault() override
    {
        m_speed = 1.0f;
        m_range = 100.0f;
        m_tag = 0;
    }

    float m_speed = 7.0f;
    float m_range = 1000.0f;
    int32_t m_tag = -1;
};

// Flies along its forward axis; a flight given a step count ends on the step that uses it up.
class TestLogic : public ovProjectileLogicBase
{
public:
    bool Update(float dt) override
    {
        ++m_updates;
        if (!m_active)
            return true;
        const float speed =
            m_staticData != nullptr ? static_cast<TestLogicRecord*>(m_staticData)->m_speed : 1.0f;
        m_position += m_orientation.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)) * (speed * dt);
        return m_stepsLeft < 0 || --m_stepsLeft > 0;
    }
    ovProjectileLogicStaticData* GetStaticStruct() override { return new TestLogicRecord; }

    int32_t m_stepsLeft = -1;
    int32_t m_updates = 0;
};

// "TestVisualBlock": "Radius:", "Glow:", "Texture:".
class TestVisualRecord : public ovWeaponVisualStaticData
{
public:
    void Construct() override { ++m_constructed; }
    bool Serialise(hrSerialiser& s) override
    {
        return ovWeaponRecord::Begin(s, "TestVisualBlock") && ovWeaponRecord::Value(s, "Radius:", m_radius) &&
               ovWeaponRecord::Value(s, "Glow:", m_glow) && ovWeaponRecord::Value(s, "Texture:", m_texture) &&
               ovWeaponRecord::End(s);
    }
    void SetDefault() override
    {
        m_radius = 0.25f;
        m_glow = false;
        m_texture = "default";
    }

    float m_radius = 0.5f;
    bool m_glow = true;
    kswString m_texture = "fresh";
    int m_constructed = 0;
};

// A sphere of the radius the test sets (the record's radius until then), one unit ahead.
class TestVisual : public ovWeaponVisualBase
{
public:
    void Render(const mlVector3D& position, const mlQuaternion&) const override
    {
        ++m_renders;
        m_lastPosition = position;
    }
    ovWeaponVisualStaticData* GetStaticStruct() override { return new TestVisualRecord; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override
    {
        offset = mlVector3D(1.0f, 0.0f, 0.0f);
        radius = m_radius >= 0.0f          ? m_radius
                 : m_staticData != nullptr ? static_cast<TestVisualRecord*>(m_staticData)->m_radius
                                           : 0.1f;
        ++m_fits;
    }

    float m_radius = -1.0f;
    int m_fits = 0;
    mutable int m_renders = 0;
    mutable mlVector3D m_lastPosition = mlVector3DZero;
};

// "TestDamageBlock": "Damage:".
class TestDamageRecord : public ovWeaponDamageStaticData
{
public:
    bool Serialise(hrSerialiser& s) override
    {
        return ovWeaponRecord::Begin(s, "TestDamageBlock") && ovWeaponRecord::Value(s, "Damage:", m_damage) &&
               ovWeaponRecord::End(s);
    }
    void SetDefault() override { m_damage = 15.0f; }

    float m_damage = 2.0f;
};

class TestDamage : public ovWeaponDamageBase
{
public:
    ovWeaponDamageStaticData* GetStaticStruct() override { return new TestDamageRecord; }
    float GetDamage(const ovWeaponDamageQuery&) override
    {
        return static_cast<TestDamageRecord*>(m_staticData)->m_damage;
    }
};

// What the test classes are made with; tests set it before the manager starts.
struct TestWeaponOptions
{
    // The projectile has a logic, a visual and a damage model.
    bool m_parts = true;
    // ... and a collision node: 0 none, 1 a sphere (made by the base), 2 a box.
    int m_collision = 0;
    // The weapons have projectile firing traits.
    bool m_traits = true;
    // Barrels of a multi-barrel request (0: a plain request) and a muzzle effect of this duration
    // (0: none).
    int32_t m_barrels = 0;
    float m_muzzle = 0.0f;
};
inline TestWeaponOptions g_weaponOptions;

class TestProjectile : public ovProjectileBase
{
public:
    TestProjectile()
    {
        if (g_weaponOptions.m_parts)
        {
            m_logic = new TestLogic;
            m_visual = new TestVisual;
            m_damage = new TestDamage;
        }
        if (g_weaponOptions.m_collision == 1)
            CreateCollisionData("PlayerWeaponEntity");
        else if (g_weaponOptions.m_collision == 2)
        {
            CreateCollisionData("PlayerWeaponEntity");
            delete m_collisionNode;
            m_collisionNode = new plxCollisionNode("PlayerWeaponEntity", mlVector3D(-0.5f, -0.5f, -0.5f),
                                                   mlVector3D(0.5f, 0.5f, 0.5f));
            m_collisionNode->Register("ProjectileBase");
        }
    }
    void TriggerSound(const mlVector3D&) override { ++m_sounds; }
    // Impacts, in order, with the event of the last one and the state the projectile was in.
    void TriggerWorldImpactSound(const ovImpactEffectBase::ImpactEvent& event) override
    {
        Impact("world sound", event);
    }
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override { Impact("world effect", event); }
    void TriggerCreatureImpactSound(const ovImpactEffectBase::ImpactEvent& event) override
    {
        Impact("creature sound", event);
    }
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override
    {
        Impact("creature effect", event);
    }

    TestLogic* Logic() const { return static_cast<TestLogic*>(m_logic); }
    TestVisual* Visual() const { return static_cast<TestVisual*>(m_visual); }

    int m_sounds = 0;
    std::vector<std::string> m_impacts;
    ovImpactEffectBase::ImpactEvent m_lastEvent;
    mlVector3D m_positionAtImpact = mlVector3DZero;

private:
    void Impact(const char* what, const ovImpactEffectBase::ImpactEvent& event)
    {
        m_impacts.emplace_back(what);
        m_lastEvent = event;
        m_positionAtImpact = GetPosition();
    }
};

class TestProjectileWeapon : public ovProjectileWeaponBase
{
public:
    explicit TestProjectileWeapon(ovWeaponSystem::WeaponType type) : ovProjectileWeaponBase(type)
    {
        if (g_weaponOptions.m_traits)
            m_firingTraits = new ovProjectileWeaponFiringTraits;
        if (g_weaponOptions.m_barrels > 0)
        {
            delete m_fireRequest;
            m_fireRequest = new ovWeaponFireRequestMultiBarrel(this, g_weaponOptions.m_barrels);
        }
        if (g_weaponOptions.m_muzzle > 0.0f)
            m_muzzleEffect = new ovMuzzleEffectBase(this, g_weaponOptions.m_muzzle);
    }
    // Counts the charge-up calls and keeps the last fraction.
    void WeaponCharge(float fraction) override
    {
        ++m_charges;
        m_lastCharge = fraction;
    }

    int m_charges = 0;
    float m_lastCharge = -1.0f;
};

// Counts its starts and remembers the current directory of the last one.
class TestProjectileManager : public ovProjectileWeaponManagerBase
{
public:
    explicit TestProjectileManager(ovWeaponSystem::WeaponType type) : ovProjectileWeaponManagerBase(type) {}

    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type)
    {
        return new TestProjectileManager(type);
    }

    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override
    {
        ++s_startups;
        s_directory = hrDirectory::Get().c_str();
        ovProjectileWeaponManagerBase::Startup(details);
    }
    void Shutdown() override
    {
        ++s_shutdowns;
        ovProjectileWeaponManagerBase::Shutdown();
    }
    ovWeaponBase* WeaponCreationMethod() override { return new TestProjectileWeapon(m_weaponType); }
    ovProjectileBase* ProjectileCreationMethod() override { return new TestProjectile; }

    TestProjectile* Projectile(int32_t i) const
    {
        return static_cast<TestProjectile*>(GetProjectileStore()->GetProjectileAtIndex(i));
    }

    static inline int s_startups = 0;
    static inline int s_shutdowns = 0;
    static inline std::string s_directory;
};

class TestMeleeWeapon : public ovMeleeWeaponBase
{
public:
    explicit TestMeleeWeapon(ovWeaponSystem::WeaponType type) : ovMeleeWeaponBase(type)
    {
        m_damage = new TestDamage;
    }
};

class TestMeleeManager : public ovMeleeWeaponManagerBase
{
public:
    explicit TestMeleeManager(ovWeaponSystem::WeaponType type) : ovMeleeWeaponManagerBase(type) {}

    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new TestMeleeManager(type); }

    ovWeaponBase* WeaponCreationMethod() override { return new TestMeleeWeapon(m_weaponType); }
};

// A sprite trail of 20 points aged out after a second, counting its calls; the maker of a trail type
// whose class has none yet.
class TestTrail : public ovSpriteTrail
{
public:
    static constexpr int32_t c_capacity = 20;
    static constexpr float c_maximumAge = 1.0f;

    TestTrail() : ovSpriteTrail(c_capacity, c_maximumAge) {}
    static ovWeaponProjectileTrailBase* Make() { return new TestTrail; }

    bool Update(float dt) override
    {
        ++m_updates;
        return ovSpriteTrail::Update(dt);
    }
    void Render() override
    {
        ++m_renders;
        ovSpriteTrail::Render();
    }

    int m_updates = 0;
    int m_renders = 0;
};

// A weapon that records its shots: how many went off, with which target, target point and node, and
// the charge it was last told. It refuses fire requests while s_refuse is set.
class RecordingWeapon : public ovWeaponBase
{
public:
    explicit RecordingWeapon(ovWeaponSystem::WeaponType type) : ovWeaponBase(type)
    {
        m_fireRequest = new ovWeaponFireRequestBase(this);
    }
    ovWeaponFireRequestBase* GetFireRequest() override
    {
        return s_refuse ? nullptr : ovWeaponBase::GetFireRequest();
    }
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override
    {
        if (BaseFireWeaponInternal(request) == nullptr)
            return false;
        ++m_fired;
        m_lastTarget = request->GetTarget();
        m_lastTargetIndex = request->GetTargetOffsetIndex();
        m_lastNode = m_weaponNode;
        return true;
    }
    void WeaponCharge(float charge) override
    {
        ++m_charges;
        m_lastCharge = charge;
    }

    int m_fired = 0;
    ovCreatureBase* m_lastTarget = nullptr;
    int32_t m_lastTargetIndex = -2;
    spSceneNode* m_lastNode = nullptr;
    int m_charges = 0;
    float m_lastCharge = -1.0f;
    static inline bool s_refuse = false;
};

// A pool of recording weapons without a prototype file, with the levels and clip size the test sets
// per weapon type.
class RecordingWeaponManager : public ovSimpleWeaponManagerBase
{
public:
    explicit RecordingWeaponManager(ovWeaponSystem::WeaponType type) : ovSimpleWeaponManagerBase(type) {}
    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new RecordingWeaponManager(type); }

    ovWeaponBase* WeaponCreationMethod() override { return new RecordingWeapon(m_weaponType); }
    int32_t GetFiringTraitCount() const override { return s_levels[m_weaponType]; }
    int32_t GetClipSize(int32_t) const override { return s_clip[m_weaponType]; }

    RecordingWeapon* Weapon(int32_t i) const { return static_cast<RecordingWeapon*>(GetWeaponAtIndex(i)); }
    // The weapon lent out, or null.
    RecordingWeapon* Lent() const
    {
        for (int32_t i = 0; i < GetWeaponCount(); ++i)
            if (GetWeaponAtIndex(i)->GetActive())
                return Weapon(i);
        return nullptr;
    }

    static inline int32_t s_levels[ovWeaponSystem::c_weaponTypeCount] = {};
    static inline int32_t s_clip[ovWeaponSystem::c_weaponTypeCount] = {};
};

// A Zidoder projectile that remembers where it was launched.
class RecordingZidoderProjectile : public ovQuinZidoderProjectile
{
public:
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override
    {
        ovQuinZidoderProjectile::Setup(weapon, position, orientation);
        m_launches.push_back(orientation);
        s_order.push_back(this);
    }

    std::vector<mlQuaternion> m_launches;
    // Every launch of any Zidoder projectile, in order.
    static inline std::vector<RecordingZidoderProjectile*> s_order;
};

// The player's Zidoder manager with recording projectiles, from a prototype file of Zidoder records.
class TestZidoderManager : public ovWeaponPlayerZidoderManager
{
public:
    explicit TestZidoderManager(ovWeaponSystem::WeaponType type) : ovWeaponPlayerZidoderManager(type) {}
    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new TestZidoderManager(type); }

    ovProjectileBase* ProjectileCreationMethod() override { return new RecordingZidoderProjectile; }
};

// One value line of a prototype file: depth tabs, the key filled to 16, a tab, the value.
inline std::string ValueLine(int depth, const std::string& key, const std::string& value)
{
    size_t fill = key.size() < 16 ? 16 - key.size() : 1;
    return std::string(static_cast<size_t>(depth), '\t') + key + std::string(fill, ' ') + "\t" + value + "\n";
}

struct TraitsLevel
{
    int32_t clip;
    float clipReload;
    float projectileReload;
};

struct ProjectileLevel
{
    float speed;
    float range;
    int32_t tag;
    float radius;
    float damage;
};

// A projectile manager's prototype file of the test classes.
inline std::string PrototypeText(const std::vector<TraitsLevel>& traits,
                                 const std::vector<ProjectileLevel>& levels)
{
    std::string text =
        "~WeaponAttributesBlock\n{\n" + ValueLine(1, "WeaponAttributeCount:", std::to_string(traits.size()));
    for (const TraitsLevel& t : traits)
        text += "\t~WeaponFiringTraitsBlock\n\t{\n" + ValueLine(2, "ClipSize:", std::to_string(t.clip)) +
                ValueLine(2, "ClipReloadTime:", std::to_string(t.clipReload)) +
                ValueLine(2, "ProjectileReloadTime:", std::to_string(t.projectileReload)) + "\t}\n";
    text += "}\n~ProjectileBlock\n{\n" + ValueLine(1, "ProjectileCount:", std::to_string(levels.size()));
    for (const ProjectileLevel& p : levels)
        text += "\t~TestLogicBlock\n\t{\n" + ValueLine(2, "Speed:", std::to_string(p.speed)) +
                ValueLine(2, "Range:", std::to_string(p.range)) +
                ValueLine(2, "Tag:", std::to_string(p.tag)) + "\t}\n\t~TestVisualBlock\n\t{\n" +
                ValueLine(2, "Radius:", std::to_string(p.radius)) + ValueLine(2, "Glow:", "true ") +
                ValueLine(2, "Texture:", "\"bolt\"") + "\t}\n\t~TestDamageBlock\n\t{\n" +
                ValueLine(2, "Damage:", std::to_string(p.damage)) + "\t}\n";
    return text + "}\n";
}

// A Zidoder prototype file: one Zidoder firing-traits record per clip size, and the Zidoder's
// projectile records (homing logic of the speed and range, heads from the radius to twice it, damage
// from 0 to the damage).
inline std::string ZidoderPrototypeText(const std::vector<int32_t>& clips, const std::vector<ProjectileLevel>& levels)
{
    std::string text =
        "~WeaponAttributesBlock\n{\n" + ValueLine(1, "WeaponAttributeCount:", std::to_string(clips.size()));
    for (int32_t clip : clips)
        text += "\t~ZidoderWeaponFiringTraitsBlock\n\t{\n" + ValueLine(2, "ClipSize:", std::to_string(clip)) + "\t}\n";
    text += "}\n~ProjectileBlock\n{\n" + ValueLine(1, "ProjectileCount:", std::to_string(levels.size()));
    for (const ProjectileLevel& p : levels)
        text += "\t~HomingWeaponBlock\n\t{\n" + ValueLine(2, "HomingWeaponSpeed:", std::to_string(p.speed)) +
                ValueLine(2, "HomingWeaponAcceleration:", "0") +
                ValueLine(2, "HomingWeaponRange:", std::to_string(p.range)) +
                ValueLine(2, "HomingWeaponTurnSpeed:", "10") + ValueLine(2, "HomingWeaponDelay:", "0") +
                "\t}\n\t~QuinZidoderBlock\n\t{\n" + ValueLine(2, "ZidoderMinRadius:", std::to_string(p.radius)) +
                ValueLine(2, "ZidoderMaxRadius:", std::to_string(2.0f * p.radius)) +
                "\t}\n\t~ScalarDamageBlock\n\t{\n" + ValueLine(2, "ScalarDamageMin:", "0") +
                ValueLine(2, "ScalarDamageMax:", std::to_string(p.damage)) + "\t}\n";
    return text + "}\n";
}

} // namespace ovTest
