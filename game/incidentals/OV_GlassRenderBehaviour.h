#pragma once
// How a glass pane that is becoming starred is drawn: the BSP tree hands each of its leaves to this
// behaviour, which draws the pane's own glass shaking and fading out and over it a disc of the crack
// texture growing from the impact and fading in. The flags gather over one frame for the panel set's
// next step: a frame whose disc covered every leaf completely lets the pane become starred.

#include "render/extras/gbsp/SP_GBSPTree.h"

#include "support/ML_Vector.h"

class spTexture;

class ovGBSPRenderBehaviour_BecomingStarred : public spxGBSPRenderBehaviour
{
public:
    static constexpr int c_scratchVertices = 16;

    // Centre and jitter zero, radius 0, no glass texture, flags clear, progress 1.
    explicit ovGBSPRenderBehaviour_BecomingStarred(spTexture* crackTexture);

    // Draws the leaf's fading glass, then the part of the leaf inside the crack disc. Fatal without a
    // rendering info when the disc reaches the leaf.
    void Render(spxGBSPLeaf& leaf, spSurfaceProperties& surface, spxGBSPCurrentState& state,
                spxGBSPPrimitiveStream& stream) override;

    mlVector3D m_centre;
    float m_radius;
    spTexture* m_crackTexture;
    spTexture* m_glassTexture;
    bool m_drawn;
    bool m_incomplete;
    float m_progress;
    mlVector3D m_jitter;
};
