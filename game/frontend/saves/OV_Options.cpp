/*
 * Holds the player's options in static arrays indexed by the option enums and moves them between
 * the configuration, the running game and a save block. The setters store a value and push it at
 * once to the sound, input or music code where that option drives one. Startup,
 * ResetToInitialValues and Serialise change the arrays alone, so their results reach those
 * subsystems only through a later ApplyAllOptions or setter call.
 */
#include "game/frontend/saves/OV_Options.h"

#include "game/sound/OV_MusicManager.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"

#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Trace.h"

namespace
{

// These tables repeat the initialisers of s_valueBool and s_valueFloat below. Change both
// together, or ResetToInitialValues will no longer give the values of program start.
constexpr bool c_initialBool[ovOptionNameBool_Count] = {true, false, false, true};
constexpr float c_initialFloat[ovOptionNameFloat_Count] = {0.7f, 0.9f, 0.3f};

} // namespace

bool ovOptions::s_valueBool[ovOptionNameBool_Count] = {true, false, false, true};
int32_t ovOptions::s_valueInt[ovOptionNameInt_Count] = {};
float ovOptions::s_valueFloat[ovOptionNameFloat_Count] = {0.7f, 0.9f, 0.3f};
bool ovOptions::s_started = false;

void ovOptions::Startup()
{
    const shGameConfig& config = shConfiguration();
    // Each test works in one direction only: with m_monoSounds clear, stereo keeps its stored
    // value instead of being switched on. A second Startup therefore does not undo what an earlier
    // one changed.
    if (config.m_monoSounds)
        s_valueBool[OptionStereo] = false;
    if (config.m_godMode)
        s_valueBool[OptionInvulnerable] = true;
    if (!config.m_vibration)
        s_valueBool[OptionVibration] = false;
    s_started = true;
}

void ovOptions::ResetToInitialValues()
{
    for (int i = 0; i < ovOptionNameBool_Count; ++i)
        s_valueBool[i] = c_initialBool[i];
    for (int i = 0; i < ovOptionNameInt_Count; ++i)
        s_valueInt[i] = 0;
    for (int i = 0; i < ovOptionNameFloat_Count; ++i)
        s_valueFloat[i] = c_initialFloat[i];
    // Clears the started flag too, so IsStarted is false until the next Startup.
    s_started = false;
}

void ovOptions::ApplyAllOptions()
{
    ovSoundSystem3::SetStereo(s_valueBool[OptionStereo]);
    // Without an input manager the two configurations just stay stored, and a later
    // ApplyAllOptions can still deliver them.
    if (ovInputManager* input = ovInputManager::GetInstance())
    {
        input->SetInputConfiguration(0, s_valueInt[OptionControlConfigPlayer1]);
        input->SetInputConfiguration(1, s_valueInt[OptionControlConfigPlayer2]);
    }
    ovSoundNode::SetMasterSfxVolume(s_valueFloat[OptionSfxVolume]);
    ovSoundNode::SetMasterDialogueVolume(s_valueFloat[OptionDialogueVolume]);
    ovMusicManager::SetMusicVolume(s_valueFloat[OptionMusicVolume]);
}

void ovOptions::SetOptionBool(ovOptionNameBool name, bool value)
{
    s_valueBool[name] = value;
    if (name == OptionStereo)
        ovSoundSystem3::SetStereo(value);
}

void ovOptions::SetOptionInt(ovOptionNameInt name, int32_t value)
{
    s_valueInt[name] = value;
    // Screen offsets and difficulty are stored and nothing more; whoever needs them reads them
    // back through GetOptionInt. Past this return the name can only be one of the two players,
    // which the choice between index 0 and 1 below relies on.
    if (name != OptionControlConfigPlayer1 && name != OptionControlConfigPlayer2)
        return;
    if (ovInputManager* input = ovInputManager::GetInstance())
        input->SetInputConfiguration(name == OptionControlConfigPlayer1 ? 0 : 1, value);
}

void ovOptions::SetOptionFloat(ovOptionNameFloat name, float value)
{
    s_valueFloat[name] = value;
    switch (name)
    {
    case OptionSfxVolume:
        ovSoundNode::SetMasterSfxVolume(value);
        break;
    case OptionDialogueVolume:
        ovSoundNode::SetMasterDialogueVolume(value);
        break;
    case OptionMusicVolume:
        ovMusicManager::SetMusicVolume(value);
        break;
    default:
        break;
    }
}

// "ORVCOptions" block (binary, 47 bytes):
//   '~' "ORVCOptions" NUL | name flag 0 | int32 length | uint32 version 5 | 4 flags (1 byte each) |
//   5 int32 | 3 float
ovOptions::SerialiseResult ovOptions::Serialise(hrSerialiser& serialiser)
{
    const bool reading = serialiser.Input();
    // Read into copies: a damaged or old block must leave the options as they were.
    bool flags[ovOptionNameBool_Count];
    int32_t integers[ovOptionNameInt_Count];
    float floats[ovOptionNameFloat_Count];
    // Filled from the current values in both directions, because the same Serialise calls below
    // write these copies out when saving and overwrite them when loading.
    for (int i = 0; i < ovOptionNameBool_Count; ++i)
        flags[i] = s_valueBool[i];
    for (int i = 0; i < ovOptionNameInt_Count; ++i)
        integers[i] = s_valueInt[i];
    for (int i = 0; i < ovOptionNameFloat_Count; ++i)
        floats[i] = s_valueFloat[i];

    serialiser.BeginBlock(c_blockType);
    unsigned int version = c_version;
    serialiser.Serialise(version);
    // Good is asked before the version is compared, so a stream that failed while reading the
    // version is reported as Failed at the end and not as a mismatch.
    if (reading && serialiser.Good() && version != c_version)
    {
        kswPlatformOutputDebugString(
            "ovOptions::Serialise() -- Trying to load an invalid savegame (options version mismatch)\n");
        serialiser.ExitBlock();
        return SerialiseResult_VersionMismatch;
    }
    // The order flags, integers, floats is the block's layout, and the enum counts set its length.
    // Changing either makes older blocks unreadable, so c_version has to change with it.
    for (bool& flag : flags)
        serialiser.Serialise(flag);
    for (int32_t& value : integers)
        serialiser.Serialise(value);
    for (float& value : floats)
        serialiser.Serialise(value);
    serialiser.EndBlock(hrSerialiser::c_defaultComment);
    // Tested after EndBlock so that an error found while closing the block also keeps the copies
    // from reaching the stored options.
    if (!serialiser.Good())
        return SerialiseResult_Failed;

    if (reading)
    {
        for (int i = 0; i < ovOptionNameBool_Count; ++i)
            s_valueBool[i] = flags[i];
        for (int i = 0; i < ovOptionNameInt_Count; ++i)
            s_valueInt[i] = integers[i];
        for (int i = 0; i < ovOptionNameFloat_Count; ++i)
            s_valueFloat[i] = floats[i];
    }
    return SerialiseResult_Ok;
}
