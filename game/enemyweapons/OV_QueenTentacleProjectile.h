#pragma once
// The Queen's tentacle shot: a straight-flying ball of blue glow joined to the point it was fired from
// by a flickering bolt of lightning, rebuilt every 0.075 s. Firing flashes a large blue glow at the
// launch point; hitting the world leaves an area of lasting damage.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovProjectileLogicStraight;

// "QueenTentacleProjectileBlock" ("AreaOfEffectDamage:", "AreaOfEffectDamageRadius:",
// "AreaOfEffectDamageDuration:"), then the base record's blocks.
class ovWeaponQueenTentacleProjectileStaticData : public ovWeaponProjectileStaticData
{
public:
    // False when the block failed (the stream then skipped to its end) or the base's records did.
    bool Serialise(hrSerialiser& s) override;

    float m_areaDamage = 0.0f;
    float m_areaRadius = 0.0f;
    float m_areaDuration = 0.0f;
};

// Five blue sprites of "lensflare" at the shot, the outer three flickering.
class ovQueenTentacleWeaponVisual : public ovWeaponVisualBase
{
public:
    static constexpr int c_sprites = 5;
    static constexpr int c_flickers = 3;

    struct Sprite
    {
        uint32_t m_colour; // packed alpha, red, green, blue before the flicker
        int m_flicker;     // the flicker factor scaling its alpha, or -1 for none
        float m_size;
    };
    static const Sprite c_look[c_sprites];

    ovQueenTentacleWeaponVisual();
    ~ovQueenTentacleWeaponVisual() override;

    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // The native colour of sprite i with the flicker factors as they are.
    uint32_t NativeColour(int i) const;

    float m_flicker[c_flickers] = {1.0f, 1.0f, 1.0f};

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock;
};

class ovQueenTentacleProjectile : public ovProjectileBase
{
public:
    static constexpr float c_firstBolt = 0.05f;
    static constexpr float c_boltInterval = 0.075f;

    // The launch flash, a straight logic, the tentacle visual, constant damage and an
    // "AlienWeaponEntity" node (collision off).
    ovQueenTentacleProjectile();
    ~ovQueenTentacleProjectile() override = default;

    // The impact sequence of a world hit; then, when all three area values are non-zero, an area of
    // damage per second at the hit.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The impact sequence of a creature hit; never an area.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The clock restarted, the base's launch and the flash on a free sprite (none without one).
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The base's step; the lightning rebuilt when it is due and the flicker re-rolled.
    bool Update(float dt) override;
    // "Queen_Tentacle_Attack" five times at the position. Fatal without the one-shot player.
    void TriggerSound(const mlVector3D& position) override;
    // "Queen_Tentacle_Explode" at the impact. Fatal without the one-shot player.
    void TriggerWorldImpactSound(const ovImpactEffectBase::ImpactEvent& event) override;
    void TriggerCreatureImpactSound(const ovImpactEffectBase::ImpactEvent& event) override;
    ovWeaponProjectileStaticData* GetStaticDataStruct() override;
    void ConstructFromStaticData(ovWeaponProjectileStaticData* data) override;

    float GetTime() const { return m_time; }
    float GetNextBolt() const { return m_nextBolt; }
    const mlVector3D& GetLaunchPosition() const { return m_launchPosition; }
    float GetAreaDamage() const { return m_areaDamage; }
    float GetAreaRadius() const { return m_areaRadius; }
    float GetAreaDuration() const { return m_areaDuration; }
    ovSpriteBehaviour_GenericFlash& GetLaunchFlash() { return m_launchFlash; }
    ovQueenTentacleWeaponVisual* GetTentacleVisual() const { return m_tentacleVisual; }

private:
    void RebuildLightning();

    float m_time = 0.0f;
    float m_nextBolt = 0.0f;
    mlVector3D m_launchPosition = mlVector3DZero;
    float m_areaDamage = 0.0f;
    float m_areaRadius = 0.0f;
    float m_areaDuration = 0.0f;
    ovSpriteBehaviour_GenericFlash m_launchFlash;
    // The base's logic and visual, seen as what they are.
    ovProjectileLogicStraight* m_straightLogic = nullptr;
    ovQueenTentacleWeaponVisual* m_tentacleVisual = nullptr;
};
