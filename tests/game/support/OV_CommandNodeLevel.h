#pragma once
// Test support of the AI creatures: a sub-level of command nodes started through the creature system
// (so nodes, their start data and the attack tokens are the game's own), the event board, the game's
// random sequence, a player the test places, and placement objects for creatures built by the test.

#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestLevelFiles.h"

#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/creatures/OV_CommandNode.h"
#include "game/creatures/OV_CommandNodeSystem.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundSystem3.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"
#include "shell/SH_Random.h"

#include <memory>
#include <string>
#include <vector>

namespace ovTest
{

class CommandNodeLevel : public GameFolder
{
protected:
    void SetUp() override
    {
        GameFolder::SetUp();
        ovEvent::Startup();
        m_random = std::make_unique<shRandom>();
    }
    void TearDown() override
    {
        // The sound system takes its players and zones down with it.
        if (ovSoundSystem3::Instance() != nullptr)
        {
            ovSoundSystem3::Shutdown();
            ovSoundList::DestroyAllSoundProperties();
        }
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        dkDictionaryManager::Shutdown();
        ovPlayerManager::Shutdown();
        ovEvent::Shutdown();
        ovDifficultyData::s_simAttackingCreatures = m_simAttacking;
        m_random.reset();
        GameFolder::TearDown();
    }

    // The creature system over a sub-level of these nodes.
    void StartLevel(const std::vector<CommandNodePlacement>& nodes)
    {
        Write("host/creature.tmd", CommandNodeDictionaryText());
        Write("host/creature_Demo.tdb", CommandNodeDatabaseText(nodes));
        ovCreatureSystem::Startup("creature_Demo");
    }

    // The sound layer without a driver over a sound list of the one named sound: the one-shot player
    // exists and plays it.
    void StartSounds(const char* sound)
    {
        // Labels padded to the serialiser's 16 columns, then a tab.
        Write("host/soundlst.txt", std::string("~SoundList\n{\n1\n~") + sound +
                                       "\n{\nMinDist:         \t0\nVolume:          \t1\n"
                                       "MinPitchBend:    \t1\nMaxPitchBend:    \t1\n\"tone\"\n}\n}\n");
        m_config.m_enableCantor = false;
        ovSoundSystem3::Startup(60.0f);
        ovSoundSystem3::PostStartup();
    }

    // The sound ids of the one-shot sounds started since the unique id was the mark.
    static std::vector<int> OneShotsSince(uint32_t mark)
    {
        std::vector<int> ids;
        for (uint32_t id = mark; id < ovOneShotSoundPlayer::s_uniqueID; ++id)
            for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
                if (ovOneShotSoundPlayer::Node(i).GetUniqueID() == id)
                    ids.push_back(static_cast<int>(ovOneShotSoundPlayer::Node(i).GetSoundID()));
        return ids;
    }

    static ovCommandNode* Node(int id) { return ovCommandNodeSystem::FindNode(id); }

    // A placement object of the ID (a node's ID makes that node the creature's own); the test adds
    // fields before building the creature.
    dkObject& Placement(int id)
    {
        m_objects.push_back(std::make_unique<dkObject>());
        m_objects.back()->SetId(static_cast<unsigned short>(id));
        return *m_objects.back();
    }
    static void AddBool(dkObject& object, const char* label, bool value)
    {
        auto* field = new dkBoolData;
        field->SetLabel(label);
        field->SetDataBool(value);
        object.AddField(field);
    }
    static void AddLink(dkObject& object, const char* label, const dkObject* target)
    {
        auto* field = new dkLinkData;
        field->SetLabel(label);
        field->SetDataLink(target);
        object.AddField(field);
    }

    // A registered player standing at the point.
    RecordingCreature& PlacePlayer(const mlVector3D& at)
    {
        if (!m_playerRegistered)
            ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        m_playerRegistered = true;
        m_player.PlaceAt(at);
        return m_player;
    }

    std::unique_ptr<shRandom> m_random;
    std::vector<std::unique_ptr<dkObject>> m_objects;
    RecordingCreature m_player;
    bool m_playerRegistered = false;
    int32_t m_simAttacking = ovDifficultyData::s_simAttackingCreatures;
};

} // namespace ovTest
