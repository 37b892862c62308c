// library: orv_game
// The pre-game globe on the console device. BM_GlobeStarFieldBuild: building and optimising the eight
// spheres of 2,000 stars (what start-up does), beside BM_StarPositions, the star placement alone.
// BM_GlobeFrame: one frame of the 3D manager's update (animations, comets, turns, stars) and the globe
// text's drawing of location A's five open, typing panels and the ornaments into a display list, beside
// copying 16 KiB. BM_StarSphereBatches: a frame of one sphere of stars drawn by the console device and
// its list walked through VIF1, VU1, the GIF and the synthesiser, one batch a star; batchTime, the time
// of a batch (the pre-game sends 16,000 a frame). Counters: startShare, the part of a 50 ms budget the
// build takes; frameShare, the part of a 33.3 ms frame the frame takes.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SceneView.h"
#include "bench/BENCH_SourceDir.h"
#include "bench/BENCH_StillAnimation.h"
#include "bench/BENCH_UiWorld.h"

#include "tests/game/support/OV_MaterialDatabases.h"
#include "tests/game/support/OV_MenuScreens.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/ui/OV_UI3DManager.h"
#include "game/ui/OV_UIGlobeText.h"
#include "game/ui/OV_UIStarField.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSource.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/lib/EE_Kernel.h"
#include "render/device/SP_Immediate.h"
#include "render/device/SP_VideoMemory.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"
#include "support/ML_Quaternion.h"
#include "support/UT_RegionAndBroadcast.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{

// Measures the cost of the pre-game globe: its star spheres built, drawn and reduced to bare
// arithmetic, and a whole frame of its 3D manager. Panel and GlobeData write the text data,
// GlobeArchive answers for the textures, and ConsoleMeshes puts the console's mesh makers in place
// and has to be alive before a star sphere is created. BM_GlobeFrame joins these: it writes its
// files, starts the services, runs untimed frames until the panels are open and only then
// measures. It changes global state, such as the game context and the region reader, and puts it
// back in reverse order at the end.
constexpr uint32_t c_listBytes = 256 * 1024;
// Used twice in BM_GlobeFrame: as the step given to the manager and as the budget the frame is
// compared with.
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr double c_startSeconds = 0.05;


// Every texture the globe names, white, and the font's.
class GlobeArchive : public spTextureArchiveSimple
{
public:
    GlobeArchive()
    {
        for (const char* name :
             {"/userinterface/globedata/45bracket", "/userinterface/globedata/brack_line", "/userinterface/globedata/textline",
              "/userinterface/globedata/sml_target1", "/userinterface/globedata/sml_target2",
              "/userinterface/globedata/sml_target3", "/userinterface/globedata/dotlline", "/userinterface/globedata/comet"})
            m_textures.push_back({name, White(16, 8)});
        // The font's texture is in the same archive, so the archive has to be in place before the
        // font manager starts.
        m_textures.push_back({ovTest::c_menuFontTexture, White(512, 64)});
    }
    ~GlobeArchive() override
    {
        // The archive owns its textures, so it has to outlive whatever still draws with them.
        for (auto& entry : m_textures)
            delete entry.second;
    }
    spTexture* GetTexture(const char* name) override
    {
        // Names are compared exactly, leading slash and letter case included; a name that is not
        // in the table gives null.
        for (auto& entry : m_textures)
            if (entry.first == name)
                return entry.second;
        return nullptr;
    }

private:
    static spTexture* White(int width, int height)
    {
        auto* made = new spTextureNative_Playstation2(width, height, 32);
        uint32_t* texels = made->GetConverterData().m_imageData[0]->m_data;
        std::fill(texels, texels + width * height, 0x80FFFFFFu);
        return made;
    }
    std::vector<std::pair<std::string, spTexture*>> m_textures;
};

std::string Panel(float y, const char* body)
{
    // to_string writes six decimals. For y = 420 the panel's numbers are 440.000000 before the
    // short string, then 100, 420.000000, 300 and 360.000000 before the body.
    const std::string top = std::to_string(y);
    return "\t~GlobeText\n\t{\n\t\t" + std::to_string(y + 20.0f) + "\t\"abcdef\"\n\t\t100\t" + top + "\t300\t" +
           std::to_string(y - 60.0f) + "\t\"" + body + "\"\n\t}\n";
}

