#pragma once
// The mech auto-blaster's bolt as a thin band, shared by the bouncing bolt effect.

#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

// Packed colour (alpha, red, green, blue) of the bolt's band.
inline constexpr uint32_t c_ovMechAutoBlasterBoltColour = 0xFF329898u;
inline constexpr float c_ovMechAutoBlasterBoltWidth = 0.025f;

// A band of half-width 0.025 from start to start + along through the block; the age does not change it.
void ovDrawMechAutoBlasterProjectile(const mlVector3D& start, const mlVector3D& along, float age,
                                     const ovGenericInterfaceReduced_RenderStateBlock* block);
