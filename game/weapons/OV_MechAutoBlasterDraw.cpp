/*
 * Passes the bolt on as a single cylinder sprite, turning the relative along vector into the
 * absolute end point which that call expects.
 */
#include "game/weapons/OV_MechAutoBlasterDraw.h"

#include "game/materials/OV_SimplePrimitives.h"

void ovDrawMechAutoBlasterProjectile(const mlVector3D& start, const mlVector3D& along, float,
                                     const ovGenericInterfaceReduced_RenderStateBlock* block)
{
    ovSimplePrimitives::DrawCylinderSprite(start, start + along, c_ovMechAutoBlasterBoltWidth,
                                           c_ovMechAutoBlasterBoltColour, block);
}
