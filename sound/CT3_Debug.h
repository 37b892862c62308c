#pragma once
// The sound library's options file "CANTOR3.INI" (key = value lines) and the debug manager that
// collects a snapshot of the device for a debug display.

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <map>
#include <vector>

namespace ctDebugOptionsInternal
{
using OptionMap = std::map<kswString, kswString>;
extern OptionMap g_optionMap;
extern bool g_loaded;
} // namespace ctDebugOptionsInternal

class ctDebugOptions
{
public:
    // Reads "CANTOR3.INI" into the map (emptied first); a missing file leaves it empty.
    static void Load();
    // Stores the key and value of one line; blank, comment (';', '#') and malformed lines are ignored.
    static void ParseLine(const kswString& line);
    // The stored value, or the default when the key is absent. Loads the file on first use.
    static kswString QueryStringOption(const kswString& key, const kswString& defaultValue);
    // True for "true", "yes" or "1" in any case; the default when absent or empty.
    static bool QueryBoolOption(const kswString& key, bool defaultValue);
};

struct ctDebugVoiceInformation
{
    mlVector3D position;
    mlVector3D velocity;
    float pitchBend = 1.0f;
    float loudness = 0.0f;
    float minDistance = 0.0f;
    float reserved = 0.0f;
    kswString toneName;
    bool clientPlaying = false;
    bool devicePlaying = false;
    float wet = 0.0f;
    float dry = 0.0f;
    int32_t handle = 0;
    float volume = 0.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    int32_t priorityGroup = 0;
    int32_t loudnessPriority = 0;
};

struct ctDebugChannelInformation
{
    kswString text;
    uint32_t handle = 0xFFFFFFFF;
};

// Sixteen words: frame timings, voices, heap figures and the driver's statistics (words 6, 7, 8,
// then 0 to 5 of the status block).
struct ctDebugProfileInformation
{
    float beginFrameSeconds = 0.0f;
    float endFrameSeconds = 0.0f;
    int32_t voices = 0;
    int32_t zero = 0;
    uint32_t totalFree = 0;
    uint32_t largestFree = 0;
    uint32_t driverWords[9] = {};
    uint32_t unused = 0;
};

class ctDebugManager
{
public:
    // Sets s_instance.
    ctDebugManager();
    ~ctDebugManager();
    ctDebugManager(const ctDebugManager&) = delete;
    ctDebugManager& operator=(const ctDebugManager&) = delete;

    // Store the record at the index, growing the array to index + 1 when needed.
    void SetVoiceInformation(int index, const ctDebugVoiceInformation& record);
    void SetChannelInformation(int index, const ctDebugChannelInformation& record);
    void SetProfileInformation(const ctDebugProfileInformation& record) { m_data->profile = record; }
    void SetExtraInformation(uint32_t pendingLoads) { m_data->extra = pendingLoads; }

    int GetVoiceCount() const { return static_cast<int>(m_data->voices.size()); }
    const ctDebugVoiceInformation& GetVoice(int index) const { return m_data->voices[index]; }
    int GetChannelCount() const { return static_cast<int>(m_data->channels.size()); }
    const ctDebugChannelInformation& GetChannel(int index) const { return m_data->channels[index]; }
    const ctDebugProfileInformation& GetProfile() const { return m_data->profile; }
    uint32_t GetExtraInformation() const { return m_data->extra; }

    static ctDebugManager* s_instance;

private:
    struct Data
    {
        std::vector<ctDebugVoiceInformation> voices;
        std::vector<ctDebugChannelInformation> channels;
        ctDebugProfileInformation profile;
        uint32_t extra = 0;
    };

    Data* m_data;
};
