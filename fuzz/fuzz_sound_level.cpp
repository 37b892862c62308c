// library: orv_game
// Arbitrary bytes as a sound-level file: the first byte picks the form (odd: binary "level.bt",
// even: text "level.txt"), the rest is the file. A damaged file or one beyond the batch, stack or
// name limits is refused; reading it must never crash, read outside the data or leave a heap block
// behind, and what is kept must fit the tables.

#include "fuzz/FUZZ_Harness.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_SoundList.h"

#include "shell/SH_GameConfig.h"

#include <cstdint>

namespace
{

void Setup()
{
    fuzz::HostFolder::Make("sound-level");
    static shGameConfig s_config;
    s_config.m_enableCantor = false;
    ovTransientOptions::SetLanguage(ovLanguageName_EnglishUK);
    static const uint8_t c_warmUp[] = "~SoundLevel\n{\nToUnload:       \t0\nToLoad:         \t1\n~Load\n{\n"
                                      "\"label\"\n\"quinsounds\"\n}\n}\n";
    fuzz::HostFolder::Write("level.txt", c_warmUp, sizeof(c_warmUp) - 1);
    ovSoundList::LoadSoundLevel("level");
    ovSoundList::DestroyAllSoundProperties();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    if (size == 0)
        return 0;
    fuzz::HostFolder::WriteEitherForm(data, size, "level.bt", "level.txt");
    {
        fuzz::HeapCheck check;
        ovSoundList::LoadSoundLevel("level");
        int32_t height = 0;
        for (const ovSoundList::toneLibBatch& batch : ovSoundList::s_toneLibBatch)
        {
            if (batch.names == nullptr)
                continue;
            if (batch.unloadCount < 0 || batch.loadCount < 0)
                __builtin_trap();
            height = (height > batch.unloadCount ? height - batch.unloadCount : 0) + batch.loadCount;
            if (height > ovSoundList::c_toneLibraryStackSize)
                __builtin_trap();
            for (int32_t i = 0; i < batch.loadCount; ++i)
                if (batch.names[i].size() > static_cast<size_t>(ovSoundList::c_maxToneLibNameLength))
                    __builtin_trap();
        }
        ovSoundList::DestroyAllSoundProperties();
    }
    return 0;
}
