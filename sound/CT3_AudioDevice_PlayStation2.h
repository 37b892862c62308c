#pragma once
// The console audio device: owns the link to the sound driver, sends one batch of records per
// frame and reads the driver's status block back at every frame start.

#include "sound/CT3_AudioDevice.h"
#include "sound/CT3_CommandQueue.h"
#include "sound/CT3_FrameBatch.h"
#include "sound/CT3_IopModule.h"

#include "support/KSW_Memory.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <vector>

class ctAudioDevice_PlayStation2;
class ctMicrophone3D_PlayStation2;
class ctVoice3D_PlayStation2;

// Sends the file library's string commands (open and close the sample archive) to the driver.
class ctKelpProxy_PlayStation2
{
public:
    explicit ctKelpProxy_PlayStation2(ctAudioDevice_PlayStation2& device) : m_device(device) {}

    // Command 513: five integers, then the two texts at bytes 20 and 148.
    void SendStringCommand(int code, int first, int second, int third, int fourth, const kswString& text,
                           const kswString& other);

private:
    ctAudioDevice_PlayStation2& m_device;
};

class ctAudioDevice_PlayStation2 : public ctAudioDeviceBase
{
public:
    static constexpr int c_channels = 48;
    static constexpr uint32_t c_statusWords = 9;
    static constexpr int c_listCapacity = 2000;

    // Loads and binds the driver (see ctIopModule); allocates the batch and the command queue.
    ctAudioDevice_PlayStation2();
    ~ctAudioDevice_PlayStation2() override;

    void QueryIopMemory(int& first, int& second, int& third) override;
    void QuerySpuMemory(int& first, int& second, int& third) override;
    void SilenceVoices() override;

    // True when the driver listed the handle on a channel at the last status refresh.
    bool IsDevicePlaying(int handle) const;

    // The nearest microphone to the voice (the first of equals), with the voice's perceived position,
    // one over its distance, its gain and its pan there; null when there is no microphone.
    const ctMicrophone3D_PlayStation2* FindLoudestMicrophone(const ctVoice3D_PlayStation2& voice,
                                                             mlVector3D& perceived, float& inv, float& gain,
                                                             float& pan) const;

    // Live microphones in creation order; voices in the order of the last priority sort.
    int GetMicrophoneCount() const { return static_cast<int>(m_microphones.size()); }
    ctMicrophone3D_PlayStation2* GetMicrophone(int index) const { return m_microphones[index]; }
    int GetVoiceCount() const { return static_cast<int>(m_voices.size()); }
    ctVoice3D_PlayStation2* GetVoice(int index) const { return m_voices[index]; }

    // The module's SendCommand.
    void SendIopCommand(int function, void* send, unsigned int sendBytes, void* reply,
                        unsigned int replyBytes, bool wait)
    {
        m_module.SendCommand(function, send, sendBytes, reply, replyBytes, wait);
    }

    // Records of the batch being built for the next BeginFrame.
    ctFrameBatch& GetBatch() { return m_batch; }
    ctIopModule& GetModule() { return m_module; }

    uint32_t GetChannel(int channel) const { return m_channels[channel]; }
    int GetPlayingCount() const { return m_playingCount; }
    uint32_t GetStatusWord(int word) const { return m_statusWords[word]; }
    uint32_t GetPendingLoads() const { return m_pendingLoads; }
    uint32_t GetLastBatchBytes() const { return m_lastBatchBytes; }
    float GetBeginFrameSeconds() const { return m_beginFrameSeconds; }
    float GetEndFrameSeconds() const { return m_endFrameSeconds; }

    // Library-wide: tone-library loads the driver still has pending (status word 9, raised by each
    // load request) and the profiler time of the last load request.
    static uint32_t s_pendingToneLibraryLoads;
    static float s_lastToneLibraryRequest;

protected:
    void DoStartup() override;
    void DoShutdown() override;
    void DoBeginFrame() override;
    void DoEndFrame() override;
    void DoFlushState() override;
    void DoSetMono(bool mono) override;
    ctMicrophone3D* DoCreateMicrophone3D(unsigned int attributes) override;
    void DoDeleteMicrophone3D(ctMicrophone3D* microphone) override;
    ctVoice3D* DoCreateVoice3D(unsigned int attributes) override;
    void DoDeleteVoice3D(ctVoice3D* voice) override;
    ctToneLibrary* DoCreateToneLibrary(unsigned int attributes) override;
    void DoDeleteToneLibrary(ctToneLibrary* library) override;
    ctDigitalFx* DoCreateDigitalFx(unsigned int attributes) override;
    void DoDeleteDigitalFx(ctDigitalFx* effect) override;
    ctMusicStream* DoCreateMusicStream(unsigned int attributes) override;
    void DoDeleteMusicStream(ctMusicStream* stream) override;
    void DoOpenZipArchive(const kswString& name) override;
    void DoCloseZipArchive(const kswString& name) override;
    void DoRefreshDebugManager() const override;
    void DoAudit_ShowSoundMemoryFragmentationReport() override;
    void DoAudit_ShowCommandQueueProfileReport() override;

private:
    void RefreshStatus();

    // The frame's work on microphones and voices (lists of the 3D objects).
    void UpdateMicrophones();
    void EnqueuePlayingStates();
    void EnqueuePositions();
    void RecalcPositions();
    void SortVoices();
    // The tone name of the listed voice with the handle; false when no voice has it.
    bool FindToneName(uint32_t handle, kswString& name) const;

    ctIopModule m_module;
    ctSIFCommandQueue* m_queue;
    ctKelpProxy_PlayStation2 m_proxy;
    ctFrameBatch m_batch;
    // Never holds null: a microphone or voice that could not be made is not listed.
    std::vector<ctMicrophone3D_PlayStation2*> m_microphones;
    std::vector<ctVoice3D_PlayStation2*> m_voices;

    kswMemoryAlignedBlock m_statusBlock;
    uint32_t m_statusBytes = 0;
    uint32_t* m_status = nullptr;
    uint32_t m_statusAddress = 0;

    // Sorted handles the driver lists as playing; room for every channel word a block can hold.
    uint32_t m_playing[64] = {};
    int m_playingCount = 0;
    uint32_t m_channels[c_channels];

    float m_beginFrameSeconds = 0.0f;
    float m_endFrameSeconds = 0.0f;
    uint32_t m_statusWords[c_statusWords] = {};
    uint32_t m_lastBatchBytes = 0;
    uint32_t m_pendingLoads = 0;
};
