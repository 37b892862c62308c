/*
 * Tracks live scenes by address and loads scene files by driving a stream connection to its end
 * within one call. Shutdown empties the list by deleting scenes, whose destructors in turn call
 * back into UnregisterScene.
 */
#include "render/scene/SP_SceneManager.h"

#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneStreamConnection.h"

#include "support/KSW_Fatal.h"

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

void spSceneManager::Shutdown()
{
    // Each scene unregisters itself as it goes; the first entry is taken afresh every time.
    while (!s_scenes.empty())
    {
        spScene* scene = s_scenes.front();
        delete scene;
        // Usually finds nothing left to remove; it ensures that the list shrinks on each pass, so
        // the loop ends.
        UnregisterScene(scene);
    }
}

spSceneNode* spSceneManager::LoadSceneNode(const kswString& baseName, spSceneFileFormat format)
{
    if (format == spSceneFileFormat_Ninja)
        KSW_FATAL("spSceneManager::LoadSceneNode() -- spSceneFileFormat_Ninja not supported");
    auto* connection = new spSceneStreamConnection(baseName, format);
    if (connection->GetStatus() == spSceneStreamStatus_NotOpened)
    {
        delete connection;
        return nullptr;
    }
    // Blocks the caller until the load has finished or failed.
    while (!connection->IsFinished())
        connection->Update();
    // Fetched before the connection goes.
    spSceneNode* root = connection->GetSceneNode();
    delete connection;
    return root;
}
