#pragma once
// The floating-scene items' test world: the screens of tests/data/ui/briefing.tui (with the string table
// briefing.stt) over the recording device with a video partition, the animation library's test-made
// actors, the cube model in "host/models/cube.zip", the executor helper and the briefing voice player.
//
// "briefing" holds the status bar and the book "cards": chapter "brief1" (2 s in English, 4 s in the
// others) of a text "abc" typing one character per 0.1 s over progress 0 to 0.5, an image "photo" moving
// from (100, 100)-(200, 200) to (300, 100)-(400, 200) over 0.1 to 0.8 (fade-in 0.2, hold 0.3, fade-out
// 0.2), and a flashing image at (500, 300)-(600, 400) from 0 to 1.5 (0.25 s on, 0.25 s off); chapter
// "brief2" (1 s) of the cube over (320, 50)-(620, 250) turning 0.1 a frame with the translucent node
// "glass" from 0 to 0.9, and the actor "AnimProto_Card" over (20, 50)-(300, 250) from 0.1 to 1.0 playing
// "Talk" at once and "Wave" after "Raise", turned 90 degrees, its node "visor" translucent; chapter
// "brief3" (1 s) of no cards. "scenes" holds the cube's item over the whole display, camera (-6, 0, 1) at
// 10 degrees with a 45-degree view, and the agents over (100, 50)-(540, 400). Both screens move in and
// out over 0.5 s.
//
// Actors (every animation one key long): "AnimProto_Sights" (a textured mesh; "AnimSourceSet_Group1":
// "Level2" to "Level5" 1 s, "lock" 0.5 s), "AnimProto_Platform" (nodes "Quins_Place", "Wycks_Place";
// "RiseUp" 1 s, "SelectWyck" 1 s), "AnimProto_QuinUI" and "AnimProto_WyckUI" (node "GOD"; "RiseUp" 0.5 s,
// both idles 1 s, "PumpAction" 0.5 s), "AnimProto_Card" (node "visor"; "Talk" 1 s, "Wave" 1 s, "Raise"
// 0.5 s). The cube model: a root "cube" with a child "glass".

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/files/HR_TestFolder.h"
#include "tests/game/sound/OV_SoundFixture.h"
#include "tests/game/support/OV_MenuScreens.h"
#include "tests/render/SP_TestRenderDevice.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/sound/OV_MissionBriefingPlayer.h"
#include "game/ui/OV_UIItemList.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "render/device/SP_Immediate.h"
#include "render/device/SP_VideoMemory.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "platform/host/HOST_Clock.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/lib/EE_Kernel.h"
#include "support/KSW_Time.h"
#include "platform/host/HOST_Containers.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ovTest
{

struct TestAnimation
{
    const char* name;
    float length;
};

class BriefingFixture : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        hostClock::Reset(hostClockKind::Virtual);
        host::ResetIoDevices();
        host::ResetInterrupts();
        kswPS2TimerInternal::Start();
        WriteText({{"UI_Select", {"select"}},
                   {"UI_Navigate", {"navigate"}},
                   {"UI_Cancel", {"cancel"}},
                   {"UI_Invalid", {"invalid"}},
                   {"UI_DialogueTest", {"dialogue"}}});
        Start();
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
        ovMetaGameTransientData::Startup();
        m_device.Startup();
        spImmediate::SetDevice(&m_device);
        m_savedPartition = g_videoMemoryUserPartition;
        m_partition = new spVideoMemoryPartition(nullptr);
        g_videoMemoryUserPartition = m_partition;
        m_device.SetVideoPartition(m_partition);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        MakeActors();
        WriteCube();
        ovUIExecutorHelper::Startup();
        ovMissionBriefingPlayer::Startup();
        StartScreens();
        m_device.Take();
    }
    void TearDown() override
    {
        StopScreens();
        ovMissionBriefingPlayer::Shutdown();
        ovUIExecutorHelper::Shutdown();
        for (bkAnimationSourceSet* set : m_sets)
            delete set;
        for (bkAnimationPrototype* prototype : m_prototypes)
            delete prototype;
        delete m_sightsTexture;
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        bkTest::CallLog().clear();
        hostShrinkToFit(bkTest::CallLog());
        m_device.SetVideoPartition(nullptr);
        delete m_partition;
        g_videoMemoryUserPartition = m_savedPartition;
        spImmediate::SetDevice(nullptr);
        m_device.Shutdown();
        ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        Fixture::TearDown();
    }

    void StartScreens()
    {
        Write("host/FONTS/BANKGOTHIC.SBN", MenuFontBytes());
        for (const char* name : {"briefing.tui", "briefing.stt"})
            Write(std::string("host/") + name, ReadUIDataFile(name));
        m_textures = std::make_unique<MenuTextureArchive>();
        spxFontManager::Startup("/fonts", true);
        {
            hrTextFileInputStream stream("briefing.stt");
            hrSerialiser ser(&stream);
            m_strings.Serialise(ser);
        }
        tessel::stringtable::SetDefaultStringTable(&m_strings);
        ovUISystem::SetScreenList({c_screens, 1});
        ovUIItemList::Install();
        ovUISystem::Startup("briefing", OVUISystemDataType_Text, "", false);
    }
    void StopScreens()
    {
        if (ovUISystem::GetInstance() == nullptr)
            return;
        ovUISystem::Shutdown(false);
        ovUISystem::SetScreenList({});
        ovUISystem::SetItemList({});
        tessel::stringtable::SetDefaultStringTable(nullptr);
        spxFontManager::Shutdown();
        m_textures.reset();
    }

    static ovUISystem& UI() { return *ovUISystem::GetInstance(); }
    static qkSystem& System() { return *UI().GetSystem(); }
    static qkScreen& Screen(const char* name) { return *System().GetScreen(name); }
    template <typename Item>
    static Item& Get(const char* screen, const char* item)
    {
        return *qkItemCast<Item>(Screen(screen).GetItem(item));
    }
    // Shows the screen and runs one update of the seconds.
    static void Show(const char* screen, float seconds = 0.0f)
    {
        UI().GoToScreen(screen);
        System().Update(seconds);
    }
    static void Advance(double seconds)
    {
        hostClock::Advance(static_cast<uint64_t>(seconds * static_cast<double>(ee::c_cpuCyclesPerSecond)));
    }

    // A registered prototype of the name: a root, the named nodes below it, and a textured mesh when
    // asked for.
    bkAnimationPrototype* Prototype(const char* name, std::initializer_list<const char*> nodes, bool textured = false)
    {
        auto* prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        prototype->SetName(name);
        spSceneNode* root = bkTest::Node("root", prototype);
        for (const char* node : nodes)
            bkTest::Node(node, root);
        if (textured)
        {
            auto* mesh = new spMeshSurface;
            mesh->CreateElement(nullptr, spMaterialDefault, m_sightsTexture);
            mesh->SetParent(root);
        }
        m_prototypes.push_back(prototype);
        return prototype;
    }
    bkAnimationSourceSet* SourceSet(const char* name, std::initializer_list<TestAnimation> animations)
    {
        auto* set = new bkAnimationSourceSet;
        set->SetName(name);
        for (const TestAnimation& animation : animations)
            set->AddAnimationSource(new bkTest::TestSource(animation.length, animation.name));
        m_sets.push_back(set);
        return set;
    }
    void MakeActors()
    {
        m_sightsTexture = new spTextureNative_Playstation2(16, 16, 32);
        Prototype("AnimProto_Sights", {"sight"}, true);
        SourceSet("AnimSourceSet_Group1",
                  {{"Level2", 1.0f}, {"Level3", 1.0f}, {"Level4", 1.0f}, {"Level5", 1.0f}, {"lock", 0.5f}});
        Prototype("AnimProto_Platform", {"Quins_Place", "Wycks_Place"});
        SourceSet("AnimSourceSet_Platform", {{"RiseUp", 1.0f}, {"SelectWyck", 1.0f}});
        for (const char* agent : {"QuinUI", "WyckUI"})
        {
            Prototype((std::string("AnimProto_") + agent).c_str(), {"GOD"});
            SourceSet((std::string("AnimSourceSet_") + agent).c_str(),
                      {{"RiseUp", 0.5f}, {"SelectedIdleLoop", 1.0f}, {"UnselectedIdleLoop", 1.0f}, {"PumpAction", 0.5f}});
        }
        Prototype("AnimProto_Card", {"visor"});
        SourceSet("AnimSourceSet_Card", {{"Talk", 1.0f}, {"Wave", 1.0f}, {"Raise", 0.5f}});
    }
    // "host/models/cube.zip": a root "cube" holding "glass".
    void WriteCube()
    {
        spSceneNode root;
        root.SetName("cube");
        bkTest::Node("glass", &root);
        const std::string scene = hrTest::WriteBinaryBytes([&](hrSerialiser& s) { root.Serialise(s); }, 1 << 16);
        Write("host/models/cube.zip", hrTest::MakeZip({{"cube.sbin", scene}}));
    }

    spTest::TestRenderDevice m_device;
    std::unique_ptr<MenuTextureArchive> m_textures;
    tessel::stringtable::StringTable m_strings;
    std::vector<bkAnimationPrototype*> m_prototypes;
    std::vector<bkAnimationSourceSet*> m_sets;
    spTexture* m_sightsTexture = nullptr;
    spVideoMemoryPartition* m_partition = nullptr;
    spVideoMemoryPartition* m_savedPartition = nullptr;

private:
    static inline const ovUIFactoryEntry<qkScreen> c_screens[] = {{"Screen", &ovUIRegisterClass<qkScreen, qkScreen>}};
};

} // namespace ovTest
