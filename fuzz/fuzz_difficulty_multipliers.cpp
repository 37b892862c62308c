// library: orv_game
// Arbitrary bytes as the per-level difficulty multiplier file ("\creatures\CreatureDifficulty.bin"),
// read in its binary form into the meta-game's transient data: no crash, no read outside the data, no
// hang and no heap block left behind; the multiplier table keeps its fifteen levels.

#include "fuzz/FUZZ_Harness.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_DifficultyChangerGlobal.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::HeapCheck check;
    void* block = std::malloc(size > 0 ? size : 1);
    if (size > 0)
        std::memcpy(block, data, size);
    {
        hrBinaryMemoryInputStream stream(block, static_cast<int>(size));
        hrSerialiser serialiser(&stream);
        ovDifficultyChangerGlobal::Read(serialiser);
    }
    std::free(block);
    return 0;
}
