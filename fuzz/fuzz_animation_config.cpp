// library: orv_game
// Arbitrary bytes as the pre-game phase's animation-manager configuration, in the form the first
// byte picks (odd: binary, read first, with a version-only text one to fall back on; even: text), or
// as a scene file that such a configuration names as a model ("model.sbin", prepared as the
// manager prepares every model): a start-up and shut-down must end with nothing loaded at worst,
// never in a crash, a read outside the data, a hang or a heap block left behind.

#include "fuzz/FUZZ_Harness.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_ModelArchive.h"

#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "tests/game/support/OV_MaterialDatabases.h"
#include "tests/render/SP_TestVertexSet.h"
#include "platform/host/HOST_Containers.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace
{

constexpr const char* c_folder = "userinterface/uidata/pregame/demo/";
constexpr const char* c_binary = "userinterface/uidata/pregame/demo/AnimManagerConfig.sbin";
constexpr const char* c_text = "userinterface/uidata/pregame/demo/AnimManagerConfig.stxt";

spTest::TestRenderDevice* g_device = nullptr;
shGameConfig* g_config = nullptr;

void WriteText(const char* name, const char* text)
{
    fuzz::HostFolder::Write(name, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

void Forget()
{
    kswString& name = spSceneNodeSerialisationState::classNameForLastUnsupportedNode;
    name.clear();
    hostShrinkToFit(name);
}

void Run()
{
    ovModelArchive models;
    ovAnimationManager::Startup(nullptr, false);
    ovAnimationManager::Shutdown();
    Forget();
}

void Setup()
{
    fuzz::HostFolder::Make("animation-config");
    char path[2 * fuzz::HostFolder::c_pathBytes];
    fuzz::HostFolder::PathOf(c_folder, path, sizeof(path));
    std::filesystem::create_directories(path);
    // The creature material databases the manager's start-up reads, empty.
    fuzz::HostFolder::PathOf("Material", path, sizeof(path));
    std::filesystem::create_directories(path);
    const std::string types = ovTest::MaterialDatabaseText("SurfaceGlow", {}, {});
    const std::string rules = ovTest::MaterialDatabaseText("MaterialAssignment", {}, {});
    WriteText("Material/CreatureMaterialType.tdb", types.c_str());
    WriteText("Material/CreatureMaterialAssignment.tdb", rules.c_str());
    WriteText("Material/CreatureMaterial.tmd", ovTest::c_materialDictionaryText);
    g_config = new shGameConfig;
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    g_device = new spTest::TestRenderDevice;
    spTest::UseMemoryVertexSets(*g_device);
    ovTransientOptions::SetGameContext(ovGameContext_PreGame);
    // Everything made once on first use exists from here on.
    WriteText(c_text, "Version:        \t2\n\n~IncludeDataFiles\n{\n\t\"model.sbin\"\n}\n");
    WriteText("model.sbin", "KELP");
    Run();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    if (size == 0)
        return 0;
    {
        fuzz::HeapCheck check;
        const uint8_t form = data[0] % 3;
        if (form == 2)
        {
            // A model named by a good configuration.
            fuzz::HostFolder::Erase(c_binary);
            WriteText(c_text, "Version:        \t2\n\n~IncludeDataFiles\n{\n\t\"model.sbin\"\n}\n");
            fuzz::HostFolder::Write("model.sbin", data + 1, size - 1);
        }
        else if (form == 1)
        {
            WriteText(c_text, "Version:        \t2\n");
            fuzz::HostFolder::Write(c_binary, data + 1, size - 1);
        }
        else
        {
            fuzz::HostFolder::Erase(c_binary);
            fuzz::HostFolder::Write(c_text, data + 1, size - 1);
        }
        Run();
        g_device->Take();
    }
    return 0;
}
