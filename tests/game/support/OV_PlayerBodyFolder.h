#pragma once
// Test support of the player's body: the disc's demo level in game, the agent's model "Quin" loaded by
// the animation manager, whose actor pool then holds one player body, the event system and the game's
// random sequence. A render device of memory vertex
// sets and a texture archive stand in for the console's.

#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_MaterialDatabases.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/render/SP_TestVertexSet.h"

#include "game/actors/OV_ActorPool.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_Event.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/sound/OV_SoundZone.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "game/player/OV_PlayerManager.h"

#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <memory>

namespace ovTest
{

class PlayerBodyFolder : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        // The animation manager's start-up reads them.
        WriteEmptyMaterialDatabases(m_top / "host");
        m_folderSettings = hostSettings::Current();
        hrTest::UseRepositoryDisc();
        m_config.m_sceneDirectory = "levels/demo/";
        m_config.m_defaultScene = "demo";
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
        spTest::UseMemoryVertexSets(m_device);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_textures = std::make_unique<spTextureArchiveSimple>();
        ovAnimationManager::Startup(nullptr, false);
        ovEvent::Startup();
    }

    void TearDown() override
    {
        // The sound system takes its players and zones down with it.
        if (ovSoundSystem3::Instance() != nullptr)
        {
            ovSoundSystem3::Shutdown();
            ovSoundList::DestroyAllSoundProperties();
        }
        ovEvent::Shutdown();
        ovPlayerManager::Shutdown();
        ovAnimationManager::Shutdown();
        m_textures.reset();
        spSceneNodeFactory::Shutdown();
        ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
        hrTest::Folder::TearDown();
    }

    // The sound layer without a driver: the disc's sound list, the one-shot player and the zones
    // (which the sound system starts).
    void StartSounds()
    {
        m_config.m_enableCantor = false;
        ovSoundSystem3::Startup(60.0f);
        ovSoundSystem3::PostStartup();
    }

    // Files read after the model is loaded come from the test's own folder again, not the disc.
    void UseFolderAgain()
    {
        hostSettings::Set(m_folderSettings);
        g_kswUseFinalMedia = false;
        hrDirectory::SetRoot("");
    }

    static ovActorPool& Pool() { return *ovAnimationManager::GetActorPool(); }

    shGameConfig m_config;
    hostSettings m_folderSettings;
    spTest::TestRenderDevice m_device;
    std::unique_ptr<spTextureArchiveSimple> m_textures;
    // The game's random sequence, which loading the agent draws on (the boots' glow samples it).
    shRandom m_random;
};

} // namespace ovTest
