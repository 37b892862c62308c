#include "game/cutscene/OV_CutSceneSystem.h"

bool ovCutSceneSystem::s_up = false;
bool ovCutSceneSystem::s_cutSceneActive = false;

void ovCutSceneSystem::Startup()
{
    s_up = true;
}

void ovCutSceneSystem::Shutdown()
{
    s_up = false;
}

void ovCutSceneSystem::Update(float) {}
