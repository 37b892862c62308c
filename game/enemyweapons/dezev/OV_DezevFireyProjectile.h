#pragma once
// The Dezev's fire ball: a physics-driven ball whose flat burning core comes from the fire-ball
// texture, with a short crossed tail along its velocity; swirling-cloud bursts and two flashes where it
// hits a character, a ground shockwave where it hits the world; gone after 3 s.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovPhysicalProjectileLogic;
class spTexture;

class ovDezevFireyProjectileWeapon : public ovProjectileWeaponBase
{
public:
    // Type 46 with traits that start with no record, an unlimited clip and no reload running.
    ovDezevFireyProjectileWeapon();
};

// Two camera-facing quads of the fire-ball texture turned by a random angle, and two crossed ribbons
// tapering back along the velocity.
class ovDezevFireyProjectileVisual : public ovWeaponVisualBase
{
public:
    static constexpr float c_tailTime = 0.125f;

    ovDezevFireyProjectileVisual();
    ~ovDezevFireyProjectileVisual() override;

    // The core quads and the tail at the position; the orientation is not used. Fatal without a current
    // rendering info.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    // Offset zero, radius 0.125.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // The fire-ball texture, a random turn, the axes across the direction; no tail, time 0.
    void Reset(const mlVector3D& direction);
    // The time by the game's step; the tail follows the velocity.
    void Advance(const mlVector3D& velocity);

    float GetAngle() const { return m_angle; }
    float GetTime() const { return m_time; }
    const mlVector3D& GetTailVector() const { return m_tail; }
    const mlVector3D& GetDiagonal(int i) const { return i == 0 ? m_diagonal1 : m_diagonal2; }
    spTexture* GetTexture() const { return m_texture; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    spTexture* m_texture = nullptr;
    float m_angle = 0.0f;
    mlVector3D m_axisA{0.0f, 1.0f, 0.0f};
    mlVector3D m_axisB{0.0f, 0.0f, 1.0f};
    mlVector3D m_diagonal1{0.0f, 0.0f, 0.0f};
    mlVector3D m_diagonal2{0.0f, 0.0f, 0.0f};
    mlVector3D m_tail{0.0f, 0.0f, 0.0f};
    float m_time = 0.0f;
};

class ovDezevFireyProjectile : public ovProjectileBase
{
public:
    static constexpr float c_launchForce = 25.0f;
    static constexpr float c_lifetime = 3.0f;

    // A point mass on an "AlienWeaponEntity" node, constant damage, the visual; collision off.
    ovDezevFireyProjectile();
    ~ovDezevFireyProjectile() override;

    // Launched from force 25 along the orientation over 1 s; the visual reset across that direction.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The step, the visual following the velocity; false on the first update past 3 s.
    bool Update(float dt) override;
    // A swirling burst, five arms flying off and two flashes.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // A shockwave just off the surface; nothing for hit kind 2048.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;

    ovPhysicalProjectileLogic* GetPhysicalLogic() const { return m_physicalLogic; }
    ovDezevFireyProjectileVisual* GetFireyVisual() const { return m_fireyVisual; }
    float GetAge() const { return m_age; }
    const ovSpriteBehaviour_GenericFlash& GetFlash(int i) const { return m_flashes[i]; }

private:
    ovPhysicalProjectileLogic* m_physicalLogic = nullptr;
    ovDezevFireyProjectileVisual* m_fireyVisual = nullptr;
    ovSpriteBehaviour_GenericFlash m_flashes[2];
    float m_age = 0.0f;
};

// A ring of fire spreading over the ground where a ball lands, fading over half a second, and two
// flashes above it.
class ovDezevFireyProjectileImpactShockwave : public ovScheduledObject
{
public:
    static constexpr float c_duration = 0.5f;
    static constexpr int32_t c_segments = 16;
    static constexpr int32_t c_vertices = 2 * c_segments + 2;

    ovDezevFireyProjectileImpactShockwave();
    ~ovDezevFireyProjectileImpactShockwave() override;

    static ovScheduledObject* CreationMethod();

    // At the position across the normal, a size factor 0.75 to 1; both flashes 0.25 along the normal.
    void Begin(const mlVector3D& position, const mlVector3D& normal);
    // Ends past the duration.
    void Update() override;
    // The ring as one strip on the fire-ball texture.
    void Render() override;

    // The ring's inner and outer radius and its colour now.
    float InnerRadius() const;
    float OuterRadius() const;
    uint32_t Colour() const;
    // The ring's strip now.
    void BuildRing(spPrimitiveVertex (&ring)[c_vertices]) const;

    const mlVector3D& GetPosition() const { return m_position; }
    float GetElapsed() const { return m_elapsed; }
    float GetSizeFactor() const { return m_size; }
    const ovSpriteBehaviour_GenericFlash& GetFlash(int i) const { return m_flashes[i]; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlVector3D m_normal{0.0f, 0.0f, 1.0f};
    mlVector3D m_axisA{1.0f, 0.0f, 0.0f};
    mlVector3D m_axisB{0.0f, 1.0f, 0.0f};
    spTexture* m_texture = nullptr;
    float m_elapsed = 0.0f;
    float m_duration = c_duration;
    float m_size = 1.0f;
    ovSpriteBehaviour_GenericFlash m_flashes[2];
};
