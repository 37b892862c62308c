#pragma once
// A flickering burst of light in the screen's plane: 64 thin streaks at fresh random angles and
// lengths every call around a small bright core. Drawn at once; only while rendering.

#include "render/device/SP_RenderDevice.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

// The streaks with the block, reaching out to the size, each faded by its own draw; then the core disc
// (radius 1.05 × 0.025 × size) untextured in the streaks' blend, its alpha 1.5 × the colour's, at most
// opaque. Fatal without a current rendering info.
void ovDrawRandomFlare(const mlVector3D& position, float size, const spColor& colour,
                       const ovGenericInterfaceReduced_RenderStateBlock* block);

// The 4-vertex strip of a screen-facing streak at the angle: its outer edge at the outer radius, half
// width either side, narrowing by the inner length towards the centre; texture u across, v 0 outside.
void ovScreenStreakStrip(spPrimitiveVertex* strip, const mlVector3D& centre, float angle, float halfWidth,
                         float outer, float inner, uint32_t colour, const mlVector3D& right,
                         const mlVector3D& up);

// The 34-vertex strip of a screen-facing disc of 16 segments: rim and centre alternately, the first
// pair again at the end; texture coordinates 0.
void ovScreenDiscStrip(spPrimitiveVertex* strip, const mlVector3D& centre, float radius, uint32_t colour,
                       const mlVector3D& right, const mlVector3D& up);
