#pragma once
// What the Zazadi fight's effects share: the game's uniform draw and their owned drawing blocks.

#include "game/materials/OV_RenderStateBlock.h"

#include "render/device/SP_RenderDevice.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

// A uniform draw in [0, 1] from the game's random source; 0 without one.
float ovZazadiRandomUnit();

// The game's next 16-bit draw scaled to 0 .. n - 1; 0 without a random source.
uint32_t ovZazadiRandomBelow(uint32_t n);

// The camera-local axis turned into the world by the first view's camera; the axis itself without one.
mlVector3D ovZazadiCameraAxis(const mlVector3D& local);
// Where the first view shows the world point, for the trace; false without a view.
bool ovZazadiShowsAt(const mlVector3D& world, float& x, float& y);
// The refresh the display is at, for the trace.
unsigned long long ovZazadiRefresh();

// An owned block on the effect texture of that name (none for null), bilinear and modulated, depth
// writes off.
std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock>
ovZazadiEffectBlock(const char* texture, spPixelBlendMode blendMode, bool depthTest);

class ovParticleEmitterBehaviour;

// A trail's release switched off and stilled, so that its live particles fade by themselves; nothing
// for null or a trail without a stem.
void ovZazadiStopTrail(ovParticleEmitterBehaviour* trail);
