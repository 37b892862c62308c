#pragma once
// A voice: one sound source in the world playing one named tone at a point or from a box, with a
// loudness, pitch bend, effects mix and priority group. The console voice keeps everything on the
// main side: the device computes its volume, pitch and pan from the nearest microphone at every
// EndFrame and sends its records with the next BeginFrame.

#include "sound/CT3_AudioDevice.h"

#include "support/KSW_String.h"
#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ctAudioDevice_PlayStation2;
class ctFrameBatch;

class ctVoice3D : public ctDeviceObject
{
public:
    ctVoice3D(ctAudioDeviceBase& device, unsigned int attributes) : ctDeviceObject(device, attributes) {}
    virtual ~ctVoice3D() = default;
    ctVoice3D(const ctVoice3D&) = delete;
    ctVoice3D& operator=(const ctVoice3D&) = delete;

    virtual void Update() {}

    bool IsAttributeSupported(unsigned int attribute) const { return DoIsAttributeSupported(attribute); }
    // A point source.
    void SetPosition(const mlVector3D& position);
    // A source filling the box: heard from the box's point nearest the listener.
    void SetBoxPosition(const mlTransform& transform, const mlVector3D& halfExtent);
    void SetVelocity(const mlVector3D& velocity);
    void SetPitchBend(float pitchBend);
    // Clamped to 0..1.
    void SetLoudness(float loudness);
    // The distance within which the voice is heard at full loudness.
    void SetMinDistance(float distance);
    void SetTone(const kswString& name);
    void SetEffectsMixLevel(float wet, float dry);
    // A smaller group is more important.
    void SetPriorityGroup(int group);
    void SetDopplerState(bool on);
    void Play();
    void Stop();
    void Rewind();
    // Whether the driver listed the voice on a channel at the last frame start.
    bool IsDevicePlaying() const;

protected:
    virtual bool DoIsAttributeSupported(unsigned int) const { return false; }
    virtual void DoSetPosition(const mlVector3D&) {}
    virtual void DoSetBoxPosition(const mlTransform&, const mlVector3D&) {}
    virtual void DoSetVelocity(const mlVector3D&) {}
    virtual void DoSetPitchBend(float) {}
    virtual void DoSetLoudness(float) {}
    virtual void DoSetMinDistance(float) {}
    virtual void DoSetTone(const kswString&) {}
    virtual void DoSetEffectsMixLevel(float, float) {}
    virtual void DoSetPriorityGroup(int) {}
    virtual void DoSetDopplerState(bool) {}
    virtual void DoPlay() {}
    virtual void DoStop() {}
    virtual void DoRewind() {}
    virtual bool DoIsDevicePlaying() const { return false; }
};

class ctVoice3D_PlayStation2 : public ctVoice3D
{
public:
    // Tells the driver (command 64, waited) under the next handle of the run.
    ctVoice3D_PlayStation2(unsigned int attributes, ctAudioDevice_PlayStation2& device);
    // Command 65, waited.
    ~ctVoice3D_PlayStation2() override;

    // Frame start: record 20 when a rewind was asked, then 17 for a stop or else 16 for a play.
    void EnqueuePlayingState(ctFrameBatch& batch);
    // Frame start, after the section mark: record 18 while the client plays the voice.
    void EnqueuePosition(ctFrameBatch& batch) const;
    // Frame end: volume, pitch and pan from the nearest microphone while the client plays the voice.
    void RecalcPosition();

    // Order of the device's sort: smaller group first, then louder, then older.
    static bool IsHigherPriority(const ctVoice3D_PlayStation2* a, const ctVoice3D_PlayStation2* b);

    // The box's point nearest the listener for a box voice, else the position.
    void GetPerceivedPosition(const mlVector3D& listener, mlVector3D& out) const;
    // The point of the box (transform, half extent) nearest the point.
    static void GetClosestPointInBox(const mlVector3D& point, const mlTransform& box,
                                     const mlVector3D& halfExtent, mlVector3D& out);

    bool IsClientPlaying() const { return m_clientPlaying; }
    void SetLoudnessPriority(int priority) { m_loudnessPriority = priority; }
    void GetMinMaxDistance(float& minimum, float& maximum) const
    {
        minimum = m_minDistance;
        maximum = m_reserved;
    }

    int32_t GetHandle() const { return m_handle; }
    const mlVector3D& GetPosition() const { return m_position; }
    const mlVector3D& GetVelocity() const { return m_velocity; }
    float GetPitchBend() const { return m_pitchBend; }
    float GetLoudness() const { return m_loudness; }
    float GetMinDistance() const { return m_minDistance; }
    bool IsBox() const { return m_isBox; }
    float GetComputedVolume() const { return m_volume; }
    float GetComputedPitch() const { return m_pitch; }
    float GetComputedPan() const { return m_pan; }
    int32_t GetLoudnessPriority() const { return m_loudnessPriority; }
    int32_t GetPriorityGroup() const { return m_priorityGroup; }
    bool GetDopplerState() const { return m_doppler; }
    float GetWetLevel() const { return m_wet; }
    float GetDryLevel() const { return m_dry; }
    const kswString& GetToneName() const { return m_toneName; }

protected:
    bool DoIsAttributeSupported(unsigned int attribute) const override { return HasAttribute(attribute); }
    void DoSetPosition(const mlVector3D& position) override;
    void DoSetBoxPosition(const mlTransform& transform, const mlVector3D& halfExtent) override;
    void DoSetVelocity(const mlVector3D& velocity) override { m_velocity = velocity; }
    void DoSetPitchBend(float pitchBend) override { m_pitchBend = pitchBend; }
    void DoSetLoudness(float loudness) override { m_loudness = loudness; }
    void DoSetMinDistance(float distance) override { m_minDistance = distance; }
    void DoSetTone(const kswString& name) override;
    void DoSetEffectsMixLevel(float wet, float dry) override
    {
        m_wet = wet;
        m_dry = dry;
    }
    void DoSetPriorityGroup(int group) override { m_priorityGroup = group; }
    void DoSetDopplerState(bool on) override { m_doppler = on; }
    void DoPlay() override;
    void DoStop() override;
    void DoRewind() override { m_rewindRequested = true; }
    bool DoIsDevicePlaying() const override;

private:
    ctAudioDevice_PlayStation2& Device() const;

    int32_t m_handle;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlVector3D m_velocity{0.0f, 0.0f, 0.0f};
    float m_pitchBend = 1.0f;
    float m_loudness = 1.0f;
    float m_minDistance = 4.0f;
    float m_reserved = 0.0f;
    bool m_isBox = false;
    mlTransform m_box;
    mlVector3D m_halfExtent{0.0f, 0.0f, 0.0f};
    bool m_clientPlaying = false;
    bool m_playRequested = false;
    bool m_stopRequested = false;
    bool m_rewindRequested = false;
    float m_volume = 0.0f;
    float m_pitch = 1.0f;
    float m_pan = 0.0f;
    int32_t m_loudnessPriority = 0;
    int32_t m_priorityGroup = 5;
    bool m_doppler = true;
    float m_wet = 0.0f;
    float m_dry = 1.0f;
    kswString m_toneName;

    // Handles are unique for the program run; the first voice gets 1.
    static int32_t s_nextHandle;
};
