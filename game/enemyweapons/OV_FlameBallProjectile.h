#pragma once
// The Black Rottermite's flame ball: an invisible ball on a straight flight, dressed by three short
// chains of flame that trail from just ahead of and below it, wobble on springs and are re-lit at
// staggered intervals. A touch puts it out with a puff and leaves a burning patch of local damage for
// one and a half seconds; its own thrower is puffed at but flown through.

#include "game/enemyweapons/OV_FlameBreathProjectile.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_ProjectileCollisionHandler.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovFlameBallProjectile : public ovProjectileBase
{
public:
    static constexpr int c_chainCount = 3;
    static constexpr int c_chainLength = 3;
    static constexpr float c_defaultEffectScale = 0.15f;
    static constexpr float c_spring = 150.0f;
    static constexpr float c_drag = 40.0f;
    static constexpr float c_patchRadius = 0.75f;
    static constexpr float c_patchDuration = 1.5f;
    static constexpr float c_patchDamage = 1.0f;
    static constexpr float c_puffDuration = 1.0f;

    // A chain of three flame particles; the first two burn.
    struct FlameBall
    {
        // Each particle's m_position is its anchor and m_nextPosition its sprung place.
        ovFlameBreathProjectile::Particle m_particles[c_chainLength];
        mlVector3D m_direction = mlVector3DZero;
        mlVector3D m_origin = mlVector3DZero;
        float m_spacing = 0.0f;
        float m_step = 0.0f;

        // Laid out along the direction turned by up to 10° about a drawn axis, particles 0 and 1 lit
        // (graphics event 41).
        void Ignite();
        // The springs and drag for dt; each particle sets the next one's origin and direction.
        void Update(float dt);
        // Every flame stops releasing and is forgotten.
        void Kill();
    };

    // The straight logic, the empty visual, constant damage and the ball's own handler; collision off.
    ovFlameBallProjectile();
    // The last flame ball alive frees the class block.
    ~ovFlameBallProjectile() override;

    // The base's launch; the three chains placed ahead of and below the ball, chain 0 lit.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The base's step; the chains follow the ball and chains 0, 1 and 2 re-light on their cycles. At
    // the range's end the chains go out and false.
    bool Update(float dt) override;
    // The base's, then the height and forward factors.
    void ConstructFromStaticData(ovWeaponProjectileStaticData* data) override;

    // The three chains out, a puff of flame and a burning patch at the ball.
    void Extinguish();

    const FlameBall& GetChain(int i) const { return m_chains[i]; }
    int32_t GetCounter() const { return m_counter; }
    // Where the chains start for a ball at the position.
    mlVector3D ChainOrigin(const mlVector3D& position) const;

    static float m_effectScale;
    static ovGenericInterfaceReduced_RenderStateBlock* m_creatureImpactStateBlock;
    static int32_t GetLiveCount() { return s_liveCount; }

private:
    void Relight(FlameBall& chain);

    FlameBall m_chains[c_chainCount];
    mlVector3D m_launchPosition = mlVector3DZero;
    mlQuaternion m_launchOrientation = mlQuaternionIdentity;
    float m_heightFactor = -1.0f;
    float m_forwardFactor = 1.0f;
    int32_t m_counter = 0;

    static int32_t s_liveCount;
};

// Puts the ball out at any counted touch; the thrower and type 64 are puffed at but flown through.
class ovFlameBallCollisionHandler : public ovProjectileCollisionHandler
{
public:
    static constexpr int c_passThroughType = 64;

    explicit ovFlameBallCollisionHandler(ovFlameBallProjectile* projectile)
        : ovProjectileCollisionHandler(projectile, true), m_flameBall(projectile)
    {
    }
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;

private:
    ovFlameBallProjectile* m_flameBall;
};

// Draws nothing: the flames are the chains' particles. Its sphere is 0.5 at the ball.
class ovFlameBallWeaponVisual : public ovWeaponVisualBase
{
public:
    static constexpr float c_radius = 0.5f;

    explicit ovFlameBallWeaponVisual(ovFlameBallProjectile* projectile) : m_projectile(projectile) {}

    void Render(const mlVector3D&, const mlQuaternion&) const override {}
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override
    {
        offset = mlVector3DZero;
        radius = c_radius;
    }

    ovFlameBallProjectile* GetProjectile() const { return m_projectile; }

private:
    ovFlameBallProjectile* m_projectile;
};
