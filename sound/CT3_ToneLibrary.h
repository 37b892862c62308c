#pragma once
// A tone library: a bank of named samples the driver loads from the sample archive into sound
// memory. Loading is asynchronous; the main side only learns when the driver has no load pending.

#include "sound/CT3_AudioDevice.h"

#include "support/KSW_String.h"

#include <cstdint>

class ctAudioDevice_PlayStation2;

class ctToneLibrary : public ctDeviceObject
{
public:
    ctToneLibrary(ctAudioDeviceBase& device, unsigned int attributes) : ctDeviceObject(device, attributes) {}
    virtual ~ctToneLibrary() = default;
    ctToneLibrary(const ctToneLibrary&) = delete;
    ctToneLibrary& operator=(const ctToneLibrary&) = delete;

    bool IsAttributeSupported(unsigned int attribute) const { return DoIsAttributeSupported(attribute); }
    // Asks the driver to load the named library; returns at once.
    void Load(const kswString& name);
    // Asks the driver to drop the library's samples.
    void Unload();
    // Whether loading has settled; false while anything is still pending.
    bool IsAvailable() const { return DoIsAvailable(); }

protected:
    virtual bool DoIsAttributeSupported(unsigned int attribute) const = 0;
    virtual void DoLoad(const kswString&) {}
    virtual void DoUnload() {}
    virtual bool DoIsAvailable() const { return false; }
};

class ctToneLibrary_PlayStation2 : public ctToneLibrary
{
public:
    // Seconds after a load request during which no library counts as available.
    static constexpr float c_settleSeconds = 1.0f;

    // Command 80 (waited): the reply's handle; -1 is fatal ("Create tone library failed!").
    ctToneLibrary_PlayStation2(unsigned int attributes, ctAudioDevice_PlayStation2& device);
    // Command 81.
    ~ctToneLibrary_PlayStation2() override;

    int32_t GetHandle() const { return m_handle; }

protected:
    bool DoIsAttributeSupported(unsigned int attribute) const override { return HasAttribute(attribute); }
    // Command 82 (handle, 0, 1, 0, name); one more load pending from now.
    void DoLoad(const kswString& name) override;
    // Command 82 (handle, 1, 0, 0, "").
    void DoUnload() override;
    // The same answer for every library: more than a second since the last load request and no
    // load pending.
    bool DoIsAvailable() const override;

private:
    ctAudioDevice_PlayStation2& Device() const;
    void SendLoad(uint32_t operation, uint32_t flag, const char* name);

    int32_t m_handle = -1;
};
