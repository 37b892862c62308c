#pragma once
// The player's options that a save keeps (sound, controller configurations, screen offset,
// difficulty, vibration). Static; started once by the shell after the configuration is read.

#include <cstdint>

class hrSerialiser;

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
    static constexpr uint32_t c_version = 5;
    static constexpr const char* c_blockType = "ORVCOptions";

    enum SerialiseResult
    {
        SerialiseResult_Ok,
        // A block of another version was read: nothing changed.
        SerialiseResult_VersionMismatch,
        // The stream went bad (a damaged or short block, or a write that did not fit): nothing
        // changed when reading.
        SerialiseResult_Failed,
    };

    // Applies the configuration over the stored values: m_monoSounds clears stereo, m_godMode sets
    // invulnerable, a clear m_vibration clears vibration.
    static void Startup();
    static void Shutdown() { s_started = false; }
    static bool IsStarted() { return s_started; }

    static bool GetOptionBool(ovOptionNameBool name) { return s_valueBool[name]; }
    // Stores the value; stereo goes to the sound system at once.
    static void SetOptionBool(ovOptionNameBool name, bool value);
    static void InvertOptionBool(ovOptionNameBool name) { SetOptionBool(name, !s_valueBool[name]); }
    static int32_t GetOptionInt(ovOptionNameInt name) { return s_valueInt[name]; }
    // Stores the value; a player's controller configuration goes to the input manager at once.
    static void SetOptionInt(ovOptionNameInt name, int32_t value);
    static float GetOptionFloat(ovOptionNameFloat name) { return s_valueFloat[name]; }
    // Stores the value and sets the volume it drives.
    static void SetOptionFloat(ovOptionNameFloat name, float value);
    // Pushes the stored options into the running game: stereo into the sound system (while it runs),
    // the two players' controller configurations into the input manager (when there is one), the
    // effects and dialogue volumes into the sound nodes and the music volume into the music manager.
    static void ApplyAllOptions();

    // Writes the "ORVCOptions" block, or reads one and replaces every option only when the whole
    // block is sound and of version 5. Reading applies nothing.
    static SerialiseResult Serialise(hrSerialiser& serialiser);

    // Back to the values of program start (tests).
    static void ResetToInitialValues();

private:
    static bool s_valueBool[ovOptionNameBool_Count];
    static int32_t s_valueInt[ovOptionNameInt_Count];
    static float s_valueFloat[ovOptionNameFloat_Count];
    static bool s_started;
};
