#pragma once
// The single straight bolts of five regular enemy guns: the DogPoop's spinning glob, the CreamCorn's
// flickering flare with its sprite trail and rings, the Brainoid's head sprite with its twirling trail,
// the Enthoran's spinning disc with its gloop trail and the Zudured's harpoon. Each is a pooled straight
// bolt with constant damage; what each shows on impact is its own.

#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_ProjectileVisuals.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovParticleEmitterBehaviour_EnthoranTrail;
class ovWeaponProjectileTrailBase;

// A sprite record whose Construct builds block 1 on its texture and, when named, block 2.
class ovEnemyBoltSpriteStaticData : public ovSpriteBoltVisualStaticData
{
public:
    ovEnemyBoltSpriteStaticData(const char* texture, const char* secondTexture)
        : m_textureName(texture), m_secondTextureName(secondTexture)
    {
    }
    // Deletes block 2 (the base deletes block 1).
    ~ovEnemyBoltSpriteStaticData() override;
    void Construct() override;

    const char* m_textureName;
    const char* m_secondTextureName;
    // Owned; null without a second texture.
    ovGenericInterfaceReduced_RenderStateBlock* m_secondStateBlock = nullptr;
};

class ovDogPoopGuyBoltVisualStaticData : public ovEnemyBoltSpriteStaticData
{
public:
    ovDogPoopGuyBoltVisualStaticData() : ovEnemyBoltSpriteStaticData("poodogbullet", nullptr) {}
};

class ovBrainoidBoltVisualStaticData : public ovEnemyBoltSpriteStaticData
{
public:
    ovBrainoidBoltVisualStaticData() : ovEnemyBoltSpriteStaticData("Brainoid_headSprite", nullptr) {}
};

class ovCreamCornGuyBoltVisualStaticData : public ovEnemyBoltSpriteStaticData
{
public:
    ovCreamCornGuyBoltVisualStaticData()
        : ovEnemyBoltSpriteStaticData("creamcorn_projectile", "creamcorn_projectile_flare")
    {
    }
};

class ovEnthoranBoltVisualStaticData : public ovEnemyBoltSpriteStaticData
{
public:
    ovEnthoranBoltVisualStaticData() : ovEnemyBoltSpriteStaticData("Enthoran_trail", "Enthoran_sprite") {}
};

// The harpoon model, depth writes cleared and added onto what is behind it.
class ovZuduredHarpoonVisualStaticData : public ovProjectileModelVisualStaticData
{
public:
    void Construct() override;
};

// One white sprite of SpriteRadius, turned by the rotation.
class ovDogPoopGuyBoltVisual : public ovSpriteBoltVisual
{
public:
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovDogPoopGuyBoltVisualStaticData; }
};

class ovBrainoidBoltVisual : public ovDogPoopGuyBoltVisual
{
public:
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovBrainoidBoltVisualStaticData; }
};

// A flare of twice the radius, flickering with the noise at the bolt's place, under three half-bright
// sprites: turned by the rotation, by 0 and by the flare's turn.
class ovCreamCornGuyBoltVisual : public ovSpriteBoltVisual
{
public:
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovCreamCornGuyBoltVisualStaticData; }
};

// A disc of 1.5 radius across the flight line, spinning about it, and a camera-facing sprite of the
// radius; drawn with dither matrix 1, the default put back after.
class ovEnthoranBoltVisual : public ovSpriteBoltVisual
{
public:
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovEnthoranBoltVisualStaticData; }
};

class ovZuduredHarpoonVisual : public ovProjectileModelVisual
{
public:
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovZuduredHarpoonVisualStaticData; }
};

// The turn of the flares drawn at the position: π (1 + n) for the noise n at (|x|, |y|, |z|).
float ovBoltFlareTurn(const mlVector3D& position);

// A bolt that spins its sprite 20° an update, from a random whole degree at Setup.
class ovSpinningBoltProjectile : public ovProjectileBase
{
public:
    static constexpr float c_spinStep = 0.34906584f;
    static constexpr float c_fullTurn = 6.2831855f;

    // The spin a step later: past a full turn it starts again at exactly 0.
    static float NextSpin(float spin);

    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The spin on, into the visual, then the base's step; false when the flight is over.
    bool Update(float dt) override;

    float GetSpin() const { return m_spin; }
    void SetSpin(float spin) { m_spin = spin; }

protected:
    float m_spin = 0.0f;
};

class ovDogPoopGuyGunProjectile : public ovSpinningBoltProjectile
{
public:
    // The first bolt alive builds the class's impact block ("poopdogimpactglow").
    ovDogPoopGuyGunProjectile();
    // The last bolt alive frees it.
    ~ovDogPoopGuyGunProjectile() override;

