// library: orv_game
// A 200-node model (20 meshes of 24 vertices among 180 plain nodes) handed out by the model archive:
// its first load from its deflated zip archive on the host (open, inflate, read, optimise with 0x183),
// against a load from the cache while the source is out, which clones the tree. And the managed
// texture groups resolved for 50 clients of one model in Creature (the group placed once, then every
// client's state blocks compiled against the base state). Vertex sets are memory sets of a device
// that records nothing.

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
#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{

constexpr int c_nodes = 200;
constexpr int c_meshEvery = 10;
constexpr int c_meshVertices = 24;
constexpr int c_clients = 50;

// The base device with memory vertex sets, and nothing recorded.
class QuietDevice : public spRenderDeviceBase
{
public:
    spVertexSet* CreateVertexSet(int count, unsigned attributes) override
    {
        return spTest::MakeMemoryVertexSet(count, attributes);
    }
    void DeleteVertexSet(spVertexSet* set) override { spTest::DropMemoryVertexSet(set); }
};

void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// A zip archive of one deflated entry.
std::string Zip(const std::string& name, const std::string& data)
{
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string deflated(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
    stream.avail_out = static_cast<uInt>(deflated.size());
    deflate(&stream, Z_FINISH);
    deflated.resize(stream.total_out);
    deflateEnd(&stream);
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));

    std::string fields;
    Put(fields, 8, 2);
    Put(fields, 0, 4);
    Put(fields, crc, 4);
    Put(fields, static_cast<uint32_t>(deflated.size()), 4);
    Put(fields, static_cast<uint32_t>(data.size()), 4);
    Put(fields, static_cast<uint32_t>(name.size()), 2);
    Put(fields, 0, 2);
    std::string zip;
    Put(zip, 0x04034B50, 4);
    Put(zip, 20, 4);
    zip += fields + name + deflated;
    std::string central;
    Put(central, 0x02014B50, 4);
    Put(central, 20, 2);
    Put(central, 20, 2);
    Put(central, 0, 2);
    central += fields;
    central.append(10, '\0');
    Put(central, 0, 4);
    central += name;
    std::string end;
    Put(end, 0x06054B50, 4);
    Put(end, 0, 4);
    Put(end, 1, 2);
    Put(end, 1, 2);
    Put(end, static_cast<uint32_t>(central.size()), 4);
    Put(end, static_cast<uint32_t>(zip.size()), 4);
    Put(end, 0, 2);
    return zip + central + end;
}

spMeshSurface* Mesh(int seed)
{
    spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(
        c_meshVertices, spVertexSet::Position | spVertexSet::Normal | spVertexSet::TextureCoords);
    set->InitialiseDefaultAttributes();
    {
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
    Setting()
    {
        char pattern[] = "/tmp/orv-bench-models-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        m_folder = pattern;
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s", m_folder.c_str());
        hostSettings::Set(settings);
        g_kswUseFinalMedia = false;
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
            if (i % 20 == 1)
                group = node;
        }
        std::vector<char> buffer(1 << 20);
        hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
        hrSerialiser s(&stream);
        root.Serialise(s);
        std::ofstream(m_folder + "/model.zip", std::ios::binary)
            << Zip("model.sbin", std::string(buffer.data(), static_cast<size_t>(stream.Tell())));
    }
    ~Setting() { std::filesystem::remove_all(m_folder); }

private:
    std::string m_folder;
    QuietDevice m_device;
    spVideoMemoryPartition m_partition{nullptr};
    shGameConfig m_config;
};

void Set()
{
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
        archive.ReleaseAndRemoveFromCache(*model);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModelFirstLoadFromZip)->Unit(benchmark::kMicrosecond);

void BM_ModelLoadFromCache(benchmark::State& state)
{
    Set();
    ovModelArchive archive;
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
    if (archive.GetManagedClientCount() != c_clients)
        state.SkipWithError("the clients did not load");
    for (auto _ : state)
        archive.ResolveManagedTextureGroups();
    state.SetItemsProcessed(state.iterations() * c_clients);
    for (spSceneNode* client : clients)
        archive.ReleaseModel(*client);
}
BENCHMARK(BM_ResolveManagedTextureGroups50Clients)->Unit(benchmark::kMicrosecond);

} // namespace
