#include "render/scene/SP_SceneManager.h"

uint32_t spSceneManager::s_defaultOptimisations = 0;
