#pragma once
// Test support of the game's sound layer: a temporary disc and host with a fresh host sound driver,
// a configuration and the game's random sequence, sound lists written in both forms, and the
// random state steered to a chosen next value.

#include "tests/platform/lib/IOP_SoundFixture.h"
#include "tests/sound/CT3_TestDevice.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ovSoundTest
{

struct ListedSound
{
    std::string name;
    std::vector<std::string> tones;
    float minDist = 0.0f;
    float volume = 1.0f;
    float minPitchBend = 1.0f;
    float maxPitchBend = 1.0f;
    int count = -1; // the tone count written; -1: the number of tones
};

inline int CountOf(const ListedSound& sound)
{
    return sound.count >= 0 ? sound.count : static_cast<int>(sound.tones.size());
}

// The text form of a list.
inline std::string Text(const std::vector<ListedSound>& sounds)
{
    std::string text = "~SoundList\n{\n";
    char line[160];
    for (const ListedSound& sound : sounds)
    {
        std::snprintf(line, sizeof(line), "%d\n~%s\n{\n", CountOf(sound), sound.name.c_str());
        text += line;
        // Labels padded to the serialiser's 16 columns, then a tab.
        std::snprintf(line, sizeof(line), "%-16s\t%g\n%-16s\t%g\n%-16s\t%g\n%-16s\t%g\n",
                      "MinDist:", sound.minDist, "Volume:", sound.volume, "MinPitchBend:", sound.minPitchBend,
                      "MaxPitchBend:", sound.maxPitchBend);
        text += line;
        for (const std::string& tone : sound.tones)
            text += "\"" + tone + "\"\n";
        text += "}\n";
    }
    return text + "}\n";
}

// The binary form of a list.
inline std::string Binary(const std::vector<ListedSound>& sounds)
{
    std::string buffer(65536, '\0');
    hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    {
        hrSerialiser s(&stream);
        s.BeginBlock("SoundList");
        for (const ListedSound& sound : sounds)
        {
            int count = CountOf(sound);
            ListedSound copy = sound;
            s.Serialise(count);
            s.BeginBlock(sound.name.c_str());
            s.Serialise(copy.minDist).Serialise(copy.volume).Serialise(copy.minPitchBend);
            s.Serialise(copy.maxPitchBend);
            for (const std::string& tone : sound.tones)
            {
                kswString text(tone.c_str());
                s.StringData(text);
            }
            s.EndBlock();
        }
        s.EndBlock();
    }
    buffer.resize(static_cast<size_t>(stream.Tell()));
    return buffer;
}

class Fixture : public ctTest::Driver
{
protected:
    void SetUp() override
    {
        ctTest::Driver::SetUp();
        m_config = std::make_unique<shGameConfig>();
        m_random = std::make_unique<shRandom>();
        ClearToneLibraryStack();
        ovTransientOptions::SetLanguage(ovLanguageName_EnglishUK);
        ovTransientOptions::SetGameContext(ovGameContext_None);
        ovSoundNode::SetMasterSfxVolume(0.0f);
        ovSoundNode::SetMasterDialogueVolume(0.0f);
    }

    void TearDown() override
    {
        ovSoundSystem3::Shutdown();
        ovSoundList::DestroyAllSoundProperties();
        ClearToneLibraryStack();
        ovTransientOptions::SetLanguage(ovLanguageName_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
        ovSoundNode::SetMasterSfxVolume(0.0f);
        ovSoundNode::SetMasterDialogueVolume(0.0f);
        m_random.reset();
        m_config.reset();
        ctTest::Driver::TearDown();
    }

    // The tone libraries go with the device: each test starts and ends with an empty stack, at the first
    // batch with no delay (a level's sound file sets them so, and a test may load batches without one).
    static void ClearToneLibraryStack()
    {
        for (ovSoundList::toneLib& entry : ovSoundList::s_toneLibraryStack)
            entry = {};
        ovSoundList::s_numLoadedToneLibs = 0;
        ovSoundList::s_nextBatch = 0;
        ovSoundList::s_delayOneFrame = false;
    }

    void SetEnabled(bool enabled) { m_config->m_enableCantor = enabled; }

    void WriteText(const std::vector<ListedSound>& sounds) { Write("host/soundlst.txt", Text(sounds)); }
    void WriteBinary(const std::vector<ListedSound>& sounds) { Write("host/soundlst.bt", Binary(sounds)); }

    // Starts the sound system (its device, archive and sound list).
    void Start()
    {
        ovSoundSystem3::Startup(60.0f);
        ovSoundSystem3::PostStartup();
        Sound().ClearTrace();
    }

    // One loop of the game: the device's frame around the sound system's update.
    void Loop()
    {
        ctAudioDeviceBase* device = ovSoundSystem3::GetAudioDevice();
        if (device != nullptr)
            device->BeginFrame();
        ovSoundSystem3::Instance()->Update(1.0f / 60.0f);
        if (device != nullptr)
            device->EndFrame();
    }

    // The next draw of the game's random sequence gives next.
    void SetNextRandom(uint32_t next) { m_random->Seed(shRandomGenerator::StateBefore(next)); }

    uint32_t RandomState() const { return m_random->GetGenerator().GetState(); }

    std::unique_ptr<shGameConfig> m_config;
    std::unique_ptr<shRandom> m_random;
};

} // namespace ovSoundTest
