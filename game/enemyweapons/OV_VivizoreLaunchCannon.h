#pragma once
// The Vivizore launch cannon: a placed launcher that fires rockets from the lettered barrels under its
// weapon node, each of which may carry a Vivizore fresh from the owner's linked spawner. The rocket
// leaves at 50, steers with a jitter towards a random ground point near the origin, switches its engine
// off there (or after 4 s, or when its passenger dies), falls and explodes at its first world contact,
// setting its passenger down upright and starting its spawn animation. Smoke and ring trails, two
// flickering engine glows, launch smoke and the explosion dress it.

#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_PhysicalProjectileBase.h"
#include "game/weapons/OV_WeaponBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovCreatureSpawner;
class ovParticleEmitterBehaviour_VivizoreRocketFireyRingTrail;
class ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail;
class ovSpriteBehaviour_GenericFlash;
class spTexture;

// An engine glow: each step its sprite takes the glow's colour with the alpha at 0.5 to 1 of it.
class ovSpriteBehaviour_VivizoreRocketGlow : public ovSpriteBehaviour
{
public:
    // White, on the texture.
    explicit ovSpriteBehaviour_VivizoreRocketGlow(spTexture* texture) : m_texture(texture) {}

    // Time on by the game's step; the flicker from one draw.
    void Update() override;
    // Binds the sprite at the position: the colour, the size, blend 10, time 0.
    void Begin(ovSprite& sprite, const mlVector3D& position, const spColor& colour, float size);

    spTexture* m_texture;
    float m_time = 0.0f;
    spColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
};

class ovVivizoreLaunchCannonProjectile : public ovPhysicalProjectileBase
{
public:
    enum State : int32_t
    {
        Flying = 0,
        Falling = 1,
        Idle = 2,
    };

    static constexpr float c_launchSpeed = 50.0f;
    static constexpr float c_targetSpread = 20.0f;
    static constexpr float c_rampTime = 0.5f;
    static constexpr float c_aimHeight = 10.0f;
    static constexpr float c_steering = 40.0f;
    static constexpr float c_jitter = 80.0f;
    static constexpr float c_flyingDrag = 0.88f;
    static constexpr float c_fallingDrag = 0.86f;
    static constexpr float c_gravity = -9.8f;
    static constexpr float c_flightTime = 4.0f;
    static constexpr float c_fallTime = 4.0f;
    static constexpr float c_arrival = 1.0f;
    static constexpr float c_somersaultRate = 6.0f * 3.14159265f;

    // Idle, no passenger; the glows and the flash on "lensflare".
    ovVivizoreLaunchCannonProjectile();
    // The flash and the glows, then the physical base.
    ~ovVivizoreLaunchCannonProjectile() override;

    // Launched at 50 along the barrel towards a drawn ground point; launch smoke; flying.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // Explodes: the passenger set down and triggered, the explosion, and near the ground rubble and a
    // ring of smoke.
    void Cleanup() override;
    // Steering or gravity, the body's step, the passenger and the dressings carried along; the engine
    // off at the target, after 4 s or with the passenger dead; ended 4 s after that. Always true.
    bool Update(float dt) override;
    // The physical base's, then seen by the world only.
    void EnableCollision() override;
    // Falling: the end of the flight. Flying: ignored.
    void Collide(plCollisionEvent& event) override;

    // A passenger carried so far is triggered and let go; the creature held at the first frame of
    // its spawn animation at the rocket.
    void SetVivizore(ovCreatureBase* creature);
    // The trails stop and the glows end; flying starts the trails, the glows and the flash.
    void SetLaunchCannonState(State state);

    State GetLaunchCannonState() const { return m_state; }
    ovCreatureBase* GetVivizore() const { return m_vivizore; }
    const mlVector3D& GetTarget() const { return m_target; }
    float GetFlightTime() const { return m_flightTime; }
    float GetFallTime() const { return m_fallTime; }
    ovSpriteBehaviour_VivizoreRocketGlow& GetGlow(int i) const { return i == 0 ? *m_glow1 : *m_glow2; }
    ovSpriteBehaviour_GenericFlash& GetFlash() const { return *m_flash; }
    ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail* GetSmokeTrail() const { return m_smokeTrail; }
    ovParticleEmitterBehaviour_VivizoreRocketFireyRingTrail* GetRingTrail() const { return m_ringTrail; }
    // The upright turn facing the horizontal flight direction.
    mlQuaternion UprightTurn() const;

private:
    ovCreatureBase* m_vivizore = nullptr;
    mlVector3D m_target = mlVector3DZero;
    float m_flightTime = 0.0f;
    float m_fallTime = 0.0f;
    ovSpriteBehaviour_VivizoreRocketGlow* m_glow1;
    ovSpriteBehaviour_VivizoreRocketGlow* m_glow2;
    ovSpriteBehaviour_GenericFlash* m_flash;
    ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail* m_smokeTrail = nullptr;
    ovParticleEmitterBehaviour_VivizoreRocketFireyRingTrail* m_ringTrail = nullptr;
    State m_state = Idle;
};

class ovVivizoreLaunchCannonWeapon : public ovProjectileWeaponBase
{
public:
    static constexpr int32_t c_barrelLetters = 32;
    static constexpr int c_teleportInType = 8;

    // Projectile traits, the auto-blaster's muzzle effect, no spawner, no request until a node.
    ovVivizoreLaunchCannonWeapon();

    // The base's; the spawner is the owner's first "SpawnerLinks" creature when that is a spawner.
    void SetOwnerCreature(ovCreatureBase* creature) override;
    // The base's, then a new request for the node's barrels.
    void SetWeaponNode(spSceneNode* node) override;
    // The shared step, the rocket launched from the current barrel with a Vivizore from the spawner
    // when it has one to give, and the clip charged. False when refused or without a rocket.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;

    // A request of one barrel per lettered node beside the weapon node (its name's last letter from
    // 'A' on), in letter order; null without a node or without any such barrel.
    ovWeaponFireRequestMultiBarrel* CreateFireRequest();

    ovCreatureSpawner* GetSpawner() const { return m_spawner; }

private:
    ovCreatureSpawner* m_spawner = nullptr;
};
