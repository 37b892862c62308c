#pragma once
// A listener: position, velocity, orientation and a minimum-distance coefficient. Voices are heard
// through the nearest microphone. The console microphone only stores what it is given; the device
// reads it when it computes the voices at the end of a frame.

#include "sound/CT3_AudioDevice.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ctMicrophone3D : public ctDeviceObject
{
public:
    ctMicrophone3D(ctAudioDeviceBase& device, unsigned int attributes) : ctDeviceObject(device, attributes) {}
    virtual ~ctMicrophone3D() = default;
    ctMicrophone3D(const ctMicrophone3D&) = delete;
    ctMicrophone3D& operator=(const ctMicrophone3D&) = delete;

    // Per-frame work of the microphone; the device calls it at every frame start.
    virtual void Update() {}

    bool IsAttributeSupported(unsigned int attribute) const { return DoIsAttributeSupported(attribute); }
    void SetPosition(const mlVector3D& position) { DoSetPosition(position); }
    void SetVelocity(const mlVector3D& velocity) { DoSetVelocity(velocity); }
    // Pan is measured along the cross product of the two vectors.
    void SetOrientation(const mlVector3D& first, const mlVector3D& second)
    {
        DoSetOrientation(first, second);
    }
    // Scales every voice's minimum distance as heard by this microphone.
    void SetMinDistanceCoefficient(float coefficient) { DoSetMinDistanceCoefficient(coefficient); }

protected:
    virtual bool DoIsAttributeSupported(unsigned int) const { return false; }
    virtual void DoSetPosition(const mlVector3D&) {}
    virtual void DoSetVelocity(const mlVector3D&) {}
    virtual void DoSetOrientation(const mlVector3D&, const mlVector3D&) {}
    virtual void DoSetMinDistanceCoefficient(float) {}
};

class ctMicrophone3D_PlayStation2 : public ctMicrophone3D
{
public:
    // The speed of sound the Doppler factor uses, and the approach speed it is limited to.
    static constexpr float c_speedOfSound = 343.0f;
    static constexpr float c_maxApproachSpeed = 340.0f;

    ctMicrophone3D_PlayStation2(unsigned int attributes, ctAudioDeviceBase& device)
        : ctMicrophone3D(device, attributes)
    {
    }

    // The Doppler factor of a source at the position moving with the velocity, inv being one over
    // its distance: 343 / (343 - approach speed), the speed limited to +-340, the factor to 0.25..4.
    float CalculatePitchCoefficient(const mlVector3D& position, const mlVector3D& velocity, float inv) const;

    // Reserved: -1.
    int32_t GetHandle() const { return m_handle; }
    const mlVector3D& GetPosition() const { return m_position; }
    const mlVector3D& GetVelocity() const { return m_velocity; }
    const mlVector3D& GetFirstOrientation() const { return m_first; }
    const mlVector3D& GetSecondOrientation() const { return m_second; }
    float GetMinDistanceCoefficient() const { return m_minDistanceCoefficient; }

protected:
    bool DoIsAttributeSupported(unsigned int attribute) const override { return HasAttribute(attribute); }
    void DoSetPosition(const mlVector3D& position) override;
    void DoSetVelocity(const mlVector3D& velocity) override;
    void DoSetOrientation(const mlVector3D& first, const mlVector3D& second) override;
    void DoSetMinDistanceCoefficient(float coefficient) override;

private:
    int32_t m_handle = -1; // reserved
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlVector3D m_velocity{0.0f, 0.0f, 0.0f};
    mlVector3D m_first{0.0f, 0.0f, 0.0f};
    mlVector3D m_second{0.0f, 0.0f, 0.0f};
    float m_minDistanceCoefficient = 1.0f;
};
