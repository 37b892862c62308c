#include "render/scene/SP_SceneManager.h"

#include <algorithm>

uint32_t spSceneManager::s_defaultOptimisations = 0;

void spSceneManager::RegisterScene(spScene* scene)
{
    s_scenes.push_back(scene);
}

void spSceneManager::UnregisterScene(spScene* scene)
{
    s_scenes.erase(std::remove(s_scenes.begin(), s_scenes.end(), scene), s_scenes.end());
}
