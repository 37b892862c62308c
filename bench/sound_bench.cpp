// library: orv_sound
// One sound frame of the console device with 48 playing voices heard through two microphone nodes:
// the nodes follow their parents, the voices move, and the device refreshes the driver's status,
// sends the batch (state and parameter records), computes every voice from the nearest microphone
// and sorts them. The reference is the same frame with the microphones but no voice.

#include "sound/CT3_AudioDevice_PlayStation2.h"
#include "sound/CT3_MicrophoneNode.h"
#include "sound/CT3_System.h"
#include "sound/CT3_Voice3D.h"

#include "support/KSW_Platform.h"

#include "platform/lib/IOP_SoundDriver.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

constexpr int c_voices = 48;

struct Scene
{
    ctAudioDevice_PlayStation2* device = nullptr;
    spSceneNode* root = nullptr;
    std::vector<ctVoice3D*> voices;

    explicit Scene(int voiceCount)
    {
        iopSoundDriver::GetInstance()->Reset();
        // The driver modules come from the development host: no disc is needed.
        g_kswUseFinalMedia = false;
        device = static_cast<ctAudioDevice_PlayStation2*>(ctAudioDeviceManager::CreateDevice());
        device->Startup();
        // The mixer's own cost is measured with the driver; here the driver only keeps the lists.
        iopSoundDriver::GetInstance()->SetTracing(false);
        root = new spSceneNode;
        for (int i = 0; i < 2; ++i)
        {
            auto* microphone = new ctxMicrophoneNode;
            microphone->SetParent(root);
            microphone->SetPosition({i * 40.0f, 2.0f, 0.0f});
        }
        for (int i = 0; i < voiceCount; ++i)
        {
            ctVoice3D* voice = device->CreateVoice3D(60);
            voice->SetTone("a");
            voice->SetLoudness(0.2f + 0.01f * static_cast<float>(i));
            voice->SetPriorityGroup(i % 3 + 2);
            voice->SetEffectsMixLevel(0.3f, 0.7f);
            voice->Play();
            voices.push_back(voice);
        }
    }

    ~Scene()
    {
        for (ctVoice3D* voice : voices)
            device->DeleteVoice3D(voice);
        delete root;
        ctAudioDeviceManager::DeleteDevice(device);
        iopSoundDriver::GetInstance()->Reset();
    }

    void Frame(int frame)
    {
        device->BeginFrame();
        root->SetPosition({0.1f * static_cast<float>(frame % 100), 0.0f, 0.0f});
        root->Update();
        for (size_t i = 0; i < voices.size(); ++i)
        {
            float t = static_cast<float>((frame + static_cast<int>(i) * 7) % 200);
            voices[i]->SetPosition({t - 60.0f, 0.0f, static_cast<float>(i)});
            voices[i]->SetVelocity({60.0f, 0.0f, 0.0f});
        }
        device->EndFrame();
    }
};

void RunFrames(benchmark::State& state, int voiceCount)
{
    Scene scene(voiceCount);
    int frame = 0;
    for (auto _ : state)
        scene.Frame(frame++);
    if (scene.device->GetBatch().DroppedRecords() != 0)
        state.SkipWithError("records dropped");
    state.SetItemsProcessed(state.iterations());
}

void BM_SoundFrameFortyEightVoices(benchmark::State& state)
{
    RunFrames(state, c_voices);
}
BENCHMARK(BM_SoundFrameFortyEightVoices)->Unit(benchmark::kMicrosecond);

void BM_SoundFrameNoVoices(benchmark::State& state)
{
    RunFrames(state, 0);
}
BENCHMARK(BM_SoundFrameNoVoices)->Unit(benchmark::kMicrosecond);

} // namespace
