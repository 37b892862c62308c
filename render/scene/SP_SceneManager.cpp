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
    // The last scene gone, the list gives its storage back.
    if (s_scenes.empty())
        std::vector<spScene*>().swap(s_scenes);
}