// Location A: five panels of four lines each; the others empty.
std::string GlobeData()
{
    std::string text;
    const char* names[4] = {"LocationA", "LocationB", "LocationC", "LocationD"};
    for (int location = 0; location < 4; ++location)
    {
        text += std::string("~GlobeLocation \"") + names[location] + "\"\n{\n";
        if (location == 0)
        {
            // This count has to equal the number of panels the loop writes.
            text += "\t5\n";
            // The panels start at 420, 340, 260, 180 and 100. Each reaches from y + 20 down to y -
            // 60, so one ends at 360 where the next begins. The doubled backslash puts a backslash
            // and an n into the file, which keeps the four lines inside one quoted string.
            for (int i = 0; i < 5; ++i)
                text += Panel(420.0f - 80.0f * static_cast<float>(i), "abcdefghij\\nabcdefg\\nabcdefghij\\nabc");
        }
        else
            text += "\t0\n";
        // Written for every location, so the ones without panels are still complete blocks.
        text += "\t~GlobeCrossHair\n\t{\n\t\t400\t300\n\t}\n\t~GlobeEqualiser\n\t{\n\t\t0\t0\n\t}\n}\n";
    }
    return text;
}

// The console's vertex sets and geometry for the meshes built while it lives.
class ConsoleMeshes
{
public:
    // The current maker and reader are saved in the initialiser list, before the body replaces
    // them. Saving them later would keep the console's own and the destructor would restore
    // nothing.
    ConsoleMeshes() : m_maker(spPS2GetVertexSetMaker()), m_reader(spPS2GetGeometrySourceReader())
    {
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
    }
    ~ConsoleMeshes()
    {
        // Restored in the reverse order of installing.
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
    }

private:
    spPS2VertexSetMaker m_maker;
    spPS2GeometrySourceReader m_reader;
};

