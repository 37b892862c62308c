// library: orv_game
// A 200-node model (20 meshes of 24 vertices among 180 plain nodes) handed out by the model archive:
// its first load from its deflated zip archive on the host (open, inflate, read, optimise with 0x183),
// against a load from the cache while the source is out, which clones the tree. And the managed
// texture groups resolved for 50 clients of one model in Creature (the group placed once, then every
// client's state blocks compiled against the base state). Vertex sets are memory sets of a device
// that records nothing.

#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_QuietDevice.h"

#include "game/materials/OV_ModelArchive.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_VideoMemory.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_VertexSet.h"
#include "tests/render/SP_TestVertexSet.h"

#include "shell/SH_GameConfig.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

// The root counts as one of c_nodes, so the building loop starts at 1 and adds 199 nodes below it.
// A node whose index is a multiple of c_meshEvery is a mesh; the others are plain.
constexpr int c_nodes = 200;
constexpr int c_meshEvery = 10;
constexpr int c_meshVertices = 24;
constexpr int c_clients = 50;

// Lays the vertices out four to a row, six rows for 24 vertices, in the plane z = seed, so meshes
// with different seeds hold different data. The vertex set comes from the current render device,
// so one must exist before the call. The caller gets a new mesh and has to hang it in a tree.
spMeshSurface* Mesh(int seed)
{
    spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(
        c_meshVertices, spVertexSet::Position | spVertexSet::Normal | spVertexSet::TextureCoords);
    set->InitialiseDefaultAttributes();
    {
        // The iterators have a block of their own so that they are gone before the set is
        // unlocked.
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < c_meshVertices; ++i)
        {
            group.m_position[i] =
                mlVector3D(static_cast<float>(i % 4), static_cast<float>(i / 4), static_cast<float>(seed));
            group.m_normal[i] = mlVector3D(0, 0, 1);
            group.m_textureCoords[i] = mlVector2D(0.1f * static_cast<float>(i), 0.5f);
        }
    }
    set->Unlock();
    std::vector<uint16_t> list;
    // Two triangles join the first two columns of a row to the next row: q = 0 gives 0, 1, 4 and
    // 4, 1, 5. The bound lets q reach 16, whose highest index is 21, and stops it at 20, which
    // would need vertex 25. That makes 5 quads and 30 indices.
    for (int q = 0; q + 5 < c_meshVertices; q += 4)
        list.insert(list.end(), {static_cast<uint16_t>(q), static_cast<uint16_t>(q + 1),
                                 static_cast<uint16_t>(q + 4), static_cast<uint16_t>(q + 4),
                                 static_cast<uint16_t>(q + 1), static_cast<uint16_t>(q + 5)});
    auto* mesh = new spMeshSurface(
        set, new spFaceSet(spFaceSet::TriangleList, list.data(), static_cast<int>(list.size())));
    mesh->UpdateBoundingVolume();
    return mesh;
}

// The host folder with "model.zip", the device, the factory and the game configuration, made once.
class Setting
{
public:
    // The members are built before this body runs, in the order they are declared, so the device
    // is already there when Mesh asks for the current one.
    Setting() : m_folder("models")
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        g_videoMemoryUserPartition = &m_partition;
        m_device.SetVideoPartition(&m_partition);

        spSceneNode root;
        root.SetName("model");
        spSceneNode* group = &root;
        for (int i = 1; i < c_nodes; ++i)
        {
            spSceneNode* node = i % c_meshEvery == 0 ? Mesh(i) : new spSceneNode;
            node->SetPosition(mlVector3D(static_cast<float>(i), 0, 0));
            node->SetParent(group);
            // The parent moves on after nodes 1, 21, 41 and so on up to 181: nodes 2 to 21 hang
            // under node 1, nodes 22 to 41 under node 21. None of these indices is a multiple of
            // 10, so a group is a plain node.
            if (i % 20 == 1)
                group = node;
        }
        // The buffer is fixed at 1 MiB, so a larger tree would need a larger one. Only the bytes
        // up to Tell() go into the archive.
        std::vector<char> buffer(1 << 20);
        hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
        hrSerialiser s(&stream);
        root.Serialise(s);
        const std::string scene(buffer.data(), static_cast<size_t>(stream.Tell()));
        benchZipWriter zip;
        // Method 8 is deflate in the ZIP format. The checksum and the last size are those of the
        // uncompressed scene, which the format records beside the packed data.
        zip.Add("model.sbin", benchDeflate(scene), 8, benchCrc(scene), scene.size());
        zip.WriteTo(m_folder.Path() + "/model.zip");
    }

private:
    benchHostFolder m_folder;
    benchQuietDevice m_device;
    spVideoMemoryPartition m_partition{nullptr};
    shGameConfig m_config;
};

void Set()
{
    // Built on the first call only, so the benchmark that runs first pays for it, ahead of its
    // timed loop.
    static Setting s_setting;
}

const ovModelDescription c_model("model", "", 16, ovManagedNodeType_None);

void BM_ModelFirstLoadFromZip(benchmark::State& state)
{
    Set();
    ovModelArchive archive;
    for (auto _ : state)
    {
        spSceneNode* model = archive.Load(c_model);
        state.PauseTiming();
        if (model == nullptr)
        {
            state.SkipWithError("the model did not load");
            break;
        }
        // Dropping the model from the cache, with the timer stopped, sends the next Load back to
        // the zip.
        archive.ReleaseAndRemoveFromCache(*model);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModelFirstLoadFromZip)->Unit(benchmark::kMicrosecond);

void BM_ModelLoadFromCache(benchmark::State& state)
{
    Set();
    ovModelArchive archive;
    // The source stays out for the whole run, which is what makes each Load in the loop clone; it
    // is released last.
    spSceneNode* source = archive.Load(c_model);
    if (source == nullptr)
    {
        state.SkipWithError("the model did not load");
        return;
    }
    for (auto _ : state)
    {
        spSceneNode* clone = archive.Load(c_model);
        state.PauseTiming();
        archive.ReleaseModel(*clone);
        state.ResumeTiming();
    }
    state.counters["nodes"] = ovSceneNodeUtil::CountChildNodes(*source);
    archive.ReleaseModel(*source);
}
BENCHMARK(BM_ModelLoadFromCache)->Unit(benchmark::kMicrosecond);

void BM_ResolveManagedTextureGroups50Clients(benchmark::State& state)
{
    Set();
    spSceneNode scene;
    ovSceneTreeManager manager(scene, false, false);
    ovModelArchive archive;
    const ovModelDescription managed("model", "", 272, ovManagedNodeType_Creature);
    std::vector<spSceneNode*> clients;
    for (int i = 0; i < c_clients; ++i)
        if (spSceneNode* client = archive.Load(managed))
            clients.push_back(client);
    // A load that returned null is not in clients, and this count catches it. An error set here
    // makes the loop below run no iterations, while control still reaches the releases.
    if (archive.GetManagedClientCount() != c_clients)
        state.SkipWithError("the clients did not load");
    for (auto _ : state)
        archive.ResolveManagedTextureGroups();
    // One resolve counts as 50 items, so the reported rate is in clients.
    state.SetItemsProcessed(state.iterations() * c_clients);
    for (spSceneNode* client : clients)
        archive.ReleaseModel(*client);
}
BENCHMARK(BM_ResolveManagedTextureGroups50Clients)->Unit(benchmark::kMicrosecond);

} // namespace
