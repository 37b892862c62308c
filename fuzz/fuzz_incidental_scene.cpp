// library: orv_game
// Arbitrary bytes as a level's incidental prototype file and its "IncidentalScene" database: the
// in-game scene reads the prototypes, gathers the objects (with the logics built so far), runs ten
// steps and culls (a camera's rendering info up, as the view has it), takes a message, and is reset
// and gathered again. Damage ends the reading, never a crash, a read outside the data or a hang. The
// turret's gun comes from a pool of recording weapons larger than any input can place turrets.
//
// Input: bytes 0-1 are the prototype file's length (little-endian, cut to what follows); its bytes
// follow, then the text database's, read over a fixed dictionary of the object record.

#include "fuzz/FUZZ_Harness.h"
#include "tests/game/support/OV_TestWeapons.h"
#include "tests/render/SP_TestVertexSet.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/materials/OV_RenderingInfo.h"

#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneTraversal.h"
#include "shell/SH_Random.h"
#include "support/KSW_Trace.h"

#include <cstdint>

namespace
{

// The camera the culls look through, and the display the rendering info reads it from.
spCamera* s_camera = nullptr;
spViewport* s_viewport = nullptr;
spSceneDisplay* s_display = nullptr;

const uint8_t c_dictionary[] = "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~IncidentalObject\n\t{\n"
                               "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                               "\t\tQuaternion \"False\" \"Rotation\" 1 0 0 0 \"\"\n"
                               "\t\tFloat \"False\" \"Scale\" 1 \"\"\n"
                               "\t\tString \"False\" \"Prototype\" \"\" \"\"\n"
                               "\t\tString \"False\" \"Culler\" \"\" \"\"\n"
                               "\t\tString \"False\" \"Updater\" \"\" \"\"\n"
                               "\t\tString \"False\" \"Collision\" \"\" \"\"\n"
                               "\t\tString \"False\" \"MessageHandler\" \"\" \"\"\n"
                               "\t\tInteger \"False\" \"LodIndex\" 0 \"\"\n"
                               "\t\tString \"False\" \"StreamlinedClass\" \"\" \"\"\n"
                               "\t\tInteger \"False\" \"Priority\" 0 \"\"\n\t}\n}\n";

void Setup()
{
    fuzz::HostFolder::Make("incidentals");
    kswSetTraceMask(0);
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    // Meshes read their vertex sets into memory.
    static spTest::TestRenderDevice s_device;
    spTest::UseMemoryVertexSets(s_device);
    ovEvent::Startup();
    ovCollisionManager::Startup();
    // The game's random sequence, which shattering draws from.
    static shRandom s_random;
    static ovTest::RecordingWeapons s_guns;
    s_guns.Start({ovWeaponSystem::WeaponType_Minigun}, 1, 1, 4096);
    fuzz::HostFolder::Write("incidental.tmd", c_dictionary, sizeof(c_dictionary) - 1);
    auto* world = new spScene;
    s_camera = new spCamera;
    s_camera->SetParent(world);
    s_viewport = new spViewport;
    s_viewport->SetScreenRect(spDeviceRect(0, 0, 640, 448));
    s_display = new spSceneDisplay;
    s_display->SetViewport(s_viewport);
    s_display->SetCamera(s_camera);
}

void Run(ovIncidentalSceneInGame& scene, dkDatabase& database)
{
    spDisplayListPerNode list{64};
    spDisplayList* lists[1] = {&list};
    spSceneTraversalInfo info(lists, 1, *s_viewport, 0, 0, *s_camera);
    info.PushMatrix(mlMatrix3x4Identity);
    const ovRenderingInfo rendering(*s_display, nullptr, 0);
    scene.Gather(database);
    scene.CompileStreamlinedStateBlocks();
    for (int step = 0; step < 10; ++step)
    {
        scene.Update();
        list.Clear();
        spSceneTraversalInfo::SetTraversalInfo(&info);
        scene.Cull();
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
    }
    ovSendIncidentalMessage("shatter all of it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    if (size < 2 || size > (1u << 20))
        return 0;
    size_t prototypeBytes = data[0] | (static_cast<size_t>(data[1]) << 8);
    data += 2;
    size -= 2;
    if (prototypeBytes > size)
        prototypeBytes = size;
    fuzz::HostFolder::Write("scene.tdb", data + prototypeBytes, size - prototypeBytes);

    ovIncidentalSceneInGame scene;
    scene.Startup();
    {
        hrBinaryMemoryInputStream stream(const_cast<uint8_t*>(data), static_cast<int>(prototypeBytes));
        if (stream.Good())
        {
            hrSerialiser s(&stream);
            if (s.Good())
                scene.SerialisePrototypeSet(s, false);
        }
    }
    {
        dkDatabase database;
        if (database.Open("scene.tdb", false, true))
        {
            Run(scene, database);
            scene.DestroyAllObjects();
            scene.ReleaseEvent();
            scene.CreateEvent();
            Run(scene, database);
        }
        database.Close();
    }
    scene.DestroyAllObjects();
    scene.Shutdown();
    dkDictionaryManager::RemoveAllDictionaries();
    return 0;
}
