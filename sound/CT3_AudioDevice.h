#pragma once
// The abstract audio device: one at a time, a frame bracket around everything that changes what
// is heard, and create/delete hooks for every sound object. Each public operation forwards to its
// "Do" hook; in this class every hook does nothing and the create hooks return null.

#include "sound/CT3_System.h"

#include "support/KSW_String.h"

#include <cstdint>

class ctMicrophone3D;
class ctVoice3D;
class ctToneLibrary;
class ctDigitalFx;
class ctMusicStream;

class ctAudioDeviceBase
{
public:
    ctAudioDeviceBase();
    // Shuts a started device down first.
    virtual ~ctAudioDeviceBase();
    ctAudioDeviceBase(const ctAudioDeviceBase&) = delete;
    ctAudioDeviceBase& operator=(const ctAudioDeviceBase&) = delete;

    static ctAudioDeviceBase* s_instance;

    // Driver memory reports: three numbers each.
    virtual void QueryIopMemory(int& first, int& second, int& third) = 0;
    virtual void QuerySpuMemory(int& first, int& second, int& third) = 0;
    // Silences every voice on the driver at once.
    virtual void SilenceVoices() = 0;

    void Startup();
    void Shutdown();
    void BeginFrame();
    void EndFrame();
    bool IsStarted() const { return m_state->started; }
    bool IsInFrame() const { return m_state->inFrame; }
    // Declares that the caller belongs between BeginFrame and EndFrame; checks nothing.
    void RequiresFraming(const char* signature) const;

    void FlushState() { DoFlushState(); }
    bool IsCapabilitySupported(ctDeviceCapability capability, int value) const
    {
        return DoIsCapabilitySupported(capability, value);
    }
    void SetMono(bool mono) { DoSetMono(mono); }
    ctMicrophone3D* CreateMicrophone3D(unsigned int attributes) { return DoCreateMicrophone3D(attributes); }
    void DeleteMicrophone3D(ctMicrophone3D* microphone) { DoDeleteMicrophone3D(microphone); }
    ctVoice3D* CreateVoice3D(unsigned int attributes) { return DoCreateVoice3D(attributes); }
    void DeleteVoice3D(ctVoice3D* voice) { DoDeleteVoice3D(voice); }
    ctToneLibrary* CreateToneLibrary(unsigned int attributes) { return DoCreateToneLibrary(attributes); }
    void DeleteToneLibrary(ctToneLibrary* library) { DoDeleteToneLibrary(library); }
    ctDigitalFx* CreateDigitalFx(unsigned int attributes) { return DoCreateDigitalFx(attributes); }
    void DeleteDigitalFx(ctDigitalFx* effect) { DoDeleteDigitalFx(effect); }
    ctMusicStream* CreateMusicStream(unsigned int attributes) { return DoCreateMusicStream(attributes); }
    void DeleteMusicStream(ctMusicStream* stream) { DoDeleteMusicStream(stream); }
    void OpenZipArchive(const kswString& name) { DoOpenZipArchive(name); }
    void CloseZipArchive(const kswString& name) { DoCloseZipArchive(name); }
    void RefreshDebugManager() const { DoRefreshDebugManager(); }
    void Audit_ShowSoundMemoryFragmentationReport() { DoAudit_ShowSoundMemoryFragmentationReport(); }
    void Audit_ShowCommandQueueProfileReport() { DoAudit_ShowCommandQueueProfileReport(); }

protected:
    virtual void DoStartup() {}
    virtual void DoShutdown() {}
    virtual void DoBeginFrame() {}
    virtual void DoEndFrame() {}
    virtual void DoFlushState() {}
    virtual bool DoIsCapabilitySupported(ctDeviceCapability, int) const { return false; }
    virtual void DoSetMono(bool) {}
    virtual ctMicrophone3D* DoCreateMicrophone3D(unsigned int) { return nullptr; }
    virtual void DoDeleteMicrophone3D(ctMicrophone3D*) {}
    virtual ctVoice3D* DoCreateVoice3D(unsigned int) { return nullptr; }
    virtual void DoDeleteVoice3D(ctVoice3D*) {}
    virtual ctToneLibrary* DoCreateToneLibrary(unsigned int) { return nullptr; }
    virtual void DoDeleteToneLibrary(ctToneLibrary*) {}
    virtual ctDigitalFx* DoCreateDigitalFx(unsigned int) { return nullptr; }
    virtual void DoDeleteDigitalFx(ctDigitalFx*) {}
    virtual ctMusicStream* DoCreateMusicStream(unsigned int) { return nullptr; }
    virtual void DoDeleteMusicStream(ctMusicStream*) {}
    virtual void DoOpenZipArchive(const kswString&) {}
    virtual void DoCloseZipArchive(const kswString&) {}
    virtual void DoRefreshDebugManager() const {}
    virtual void DoAudit_ShowSoundMemoryFragmentationReport() {}
    virtual void DoAudit_ShowCommandQueueProfileReport() {}

private:
    struct State
    {
        bool started;
        bool inFrame;
    };

    State* m_state;
};

// What every sound object starts with: the device that made it and its attribute mask. The game
// gives voices and microphones the mask 60, every other object 0.
class ctDeviceObject
{
public:
    ctDeviceObject(ctAudioDeviceBase& device, unsigned int attributes)
        : m_device(device), m_attributes(attributes)
    {
    }

    ctAudioDeviceBase& GetDevice() const { return m_device; }
    uint32_t GetAttributes() const { return m_attributes; }

    // True when the attribute and the mask share a bit and their and, read as signed, is positive.
    bool HasAttribute(unsigned int attribute) const
    {
        return static_cast<int32_t>(attribute & m_attributes) > 0;
    }

protected:
    ctAudioDeviceBase& m_device;
    uint32_t m_attributes;
};
