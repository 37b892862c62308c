#pragma once
// One shot of a Mutant eye: a ray that sits on the eye's weapon node while the eye turns, grows from 0
// to its full range of 30 in the first second and lives 2.5 s. Where it meets the world it drags sparks
// and rings, flares a streaky glow every third step and burns a trail of marks; a bright light sits at
// its end, six weaker ones along it, and a lens flare glares when it points at the viewer. Its damage
// is dealt per second to whatever its box, scaled to the beam's length, touches.

#include "game/enemyweapons/OV_LensFlareSpriteBehaviours.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/weapons/OV_ProjectileBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovMutantEyeRayVisual;
class ovParticleEmitterBehaviour_MutantEyeBeamImpactRings;
class ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks;

class ovMutantEyeRayProjectile : public ovProjectileBase
{
public:
    static constexpr float c_range = 30.0f;
    static constexpr float c_life = 2.5f;
    static constexpr float c_flashTime = 0.1f;
    static constexpr int32_t c_glowSteps = 3;
    static constexpr int32_t c_beamLightCount = 6;
    static constexpr float c_burnSpacing = 0.15f;
    static constexpr float c_burnSize = 0.2f;
    static constexpr float c_burnLift = 0.01f;
    static constexpr float c_sameNormal = 0.001f;
    static constexpr int32_t c_soundPriority = 5;
    // The world the beam stops on.
    static constexpr int c_sceneTypes = 0x04000000;

    // Follow-node logic, per-second damage, the beam visual and its lights and lens flare; the box
    // node made and switched off.
    ovMutantEyeRayProjectile();
    ~ovMutantEyeRayProjectile() override;

    // Launches from the place onto the weapon's node: the beam of length 0 at the eye, the impact
    // sparks and rings, the beam and ambient lights and the lens flare started.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The base's, the impact behaviours let go and all eight lights ended at once.
    void Cleanup() override;
    // The base's step, then the beam grown (30 T², at most 30) and cut at the world, its impact, its
    // visual, lights and flare; the eye flash once past 0.1 s. False at the first step past 2.5 s.
    bool Update(float dt) override;
    // "Mutant_Laser" looping at the place and "Mutant_Laser_Attack" once; fatal without the players.
    void TriggerSound(const mlVector3D& position) override;
    void UpdateSoundPosition(const mlVector3D& position) override;
    void ReleaseSound() override;
    // A box from (0, -0.5, -0.5) to (30, 0.5, 0.5) along the beam, with a handler that leaves the shot
    // flying on contact when none is given, under the weapons partition as "ProjectileBase".
    void CreateCollisionData(const kswString& collisionType, ovProjectileCollisionHandler* handler = nullptr) override;
    // The box scaled to the beam's length over the range and placed on the followed node.
    void UpdateCollisionPositionAndOrientation() override;

    // One impact step at the end point: a streaky glow every third call, the sparks and rings moved
    // there, and while the beam hits something the burn marks from the last one.
    void WorldImpactOn(const mlVector3D& end, const mlVector3D& normal, bool hit);

    // The beam's length T seconds into a shot.
    static float BeamLength(float t) { return t < 1.0f ? c_range * t * t : c_range; }

    float GetTime() const { return m_time; }
    const mlVector3D& GetEndPoint() const { return m_endPoint; }
    const mlVector3D& GetEndNormal() const { return m_endNormal; }
    int32_t GetGlowCountdown() const { return m_glowCountdown; }
    bool IsFlashStarted() const { return m_flashStarted; }
    bool HasLastBurn() const { return m_hasLastBurn; }
    ovMutantEyeRayVisual* GetRayVisual() const { return m_rayVisual; }
    ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks* GetImpactSparks() const { return m_impactSparks; }
    ovParticleEmitterBehaviour_MutantEyeBeamImpactRings* GetImpactRings() const { return m_impactRings; }
    ovRetainedPointSubSource& GetBeamLight(int32_t i) { return m_beamLights[i]; }
    ovRetainedPointSubSource& GetEndLight() { return m_endLight; }
    ovRetainedPointSubSource& GetAmbientLight() { return m_ambientLight; }
    const ovSpriteBehaviour_GenericLensFlare& GetLensFlare() const { return m_lensFlare; }
    uint32_t GetLoopingVoice() const { return m_loopingVoice; }

private:
    mlQuaternion m_eyeOrientation = mlQuaternionIdentity;
    mlVector3D m_eyePosition{0.0f, 0.0f, 0.0f};
    int32_t m_glowCountdown = c_glowSteps;
    mlVector3D m_endPoint{0.0f, 0.0f, 0.0f};
    mlVector3D m_endNormal{0.0f, 0.0f, 0.0f};
    mlVector3D m_lastBurnPoint{0.0f, 0.0f, 0.0f};
    mlVector3D m_lastBurnNormal{0.0f, 0.0f, 0.0f};
    bool m_hasLastBurn = false;
    ovMutantEyeRayVisual* m_rayVisual = nullptr;
    float m_time = 0.0f;
    float m_range = 0.0f;
    bool m_flashStarted = false;
    ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks* m_impactSparks = nullptr;
    ovParticleEmitterBehaviour_MutantEyeBeamImpactRings* m_impactRings = nullptr;
    ovRetainedPointSubSource m_beamLights[c_beamLightCount];
    spColor m_beamLightColour{1.0f, 1.0f, 1.0f, 1.0f};
    ovRetainedPointSubSource m_endLight;
    ovRetainedPointSubSource m_ambientLight;
    ovSpriteBehaviour_GenericLensFlare m_lensFlare;
    uint32_t m_loopingVoice = 0;
};
