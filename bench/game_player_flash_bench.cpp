// library: orv_game
// The player's damage screen flash kept running at full strength: one update of its noise map and
// field and one draw of its 31 strips of 64 vertices per iteration on the console device, against
// copying as many bytes as its display list holds; counter frameShare: the part of a 33.3 ms frame it
// takes. It should stay under 100 us.

#include "bench/BENCH_EffectView.h"

#include "game/player/OV_ScreenFlash.h"

#include <benchmark/benchmark.h>

namespace
{

uint32_t g_flashBytes = 0;

void BM_DamageScreenFlashStep(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 0.0f), false);
    ovPlayerDamageScreenFlash flash;
    flash.FlashNow(1.0f);
    g_flashBytes = view.Run(state,
                            [&]
                            {
                                if (!flash.IsRunning())
                                    flash.FlashNow(1.0f);
                                flash.Update();
                                flash.Render();
                            });
}
BENCHMARK(BM_DamageScreenFlashStep)->Unit(benchmark::kMicrosecond);

void BM_DamageScreenFlashListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_flashBytes);
}
BENCHMARK(BM_DamageScreenFlashListCopy)->Unit(benchmark::kMicrosecond);

} // namespace
