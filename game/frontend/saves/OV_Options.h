#pragma once
// The player's options that a save keeps (sound, controller configurations, screen offset,
// difficulty, vibration). Static; started once by the shell after the configuration is read.

#include <cstdint>

enum ovOptionNameBool : int32_t
{
    OptionStereo = 0,
    OptionSpare = 1,
    OptionInvulnerable = 2,
    OptionVibration = 3,
    ovOptionNameBool_Count = 4,
};

enum ovOptionNameInt : int32_t
{
    OptionControlConfigPlayer1 = 0,
    OptionControlConfigPlayer2 = 1,
    OptionScreenOffsetX = 2,
    OptionScreenOffsetY = 3,
    OptionDifficulty = 4,
    ovOptionNameInt_Count = 5,
};

enum ovOptionNameFloat : int32_t
{
    OptionSfxVolume = 0,
    OptionDialogueVolume = 1,
    OptionMusicVolume = 2,
    ovOptionNameFloat_Count = 3,
};

class ovOptions
{
public:
    // Applies the configuration over the stored values: m_monoSounds clears stereo, m_godMode sets
    // invulnerable, a clear m_vibration clears vibration.
    static void Startup();
    static void Shutdown() { s_started = false; }
    static bool IsStarted() { return s_started; }

    static bool GetOptionBool(ovOptionNameBool name) { return s_valueBool[name]; }
    static void SetOptionBool(ovOptionNameBool name, bool value) { s_valueBool[name] = value; }
    static int32_t GetOptionInt(ovOptionNameInt name) { return s_valueInt[name]; }
    static float GetOptionFloat(ovOptionNameFloat name) { return s_valueFloat[name]; }
    // Pushes the stored options into the running game: stereo into the sound system (while it runs),
    // the two players' controller configurations into the input manager (when there is one), the
    // effects and dialogue volumes into the sound nodes and the music volume into the music manager.
    static void ApplyAllOptions();

    // Back to the values of program start (tests).
    static void ResetToInitialValues();

private:
    static bool s_valueBool[ovOptionNameBool_Count];
    static int32_t s_valueInt[ovOptionNameInt_Count];
    static float s_valueFloat[ovOptionNameFloat_Count];
    static bool s_started;
};
