#pragma once
// The Dezev's gun shot: a red-white ball of streaks wobbling as it flies with a retina shift burnt
// behind it; a creature hit throws out six smoking arms, three stretching sparks and a burst, a wall hit
// leaves three spreading rings on the surface and a spray.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "render/device/SP_RenderDevice.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovPhysicalProjectileLogic;
class ovRetinaShift;

class ovDezevCaronaProjectileWeapon : public ovProjectileWeaponBase
{
public:
    // Type 47, firing traits for the prototype file's levels and the muzzle effect.
    ovDezevCaronaProjectileWeapon();
    // As the green weapon's.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
};

class ovDezevCaronaProjectileMuzzleEffect : public ovMuzzleEffectBase
{
public:
    static constexpr float c_duration = 0.1f;

    explicit ovDezevCaronaProjectileMuzzleEffect(ovWeaponBase* owner);

    // A streaky corona, the flash, the ring (graphics event 187) and two lights at the muzzle.
    void Initialise(ovWeaponFireRequestBase* request) override;

    const ovSpriteBehaviour_GenericFlash& GetFlash() const { return m_flash; }

private:
    ovSpriteBehaviour_GenericFlash m_flash;
};

// The streaks, growing towards the middle of the view, and four glows.
class ovDezevCaronaProjectileVisual : public ovWeaponVisualBase
{
public:
    ovDezevCaronaProjectileVisual();
    ~ovDezevCaronaProjectileVisual() override;

    // Fatal without a current rendering info.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    // Offset zero, radius 0.125.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // Time 0, flickers 1, a new seed.
    void Reset();
    // The time and the three flickers (0.75 to 1).
    void Advance();
    // The streaks' scale at the position for the current camera: 0.75 from about 31.8° off the view
    // outwards, 2.5 at its centre.
    static float StreakScale(const mlVector3D& position);

    float GetTime() const { return m_time; }
    float GetFlicker(int i) const { return m_flicker[i]; }
    uint32_t GetSeed() const { return m_seed; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_caronaBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_flareBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_glowBlock;
    float m_time = 0.0f;
    float m_flicker[3] = {1.0f, 1.0f, 1.0f};
    uint32_t m_seed = 0;
};

class ovDezevCaronaProjectile : public ovProjectileBase
{
public:
    static constexpr float c_launchForce = 35.0f;
    static constexpr float c_wobble = 20.0f;
    static constexpr float c_lifetime = 3.0f;
    static constexpr int c_arms = 6;
    static constexpr int c_sparks = 3;

    // A point mass on an "AlienWeaponEntity" node, constant damage, the visual; collision off.
    ovDezevCaronaProjectile();
    // A held retina shift ended.
    ~ovDezevCaronaProjectile() override;

    // Launched from force 35 along the orientation over 1 s, with a retina shift when one is free.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The sideways wobble, the step, the visual's time, the retina shift following; false past 3 s.
    bool Update(float dt) override;
    // The base's clean-up; the retina shift ended.
    void Cleanup() override;
    // One unit out along the normal: the burst, six arms, three sparks and flash 1.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The rings, the spray and flash 2 half a unit out; nothing for hit kind 2048.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;

    ovPhysicalProjectileLogic* GetPhysicalLogic() const { return m_physicalLogic; }
    ovDezevCaronaProjectileVisual* GetCaronaVisual() const { return m_caronaVisual; }
    ovRetinaShift* GetRetinaShift() const { return m_retinaShift; }
    float GetAge() const { return m_age; }
    const ovSpriteBehaviour_GenericFlash& GetCreatureFlash() const { return m_creatureFlash; }
    const ovSpriteBehaviour_GenericFlash& GetWallFlash() const { return m_wallFlash; }

private:
    void EndRetinaShift();

    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_retinaBlock;
    ovPhysicalProjectileLogic* m_physicalLogic = nullptr;
    ovDezevCaronaProjectileVisual* m_caronaVisual = nullptr;
    ovRetinaShift* m_retinaShift = nullptr;
    ovSpriteBehaviour_GenericFlash m_creatureFlash;
    ovSpriteBehaviour_GenericFlash m_wallFlash;
    float m_age = 0.0f;
};

// Three rings spreading over a wall for half a second.
class ovDezevCaronaProjectileImpact : public ovScheduledObject
{
public:
    static constexpr int c_rings = 3;
    static constexpr int c_segments = 20;
    static constexpr float c_duration = 0.5f;

    struct Ring
    {
        float m_tilt;
        float m_inner;
        float m_outer;
        float m_offsetU;
        float m_offsetV;
        float m_growth;
    };

    // Its block on "jarracaronaprojectileimpact", additive.
    ovDezevCaronaProjectileImpact();
    ~ovDezevCaronaProjectileImpact() override;

    static ovScheduledObject* CreationMethod();

    void Begin(const mlVector3D& centre, const mlVector3D& normal);
    // The time and the radii; ends past half a second.
    void Update() override;
    // Each ring as one closed strip, its texture five times round and clamped across, fading out.
    void Render() override;
    // The 42 vertices of the ring's strip.
    void BuildRing(int ring, spPrimitiveVertex* vertices) const;

    float GetTime() const { return m_time; }
    const Ring& GetRing(int i) const { return m_rings[i]; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    float m_time = 0.0f;
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    mlVector3D m_normal{0.0f, 0.0f, 1.0f};
    mlVector3D m_axisU{1.0f, 0.0f, 0.0f};
    mlVector3D m_axisV{0.0f, 1.0f, 0.0f};
    Ring m_rings[c_rings] = {};
};

// One spark stretching along the camera's Y axis at a creature hit for half a second.
class ovDezevCaronaProjectileCreatureImpact : public ovScheduledObject
{
public:
    static constexpr float c_duration = 0.5f;

    // Its block on "jarracaronaprojectileimpact3", additive.
    ovDezevCaronaProjectileCreatureImpact();
    ~ovDezevCaronaProjectileCreatureImpact() override;

    static ovScheduledObject* CreationMethod();

    void Begin(const mlVector3D& position);
    // The time; ends past half a second.
    void Update() override;
    // Narrowing and lengthening; nothing once its width is 0. Fatal without a current rendering info.
    void Render() override;

    float GetTime() const { return m_time; }
    const mlVector3D& GetPosition() const { return m_position; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    float m_time = 0.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
};
