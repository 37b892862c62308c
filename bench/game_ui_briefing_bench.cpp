// library: orv_game
// One frame of a briefing chapter of ten cards on the console device: four moving images, two flashing
// ones, a typed text, two turning models in floating scenes and an animated actor in a third, all shown
// (their windows open and the line long), updated and drawn with the executor helper's floating scenes
// into a display list, beside copying 16 KiB. Counter frameShare: the part of a 33.3 ms frame it takes.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_StillAnimation.h"
#include "bench/BENCH_UiWorld.h"
#include "bench/BENCH_SourceDir.h"

#include "tests/game/support/OV_MenuScreens.h"

#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/sound/OV_MissionBriefingPlayer.h"
#include "game/ui/OV_ItemFlashCards.h"
#include "game/ui/OV_ItemFlashCardsElements.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSource.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "platform/lib/EE_Kernel.h"
#include "render/device/SP_Immediate.h"
#include "render/device/SP_VideoMemory.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Writes a chapter text, a model archive and a font to a host folder, reads the chapter back
// through the serialiser and plays it, then times one frame again and again. The text helpers and
// the benchmark share names: what a card asks for must be made under the same name before
// LoadData. Objects are nested so that users go before what they use: the chapter before the
// briefing player, the executor helper and the fonts, and those before the animation objects. A
// chapter that does not read, or a card that is not active, turns the result into an error instead
// of a flattering time.
constexpr uint32_t c_listBytes = 256 * 1024;
constexpr double c_frameSeconds = 1.0 / 30.0;


// Handed to the texture archive as its picture maker, so pictures need no image files. At 32 bits
// a texel is one word, which is why the fill runs over width x height words.
spTexture* WhitePicture(const ovTest::MenuTexture& texture)
{
    auto* made = new spTextureNative_Playstation2(texture.width, texture.height, 32);
    uint32_t* texels = made->GetConverterData().m_imageData[0]->m_data;
    std::fill(texels, texels + texture.width * texture.height, 0x80FFFFFFu);
    return made;
}

// Indices 0 to 3 put the left edge at 20, 170, 320 and 470, each box 100 wide with a gap of 50.
// The two flashing images use indices 0 and 1 and so share places with the first two plain ones.
// `extra` goes in before the closing brace, for the values that only the flashing kind has.
std::string Image(const char* kind, int index, const char* extra)
{
    const int x = 20 + 150 * (index % 4);
    const std::string corners = std::to_string(x) + "\t300\t" + std::to_string(x + 100) + "\t400\t";
    return std::string("\t~") + kind + "\n\t{\n\t\t\"/userinterface/pictures/\"\t\"photo\"\n\t\t" + corners + corners +
           "\n\t\t0\t0.2\t0.6\t0.2\n\t\t0\t0\t1\t1\t0\t0\t1\t1\n" + extra + "\t}\n";
}

// The box is 200 wide. The calls with 20 and 420 leave 220 to 420 free between them, which is
// where the actor's card goes.
std::string Model(int x)
{
    return "\t~Model\n\t{\n\t\t\"models\"\t\"cube\"\n\t\t" + std::to_string(x) + "\t20\t" + std::to_string(x + 200) +
           "\t220\n\t\t0\t0.2\t0.6\t0.2\n\t\t-6\t0\t0\t0.05\n\t\t~TranslucentNodes\n\t\t{\n\t\t\t\"glass\"\n\t\t}\n\t}\n";
}

// The chapter's block: a line of 100,000 seconds in every language and the ten cards.
std::string ChapterText()
{
    // The reader takes these values by position, so their order and number must match what the
    // chapter's Serialise expects.
    std::string text = "~Chapter\n{\n\t\"bench\"\n\t~SoundLength\n\t{\n";
    // At 30 frames a second each length lasts three million frames, so the line does not run out
    // during the measurement.
    for (int i = 0; i < 6; ++i)
        text += "\t\t100000\n";
    text += "\t}\n";
    for (int i = 0; i < 4; ++i)
        text += Image("Image", i, "");
    for (int i = 0; i < 2; ++i)
        text += Image("ImageFlashing", i, "\t\t0.25\t0.25\n");
    text += "\t~Text\n\t{\n\t\t~TextBlock\n\t\t{\n\t\t\t\"BENCH_Text\"\n\t\t\t100\t250\t500\t300\n\t\t\tfalse\n\t\t\t0.63\n"
            "\t\t\t4294967295\n\t\t\t0\t0.1\n\t\t\ttrue\n\t\t}\n\t\t0\t1\n\t}\n";
    text += Model(20) + Model(420);
    // The prototype, the source set and the animation names here must match those that the
    // benchmark creates. With this card the count is 4 + 2 + 1 + 2 + 1 = 10, the number checked
    // after reading.
    text += "\t~Actor\n\t{\n\t\t\"AnimProto_Bench\"\t\"AnimSourceSet_Bench\"\n\t\t~Anims\n\t\t{\n\t\t\t\"Talk\"\t\"\"\n"
            "\t\t\t\"Wave\"\t\"Raise\"\n\t\t}\n\t\t220\t20\t420\t220\n\t\t0\n\t\t0.2\n\t\t0.6\n\t\t0.2\n\t\t-6\t0\t0\n"
            "\t\t90\t0.05\n\t\t~TranslucentNodes\n\t\t{\n\t\t\t\"visor\"\n\t\t}\n\t}\n";
    return text + "}\n";
}