void BM_GlobeStarFieldBuild(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    ConsoleMeshes meshes;
    shRandom random;
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < ovUIStarField::c_sphereCount; ++i)
        {
            spSceneNode* sphere = ovUIStarField::CreateStarSphere(ovUIStarField::c_starsPerSphere, ovUIStarField::c_radius,
                                                                  ovUIStarField::c_starSize, c_ovUIStarField_StarColour[i]);
            benchmark::DoNotOptimize(sphere);
            // The deletion is inside the timed loop, so the figure includes freeing each sphere,
            // and only one sphere exists at a time.
            delete sphere;
        }
    }
    (void)device;
    // The inverted rate gives build time over c_startSeconds: 25 ms for all the spheres reads as
    // 0.5.
    state.counters["startShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_startSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GlobeStarFieldBuild)->Unit(benchmark::kMillisecond);

void BM_StarSphereBatches(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    ConsoleMeshes meshes;
    shRandom random;
    {
        auto* scene = new spScene;
        spViewport viewport;
        spSceneDisplay display;
        benchShowScene(scene, viewport, display);
        spSceneNode* sphere = ovUIStarField::CreateStarSphere(ovUIStarField::c_starsPerSphere, ovUIStarField::c_radius,
                                                              ovUIStarField::c_starSize, c_ovUIStarField_StarColour[0]);
        sphere->SetParent(scene);
        // The list of a frame is walked when the next begins.
        auto frame = [&]
        {
            device.BeginFrame();
            display.Render();
            device.EndFrame();
        };
        // Because a list is walked one frame late, the first frame has no star list to walk. After
        // three, each frame both walks a full list and builds the next.
        for (int i = 0; i < 3; ++i)
            frame();
        vuUnit& vu = gsHardware::GetInstance()->Vu1();
        // The difference taken after the next frame counts the runs for the list of the last
        // warm-up frame, which that frame walks as it begins. With 2,000 stars, 1,999 runs would
        // be an error.
        const uint64_t runs = vu.Runs();
        frame();
        // A program run a batch, a few more for the frame.
        if (vu.Runs() - runs < ovUIStarField::c_starsPerSphere)
            state.SkipWithError("fewer batches than stars");
        for (auto _ : state)
        {
            frame();
            benchmark::ClobberMemory();
        }
        delete scene;
    }
    // Each pass counts as c_starsPerSphere batches, so the result is seconds per batch: a frame of
    // 4 ms over 2,000 stars gives 2 microseconds.
    state.counters["batchTime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ovUIStarField::c_starsPerSphere,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StarSphereBatches)->Unit(benchmark::kMicrosecond);

// The reference: the stars' random axes, turns and offsets alone.
void BM_StarPositions(benchmark::State& state)
{
    shRandom random;
    // Eight spheres of 2,000 stars with three corners each make 48,000 vectors, allocated here so
    // that the loop times arithmetic alone.
    std::vector<mlVector3D> positions(ovUIStarField::c_sphereCount * ovUIStarField::c_starsPerSphere * 3);
    for (auto _ : state)
    {
        size_t at = 0;
        for (uint32_t star = 0; star < ovUIStarField::c_sphereCount * ovUIStarField::c_starsPerSphere; ++star)
        {
            mlVector3D axis(random.GetFloat(-1.0f, 1.0f), random.GetFloat(-1.0f, 1.0f), random.GetFloat(-1.0f, 1.0f));
            axis.Normalise();
            // The angle covers one full turn, in radians, about the random unit axis.
            const mlQuaternion turn(axis, random.GetFloat(0.0f, 6.2831853f));
            const mlVector3D a = turn.TransformVector(mlVector3D(0.0f, -0.1f, -0.1f));
            const mlVector3D b = turn.TransformVector(mlVector3D(0.0f, 0.1f, -0.1f));
            // The cross product is normal to the star's plane. Before turning, the corners (0,
            // -0.1, -0.1) and (0, 0.1, -0.1) give (0.02, 0, 0), which normalises to (1, 0, 0).
            mlVector3D offset = mlVectorCross(a, b);
            offset.Normalise();
            // Moving each corner 70 along that normal sets the star facing along its own radius;
            // unturned, this corner lands at (70, -0.1, -0.1).
            positions[at++] = a + offset * 70.0f;
            positions[at++] = b + offset * 70.0f;
            // The third corner gets the same turn and offset as the other two, so the triangle
            // keeps its shape.
            positions[at++] = turn.TransformVector(mlVector3D(0.0f, -0.1f, 0.1f)) + offset * 70.0f;
        }
        // The positions are never read again, so without these two calls the compiler could drop
        // the stores and the work behind them.
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StarPositions)->Unit(benchmark::kMillisecond);

void BM_GlobeFrame(benchmark::State& state)
{
    benchUiWorld world(benchConsoleDevice());
    ConsoleMeshes meshes;
    kswSetTraceMask(0);
    kswPS2TimerInternal::Start();
    benchHostFolder folder("globe");
    shGameConfig config;
    config.m_enableCantor = false;
    shRandom random;
    // The stationary lights of the pre-game run on display refreshes.
    utRegionAndBroadcast::SetCodeFileReader(
        [](const kswString&, int32_t& region)
        {
            // The reader reports Europe without opening a file. It has to be set before Startup,
            // and it is cleared after Shutdown.
            region = utRegion_Europe;
            return utRegionAndBroadcast::ReadResult_Ok;
        });
    utRegionAndBroadcast::Startup();
    ovTransientOptions::SetGameContext(ovGameContext_PreGame);
    ovMetaGameTransientData::Startup();
    {
        // The prototype holds a root with the named nodes directly beneath it, and the set holds
        // one still animation for each name below. Both are made before the manager starts and
        // deleted after it has shut down.
        auto* prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        prototype->SetName("AnimProto_world");
        spSceneNode* root = benchNode("root", prototype);
        for (const char* name : {"latlongdaddy", "camera_sight", "cube6_1", "cube6_2", "corona3_1", "globe_camera",
                                 "globe_interest", "globe", "grid_daddy"})
            benchNode(name, root);
        auto* set = new bkAnimationSourceSet;
        set->SetName("AnimSourceSet_world");
        for (const char* name : {"missions", "zoom", "options", "training", "coop"})
            set->AddAnimationSource(new benchStillSource(name));
        {
            // This node exists only to be written to the zip, so it can go at the end of the
            // block.
            spSceneNode sphere;
            sphere.SetName("UISpaceSphere");
            benchWriteSceneZip(sphere, folder.Path() + "/userinterface/common", "UISpaceSphere");
        }
        ovTest::WriteEmptyMaterialDatabases(folder.Path());
        // Each folder is created before the file that goes into it, and all of them are written
        // before the font manager and the 3D manager start.
        std::filesystem::create_directories(folder.Path() + "/userinterface/uidata/pregame/demo");
        folder.Write("userinterface/uidata/pregame/demo/AnimManagerConfig.stxt", "Version:        \t2\n\n");
        std::filesystem::create_directories(folder.Path() + "/userinterface/globedata");
        folder.Write("userinterface/globedata/globedata.tgd", GlobeData());
        std::filesystem::create_directories(folder.Path() + "/FONTS");
        folder.Write("FONTS/BANKGOTHIC.SBN", ovTest::MenuFontBytes());
        GlobeArchive textures;
        spxFontManager::Startup("/fonts", true);
        ovUIExecutorHelper::Startup();
        {
            spScene scene;
            // The camera hangs under a scene that lives on the stack, so the manager, which was
            // given both, has to shut down before this block ends.
            auto* camera = new spCamera;
            camera->SetParent(&scene);
            ovUI3DManager::Startup(scene, *camera);
            ovUI3DManager& manager = *ovUI3DManager::GetInstance();
            manager.SetGlobeVisible(true);
            manager.PlayGlobeAnimation(ovUI3DManagerAnim_Zoom, true, 100000.0f);
            benchDisplayList list(c_listBytes);
            auto frame = [&]
            {
                spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
                manager.Update(static_cast<float>(c_frameSeconds));
                manager.Render();
                spPS2Internal_CloseDisplayList();
            };
            // Open every panel and fill its lines.
            for (int i = 0; i < 200; ++i)
            {
                // The host clock is moved by a thirtieth of a second by hand, in step with the
                // time passed to Update. The 200 passes make about 6.7 seconds, time for the
                // panels to open and begin typing.
                hostClock::Advance(ee::c_cpuCyclesPerSecond / 30);
                frame();
            }
            // Measuring closed or empty panels would give a figure that is too low, so every panel
            // of the first location has to be fully open with at least two lines showing.
            // Otherwise the timed loop makes no passes.
            for (const ovUIGlobeTextBlock& block : ovUIGlobeText::GetInstance()->GetLocation(0).m_blocks)
                if (block.m_open < 1.0f || block.m_visibleLines < 2)
                    state.SkipWithError("a panel is not open and typing");
            for (auto _ : state)
            {
                frame();
                benchmark::ClobberMemory();
            }
            ovUI3DManager::Shutdown();
        }
        // The services stop before the animation set, the prototype and, at the end of the block,
        // the texture archive are destroyed.
        ovUIExecutorHelper::Shutdown();
        spxFontManager::Shutdown();
        delete set;
        delete prototype;
    }
    ovMetaGameTransientData::Shutdown();
    ovTransientOptions::SetGameContext(ovGameContext_None);
    utRegionAndBroadcast::Shutdown();
    utRegionAndBroadcast::SetCodeFileReader(nullptr);
    // Time per frame over c_frameSeconds: a frame of 1 ms reads as 0.03.
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GlobeFrame)->Unit(benchmark::kMicrosecond);

// The reference: copying 16 KiB.
void BM_CopyGlobeListBytes(benchmark::State& state)
{
    benchCopyListBytes(state, 16 * 1024);
}
BENCHMARK(BM_CopyGlobeListBytes)->Unit(benchmark::kMicrosecond);

} // namespace
