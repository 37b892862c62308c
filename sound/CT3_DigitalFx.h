#pragma once
// A digital effect: the driver's reverb unit. The game selects the level's effect by name and drives
// its return level, delay and feedback; each voice's share is its wet and dry mix.

#include "sound/CT3_AudioDevice.h"

#include "support/KSW_String.h"

class ctAudioDevice_PlayStation2;

class ctDigitalFx : public ctDeviceObject
{
public:
    ctDigitalFx(ctAudioDeviceBase& device, unsigned int attributes) : ctDeviceObject(device, attributes) {}
    virtual ~ctDigitalFx() = default;
    ctDigitalFx(const ctDigitalFx&) = delete;
    ctDigitalFx& operator=(const ctDigitalFx&) = delete;

    bool IsAttributeSupported(unsigned int attribute) const { return DoIsAttributeSupported(attribute); }
    void SelectEffect(const kswString& name) { DoSelectEffect(name); }
    // How much of the effect is heard.
    void SetReturnLevel(float level) { DoSetReturnLevel(level); }
    void SetDelay(float value) { DoSetDelay(value); }
    void SetFeedback(float value) { DoSetFeedback(value); }

protected:
    virtual bool DoIsAttributeSupported(unsigned int attribute) const = 0;
    virtual void DoSelectEffect(const kswString&) {}
    virtual void DoSetReturnLevel(float) {}
    virtual void DoSetDelay(float) {}
    virtual void DoSetFeedback(float) {}
};

// Values go to the driver as given: the driver keeps them in its own range.
class ctDigitalFx_PlayStation2 : public ctDigitalFx
{
public:
    ctDigitalFx_PlayStation2(unsigned int attributes, ctAudioDevice_PlayStation2& device);

protected:
    bool DoIsAttributeSupported(unsigned int attribute) const override { return HasAttribute(attribute); }
    // Command 129 (0, name).
    void DoSelectEffect(const kswString& name) override;
    // Frame-batch record 32: reaches the driver with the next batch.
    void DoSetReturnLevel(float level) override;
    // Command 128 (3, value, 0), waited.
    void DoSetDelay(float value) override;
    // Command 128 (4, value, 0), waited.
    void DoSetFeedback(float value) override;

private:
    ctAudioDevice_PlayStation2& Device() const;
    void SendParameter(uint32_t parameter, float value);
};