    // Nothing on the world.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent&) override {}
    // Two glows, a flash on the surface and a burst of particles (graphics event 108).
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // "DogPoo_Weapon", priority 5; its voice follows the bolt. Fatal without the one-shot player.
    void TriggerSound(const mlVector3D& position) override;
    void UpdateSoundPosition(const mlVector3D& position) override;

    uint32_t GetVoice() const { return m_voice; }
    static ovGenericInterfaceReduced_RenderStateBlock* GetCreatureImpactStateBlock() { return m_creatureImpactStateBlock; }

private:
    uint32_t m_voice = 0;

    static ovGenericInterfaceReduced_RenderStateBlock* m_creatureImpactStateBlock;
    static int32_t s_liveCount;
};

class ovCreamCornGuyGunProjectile : public ovSpinningBoltProjectile
{
public:
    // The first bolt alive builds the class's three blocks: rings in flight ("creamcorn_rings"),
    // impact rings ("CreamCorn_blastwave") and impact circles ("CreamCorn_impactcircle").
    ovCreamCornGuyGunProjectile();
    ~ovCreamCornGuyGunProjectile() override;

    // Six glows, three shock rings and a burst of particles (graphics event 109).
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The creature impact and a smoke puff.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The base's setup and spin, then a trail of type 2 when one is free.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The base's clean-up, then the trail's.
    void Cleanup() override;
    // The spinning step, a trail point and, on half the updates (by the draw), a ring about the flight.
    bool Update(float dt) override;
    // "Corn_Weapon", priority 5; its voice follows the bolt. Fatal without the one-shot player.
    void TriggerSound(const mlVector3D& position) override;
    void UpdateSoundPosition(const mlVector3D& position) override;

    uint32_t GetVoice() const { return m_voice; }
    ovWeaponProjectileTrailBase* GetTrail() const { return m_trail; }
    static ovGenericInterfaceReduced_RenderStateBlock* GetRingStateBlock() { return m_ringStateBlock; }
    static ovGenericInterfaceReduced_RenderStateBlock* GetRingImpactStateBlock() { return m_ringImpactStateBlock; }
    static ovGenericInterfaceReduced_RenderStateBlock* GetCircleImpactStateBlock() { return m_circleImpactStateBlock; }

private:
    ovWeaponProjectileTrailBase* m_trail = nullptr;
    uint32_t m_voice = 0;

    static ovGenericInterfaceReduced_RenderStateBlock* m_ringStateBlock;
    static ovGenericInterfaceReduced_RenderStateBlock* m_ringImpactStateBlock;
    static ovGenericInterfaceReduced_RenderStateBlock* m_circleImpactStateBlock;
    static int32_t s_liveCount;
};

// Silent, without impacts of its own.
class ovBrainoidProjectile : public ovSpinningBoltProjectile
{
public:
    ovBrainoidProjectile();

    // The base's setup and spin, then a trail of type 5 when one is free.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The trail's clean-up, then the base's.
    void Cleanup() override;
    // The spinning step and a trail point.
    bool Update(float dt) override;

    ovWeaponProjectileTrailBase* GetTrail() const { return m_trail; }

private:
    ovWeaponProjectileTrailBase* m_trail = nullptr;
};

// Silent; trails gloop (graphics event 116) and splashes it (118) on whatever it hits.
class ovEnthoranProjectile : public ovSpinningBoltProjectile
{
public:
    ovEnthoranProjectile();

    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The base's setup and spin, then the gloop trail at the bolt when a behaviour and a stem are free.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The trail's release off and still, the behaviour forgotten, then the base's clean-up.
    void Cleanup() override;
    // The spinning step, then the bolt's place to the trail, which drifts back at a fifth of its speed.
    bool Update(float dt) override;

    ovParticleEmitterBehaviour_EnthoranTrail* GetTrailBehaviour() const { return m_trailBehaviour; }

private:
    ovParticleEmitterBehaviour_EnthoranTrail* m_trailBehaviour = nullptr;
};

// The harpoon: silent; rings, glows and a flash where it hits, a smoke puff as well on the world.
class ovZuduredProjectile : public ovProjectileBase
{
public:
    // The first bolt alive builds the class's blocks ("Zudured_blastwave" and "Zudured_impactcircle").
    ovZuduredProjectile();
    ~ovZuduredProjectile() override;

    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;

    static ovGenericInterfaceReduced_RenderStateBlock* GetEllipseImpactStateBlock() { return m_ellipseImpactStateBlock; }
    static ovGenericInterfaceReduced_RenderStateBlock* GetCircleImpactStateBlock() { return m_circleImpactStateBlock; }

private:
    static ovGenericInterfaceReduced_RenderStateBlock* m_ellipseImpactStateBlock;
    static ovGenericInterfaceReduced_RenderStateBlock* m_circleImpactStateBlock;
    static int32_t s_liveCount;
};
