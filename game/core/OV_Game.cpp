#include "game/core/OV_Game.h"

float ovGame::s_stepTime = 1.0f / 30.0f;
int32_t ovGame::s_simulationFrameCounter = 0;
bool ovGame::s_paused = false;
