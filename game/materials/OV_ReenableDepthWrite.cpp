/*
 * The draw asks the current environment for a depth-write reset and does nothing when there is no
 * environment.
 */
#include "game/materials/OV_ReenableDepthWrite.h"

#include "game/materials/OV_RegulatedRenderState.h"

ovReenableDepthWrite::ovReenableDepthWrite()
{
    SetAttribute(0x1, true);
}

void ovReenableDepthWrite::Render()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}
