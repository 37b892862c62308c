#pragma once
// Depth test and depth write as effects switch them: through the regulated render-state environment,
// which keeps a small stack of regulations, one per scene subtree being drawn. In regulated mode it
// sends an option to the device only when it differs from what it last sent, and a reset returns an
// option to what the subtree's regulation prefers. Outside regulated mode both options reach the
// device's depth-write option.

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_ScenePartition.h"

#include <cstdint>

enum ovRegulatedRenderOption : int32_t
{
    ovRegulatedRenderOption_DepthTest = 0,  // device render option 6
    ovRegulatedRenderOption_DepthWrite = 1, // device render option 7
    ovRegulatedRenderOption_Count = 2,
};

struct ovRenderStateRegulations
{
    enum Mode : int32_t
    {
        Mode_Unregulated = 0,
        Mode_Regulated = 1,
    };
    enum Preference : int32_t
    {
        Preference_Off = 0,
        Preference_On = 1,
        Preference_None = 2,
    };

    int32_t m_mode = Mode_Unregulated;
    int32_t m_preference[ovRegulatedRenderOption_Count] = {Preference_On, Preference_On};
};

class ovRegulatedRenderStateEnvironment
{
public:
    // Entries of the stack, the base regulation included.
    static constexpr int32_t c_stackSize = 8;
    // The monitor value that makes the next set go to the device whatever it is.
    static constexpr int32_t c_monitorInvalid = 2;

    // Becomes the instance with the base regulation (unregulated, both options on) selected.
    ovRegulatedRenderStateEnvironment();
    // Clears the instance.
    ~ovRegulatedRenderStateEnvironment();

    ovRegulatedRenderStateEnvironment(const ovRegulatedRenderStateEnvironment&) = delete;
    ovRegulatedRenderStateEnvironment& operator=(const ovRegulatedRenderStateEnvironment&) = delete;

    // Regulated: sends the option when it differs from the value last sent. Unregulated: sends the
    // value as device option 7 (depth write), whichever option is named.
    void SetRenderOption(ovRegulatedRenderOption option, bool value);
    // Regulated: the preferred value as by SetRenderOption, nothing without a preference.
    // Unregulated: device option 7 with whether the option's preference is not off.
    void ResetRenderOption(ovRegulatedRenderOption option);
    // ResetRenderOption of option 0, then of option 1.
    void ResetAll();
    // The next set of either option goes to the device.
    void InvalidateMonitors();

    // Pushes the regulations and selects them. False, with nothing changed, when the stack is full.
    bool PushRegulations(const ovRenderStateRegulations& regulations);
    // Pops the top regulations and selects the ones below. False, with nothing changed, when only the
    // base regulation is left.
    bool PopRegulations();

    bool IsRegulated() const { return m_current.m_mode == ovRenderStateRegulations::Mode_Regulated; }
    const ovRenderStateRegulations& GetCurrentRegulations() const { return m_current; }
    int32_t GetDepth() const { return m_depth; }

    // The environment, or null.
    static ovRegulatedRenderStateEnvironment* GetInstance() { return s_instance; }

private:
    // Invalidates the monitors and makes the top entry current; a regulated one sends the base
    // state and then every option it has a preference for.
    void SelectTop();
    void Send(ovRegulatedRenderOption option, bool value);

    ovRenderStateRegulations m_stack[c_stackSize];
    int32_t m_depth = 0;
    ovRenderStateRegulations m_current;
    int32_t m_monitor[ovRegulatedRenderOption_Count] = {c_monitorInvalid, c_monitorInvalid};
    spRenderOption m_deviceOption[ovRegulatedRenderOption_Count] = {spRenderOption_DepthTest,
                                                                    spRenderOption_DepthWrite};

    static ovRegulatedRenderStateEnvironment* s_instance;
};

// The depth write through the current environment; nothing without one.
void ovSetDepthWrite(bool on);
// Back to the depth write the current regulations prefer; nothing without an environment.
void ovResetDepthWrite();

// A scene node whose regulations hold while its subtree is drawn.
class ovRenderStateRegulationsSwitcher : public spSceneStateSwitcher
{
    SP_DECLARE_TYPE(ovRenderStateRegulationsSwitcher)

public:
    explicit ovRenderStateRegulationsSwitcher(const ovRenderStateRegulations& regulations);
    ~ovRenderStateRegulationsSwitcher() override = default;

    // Pushes the regulations; on a full stack nothing is pushed and the matching pop is skipped.
    void PreRenderTree() override;
    // Pops what PreRenderTree pushed.
    void PostRenderTree() override;

    const ovRenderStateRegulations& GetRegulations() const { return m_regulations; }

private:
    ovRenderStateRegulations m_regulations;
    bool m_pushed = false;
};
