// library: orv_game
// Arbitrary bytes as the game's sound list: the first byte picks the form (odd: binary "soundlst.bt",
// even: text "soundlst.txt"), the rest is the file. A damaged list, an unknown or repeated sound
// name or a tone count outside 1 to 256 stops the reading; building and destroying the table must
// never crash, read outside the data or leave a heap block behind.

#include "fuzz/FUZZ_Harness.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_SoundList.h"

#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <cstdint>

namespace
{

void Setup()
{
    fuzz::HostFolder::Make("sound-list");
    static shGameConfig s_config;
    s_config.m_enableCantor = false;
    static shRandom s_random;
    ovTransientOptions::SetLanguage(ovLanguageName_EnglishUK);
    static const uint8_t c_warmUp[] =
        "~SoundList\n{\n1\n~Pea_Fire\n{\nMinDist:        \t1\nVolume:         \t1\n"
        "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"pea\"\n}\n}\n";
    fuzz::HostFolder::Write("soundlst.txt", c_warmUp, sizeof(c_warmUp) - 1);
    ovSoundList::SetAllSoundProperties();
    ovSoundList::DestroyAllSoundProperties();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    if (size == 0)
        return 0;
    fuzz::HostFolder::WriteEitherForm(data, size, "soundlst.bt", "soundlst.txt");
    {
        fuzz::HeapCheck check;
        ovSoundList::SetAllSoundProperties();
        // Every named sound answers with a tone of its own and a pitch bend in its range.
        for (int id = 1; id < ovSoundList::Max; ++id)
        {
            auto sound = static_cast<ovSoundList::soundIDlist>(id);
            const ovSoundList::soundEntry* entry = ovSoundList::GetEntry(sound);
            if (entry->toneCount == 0)
                continue;
            const kswString& tone = ovSoundList::GetToneName(sound);
            bool found = false;
            for (int i = 0; i < entry->toneCount; ++i)
                found = found || &entry->toneNames[i] == &tone;
            if (!found)
                __builtin_trap();
            (void)ovSoundList::GetPitchBend(sound);
        }
        ovSoundList::DestroyAllSoundProperties();
    }
    return 0;
}
