#pragma once
// The Shnoova's flame: not a flying object but a burst of flame that stays on the weapon's muzzle. Each
// update a ray finds how far the flame reaches (aliens, bosses and the world stop it; the player does
// not), ten updates spray short-lived flame sprites along that line, and a damage sphere of radius 0.5
// sits 0.2 beyond the flame's end. It lives on until its last particle has died. All particles live in
// one fixed array; removal swaps the last live one in.

#include "game/weapons/OV_ProjectileBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovShnoovaFlameProjectile : public ovProjectileBase
{
public:
    struct particle
    {
        mlVector3D m_position = mlVector3DZero;
        // The nozzle's forward axis times the flame length at emission.
        mlVector3D m_flameVector = mlVector3DZero;
        mlVector3D m_spreadOffset = mlVector3DZero;
        float m_lifetime = 0.0f;
        // c_freeAge marks a free slot.
        float m_age = c_freeAge;
        float m_rotation = 0.0f;
    };

    static constexpr float c_freeAge = 3.0e8f;
    static constexpr int32_t c_capacity = 200;
    static constexpr int32_t c_emissionUpdates = 10;
    static constexpr int32_t c_emissionSteps = 20;
    static constexpr int32_t c_particlesPerStep = 5;
    static constexpr float c_maximumLifetime = 0.5f;
    static constexpr float c_maximumSpread = 0.7f;
    static constexpr float c_sphereRadius = 0.5f;
    static constexpr float c_sphereBeyond = 0.2f;
    // The ray's entity types: aliens, bosses, physical aliens and the alien background.
    static constexpr int c_rayEntityTypes = 0xE004;
    // The ray's scene types: faces, edges and the height map.
    static constexpr int c_raySceneTypes = 0x07000000;

    // An "AlienWeaponEntityNoWorldCollision" node (collision off), the follow-node logic, constant damage
    // and the particle array; the first flame alive builds the class's block ("flames6").
    ovShnoovaFlameProjectile();
    // The last flame alive frees the block.
    ~ovShnoovaFlameProjectile() override;

    // On the weapon's node: no particles, ten emitting updates ahead, flame length 0.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The voice moved, the logic on the node, the flame's length by the ray, the particles aged and,
    // while emitting, five particles at each of 21 points between the last place and this one; false once
    // the emission is over and no particle is left. Fatal with a voice and no looping sound player.
    bool Update(float dt) override;
    // The particles as turning sprites along their flames, fading as they age.
    void Render() override;
    // The voice stopped, the particles dropped and the base's clean-up, even with particles left (a
    // level's reset).
    void Cleanup() override;
    // The sphere scaled to radius 0.5, 0.2 beyond the flame's end along the nozzle.
    void UpdateCollisionPositionAndOrientation() override;

    // The looping voice that follows the flame (0: none), owned from here on.
    void SetLoopingVoice(uint32_t voice) { m_loopingVoice = voice; }
    uint32_t GetLoopingVoice() const { return m_loopingVoice; }
    int32_t GetParticleCount() const { return m_particleCount; }
    const particle& GetParticle(int32_t i) const { return m_particles[i]; }
    float GetFlameLength() const { return m_flameLength; }
    int32_t GetEmissionUpdatesLeft() const { return m_emissionUpdatesLeft; }
    // The sprite of a particle: where, how big.
    static mlVector3D SpritePosition(const particle& p);
    static float SpriteSize(const particle& p);
    static ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() { return m_stateBlock; }

private:
    void MeasureFlame();
    void AgeParticles(float dt);
    void Emit();

    int32_t m_particleCount = 0;
    int32_t m_particleCapacity = c_capacity;
    float m_flameLength = 0.0f;
    particle* m_particles;
    mlQuaternion m_previousOrientation = mlQuaternionIdentity;
    mlVector3D m_previousPosition = mlVector3DZero;
    int32_t m_emissionUpdatesLeft = 0;
    uint32_t m_loopingVoice = 0;

    static ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock;
    static int32_t s_liveCount;
};
