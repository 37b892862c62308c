// library: orv_game
// Frames of the classified screens of tests/data/ui/classified.tui on the console device. The alien
// viewer: the screen's update (its 29 viewers, one shown and turning, its typed texts, page number and
// status bar), the animation manager's step and the drawing of the screen and of its floating scene into
// a display list; counter frameShare is the part of a 20 ms frame it takes (target: under 3 ms). The
// making-of: its slide show half-way through a change to the horizontal pair, both slides drawn; target
// under 0.2 ms. A frame that allocates stops the benchmark with an error.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SourceDir.h"
#include "bench/BENCH_StillAnimation.h"
#include "bench/BENCH_UiWorld.h"

#include "tests/game/support/OV_MenuScreens.h"

#include "game/frontend/OV_UIScreenList.h"
#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"
#include "game/ui/OV_Item3DSceneViewer.h"
#include "game/ui/OV_ItemSlideShow.h"
#include "game/ui/OV_UIItemList.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "platform/host/EE_Memory.h"
#include "platform/lib/EE_Kernel.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Memory.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"
#include "support/TS_StringTable.h"
#include "ui/OV_UISystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

namespace
{

// Two benchmarks share one harness, RunClassifiedFrames, which starts the UI system over files
// written to a host folder, goes to the named screen and times a frame callback inside an open
// display list. Before that a prepare callback runs once, with no list open, to bring the screen
// into the state to be measured and to flag an error if it is not reached. Actors and SoundPlayer
// are scoped helpers, so the place where each is declared decides what can use it. Files,
// textures, fonts and strings are ready before the UI system starts, and shutdown goes back the
// other way.
constexpr uint32_t c_listBytes = 256 * 1024;
constexpr double c_viewerFrameSeconds = 0.020;
// The same 20 ms as c_viewerFrameSeconds, so the viewer's screen advances by the time its cost is
// measured against. Change the two together.
constexpr float c_step = 1.0f / 50.0f;

spTexture* WhitePicture(const ovTest::MenuTexture& texture)
{
    auto* made = new spTextureNative_Playstation2(texture.width, texture.height, 32);
    uint32_t* texels = made->GetConverterData().m_imageData[0]->m_data;
    // One uint32_t a texel, matching the depth of 32 asked for above; the fill relies on the first
    // image holding width * height of them.
    std::fill(texels, texels + texture.width * texture.height, 0x80FFFFFFu);
    return made;
}

// The actors the data names: the card (a visor) and the two agents (a "GOD" node), each animation
// still.
struct Actors
{
    Actors()
    {
        Make("AnimProto_Card", "visor", "AnimSourceSet_Card", {"Talk", "Wave", "Raise"});
        for (const char* agent : {"QuinUI", "WyckUI"})
            Make((std::string("AnimProto_") + agent).c_str(), "GOD",
                 (std::string("AnimSourceSet_") + agent).c_str(),
                 {"RiseUp", "SelectedIdleLoop", "UnselectedIdleLoop", "PumpAction"});
    }
    ~Actors()
    {
        // The sets go before the prototypes, the reverse of the order in which Make creates each
        // pair.
        for (bkAnimationSourceSet* set : sets)
            delete set;
        for (bkAnimationPrototype* prototype : prototypes)
            delete prototype;
    }
    void Make(const char* name, const char* node, const char* setName,
              std::initializer_list<const char*> anims)
    {
        auto* prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        prototype->SetName(name);
        // The inner call runs first: root is made under the prototype, then the named node under
        // root.
        benchNode(node, benchNode("root", prototype));
        prototypes.push_back(prototype);
        auto* set = new bkAnimationSourceSet;
        set->SetName(setName);
        for (const char* anim : anims)
            set->AddAnimationSource(new benchStillSource(anim));
        sets.push_back(set);
    }
    std::vector<bkAnimationPrototype*> prototypes;
    std::vector<bkAnimationSourceSet*> sets;
};

// The one-shot player over an empty sound list, for as long as it lives.
struct SoundPlayer
{
    SoundPlayer()
    {
        // The trailing parentheses zero every entry, so no sound starts with stray properties. The
        // table has to exist before the names are set and the two players start.
        ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
        ovSoundList::SetSoundIDNames();
        ovSoundZoneManager::Startup();
        ovOneShotSoundPlayer::Startup();
    }
    ~SoundPlayer()
    {
        // Both players stop before the table is freed, and the pointer is cleared so that nothing
        // is left pointing at the freed entries.
        ovOneShotSoundPlayer::Shutdown();
        ovSoundZoneManager::Shutdown();
        delete[] ovSoundList::s_soundProperties;
        ovSoundList::s_soundProperties = nullptr;
    }
};

// Frames of the screen after prepare has seen it: the menus' update, the animation step, the drawing.
void RunClassifiedFrames(benchmark::State& state, const char* screen, double frameSeconds,
                         const std::function<void(qkScreen&)>& prepare, const std::function<void()>& frame)
{
    benchUiWorld world(benchConsoleDevice());
    kswSetTraceMask(0);
    kswPS2TimerInternal::Start();
    benchHostFolder folder("classified");
    {
        Actors actors;
        std::filesystem::create_directories(folder.Path() + "/FONTS");
        folder.Write("FONTS/BANKGOTHIC.SBN", ovTest::MenuFontBytes());
        for (const char* name : {"classified.tui", "classified.stt"})
            folder.Write(name, ovTest::ReadUIDataFile(name, benchSourceDir()));
        ovTest::MenuTextureArchive textures(&WhitePicture);
        spxFontManager::Startup("/fonts", true);
        tessel::stringtable::StringTable strings;
        {
            // The block ends the stream and its serialiser as soon as the table is read; only the
            // table itself has to last, since it becomes the default one below.
            hrTextFileInputStream stream("classified.stt");
            hrSerialiser ser(&stream);
            strings.Serialise(ser);
        }
        tessel::stringtable::SetDefaultStringTable(&strings);
        ovUIExecutorHelper::Startup();
        // Plain screens stand in for the main menu and the character screen.
        std::vector<ovUIFactoryEntry<qkScreen>> screens(ovUIScreenList::g_entries,
                                                        ovUIScreenList::g_entries + ovUIScreenList::c_count);
        // Appended to a copy, so the game's own g_entries is left as it was.
        screens.push_back({"Screen", &ovUIRegisterClass<qkScreen, qkScreen>});
        // The list is passed as a pointer and a count, so the vector is complete before this call
        // and stays in scope until the list is emptied after shutdown.
        ovUISystem::SetScreenList({screens.data(), static_cast<int>(screens.size())});
        ovUIItemList::Install();
        benchDisplayList list(c_listBytes);
        // Startup runs inside an open list, as do the first visit to the screen and every frame.
        // All of them use the same buffer from its beginning, so c_listBytes has to hold the
        // largest one, not their sum.
        spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
        ovUISystem::Startup(kswString("classified"), OVUISystemDataType_Text, "", true);
        spPS2Internal_CloseDisplayList();
        {
            qkSystem& system = *ovUISystem::GetInstance()->GetSystem();
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            ovUISystem::GetInstance()->GoToScreen(screen);
            system.Update(0.0f);
            spPS2Internal_CloseDisplayList();
            // The list is closed by now, so what prepare does to the screen is neither drawn nor
            // timed.
            prepare(*system.GetScreen(screen));
            auto draw = [&]
            {
                spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
                frame();
                spPS2Internal_CloseDisplayList();
            };
            // Four untimed frames let work done only on the first draws, such as filling caches or
            // growing buffers, happen before the memory figures are taken.
            for (int i = 0; i < 4; ++i)
                draw();
            // Two baselines are kept because memory can come from the game's allocator or from the
            // host's malloc; a change in either one counts.
            const uint32_t free = kswMemoryAllocator::GetTotalFree();
            const uint64_t mallocs = ee::MallocCount();
            bool allocated = false;
            for (auto _ : state)
            {
                draw();
                benchmark::ClobberMemory();
                // Once set, the flag stays set, so a single allocating frame among thousands is
                // still reported after the loop.
                allocated =
                    allocated || kswMemoryAllocator::GetTotalFree() != free || ee::MallocCount() != mallocs;
            }
            if (allocated)
                state.SkipWithError("the classified screen allocated");
        }
        // The system stops while its screens, strings and fonts still exist. The default string
        // table is then reset before the local table it points to is destroyed.
        ovUISystem::Shutdown(false);
        ovUISystem::SetScreenList({});
        ovUISystem::SetItemList({});
        ovUIExecutorHelper::Shutdown();
        tessel::stringtable::SetDefaultStringTable(nullptr);
        spxFontManager::Shutdown();
    }
    // A rate divides the value by the measured seconds and the inversion turns it over, leaving
    // time per frame over frameSeconds. With 0.020, frames of 1 ms give 0.05.
    state.counters["frameShare"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AlienViewerFrame(benchmark::State& state)
{
    ovItem3DSceneViewer* viewer = nullptr;
    RunClassifiedFrames(
        state, "AlienViewerScreen", c_viewerFrameSeconds,
        [&](qkScreen& screen)
        {
            viewer = qkItemCast<ovItem3DSceneViewer>(screen.GetItem("ZevodivivuSceneViewer"));
            // SkipWithError does not leave the function: the four warm-up frames still run, and
            // then the timed loop makes no passes.
            if (viewer == nullptr || viewer->GetFloatingScene() == nullptr)
                state.SkipWithError("the first viewer is not shown");
        },
        [&]
        {
            qkSystem& system = *ovUISystem::GetInstance()->GetSystem();
            system.Update(c_step);
            bkAnimationManager::Update(c_step);
            system.Render();
            ovUIExecutorHelper::RenderFloatingScenes();
        });
}
BENCHMARK(BM_AlienViewerFrame)->Unit(benchmark::kMicrosecond);

void BM_SlideShowFrameMidChange(benchmark::State& state)
{
    ovItemSlideShow* show = nullptr;
    RunClassifiedFrames(
        state, "MakingOfScreen", 1.0 / 50.0,
        [&](qkScreen& screen)
        {
            show = qkItemCast<ovItemSlideShow>(screen.GetItem("MakingOfSlides"));
            // Paging plays the navigation sound.
            shGameConfig config;
            // Both locals end with this callback, so sound is available for the key press and the
            // first update only; the timed frames run without a player.
            SoundPlayer sounds;
            show->ProcessInput(qkInput_Right, 0);
            show->Update(0.25f);
            if (show->GetMove() != ovItemSlideShow::Move_Next)
                state.SkipWithError("the show is not changing slides");
        },
        [&]
        {
            // A step of zero keeps the change where prepare left it, so each pass draws the same
            // two slides. With a real step the change would finish and later passes would measure
            // a still show.
            show->Update(0.0f);
            show->Render();
        });
}
BENCHMARK(BM_SlideShowFrameMidChange)->Unit(benchmark::kMicrosecond);

} // namespace
