#pragma once
// A music stream: one long sound file (a tune, or an album of tunes) that the driver streams from the
// disc. Every operation becomes one driver command or one frame-batch record.

#include "sound/CT3_AudioDevice.h"

#include "support/KSW_String.h"

#include <cstdint>

class ctAudioDevice_PlayStation2;

class ctMusicStream : public ctDeviceObject
{
public:
    ctMusicStream(ctAudioDeviceBase& device, unsigned int attributes) : ctDeviceObject(device, attributes) {}
    virtual ~ctMusicStream() = default;
    ctMusicStream(const ctMusicStream&) = delete;
    ctMusicStream& operator=(const ctMusicStream&) = delete;

    bool IsAttributeSupported(unsigned int attribute) const { return DoIsAttributeSupported(attribute); }
    void Open(const kswString& name) { DoOpen(name); }
    void Close() { DoClose(); }
    void Play();
    void Stop();
    void SetPitchBend(float pitch);
    // Not clamped here: the driver keeps the loudness in 0..1.
    void SetLoudness(float loudness);
    void SetLooping(bool looping);
    // Restarts the stream on the album's tune of that name.
    void SwitchTune(const kswString& name);
    void SetBufferOptions(int first, int second) { DoSetBufferOptions(first, second); }

protected:
    virtual bool DoIsAttributeSupported(unsigned int attribute) const = 0;
    virtual void DoOpen(const kswString&) {}
    virtual void DoClose() {}
    virtual void DoPlay() {}
    virtual void DoStop() {}
    virtual void DoSetPitchBend(float) {}
    virtual void DoSetLoudness(float) {}
    virtual void DoSetLooping(bool) {}
    virtual void DoSwitchTune(const kswString&) {}
    virtual void DoSetBufferOptions(int, int) {}
};

class ctMusicStream_PlayStation2 : public ctMusicStream
{
public:
    // Command 144 (8192, 1), waited: the reply's first word is the handle; a driver without room is
    // fatal ("Create music stream failed!").
    ctMusicStream_PlayStation2(unsigned int attributes, ctAudioDevice_PlayStation2& device);
    // Command 145 (handle), waited.
    ~ctMusicStream_PlayStation2() override;

    int32_t GetHandle() const { return m_handle; }
    float GetPitchBend() const { return m_pitchBend; }
    float GetLoudness() const { return m_loudness; }

protected:
    bool DoIsAttributeSupported(unsigned int attribute) const override { return HasAttribute(attribute); }
    // Command 147 (handle, 0, name), not waited.
    void DoOpen(const kswString& name) override;
    // Command 147 (handle, 5, name), not waited.
    void DoSwitchTune(const kswString& name) override;
    // Command 146 operations 1, 2 and 3, waited.
    void DoClose() override;
    void DoPlay() override;
    void DoStop() override;
    // Command 146 operation 4 with the pitch bend and the last loudness, waited.
    void DoSetPitchBend(float pitch) override;
    // Frame-batch record 48 (handle, loudness): reaches the driver with the next batch.
    void DoSetLoudness(float loudness) override;
    // Command 146 operation 6 (1 or 0), waited.
    void DoSetLooping(bool looping) override;
    // Command 146 operation 7 (first, second), waited.
    void DoSetBufferOptions(int first, int second) override;

private:
    ctAudioDevice_PlayStation2& Device() const;
    void SendControl(uint32_t operation, uint32_t first, uint32_t second);
    void SendOpen(uint32_t mode, const kswString& name);

    int32_t m_handle = -1;
    float m_pitchBend = 1.0f;
    float m_loudness = 1.0f;
};
