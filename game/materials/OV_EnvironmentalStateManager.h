#pragma once
// The environment of a sub-level: its "Environment" object database gives the background colour the
// views clear to, the depth fog and the sun. The manager reads it at the start of an in-game run and
// sends it to the device and the visuals once, on the first frame after the gather.

#include "game/effects/OV_SunVisual.h"

#include "support/KSW_String.h"
#include "support/SP_Color.h"

#include <cstdint>

class dkDatabase;
class dkObject;
class ovPlaquardDepthFog;

// The depth fog of a level, as its "FogState" object gives it.
class ovFogState
{
public:
    // Disabled, white, distances 0 and 0, no opacity, no texture, no layers.
    ovFogState() = default;

    // The eight fields, each with its default when the object lacks it (end 100, six layers).
    void Gather(const dkObject& object);

    bool m_enabled = false;
    spColor m_color = spColorWhite;
    spColor m_litColor = spColorWhite;
    float m_startDistance = 0.0f;
    float m_endDistance = 0.0f;
    float m_opacity = 0.0f;
    kswString m_texture;
    int32_t m_plaquardCount = 0;
};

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

    // The first object of each of the types "EnvironmentalState" (its "BackgroundColor", white when it
    // has none), "FogState" (enabled only while the configuration leaves fog on) and "SunState"; later
    // objects of the types and objects of other types are skipped.
    void GatherFromDatabase(dkDatabase& database);
    const spColor& BackgroundColor() const { return m_backgroundColor; }
    const ovFogState& GetFogState() const { return m_fogState; }
    const ovSunState& GetSunState() const { return m_sunState; }

    static ovBasicEnvironmentalStateManager* GetInstance() { return s_instance; }

protected:
    ovFogState m_fogState;
    ovSunState m_sunState;
    spColor m_backgroundColor = spColorBlack;
    bool m_applyPending = true;

private:
    static ovBasicEnvironmentalStateManager* s_instance;
};

class ovBasicEnvironmentalStateManager_PS2 : public ovBasicEnvironmentalStateManager
{
public:
    // Makes the fog plaques under PreSortedStaticSceneEffects and the sun visual under Effects (left
    // unattached without a scene tree manager).
    ovBasicEnvironmentalStateManager_PS2();
    // Deletes the sun visual and the plaques.
    ~ovBasicEnvironmentalStateManager_PS2() override;

    // While pending: the device's background colour (alpha, red, green, blue bytes from the top, each
    // held to 0 to 1), the device's own fog off, the fog and sun states to the plaques and the sun to
    // its visual.
    void Apply() override;

    ovPlaquardDepthFog* GetPlaquardDepthFog() const { return m_plaquardDepthFog; }
    ovSunVisual* GetSunVisual() const { return m_sunVisual; }

private:
    ovPlaquardDepthFog* m_plaquardDepthFog = nullptr;
    ovSunVisual* m_sunVisual = nullptr;
};
