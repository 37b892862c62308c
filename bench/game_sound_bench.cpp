// library: orv_game
// One frame of the game's sound layer in a busy level: 50 sound zones (nested reverb rooms and
// occluding boxes with bands), all 100 looping slots taken by the level's points, and the one-shot
// pool kept at its 48 sounds (freed nodes refilled each frame) while the listener walks through the
// zones; the frame is the device's frame around the sound system's update. The reference is the same
// frame with an empty level. Nothing may be allocated in a frame.

#include "bench/BENCH_SoundBed.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/sound/OV_SoundZone.h"

#include "sound/CT3_AudioDevice.h"
#include "sound/CT3_MicrophoneNode.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Database.h"
#include "files/DK_Object.h"

#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

#include "platform/host/HOST_Settings.h"
#include "platform/lib/IOP_SoundDriver.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

// Ten rooms of five boxes in BuildLevel. RunFrames checks the last zone, index 49, so the level
// must really fill this many.
constexpr int c_zones = 50;
constexpr int c_points = 100;

// The two names are the ones BuildLevel gives its points, and Pea_Fire is also the one-shot sound.
// Pea_Fire has a pitch range of 0.9 to 1.1, while FlameThrower stays at 1.
const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~Pea_Fire\n{\nMinDist:        \t1\nVolume:         \t0.7\n"
                           "MinPitchBend:   \t0.9\nMaxPitchBend:   \t1.1\n\"pea\"\n}\n"
                           "1\n~FlameThrower\n{\nMinDist:        \t1\nVolume:         \t0.5\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"flame\"\n}\n}\n";

void Put(dkObject& object, const char* label, int value)
{
    auto* field = new dkLongData;
    field->SetLabel(label);
    field->SetDataLong(value);
    object.AddField(field);
}

// The object joins the level while still empty, and the caller adds its fields through the
// returned reference.
dkObject& Add(dkDatabase& level, const char* type)
{
    auto* object = new dkObject;
    object->SetTypeName(type);
    level.AddObject(object);
    return *object;
}

// Ten rooms along x, each of five nested or overlapping boxes; points spread through them.
void BuildLevel(dkDatabase& level)
{
    dkObject& effects = Add(level, "EffectsParams");
    effects.AddData("EffectType", kswString("hall"));
    effects.AddData("ReturnLevel", 0.4f);
    for (int i = 0; i < c_zones; ++i)
    {
        dkObject& box = Add(level, "Box");
        // The integer division picks the room and the remainder picks the box in it. Box 7 is in
        // room 1 at x = 30, shifted by 2 to x = 32, with size 12 - 4 = 8. Sizes shrink from 12 to
        // 4 within a room, which gives the nesting.
        float room = static_cast<float>(i / 5) * 30.0f;
        float size = 12.0f - 2.0f * static_cast<float>(i % 5);
        box.AddData("Position", mlVector3D(room + static_cast<float>(i % 5), 0.0f, 0.0f));
        box.AddData("Dimensions", mlVector3D(size, size, 6.0f));
        // Cosine and sine of 22.5 degrees with w first: a turn of 45 degrees about z, so the boxes
        // are not aligned with the axes.
        box.AddData("Orientation", mlQuaternion(0.9238795f, 0.0f, 0.0f, 0.3826834f));
        box.AddData("OcclusionMultiplier", 0.3f);
        box.AddData("ThresholdThickness", 1.5f);
        // Cycles through 1, 2, 3, so each room of five boxes holds all three types.
        Put(box, "ZoneType", 1 + i % 3);
        box.AddData("EffectsWetMix", 0.4f);
        box.AddData("EffectsDryMix", 0.8f);
        box.AddData("ReturnLevel", 0.1f * static_cast<float>(i % 5));
    }
    for (int i = 0; i < c_points; ++i)
    {
        dkObject& point = Add(level, "SoundPoint");
        // Every fourth point, 25 of the 100, is a Pea_Fire repeated at random intervals; the other
        // 75 are FlameThrower points without intervals. They stand 3 apart, from x = 0 to 297,
        // along the whole row of rooms.
        bool repeated = i % 4 == 0;
        point.AddData("SoundName", kswString(repeated ? "Pea_Fire" : "FlameThrower"));
        point.AddData("Position", mlVector3D(3.0f * static_cast<float>(i), static_cast<float>(i % 7), 0.0f));
        point.AddData("Delay", 0.0f);
        if (repeated)
        {
            point.AddData("minRandomInterval", 0.5f);
            point.AddData("maxRandomInterval", 1.0f);
        }
    }
}

// Members are built in the order declared, so config, random and level exist before the sound bed.
// They are destroyed in reverse, so the sound bed goes first, while the level it was loaded from
// is still there.
struct Layer
{
    shGameConfig config;
    shRandom random;
    dkDatabase level;
    int frame = 0;
    benchSoundBed sound{c_soundList, "sound"};

    explicit Layer(bool busy)
    {
        ovSoundNode::SetMasterDialogueVolume(1.0f);
        if (busy)
        {
            BuildLevel(level);
            ovSoundZoneManager::Get().LoadZoneInformation(&level);
            ovLoopingSoundPlayer::s_instance->LoadLevelData(&level);
        }
        // Ten warm-up frames keep first-use work out of the measurement.
        for (int i = 0; i < 10; ++i)
            Frame(busy);
    }

    void Frame(bool busy)
    {
        ctAudioDeviceBase* device = ovSoundSystem3::GetAudioDevice();
        device->BeginFrame();
        ++frame;
        ctxMicrophoneNode* microphone = ovSoundSystem3::GetMicrophone(0);
        // The listener moves one unit a frame from 0 to 299, through the rooms, then jumps back to
        // 0.
        microphone->SetPosition(mlVector3D(static_cast<float>(frame % 300), 1.0f, 0.0f));
        microphone->Update();
        if (busy)
        {
            ovOneShotSoundPlayer& oneShot = *ovOneShotSoundPlayer::s_instance;
            // Only stopped nodes are started again, so sounds still playing are left alone. The
            // position varies with frame and node: frame 11, node 2 gives 77 + 26 = 103.
            for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
                if (ovOneShotSoundPlayer::Node(i).GetState() == ovSoundNode::c_stateStopped)
                    oneShot.PlayVoice(ovSoundList::Pea_Fire,
                                      mlVector3D(static_cast<float>((frame * 7 + i * 13) % 300), 0.0f, 0.0f),
                                      5);
        }
        // A fixed step of a sixtieth of a second, whatever the frame really takes, so the
        // simulated time does not depend on the host's speed.
        ovSoundSystem3::Instance()->Update(1.0f / 60.0f);
        device->EndFrame();
    }
};

void RunFrames(benchmark::State& state, bool busy)
{
    Layer layer(busy);
    // Without this check, a level that failed to load would be timed as a busy one and look fast.
    if (busy && (!ovLoopingSoundPlayer::Slot(c_points - 1).inUse ||
                 !ovSoundZoneManager::Get().GetZone(c_zones - 1).IsUsed()))
        state.SkipWithError("the level did not load");
    // Read after the layer is built and warmed up, so loading does not count. Each frame's total
    // is compared with this one value, and a difference found once stays recorded.
    uint32_t free = kswMemoryAllocator::GetTotalFree();
    bool allocated = false;
    for (auto _ : state)
    {
        layer.Frame(busy);
        allocated = allocated || kswMemoryAllocator::GetTotalFree() != free;
    }
    if (allocated)
        state.SkipWithError("the frame allocated");
    state.SetItemsProcessed(state.iterations());
}

void BM_SoundLayerFrameBusyLevel(benchmark::State& state)
{
    RunFrames(state, true);
}
BENCHMARK(BM_SoundLayerFrameBusyLevel)->Unit(benchmark::kMicrosecond);

// Runs the same device frame, listener and update with no zones, points or one-shots, so the
// difference from the busy benchmark is the cost of the level's sounds.
void BM_SoundLayerFrameEmptyLevel(benchmark::State& state)
{
    RunFrames(state, false);
}
BENCHMARK(BM_SoundLayerFrameEmptyLevel)->Unit(benchmark::kMicrosecond);

} // namespace
