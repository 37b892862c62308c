#include "game/cutscene/OV_CutSceneSystem.h"

bool ovCutSceneSystem::s_cutSceneActive = false;
