#pragma once
// The environment of a sub-level: its "Environment" object database gives the background colour the
// views clear to. The manager reads it at the start of an in-game run and sends it to the device
// once, on the first frame after the gather. Fog plaques and the sun visual are not made yet.

#include "support/SP_Color.h"

class dkDatabase;

class ovBasicEnvironmentalStateManager
{
public:
    // Black background, apply pending; becomes the instance.
    ovBasicEnvironmentalStateManager();
    virtual ~ovBasicEnvironmentalStateManager();
    ovBasicEnvironmentalStateManager(const ovBasicEnvironmentalStateManager&) = delete;
    ovBasicEnvironmentalStateManager& operator=(const ovBasicEnvironmentalStateManager&) = delete;

    // Sends the state to the device, once after construction.
    virtual void Apply() = 0;

    // The first "EnvironmentalState" object's "BackgroundColor" (white when it has none); later
    // objects of the type and objects of other types are skipped.
    void GatherFromDatabase(dkDatabase& database);
    const spColor& BackgroundColor() const { return m_backgroundColor; }

    static ovBasicEnvironmentalStateManager* GetInstance() { return s_instance; }

protected:
    spColor m_backgroundColor = spColorBlack;
    bool m_applyPending = true;

private:
    static ovBasicEnvironmentalStateManager* s_instance;
};

class ovBasicEnvironmentalStateManager_PS2 : public ovBasicEnvironmentalStateManager
{
public:
    // While pending: the device's background colour (alpha, red, green, blue bytes from the top) and
    // its fog off.
    void Apply() override;
};
