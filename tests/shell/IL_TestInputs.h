/*
 * Provides inputs whose raw state is a public member and a peripheral that hands them out, so a
 * test can set a value directly and then run the real input code on it. The inputs answer the
 * virtual queries of their base classes straight from those members.
 */
#pragma once
// Inputs and peripherals driven directly by tests.

#include "shell/IL_Peripheral.h"

namespace ilTest
{

class Button : public ilButtonInput
{
public:
    explicit Button(const char* name) : ilButtonInput(name) {}
    bool IsDown() const override { return m_down; }
    bool m_down = false;
};

class Axis : public ilAxisInput
{
public:
    Axis(const char* name, int32_t min, int32_t max) : ilAxisInput(name), m_min(min), m_max(max) {}
    int32_t RawValue() const override { return m_raw; }
    int32_t RawMinValue() const override { return m_min; }
    int32_t RawMaxValue() const override { return m_max; }
    int32_t m_raw = 0;
    int32_t m_min;
    int32_t m_max;
};

// Has the same raw value and limits as Axis, but sits on the dead-zone base class so that its
// handling can be tested with chosen numbers.
class DeadZoneAxis : public ilAxisWithDeadZoneInput
{
public:
    DeadZoneAxis(const char* name, int32_t min, int32_t max)
        : ilAxisWithDeadZoneInput(name), m_min(min), m_max(max)
    {
    }
    int32_t RawValue() const override { return m_raw; }
    int32_t RawMinValue() const override { return m_min; }
    int32_t RawMaxValue() const override { return m_max; }
    int32_t m_raw = 0;
    int32_t m_min;
    int32_t m_max;
};

// A peripheral whose inputs the test holds; counts its destruction.
class Peripheral : public ilPeripheral
{
public:
    Peripheral(ilPeripheralType type, const char* name, int* deleted = nullptr)
        : ilPeripheral(type, name), m_deleted(deleted)
    {
    }
    ~Peripheral() override
    {
        if (m_deleted != nullptr)
            ++*m_deleted;
    }
    // Returns the concrete type, since m_down cannot be reached through ilButtonInput.
    Button* AddTestButton(const char* name)
    {
        auto* button = new Button(name);
        AddButton(button);
        return button;
    }
    Axis* AddTestAxis(const char* name, int32_t min, int32_t max)
    {
        auto* axis = new Axis(name, min, max);
        AddAxis(axis);
        return axis;
    }

private:
    // Points to the test's own counter, which must outlive the peripheral; null means that nothing
    // is counted.
    int* m_deleted;
};

} // namespace ilTest
