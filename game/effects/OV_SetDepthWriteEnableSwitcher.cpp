/*
 * Brackets the drawing of a subtree: depth writing is set through the shared render-state
 * environment before it and reset after it, each step looking the environment up afresh.
 */
#include "game/effects/OV_SetDepthWriteEnableSwitcher.h"

#include "game/materials/OV_RegulatedRenderState.h"

void ovSetDepthWriteEnableSwitcher::PreRenderTree()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, true);
}

void ovSetDepthWriteEnableSwitcher::PostRenderTree()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}
