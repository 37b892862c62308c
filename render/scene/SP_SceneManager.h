#pragma once
// The scene manager: the list of live scenes, the default optimisation options applied to every
// scene file while it is read (the bits are those of the scene optimiser), and loading a scene file
// into a node tree.

#include "render/scene/SP_SceneSerialise.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class spScene;
class spSceneNode;

class spSceneManager
{
public:
    // Does nothing.
    static void Startup() {}
    // Deletes every registered scene; the list is empty afterwards.
    static void Shutdown();

    // The list of live scenes, in the order they registered.
    static void RegisterScene(spScene* scene);
    // Removes every entry equal to the scene.
    static void UnregisterScene(spScene* scene);
    static const std::vector<spScene*>& GetScenes() { return s_scenes; }

    // Strip the names of nodes that are not registered and not marked to keep their name.
    static constexpr uint32_t c_optionStripNames = 0x200000;

    static uint32_t GetDefaultOptimisations() { return s_defaultOptimisations; }
    static void SetDefaultOptimisations(uint32_t options) { s_defaultOptimisations = options; }

    // Reads the whole scene file (base name without extension) and returns its root, now the
    // caller's; null when the file does not open or the read fails. The third format is fatal.
    static spSceneNode* LoadSceneNode(const kswString& baseName, spSceneFileFormat format);

private:
    static uint32_t s_defaultOptimisations;
    static inline std::vector<spScene*> s_scenes;
};
