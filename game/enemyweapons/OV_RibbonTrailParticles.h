#pragma once
// Pooled moving point masses, each leaving a trail of its last positions, drawn every frame as two
// crossed world-space strips, sprites along the trail or a screen-space ribbon per trail. The base neither
// starts nor pushes its particles: a subclass switches particles on and gives them forces, and sets the look
// (texture step, colour, width, block).

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "physics/PL_PhysicsKinematicParticle.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"
#include "support/UT_CircularArray.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovParticleEmitterBehaviour_GenericSmokeTrail;

class ovRibbonTrailParticles : public ovScheduledObject
{
public:
    static constexpr int c_trailSlots = 16;
    // Both strips of a trail of 15 points and the current position.
    static constexpr int c_stripVertexCount = 2 * c_trailSlots;

    struct Particle
    {
        Particle() : m_trail(c_trailSlots) {}

        utCircularArray<mlVector3D> m_trail;
        plPhysicsKinematicParticle m_body;
        bool m_active = false;
        // Carried along for the next update only; not owned.
        ovParticleEmitterBehaviour_GenericSmokeTrail* m_attachedEmitter = nullptr;
    };

    enum RenderMode : int32_t
    {
        RenderMode_CrossedStrips = 0,
        RenderMode_Sprites = 1,
        RenderMode_SpritesAndMidpoints = 2,
        RenderMode_ScreenSpaceRibbon = 3,
    };

    // The count of particles, inactive; texture step 1, white, width 1, no block, render mode 0.
    explicit ovRibbonTrailParticles(int count);
    ~ovRibbonTrailParticles() override = default;

    ovRibbonTrailParticles(const ovRibbonTrailParticles&) = delete;
    ovRibbonTrailParticles& operator=(const ovRibbonTrailParticles&) = delete;

    // Active, the clocks at 0, every particle at rest at the origin, inactive, its trail empty, with no
    // emitter.
    void Begin();
    // Inactive; every attached emitter whose stem still exists stops releasing and stands still.
    void End() override;
    // Counts the step; every active particle adds its position to its trail, then moves a step, and
    // drags its attached emitter to the new position (the emitter's release velocity follows the
    // move); the attachment is dropped either way.
    void Update() override;
    // For every active particle with two trail points or more, its trail and its position fading to
    // transparent at the oldest end, by render mode: two crossed strips (depth write off meanwhile),
    // sprites at the points, sprites at the points and midpoints, or a screen-space ribbon; the
    // texture slides along strips and ribbons by the texture step a frame. Other modes draw nothing.
    void Render() override;

    int GetParticleCount() const { return m_count; }
    Particle& GetParticle(int i) { return m_particles[i]; }
    const Particle& GetParticle(int i) const { return m_particles[i]; }
    int32_t GetFrameCounter() const { return m_frameCounter; }
    float GetElapsed() const { return m_elapsed; }
    const spColor& GetColour() const { return m_colour; }
    float GetWidth() const { return m_width; }
    float GetTextureStep() const { return m_textureStep; }
    int32_t GetRenderMode() const { return m_renderMode; }

    void SetTextureStep(float step) { m_textureStep = step; }
    void SetColour(const spColor& colour) { m_colour = colour; }
    void SetWidth(float width) { m_width = width; }
    void SetStateBlock(const ovGenericInterfaceReduced_RenderStateBlock* block) { m_stateBlock = block; }
    void SetRenderMode(int32_t mode) { m_renderMode = mode; }

protected:
    void RenderStrips(uint32_t packed);
    void RenderSprites(uint32_t packed, bool midpoints);
    void RenderRibbons(uint32_t packed);

    std::unique_ptr<Particle[]> m_particles;
    int m_count;
    int32_t m_frameCounter = 0;
    float m_elapsed = 0.0f;
    float m_textureStep = 1.0f;
    spColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_width = 1.0f;
    const ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    int32_t m_renderMode = 0;
};
