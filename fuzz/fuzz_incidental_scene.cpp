// library: orv_game
// Arbitrary bytes as a level's incidental prototype file and its "IncidentalScene" database: the
// in-game scene reads the prototypes, gathers the objects (with the logics built so far), runs ten
// steps and culls (a camera's rendering info up, as the view has it), takes a message, and is reset
// and gathered again. Damage ends the reading, never a crash, a read outside the data or a hang. The
// turret's gun comes from a pool of recording weapons larger than any input can place turrets.
//
// Beside them stand prototypes of the streamlined scenery classes (each with an information node
// whose texts are cut from the input's bytes, children named by prefixes and those texts, and a
// broken scene of pieces) with an object of each class; every text and every fixed event name of
// those classes is fired between the steps, and a "DistortQueenRailing" message of a text before
// each step.
//
// Input: bytes 0-1 are the prototype file's length (little-endian, cut to what follows); its bytes
// follow, then the text database's, read over a fixed dictionary of the object record. The
// information texts are cut from the same bytes, from the last backwards: a length byte (below 16),
// then that many bytes.

#include "fuzz/FUZZ_Harness.h"
#include "tests/game/support/OV_TestWeapons.h"
#include "tests/render/SP_TestVertexSet.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalObjectFactory.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"

#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneTraversal.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Trace.h"

#include <cstdint>
#include <string>
#include <vector>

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

// The streamlined classes and every information key they read.
const char* const c_classes[] = {"door",     "animdoor",     "swingdoor",  "lift",      "train",
                                 "Strain",   "trigger",      "barrier",    "dBarrier",  "animloopplay",
                                 "alienTrain", "liftcrane", "destructobridge", "QueenRailing"};
const char* const c_keys[] = {"OpenRadius", "LockByDefault", "LockEvent", "UnlockEvent",  "TrainID",   "MoveLift",
                              "Delay",      "EventName",     "Explode",   "TriggerEvent", "OffEvent", "BarrierNumber",
                              "LiftName"};
const char* const c_fixedEvents[] = {"TrainOneIn",   "TrainOneOut", "TrainTwoIn",    "TrainTwoOut",
                                     "TrainThreeIn", "MoveLift",    "Incidental",    "TrainIn",
                                     "TrainReset",   "TrainEarlyOut", "DestroyBridge", "DestroyBridgeEarlyOut"};
// Children of every prototype, each named by a prefix and a text of the input and placed by the
// text's first bytes: bridge pieces, railing posts and rails, collision and sound nodes.
const char* const c_childPrefixes[] = {"Bit_", "Bit_", "railpostv", "railpostv", "railpostv", "rail",
                                       "CollGeo_", "BridgePile", "sound_null"};

// Cuts texts from the input's bytes, from the last backwards.
class Texts
{
public:
    Texts(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}
    std::string Next()
    {
        if (m_left == 0)
            return std::string();
        size_t length = m_data[--m_left] % 16u;
        std::string text;
        while (length-- > 0 && m_left > 0)
        {
            const char c = static_cast<char>(m_data[--m_left]);
            text += c != '\0' ? c : ' ';
        }
        return text;
    }

private:
    const uint8_t* m_data;
    size_t m_left;
};

// A prototype per class, its information node's texts cut from the bytes, and an object of each;
// the texts, to fire.
void AddStreamlined(ovIncidentalSceneInGame& scene, Texts& texts, std::vector<std::string>& fired)
{
    scene.ReserveStreamlinedObjects(scene.StreamlinedObjectCount() + static_cast<int>(std::size(c_classes)));
    for (const char* className : c_classes)
    {
        const std::string name = std::string("fz_") + className;
        if (scene.PrototypeIndex(name.c_str()) < 0)
        {
            ovIncidentalPrototype prototype;
            prototype.SetName(name.c_str());
            prototype.m_boundingBox = spBoundingBox(mlVector3D(-1, -1, 0), mlVector3D(1, 1, 2));
            prototype.m_scene = new spSceneNode;
            auto* information = new spInformationNode;
            information->SetName("FuzzInfo");
            for (const char* key : c_keys)
            {
                const std::string text = texts.Next();
                information->GetString(kswString(key)) = text.c_str();
                fired.push_back(text);
            }
            information->SetParent(prototype.m_scene);
            for (const char* prefix : c_childPrefixes)
            {
                const std::string text = texts.Next();
                auto* child = new spSceneNode;
                child->SetName((prefix + text).c_str());
                const auto at = [&text](size_t i) {
                    return i < text.size() ? static_cast<float>(static_cast<int8_t>(text[i])) * 0.25f : 0.0f;
                };
                child->SetPosition(mlVector3D(at(0), at(1), at(2)));
                child->SetParent(prototype.m_scene, spSceneNode::c_last);
            }
            auto* broken = new spSceneNode;
            for (int i = 0; i < 3; ++i)
                (new spSceneNode)->SetParent(broken);
            prototype.m_alternativeScenes[0] = broken;
            prototype.m_alternativeSceneCount = 1;
            scene.Prototypes().Add(prototype);
        }
        dkObject record;
        record.SetTypeName("IncidentalObject");
        utWrite(record, "Prototype", kswString(name.c_str()));
        utWrite(record, "PrototypeIdentifier", kswString("FuzzInfo"));
        if (ovIncidentalObjectStreamlined* object = ovIncidentalObjectFactory::CreateInstance(className, &record, scene))
            scene.AddStreamlinedObject(*object);
    }
}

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
    // The game's random sequence, which shattering draws from; the scenery's sounds and debris; the
    // turret's guns.
    static shGameConfig s_config;
    static shRandom s_random;
    static ovTest::RecordingWeapons s_guns;
    s_guns.Start({ovWeaponSystem::WeaponType_Minigun}, 1, 1, 4096);
    ovGame::SetStepTime(1.0f / 30.0f);
    ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
    ovSoundList::SetSoundIDNames();
    ovSoundZoneManager::Startup();
    ovOneShotSoundPlayer::Startup();
    ovLoopingSoundPlayer::Startup();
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

void Run(ovIncidentalSceneInGame& scene, dkDatabase& database, Texts texts)
{
    spDisplayListPerNode list{64};
    spDisplayList* lists[1] = {&list};
    spSceneTraversalInfo info(lists, 1, *s_viewport, 0, 0, *s_camera);
    info.PushMatrix(mlMatrix3x4Identity);
    const ovRenderingInfo rendering(*s_display, nullptr, 0);
    scene.Gather(database);
    scene.CompileStreamlinedStateBlocks();
    std::vector<std::string> fired;
    AddStreamlined(scene, texts, fired);
    for (const char* name : c_fixedEvents)
        fired.emplace_back(name);
    for (int step = 0; step < 10; ++step)
    {
        if (step < static_cast<int>(fired.size()))
            for (size_t i = static_cast<size_t>(step); i < fired.size(); i += 10)
                ovEvent::TriggerEvent(fired[i].c_str(), nullptr);
        // The Queen's swipes, of any text.
        ovSendIncidentalMessage(("DistortQueenRailing " + texts.Next()).c_str());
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
            const Texts texts(data, size);
            Run(scene, database, texts);
            scene.DestroyAllObjects();
            scene.ReleaseEvent();
            scene.CreateEvent();
            Run(scene, database, texts);
        }
        database.Close();
    }
    scene.DestroyAllObjects();
    scene.Shutdown();
    ovLoopingSoundPlayer::s_instance->ClearLevelData();
    dkDictionaryManager::RemoveAllDictionaries();
    return 0;
}
