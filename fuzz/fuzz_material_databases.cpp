// library: orv_game orv_animation orv_physics_nodes
// Arbitrary bytes as the two creature material databases (the parameter sets and the assignment rules),
// read as the creature archive reads them: every set through its kind's Gather, every rule found its
// set, then the archive put on a small model (vertex attributes and material synthesis). A run must
// end in databases that do not load at worst, never in a crash, a read outside the data, a hang or a
// heap block left behind by the reading or the synthesis.
//
// Input: bytes 0-1 are the type database's length (little-endian, cut to what follows); its bytes
// follow, then the assignment database's. Both are text databases that may include the dictionary
// "m.tmd" of the disc's material types, written once.

#include "fuzz/FUZZ_Harness.h"

#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_MaterialAssignmentArchive.h"

#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/UT_DataAccess.h"
#include "render/device/SP_Material.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_VertexSet.h"
#include "shell/SH_Random.h"
#include "support/KSW_Trace.h"
#include "tests/game/support/OV_MaterialDatabases.h"
#include "tests/render/SP_TestVertexSet.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{

spTest::TestRenderDevice* g_device = nullptr;
shRandom* g_random = nullptr;
spTexture* g_textures[2] = {};

// A unit triangle (two elements, the second in the texture) named as given under the parent.
void AddMesh(spSceneNode& parent, const char* name, spTexture* texture, const spColor& diffuse)
{
    spVertexSet* set = g_device->CreateVertexSet(3, spVertexSet::Position | spVertexSet::Normal);
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup vertices(*set, spVertexSet::Write);
        const mlVector3D corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        for (int i = 0; i < 3; ++i)
        {
            vertices.m_position[i] = corners[i];
            vertices.m_normal[i] = mlVector3D(0, 0, 1);
        }
    }
    set->Unlock();
    const uint16_t list[3] = {0, 1, 2};
    auto* mesh = new spMeshSurface(set, new spFaceSet(spFaceSet::TriangleList, list, 3));
    spMaterial material = spMaterialDefault;
    material.m_diffuse = diffuse;
    mesh->CreateElement(new spFaceSet(spFaceSet::TriangleList, list, 3), material, texture);
    mesh->UpdateBoundingVolume();
    mesh->SetName(name);
    mesh->SetParent(&parent);
}

void Apply()
{
    ovMaterialAssignmentArchive archive;
    ovInitialiseMaterialAssignmentArchive(archive);
    for (const char* name : {"t", "a"})
    {
        dkDatabase database;
        if (utLoadDatabase(&database, name))
            archive.GatherFromAssignmentDatabase(database);
        database.Close();
    }
    dkDictionaryManager::RemoveAllDictionaries();

    spSceneNode root;
    root.SetName("MasterActorGroup");
    auto* body = new spSceneNode;
    body->SetName("Body");
    body->SetParent(&root);
    AddMesh(*body, "body01", g_textures[0], spColor(0.5f, 0.5f, 0.5f, 1.0f));
    AddMesh(*body, "Head", g_textures[1], spColorWhite);
    AddMesh(root, "shiny", g_textures[1], spColorWhite);
    archive.AssignVertexSetAttributes(root, "ZuvizBoss");
    archive.InitialiseMaterialSynthesis(root, "ZuvizBoss");
}

void WriteText(const char* name, const std::string& text)
{
    fuzz::HostFolder::Write(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void Setup()
{
    fuzz::HostFolder::Make("material-databases");
    kswSetTraceMask(0);
    g_device = new spTest::TestRenderDevice;
    spTest::UseMemoryVertexSets(*g_device);
    g_random = new shRandom;
    g_textures[0] = new spTexture("metalPlate", "metalPlate");
    g_textures[1] = new spTexture("REFLwater", "REFLwater");
    WriteText("m.tmd", ovTest::c_materialDictionaryText);
    // Everything made once on first use exists from here on: one glow, one rule.
    WriteText("t.tdb", ovTest::MaterialDatabaseText("SurfaceGlow",
                                                    {"\"MaterialIdentifier\"", "\"DistanceBetweenParticles\""},
                                                    {"NotDefault \"Halo\"\n\t\tNotDefault 0.25"}, "m.tmd"));
    WriteText("a.tdb", ovTest::MaterialDatabaseText("MaterialAssignment",
                                                    {"\"MaterialIdentifier\"", "\"MeshName\""},
                                                    {"NotDefault \"Halo\"\n\t\tNotDefault \"Body*\""}, "m.tmd"));
    Apply();
    // And what databases that do not load, empty or damaged, make once.
    static const uint8_t c_damaged[] = "\n";
    for (size_t bytes : {0, 1})
    {
        fuzz::HostFolder::Write("t.tdb", c_damaged, bytes);
        fuzz::HostFolder::Write("a.tdb", c_damaged, bytes);
        Apply();
    }
    g_device->Take();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    if (size < 2)
        return 0;
    size_t typeBytes = data[0] | (static_cast<size_t>(data[1]) << 8);
    data += 2;
    size -= 2;
    if (typeBytes > size)
        typeBytes = size;
    fuzz::HostFolder::Write("t.tdb", data, typeBytes);
    fuzz::HostFolder::Write("a.tdb", data + typeBytes, size - typeBytes);

    {
        // Every block the reading and the synthesis on the model take goes back; the test device's
        // call log, which grows with each vertex set made and dropped, goes with them.
        fuzz::HeapCheck check;
        Apply();
        g_device->Take();
    }
    return 0;
}
