#include "game/core/OV_Game.h"

float ovGame::s_stepTime = 1.0f / 30.0f;
