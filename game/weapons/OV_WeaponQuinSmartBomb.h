#pragma once
// The player's smart bomb (type QuinSmartBomb): a blast centred on the player whose damage sphere
// grows to radius 50 in 1.5 s and hurts every creature it touches (the creature takes the damage
// model from the sphere's user data), drawn as a swelling, fading caustic sphere with a blast wave.
//
// Prototype file "QuinSmartBomb.txt": "DamageBlock" { "DamageCount:" N, then N constant-damage
// records }; a blast uses the first.

#include "game/core/OV_TypeInfo.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include <cstdint>

class ovConstantDamage;
class ovConstantDamageStaticData;
class ovGenericInterfaceReduced_RenderStateBlock;
class ovSphereEffect;
class plxCollisionNode;

// The blast's sphere, drawn at a scale and a time.
class ovQuinSmartBombVisual
{
public:
    ovQuinSmartBombVisual();
    ~ovQuinSmartBombVisual();
    ovQuinSmartBombVisual(const ovQuinSmartBombVisual&) = delete;
    ovQuinSmartBombVisual& operator=(const ovQuinSmartBombVisual&) = delete;

    // The sphere effect at the place with the visual's scale, its phase the visual's time.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const;

    ovSphereEffect* GetSphereEffect() const { return m_sphereEffect; }
    void SetScale(float scale) { m_scale = scale; }
    void SetTime(float time) { m_time = time; }
    float GetScale() const { return m_scale; }
    float GetTime() const { return m_time; }

private:
    ovSphereEffect* m_sphereEffect;
    float m_scale = 1.0f;
    float m_time = 0.0f;
};

class ovWeaponQuinSmartBomb : public ovWeaponBase
{
public:
    static constexpr float c_duration = 1.5f;
    static constexpr float c_maximumRadius = 50.0f;
    static constexpr float c_waveHeight = 0.5f;
    static constexpr uint32_t c_waveInnerColour = 0x002020FFu;
    static constexpr uint32_t c_waveOuterColour = 0xFF2020FFu;
    // The orientations the sphere is drawn at: identity, 73 degrees about Z, 42 about X, 240 about Z.
    static constexpr int32_t c_sphereDraws = 4;

    // The constant damage, the blast sphere (radius 1, "PlayerWeaponEntity", registered, out of the
    // scene, disabled), a plain fire request and the visual; the first bomb alive builds the shared
    // blast-wave block.
    ovWeaponQuinSmartBomb();
    // The last bomb alive frees the shared block.
    ~ovWeaponQuinSmartBomb() override;

    // The shared step; then, with the manager's first damage record and a firer, the blast at the
    // firer: the sphere there carrying the damage, the explosion sound, the blast wave 0.5 above it.
    // False (nothing happens) when the step refuses, a blast runs, no damage record exists or the
    // request has no firer. Fatal without the one-shot sound player.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
    // While a blast runs: the base's step, and the sphere's radius 50 × active time / 1.5; the step
    // that passes 1.5 s takes the sphere out of the scene and ends the blast.
    void UpdateWeapon(float dt) override;
    // While a blast runs: the sphere four times at the blast's centre, fading as it grows.
    void Render() override;

    bool IsBlastActive() const { return m_blastActive; }
    const mlVector3D& GetCentre() const { return m_centre; }
    float GetDuration() const { return m_duration; }
    plxCollisionNode* GetBlastNode() const { return m_blastNode; }
    ovConstantDamage* GetDamage() const { return m_damage; }
    ovQuinSmartBombVisual* GetVisual() const { return m_visual; }
    static ovGenericInterfaceReduced_RenderStateBlock* GetBlastWaveStateBlock()
    {
        return m_blastWaveStateBlock;
    }
    // The orientation of sphere draw i.
    static mlQuaternion SphereOrientation(int32_t i);

private:
    bool m_blastActive = false;
    float m_duration = c_duration;
    mlVector3D m_centre = mlVector3DZero;
    plxCollisionNode* m_blastNode;
    ovConstantDamage* m_damage;
    ovQuinSmartBombVisual* m_visual;

    static ovGenericInterfaceReduced_RenderStateBlock* m_blastWaveStateBlock;
    static int32_t s_liveCount;
};

// A pool of smart bombs and their damage records.
class ovQuinSmartBombManager : public ovSimpleWeaponManagerBase
{
    SP_DECLARE_TYPE(ovQuinSmartBombManager)

public:
    OV_TYPE_RECORD(ovQuinSmartBombManager)

    explicit ovQuinSmartBombManager(
        ovWeaponSystem::WeaponType type = ovWeaponSystem::WeaponType_QuinSmartBomb)
        : ovSimpleWeaponManagerBase(type)
    {
    }
    ~ovQuinSmartBombManager() override;

    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type)
    {
        return new ovQuinSmartBombManager(type);
    }

    // The weapon pool, then the prototype file. Fatal without the file:
    // "ovWeaponQuinSmartBomb::Startup() -- Cannot open weapon prototypes file".
    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override;
    // The records, then the pool.
    void Shutdown() override;
    ovWeaponBase* WeaponCreationMethod() override;
    // The damage block: the count, then the records in order. A stream that fails leaves no records
    // past the failure at anything but their defaults; a count it cannot read, or outside 0 to 64,
    // reads none.
    void SetupWeaponPrototypes(hrSerialiser& s) override;
    // Writes nothing.
    void WriteWeaponPrototypes(hrSerialiser&) override {}
    void CleanupWeaponPrototypes() override;

    // The index-th damage record, or null outside the records.
    ovConstantDamageStaticData* GetStaticDamageData(int32_t index) const;
    int32_t GetDamageCount() const { return m_damageCount; }

protected:
    void SetupPrototypes(hrSerialiser& s) override { SetupWeaponPrototypes(s); }

private:
    int32_t m_damageCount = 0;
    ovConstantDamageStaticData** m_damageRecords = nullptr;
};
