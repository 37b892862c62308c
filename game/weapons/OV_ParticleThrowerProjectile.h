#pragma once
// The plasma torch's stream: a projectile that sits on the gun's muzzle node and throws flame
// particles of its own (up to 399 live in a fixed array of 400) out along the stream, which is cut
// short by the first creature or wall in the way. Its damage sphere sits at the stream's tip. The
// stream emits while its logic is active, which the weapon renews at every fire; two updates after
// the last fire it stops emitting, and it ends when its last particle has expired.

#include "game/weapons/OV_ProjectileBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"
#include "support/UT_CatmullRomSpline1D.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovParticleThrowerProjectile : public ovProjectileBase
{
public:
    // One flame particle.
    struct particle
    {
        // The stream's origin at emission.
        mlVector3D m_position = mlVector3DZero;
        // The stream's full length vector at emission.
        mlVector3D m_beam = mlVector3DZero;
        // The sideways offset direction at full size.
        mlVector3D m_spread = mlVector3DZero;
        float m_life = 0.0f;
        // A constructed particle counts as expired.
        float m_age = c_expired;
        float m_spin = 0.0f;
    };

    static constexpr float c_expired = 3.0e8f;
    static constexpr int32_t c_capacity = 400;
    // The collision classes the stream stops at: aliens, physics aliens, bosses, alien and dynamic
    // background, grills, incidental background and the world databases.
    static constexpr int c_entityMask = 0x510F804;
    static constexpr int c_sceneMask = 0x7000000;
    static constexpr int32_t c_subSteps = 11;
    static constexpr int32_t c_particlesPerSubStep = 10;

    // Sizes and distances of a particle over its life.
    static const utCatmullRomSpline1D c_sizeSpline;
    static const utCatmullRomSpline1D c_positionSpline;

    // A "PlayerWeaponEntity" collision node (collision off), a follow-node logic, a constant damage
    // model and the particle array; no visual. The first stream alive builds the shared flame block.
    ovParticleThrowerProjectile();
    ~ovParticleThrowerProjectile() override;

    // Nothing.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent&) override {}
    // The creature smoulder (graphics event 84) on the struck body on about half of the hits.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The base's launch, following the weapon's node; no particles, keep-alive 2, the stream reaching
    // out from the node.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // Nothing while particles live; then the voice stopped and the base's clean-up. Fatal without the
    // looping sound player when there is a voice.
    void Cleanup() override;
    // The particles as rotated camera-facing flames, then regulated options 1 and 0 reset. Fatal
    // without a rendering info.
    void Render() override;
    // One step: the stream's reach, ageing, emission and the damage sphere; false once the logic has
    // stopped and no particle lives.
    bool Update(float dt) override;
    // While the logic is active or a particle lives.
    bool IsLogicActive() override;
    // The damage sphere (radius 0.4) at the stream's end point while the keep-alive count is not 0.
    void UpdateCollisionPositionAndOrientation() override;

    // The logic started again and keep-alive 2: another fire while the stream runs.
    void Reset();

    int32_t GetParticleCount() const { return m_particleCount; }
    const particle& GetParticle(int32_t i) const { return m_particles[i]; }
    float GetStreamLength() const { return m_streamLength; }
    int32_t GetKeepAliveCount() const { return m_keepAliveCount; }
    const mlVector3D& GetOrigin() const { return m_origin; }
    const mlVector3D& GetEndPoint() const { return m_endPoint; }
    // The reach of the logic's record (100 without one).
    float GetReach() const;
    static ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() { return s_stateBlock; }

private:
    // The muzzle node's world place (the logic's without a node).
    void MuzzlePlace(mlVector3D& position, mlQuaternion& orientation) const;
    void AgeParticles(float dt);
    void Emit();

    int32_t m_particleCount = 0;
    int32_t m_capacity = c_capacity;
    float m_streamLength = 0.0f;
    particle* m_particles;
    mlQuaternion m_previousOrientation = mlQuaternionIdentity;
    mlVector3D m_previousPosition = mlVector3DZero;
    uint32_t m_soundVoice = 0;
    int32_t m_keepAliveCount = 0;
    mlVector3D m_origin = mlVector3DZero;
    mlVector3D m_endPoint = mlVector3DZero;

    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;
    static int32_t s_liveCount;
};
