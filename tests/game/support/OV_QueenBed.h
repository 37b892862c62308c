#pragma once
// A bed for the Queen's body: her figures built in code, the sound system over her sounds, recording
// weapon managers for her tentacles, fists and flame, the event board, and a player standing where
// the test puts it; the step advances her clips and those of her tentacles, then her update.

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_QueenModel.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/actors/kinds/OV_ActorQueen.h"
#include "game/actors/kinds/OV_ActorQueenTentacle.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_SoundNode.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "support/ML_Scalar.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ovTest
{

// Keeps the names and texts of the events it waits on, in order.
class EventRecorder : public ovEventHandler
{
public:
    void CallBack(const char* eventName, void* data) override
    {
        m_names.emplace_back(eventName);
        m_texts.emplace_back(data != nullptr ? static_cast<const char*>(data) : "");
    }
    int Count(const char* name) const
    {
        int count = 0;
        for (const std::string& seen : m_names)
            count += seen == name ? 1 : 0;
        return count;
    }

    std::vector<std::string> m_names;
    std::vector<std::string> m_texts;
};

class QueenBed : public ovSoundTest::LayerFixture
{
protected:
    using Q = ovActorQueen;
    static constexpr float c_step = 1.0f / 30.0f;

    void BeforeStart() override
    {
        WriteText({{"Helicopter", {"rotor"}},
                   {"Queen_Howl", {"howl"}},
                   {"Queen_Bark", {"bark"}},
                   {"Queen_FlameBreath", {"flame"}},
                   {"Queen_GroanShort", {"groan"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(64, 256, 64, 16);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        ovEvent::Startup();
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        m_playerWeapon.SetOwnerCreature(&m_player);
        PlayerAt(0.0f);
        m_weapons.Start({ovWeaponSystem::WeaponType_QueenTentacle, ovWeaponSystem::WeaponType_QueenMelee,
                         ovWeaponSystem::WeaponType_QueenHowl},
                        1, 100, 6);
    }
    void TearDown() override
    {
        m_body.reset();
        m_model.reset();
        m_weapons.Stop();
        ovEvent::UnwaitEvent(&m_events);
        ovEvent::Shutdown();
        ovPlayerManager::Shutdown();
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }

    // A fresh Queen in play on a fresh figure.
    Q& InPlay()
    {
        m_body.reset();
        m_model = std::make_unique<QueenModel>();
        m_body = std::make_unique<Q>();
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    // The player 100 away at the bearing in degrees from the arena's middle.
    void PlayerAt(float degrees)
    {
        const float a = degrees * c_mlDegreesToRadians;
        m_player.PlaceAt(mlVector3D(100.0f * std::cos(a), 100.0f * std::sin(a), 0.0f));
    }
    void Step(float dt = c_step)
    {
        QueenModel::StepClips(*m_body->GetActor(), dt);
        for (int i = 0; i < Q::c_tentacleCount; ++i)
            QueenModel::StepClips(*m_body->GetTentacle(i)->GetActor(), dt);
        m_body->Update(dt);
    }
    // The player's weapon strikes the box for the points (contact flags as given).
    void Hit(Q::Box box, float points, uint32_t flags = 0x8)
    {
        FixedDamage damage(points, &m_playerWeapon);
        plxCollisionNode::ObjectCollisionData contact{};
        contact.m_node = m_body->GetBox(box);
        contact.m_otherUserData = &damage;
        contact.m_otherType = static_cast<decltype(contact.m_otherType)>(flags);
        contact.m_node->GetCollisionHandler()->HandleObjectCollision(&contact);
    }
    // One-shot voices of the sound playing now.
    static int Voices(ovSoundList::soundIDlist sound)
    {
        int count = 0;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
        {
            const ovSoundNode& node = ovOneShotSoundPlayer::Node(i);
            count += node.GetState() != 0 && node.GetSoundID() == sound ? 1 : 0;
        }
        return count;
    }
    static RecordingWeapon* Howl(Q& body) { return static_cast<RecordingWeapon*>(body.GetHowlWeapon()); }

    RecordingWeapons m_weapons;
    std::unique_ptr<QueenModel> m_model;
    RecordingCreature m_creature{nullptr, "ovActorQueen"};
    RecordingCreature m_player;
    ovWeaponBase m_playerWeapon;
    EventRecorder m_events;
    std::unique_ptr<Q> m_body;
};

} // namespace ovTest
