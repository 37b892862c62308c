#pragma once
// A ball of light streaks: from its centre one camera-facing streak points out along each of 600 fixed
// directions of a cube projected onto the sphere, each as long as a scrolling 2D noise field says, so
// that the ball's outline boils. The explosion, pooled in the scheduled-object archive, animates it
// over 2.5 s as a bluish blast whose streaks grow long while their roots sink to the centre, with two
// lens flares fired from the sprite pool at 0.2 s and 1.65 s.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovVolumetricSphereGlow2 : public ovScheduledObject
{
public:
    // A direction of the ball and where it reads the noise field.
    struct Vertex
    {
        Vertex() = default;

        mlVector3D m_direction;
        float m_u;
        float m_v;
    };

    // Points per cube face side; the grid runs from -1 to 0.8 in steps of 0.2.
    static constexpr int32_t c_patchDimension = 10;
    static constexpr int32_t c_directionCount = 6 * c_patchDimension * c_patchDimension;

    // The start values below; the first instance builds the shared directions.
    ovVolumetricSphereGlow2();
    // The last instance frees the shared directions.
    ~ovVolumetricSphereGlow2() override;

    // The archive's block for the class: texture "plasmastreakyglow", additive alpha, depth test on, depth
    // write off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_defaultStateBlock;

    // Scrolls the noise field by the scroll velocity (once per update, whatever the step time).
    void Update() override;
    // The state block when there is one, then every stride-th streak from the inner radius out by
    // (0.5 + 0.5 × noise) × the streak length, its direction jittered the same way every frame.
    // Fatal without a current rendering info.
    void Render() override;

    // The shared directions, null while no instance lives.
    static const Vertex* GetDirections() { return s_vertices; }
    static int32_t GetDirectionCount() { return s_vertexCount; }
    static int32_t GetInstanceCount() { return s_staticDataReferenceCount; }

    const mlVector3D& GetCentre() const { return m_centre; }
    void SetCentre(const mlVector3D& centre) { m_centre = centre; }
    const mlVector2D& GetNoiseScroll() const { return m_noiseScroll; }
    void SetNoiseScroll(const mlVector2D& scroll) { m_noiseScroll = scroll; }
    const spColor& GetColour() const { return m_colour; }
    void SetColour(const spColor& colour) { m_colour = colour; }
    float GetInnerRadius() const { return m_innerRadius; }
    void SetInnerRadius(float radius) { m_innerRadius = radius; }
    float GetStreakLength() const { return m_streakLength; }
    void SetStreakLength(float length) { m_streakLength = length; }
    float GetStreakWidth() const { return m_streakWidth; }
    void SetStreakWidth(float width) { m_streakWidth = width; }
    const mlVector2D& GetScrollVelocity() const { return m_scrollVelocity; }
    void SetScrollVelocity(const mlVector2D& velocity) { m_scrollVelocity = velocity; }
    float GetJitter() const { return m_jitter; }
    void SetJitter(float jitter) { m_jitter = jitter; }
    int32_t GetStride() const { return m_stride; }
    // Every stride-th direction is drawn; below 1 counts as 1.
    void SetStride(int32_t stride) { m_stride = stride; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }
    void SetStateBlock(ovGenericInterfaceReduced_RenderStateBlock* block) { m_stateBlock = block; }

protected:
    // The glow fields but the state block back to their start values.
    void ResetGlow();

    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    mlVector2D m_noiseScroll{0.0f, 0.0f};
    spColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_innerRadius = 0.0f;
    float m_streakLength = 0.0f;
    float m_streakWidth = 0.35f;
    mlVector2D m_scrollVelocity{0.0f, 0.1f};
    float m_jitter = 0.0f;
    int32_t m_stride = 1;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock; // not owned; null applies none

private:
    static void BuildDirections();

    static Vertex* s_vertices;
    static int32_t s_vertexCount;
    static int32_t s_staticDataReferenceCount;
};

class ovVolumetricSphereGlowExplosion : public ovVolumetricSphereGlow2
{
public:
    static constexpr float c_duration = 2.5f;
    static constexpr float c_firstFlashTime = 0.2f;
    static constexpr float c_secondFlashTime = 1.65f;

    // Idle, with its two flashes over the "lensflare" texture (none without a texture source): pale
    // blue to transparent pale green, radius 0.1 to 30, linear, 2.25 s and 1.0 s.
    ovVolumetricSphereGlowExplosion();
    // Its flashes give back any sprite they hold.
    ~ovVolumetricSphereGlowExplosion() override = default;

    // One idle explosion; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts at the position: the glow's start values, inner radius 0.05, streaks 3 long, the noise
    // from a random place of the game's sequence (y drawn first).
    virtual void Begin(const mlVector3D& position, float scale);
    // Scrolls and ages; past 2.5 s it ends. Each flash fires once, past its time, on a sprite of the
    // pool (none free: that flash is not shown). Colour, streak length and inner radius follow the age.
    void Update() override;

    float GetAge() const { return m_age; }
    float GetScale() const { return m_scale; }
    bool HasFired(int flash) const { return flash == 0 ? m_flash1Fired : m_flash2Fired; }
    const ovSpriteBehaviour_GenericFlash& GetFlash(int flash) const
    {
        return flash == 0 ? m_flash1 : m_flash2;
    }

private:
    // Fires the flash on a free sprite at the centre; nothing when none is free.
    void Fire(ovSpriteBehaviour_GenericFlash& flash);

    float m_age = 0.0f;
    float m_scale = 1.0f;
    ovSpriteBehaviour_GenericFlash m_flash1;
    ovSpriteBehaviour_GenericFlash m_flash2;
    bool m_flash1Fired = false;
    bool m_flash2Fired = false;
};
