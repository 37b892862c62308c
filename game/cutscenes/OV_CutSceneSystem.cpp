/*
 * Startup raises and Shutdown clears one static flag; Update does nothing.
 */
#include "game/cutscenes/OV_CutSceneSystem.h"

bool ovCutSceneSystem::s_up = false;

void ovCutSceneSystem::Startup()
{
    s_up = true;
}

void ovCutSceneSystem::Shutdown()
{
    s_up = false;
}

void ovCutSceneSystem::Update(float) {}
