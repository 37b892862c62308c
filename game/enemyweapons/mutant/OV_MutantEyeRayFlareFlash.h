#pragma once
// The flash at the Mutant's eye when its ray fires: two flash sprites riding one unit in front of the
// eye, five flickering core sprites at the eye for 0.4 s, and in its first six frames a screen flash,
// black, then grey, then fading dark. A pooled scheduled object.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class spSceneNode;

class ovMutantEyeRayFlareFlash : public ovScheduledObject
{
public:
    static constexpr float c_duration = 0.4f;
    static constexpr float c_bigFlashSize = 6.0f;
    static constexpr float c_smallFlashSize = 2.5f;
    static constexpr int32_t c_screenFlashFrames = 6;

    // Idle, with its two flashes built.
    ovMutantEyeRayFlareFlash();
    ~ovMutantEyeRayFlareFlash() override = default;

    // One idle flash; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // The archive's block for the class: texture "lensflare", additive alpha, depth test on, depth write
    // off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // Starts at the origin along the direction: each flash on a sprite of the sprite archive (when one
    // is free) one unit along the direction; the node (not owned, may be null) is followed from then on.
    void Begin(const mlVector3D& origin, const mlVector3D& direction, const spSceneNode* node);
    // Counts the frame; with a node the flashes move one unit in front of it; ends past the duration.
    void Update() override;
    // The core sprites at the origin, fading with the time; in frames 1 to 6 the screen flash.
    void Render() override;

    // The screen flash's packed colour of a frame; 0 outside frames 1 to 6.
    static uint32_t ScreenFlashColour(int32_t frame);

    float GetTime() const { return m_time; }
    int32_t GetFrame() const { return m_frame; }
    const mlVector3D& GetOrigin() const { return m_origin; }
    const spSceneNode* GetNode() const { return m_node; }
    const ovSpriteBehaviour_GenericFlash& GetBigFlash() const { return m_bigFlash; }
    const ovSpriteBehaviour_GenericFlash& GetSmallFlash() const { return m_smallFlash; }

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

private:
    ovSpriteBehaviour_GenericFlash m_bigFlash;
    ovSpriteBehaviour_GenericFlash m_smallFlash;
    float m_time = 0.0f;
    float m_duration = c_duration;
    int32_t m_frame = 0;
    mlVector3D m_origin{0.0f, 0.0f, 0.0f};
    mlVector3D m_direction{0.0f, 0.0f, 0.0f};
    const spSceneNode* m_node = nullptr;
};
