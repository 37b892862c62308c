#pragma once
// For benchmarks of the menus' 3D scenes: the console device drawing into a video-memory partition of
// its own, the scene-node factory with the engine's node types and the animation manager, for as long
// as the world lives; test-made scene nodes; a node written as a scene file in a zip archive.

#include "bench/BENCH_HostFolder.h"

#include "animation/BK_AnimationManager.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/device/SP_Immediate.h"
#include "render/device/SP_VideoMemory.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <string>

class benchUiWorld
{
public:
    explicit benchUiWorld(spRenderDevice_PlayStation2& device)
        : m_device(device), m_saved(device.GetVideoPartition())
    {
        spImmediate::SetDevice(&device);
        device.SetVideoPartition(&m_partition);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
    }
    ~benchUiWorld()
    {
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        m_device.SetVideoPartition(m_saved);
        spImmediate::SetDevice(nullptr);
    }
    benchUiWorld(const benchUiWorld&) = delete;
    benchUiWorld& operator=(const benchUiWorld&) = delete;

private:
    spRenderDevice_PlayStation2& m_device;
    spVideoMemoryPartition* const m_saved;
    spVideoMemoryPartition m_partition{nullptr};
};

// A node of the name, the parent's last child.
inline spSceneNode* benchNode(const char* name, spSceneNode* parent)
{
    auto* node = new spSceneNode;
    node->SetName(name);
    node->SetParent(parent, spSceneNode::c_last);
    return node;
}

// The node serialised as the scene file "<name>.sbin", stored in the zip archive "<folder>/<name>.zip".
inline void benchWriteSceneZip(spSceneNode& node, const std::string& folder, const std::string& name)
{
    std::string scene(1 << 16, '\0');
    hrBinaryMemoryOutputStream out(scene.data(), static_cast<int>(scene.size()));
    {
        hrSerialiser ser(&out);
        node.Serialise(ser);
    }
    scene.resize(static_cast<size_t>(out.Tell()));
    std::filesystem::create_directories(folder);
    benchZipWriter zip;
    zip.Add(name + ".sbin", scene, 0, benchCrc(scene), scene.size());
    zip.WriteTo(folder + "/" + name + ".zip");
}
