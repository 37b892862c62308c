#pragma once
// The flash frame of a Mutant spit explosion: for seven frames a screen tint, a glow sprite, a cloud of
// sparks and a burst of streaks at the ground point where the fire column starts. A pooled scheduled
// object.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovMutantSpitExplosionFlashFrame : public ovScheduledObject
{
public:
    static constexpr int32_t c_frames = 7;
    static constexpr int32_t c_sparkCount = 2000;
    static constexpr int32_t c_streakCount = 500;

    // The colours of one frame.
    struct FrameColours
    {
        spColor m_screenTint;
        spColor m_glow;
        spColor m_sparks;
        spColor m_streaks;
    };

    ovMutantSpitExplosionFlashFrame() = default;
    ~ovMutantSpitExplosionFlashFrame() override = default;

    // One idle flash frame; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // The archive's blocks for the class, by index: 0 no texture, alpha-multiply-destination, depth test
    // off, depth write on; 1 no texture, additive alpha; 2 texture "lensflare", additive alpha; 1 and 2
    // with depth test and depth write off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the blocks.
    static void ReleaseStateBlocks();

    // Starts at the position, time and frame 0.
    void Begin(const mlVector3D& position);
    // Counts time and frame; ends when the frame reaches 7.
    void Update() override;
    // The screen tint, the glow sprite, the sparks and the streaks in the colours of the frame.
    void Render() override;

    // The colours of a frame (0 to 6; others as the nearest).
    static const FrameColours& ColoursOfFrame(int32_t frame);

    const mlVector3D& GetPosition() const { return m_position; }
    float GetTime() const { return m_time; }
    int32_t GetFrame() const { return m_frame; }

    // The class blocks (screen tint, streaks, sparks), null while no render-state block archive
    // exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock1;
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock2;

private:
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_time = 0.0f;
    int32_t m_frame = 0;
};
