#pragma once
// The named objects of the input library: on/off inputs and ranged inputs of a controller. A
// platform class derives one input per raw button or axis and reads its bytes in IsDown/RawValue.

#include "support/KSW_String.h"

#include <cstdint>

class ilNamedObject
{
public:
    explicit ilNamedObject(const kswString& name) : m_name(name) {}

    // A copy of the name.
    kswString Name() const { return m_name; }

protected:
    ~ilNamedObject() = default;

    kswString m_name;
};

// An on/off input bound to the part masks of a configuration (mask 0: bound to nothing).
class ilButtonInput : public ilNamedObject
{
public:
    explicit ilButtonInput(const kswString& name) : ilNamedObject(name) {}
    virtual ~ilButtonInput() = default;

    // True while the button is held.
    virtual bool IsDown() const = 0;

    uint32_t Mask() const { return m_mask; }
    void SetMask(uint32_t mask) { m_mask = mask; }

private:
    uint32_t m_mask = 0;
};

// A ranged input: Value = offset + scale x raw value.
class ilAxisInput : public ilNamedObject
{
public:
    explicit ilAxisInput(const kswString& name) : ilNamedObject(name) {}
    virtual ~ilAxisInput() = default;

    virtual float Value();
    virtual int32_t RawValue() const = 0;
    virtual int32_t UncalibratedRawValue() const { return RawValue(); }
    virtual void Calibrate(int32_t, int32_t, int32_t) {}
    virtual int32_t RawMinValue() const = 0;
    virtual int32_t RawMaxValue() const = 0;

    // Maps the raw range linearly onto [min, max].
    void SetRange(float min, float max);

    float Offset() const { return m_offset; }
    float Scale() const { return m_scale; }

protected:
    float m_offset = 0.0f;
    float m_scale = 1.0f;
};

// An axis that learns its rest position: a steady reading inside the dead zone becomes the centre
// and reads mid-range; other readings are rescaled about that centre so both ends are still reached.
class ilAxisWithDeadZoneInput : public ilAxisInput
{
public:
    explicit ilAxisWithDeadZoneInput(const kswString& name) : ilAxisInput(name) {}

    float Value() override;

    // SetRange, then the range ends and dead zone of the self-centring.
    void SetRangeWithDeadZone(float min, float max, float deadZone);

    float DeadZone() const { return m_deadZone; }

protected:
    float m_deadZone = 0.3f;
    float m_min = -1.0f;
    float m_max = 1.0f;
    float m_centre = 0.0f;
    float m_lastValue = 0.0f;
    float m_valueBeforeLast = 0.0f;
};
