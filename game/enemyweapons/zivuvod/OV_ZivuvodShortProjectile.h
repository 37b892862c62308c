#pragma once
// The short gun's projectile: an invisible carrier seen only through what follows it, a cone of eight
// rings streaming back from it and a streak trail. Its group (OV_ZivuvodShortGun.h) moves it; its static
// logic ends it after the record's lifetime. The middle projectile of a volley and the outer ones
// differ in their ring and trail textures.

#include "game/effects/OV_ConcentricRings.h"
#include "game/weapons/OV_ProjectileBase.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovParticleEmitterBehaviour_ZivuvodTrail2;
class ovProjectileLogicStatic;
class spTexture;

// Eight tilted ring bands opening backwards from a shot, fading in over half a second.
class ovZivuvodTrailRings : public ovConcentricRings
{
public:
    static constexpr int32_t c_rings = 8;
    static constexpr float c_fadeTime = 0.5f;
    static constexpr uint32_t c_fullAlpha = 76;

    // 8 rings of 12 segments, block A, scale 1, every radius 0.1.
    ovZivuvodTrailRings();
    ~ovZivuvodTrailRings() override;

    static ovScheduledObject* CreationMethod();

    // At the position opening against the direction; radii 0.1 times the scale.
    void Begin(const mlVector3D& position, const mlVector3D& direction, float scale);
    // Ages by the game's step: tilts, bands of k times the scale, scrolling textures, the fade.
    void Update() override;
    // Block B (the outer shots') or A.
    void UseSecondBlock(bool second);

    const ovGenericInterfaceReduced_RenderStateBlock* GetBlock(bool second) const
    {
        return second ? m_blockB.get() : m_blockA.get();
    }
    float GetElapsed() const { return m_elapsed; }
    float GetScale() const { return m_scale; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_blockA;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_blockB;
    float m_elapsed = 0.0f;
    float m_scale = 1.0f;
};

class ovZivuvodShortProjectile : public ovProjectileBase
{
public:
    static constexpr float c_ringScale = 0.1f;
    static constexpr float c_trailVelocityFactor = 0.25f;
    static constexpr int32_t c_soundPriority = 5;

    // An "AlienWeaponEntity" node, the static logic, constant damage, no visual.
    ovZivuvodShortProjectile();
    // A sustain still playing stops.
    ~ovZivuvodShortProjectile() override;

    // In flight; rings (block B for an outer shot) and a streak trail of the side's texture when free.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The logic's lifetime; the rings and the trail follow.
    bool Update(float dt) override;
    // Rings ended, trail let go.
    void Cleanup() override;
    // Nothing shows on a creature; a smoke puff on the world.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent&) override {}
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The sustain loop started and the attack sound played at the position. Fatal without the players.
    void TriggerSound(const mlVector3D& position) override;
    void UpdateSoundPosition(const mlVector3D& position) override;
    void ReleaseSound() override;

    // 0 the middle shot of a volley, 1 an outer one; set before Setup.
    void SetSide(int32_t side) { m_side = side; }
    int32_t GetSide() const { return m_side; }
    ovZivuvodTrailRings* GetRings() const { return m_rings; }
    ovParticleEmitterBehaviour_ZivuvodTrail2* GetTrail() const { return m_trail; }
    uint32_t GetVoice() const { return m_voice; }
    // The trail texture of the side.
    spTexture* TrailTexture() const;

private:
    uint32_t m_voice = 0;
    ovProjectileLogicStatic* m_staticLogic;
    ovZivuvodTrailRings* m_rings = nullptr;
    ovParticleEmitterBehaviour_ZivuvodTrail2* m_trail = nullptr;
    int32_t m_side = 0;
};