void BM_BriefingChapterFrame(benchmark::State& state)
{
    // The floating scenes' texture regions come out of the device's video memory.
    benchUiWorld world(benchConsoleDevice());
    kswSetTraceMask(0);
    kswPS2TimerInternal::Start();
    benchHostFolder folder("briefing");
    shGameConfig config;
    config.m_enableCantor = false;
    {
        // The actor and the cube.
        auto* prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        prototype->SetName("AnimProto_Bench");
        // The inner call runs first: "root" goes under the prototype and "visor" under "root".
        // "visor" is the name that the actor's card lists as translucent.
        benchNode("visor", benchNode("root", prototype));
        auto* set = new bkAnimationSourceSet;
        set->SetName("AnimSourceSet_Bench");
        for (const char* name : {"Talk", "Wave", "Raise"})
            set->AddAnimationSource(new benchStillSource(name));
        {
            // Needed only until it is written out, so it lives in a scope of its own. The cards
            // ask for "models" and "cube", which is where the archive is put.
            spSceneNode cube;
            cube.SetName("cube");
            benchNode("glass", &cube);
            benchWriteSceneZip(cube, folder.Path() + "/models", "cube");
        }
        folder.Write("chapter.txt", ChapterText());
        std::filesystem::create_directories(folder.Path() + "/FONTS");
        folder.Write("FONTS/BANKGOTHIC.SBN", ovTest::MenuFontBytes());
        ovTest::MenuTextureArchive textures(&WhitePicture);
        spxFontManager::Startup("/fonts", true);
        ovUIExecutorHelper::Startup();
        ovMissionBriefingPlayer::Startup();
        {
            // A scope of its own, so that the chapter is destroyed before the player, helper and
            // fonts shut down below.
            ovItemFlashCardsChapter chapter;
            {
                hrTextFileInputStream stream(kswString("chapter.txt"));
                hrSerialiser ser(&stream);
                chapter.Serialise(ser);
                // The function runs on after this, but once an error is set the measured loop
                // makes no iterations.
                if (!ser.Good() || chapter.GetCardCount() != 10)
                    state.SkipWithError("the chapter did not read");
            }
            benchDisplayList list(c_listBytes);
            // Loading and starting take place inside an open list, so that any device commands
            // they issue have somewhere to go.
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            chapter.LoadData();
            chapter.LoadSound();
            chapter.PlayChapter();
            spPS2Internal_CloseDisplayList();
            auto frame = [&]
            {
                // Each frame opens the list on the same bytes again, overwriting the last one, so
                // memory use does not grow with the iterations.
                spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
                chapter.Update(static_cast<float>(c_frameSeconds));
                // Between the chapter's update and its drawing, so the actor is drawn in the pose
                // of this frame.
                bkAnimationManager::Update(static_cast<float>(c_frameSeconds));
                chapter.Render();
                ovUIExecutorHelper::RenderFloatingScenes();
                spPS2Internal_CloseDisplayList();
            };
            // Four frames, about 0.13 s of play, keep the cost of starting off the clock. The
            // check after them makes sure that all the cards take part; an inactive one would make
            // the frame look cheaper than it is.
            for (int i = 0; i < 4; ++i)
                frame();
            for (int i = 0; i < chapter.GetCardCount(); ++i)
                if (!chapter.GetCard(i)->IsActive())
                    state.SkipWithError("a card is not shown");
            for (auto _ : state)
            {
                frame();
                benchmark::ClobberMemory();
            }
            // Stopped before its data is unloaded, and both while the player and the helper are
            // still up.
            chapter.StopChapter();
            chapter.UnloadData();
        }
        // Shut down in the reverse order of their start.
        ovMissionBriefingPlayer::Shutdown();
        ovUIExecutorHelper::Shutdown();
        spxFontManager::Shutdown();
        // These two were created by hand above and are deleted here, once the chapter that plays
        // them is gone.
        delete set;
        delete prototype;
    }
    // Time used over frame time on offer: 600 iterations stand for 20 s of frames, so a run of 1 s
    // gives 0.05.
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BriefingChapterFrame)->Unit(benchmark::kMicrosecond);

// The reference: copying 16 KiB.
void BM_CopyBriefingListBytes(benchmark::State& state)
{
    // 16,384 bytes an iteration and no game code: a measure of the machine's memory speed to hold
    // the frame's time against.
    benchCopyListBytes(state, 16 * 1024);
}
BENCHMARK(BM_CopyBriefingListBytes)->Unit(benchmark::kMicrosecond);

} // namespace
