// library: orv_game
// The game animation manager's start-up in the pre-game phase over 20 animated models, each a
// deflated zip archive on the host holding the main scene file and 7 detail levels (a prototype over
// a god node with one mesh of 24 vertices): the configuration read, 160 scene files loaded, 20
// detail managers built and every model prepared. The shut-down that follows each start is not timed.
// Vertex sets are memory sets of a device that records nothing.

#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_QuietDevice.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/frontend/saves/OV_TransientOptions.h"

#include "animation/BK_AnimationActor.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_VertexSet.h"
#include "tests/game/support/OV_MaterialDatabases.h"
#include "tests/render/SP_TestVertexSet.h"

#include "shell/SH_GameConfig.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr int c_models = 20;
constexpr int c_firstActor = 2;
constexpr int c_meshVertices = 24;

spMeshSurface* Mesh()
{
    spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(
        c_meshVertices, spVertexSet::Position | spVertexSet::Normal | spVertexSet::TextureCoords);
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < c_meshVertices; ++i)
        {
            group.m_position[i] = mlVector3D(static_cast<float>(i % 4), static_cast<float>(i / 4), 0.0f);
            group.m_normal[i] = mlVector3D(0, 0, 1);
            group.m_textureCoords[i] = mlVector2D(0.1f * static_cast<float>(i), 0.5f);
        }
    }
    set->Unlock();
    std::vector<uint16_t> list;
    for (int q = 0; q + 5 < c_meshVertices; q += 4)
        for (int k : {0, 1, 4, 4, 1, 5})
            list.push_back(static_cast<uint16_t>(q + k));
    auto* mesh = new spMeshSurface(
        set, new spFaceSet(spFaceSet::TriangleList, list.data(), static_cast<int>(list.size())));
    mesh->SetName("body");
    mesh->UpdateBoundingVolume();
    return mesh;
}

// A scene file of the root name holding "AnimProto_<actor>" over a god node with one mesh.
std::string ModelFile(const std::string& root, const std::string& actor)
{
    spSceneNode top;
    top.SetName(root.c_str());
    spSceneNode* prototype = bkAnimationPrototypeMaker::CreateInstance();
    prototype->SetName(("AnimProto_" + actor).c_str());
    prototype->SetParent(&top);
    auto* god = new spSceneNode;
    god->SetName("god");
    god->SetParent(prototype);
    Mesh()->SetParent(god);
    std::vector<char> buffer(1 << 16);
    hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    {
        hrSerialiser s(&stream);
        top.Serialise(s);
    }
    return std::string(buffer.data(), static_cast<size_t>(stream.Tell()));
}

// The host folder with the configuration and the 20 archives, the device, the factory and the game
// configuration, made once.
class Setting
{
public:
    Setting() : m_folder("animation-manager")
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        ovTransientOptions::SetGameContext(ovGameContext_PreGame);
        std::string config = "Version:        \t2\n\n~IncludeDataFiles\n{\n";
        for (int id = c_firstActor; id < c_firstActor + c_models; ++id)
        {
            const std::string actor = ovAnimationManager::c_ActorNames[id];
            benchZipWriter zip;
            for (int level = -1; level < ovAnimationManager::c_maxDetailLevels; ++level)
            {
                char name[64];
                if (level < 0)
                    std::snprintf(name, sizeof(name), "%s", actor.c_str());
                else
                    std::snprintf(name, sizeof(name), "%s%02d", actor.c_str(), level);
                const std::string scene = ModelFile(name, actor);
                zip.Add(std::string(name) + ".sbin", benchDeflate(scene), 8, benchCrc(scene), scene.size());
            }
            zip.WriteTo(m_folder.Path() + "/" + actor + ".zip");
            config += "\t\"" + actor + ".zip\"\n";
        }
        const std::string folder = m_folder.Path() + "/userinterface/uidata/pregame/demo";
        std::filesystem::create_directories(folder);
        m_folder.Write("userinterface/uidata/pregame/demo/AnimManagerConfig.stxt", config + "}\n");
        ovTest::WriteEmptyMaterialDatabases(m_folder.Path());
    }

private:
    benchHostFolder m_folder;
    benchQuietDevice m_device;
    shGameConfig m_config;
};

void BM_AnimationManagerStartup20ModelsOf7Details(benchmark::State& state)
{
    static Setting s_setting;
    for (auto _ : state)
    {
        ovAnimationManager::Startup(nullptr, false);
        state.PauseTiming();
        const bool loaded = ovAnimationManager::GetLoadedScenes().size() == c_models &&
                            ovAnimationManager::GetLodManager(c_firstActor) != nullptr;
        ovAnimationManager::Shutdown();
        state.ResumeTiming();
        if (!loaded)
        {
            state.SkipWithError("the models did not load");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * c_models);
}
BENCHMARK(BM_AnimationManagerStartup20ModelsOf7Details)->Unit(benchmark::kMillisecond);

} // namespace
