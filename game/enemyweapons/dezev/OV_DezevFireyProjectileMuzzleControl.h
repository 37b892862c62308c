#pragma once
// What hangs at the Dezev's throwing hand while it throws fire balls: a smouldering glow that brightens
// when a throw is being prepared, a flickering crown of small glowing discs, and at each throw a burst
// of smoke, two lens flares, a red light and, for a moment, three crossed flame tongues.
//
// Its user (the Dezev's attack) takes one from the scheduled-object archive, calls Begin with the muzzle
// node, PrepareToFire when an attack starts, Fire at each throw and End when done; the archive updates
// and draws it every frame.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Transform.h"
#include "support/ML_Vector.h"
#include "support/UT_CircularArray.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow;
class spSceneNode;

class ovDezevFireyProjectileMuzzleControl : public ovScheduledObject
{
public:
    static constexpr int32_t c_discSlots = 32;
    static constexpr float c_discLife = 0.5f;
    static constexpr float c_smokeGap = 0.25f;
    static constexpr float c_tongueTime = 0.13333334f;
    static constexpr float c_longAgo = -3.4028235e37f;

    // A glowing disc of the crown: where it sits from the muzzle, when it was added, its turn.
    struct SemiCircle
    {
        mlVector3D m_offset;
        float m_birthTime;
        float m_angle;
    };

    // Blocks on "jarracaronaprojectileimpact2" (discs) and "tongue".
    ovDezevFireyProjectileMuzzleControl();
    ~ovDezevFireyProjectileMuzzleControl() override;

    static ovScheduledObject* CreationMethod();

    // Hung at the node: no glow, no discs, the last throw long ago; the glow's particles (graphics
    // event 189) start following the node when a stem is free.
    void Begin(spSceneNode& node);
    // The glow starts rising; the argument is not used.
    void PrepareToFire(float = 0.0f);
    // A throw: the glow dips; at the node, smoke (graphics event 190) unless a throw came within 0.25 s,
    // two flashes and a red light. Nothing but the dip for a node in no scene.
    void Fire();
    // Back to the pool; the glow stops releasing and is let go.
    void End() override;
    // The clock, the glow level, two new discs, the glow's alpha.
    void Update() override;
    // The tongues after a throw and the discs while the glow lasts; nothing for a node in no scene.
    void Render() override;

    // The discs' brightness from the glow's rise: 10 x velocity, within 0 .. 1.
    float DiscBrightness() const;
    // The muzzle node's transform into its scene; false for a node (or none) in no scene.
    bool MuzzleTransform(mlTransform& transform) const;

    spSceneNode* GetMuzzleNode() const { return m_node; }
    float GetGlowLevel() const { return m_glowLevel; }
    float GetGlowVelocity() const { return m_glowVelocity; }
    float GetTime() const { return m_time; }
    float GetLastFireTime() const { return m_lastFireTime; }
    float GetLastSmokeTime() const { return m_lastSmokeTime; }
    const utCircularArray<SemiCircle>& GetDiscs() const { return m_discs; }
    ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow* GetGlow() const { return m_glow; }
    const ovSpriteBehaviour_GenericFlash& GetFlash(int i) const { return m_flashes[i]; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_spriteBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_tongueBlock;
    spSceneNode* m_node = nullptr;
    float m_glowLevel = 0.0f;
    float m_glowVelocity = 0.0f;
    float m_time = 0.0f;
    float m_lastFireTime = c_longAgo;
    float m_lastSmokeTime = c_longAgo;
    utCircularArray<SemiCircle> m_discs{c_discSlots};
    ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow* m_glow = nullptr;
    ovSpriteBehaviour_GenericFlash m_flashes[2];
};
