#pragma once
// A bed for the Mutant's body: its figures built in code and its tunnel's model files in the test
// folder, the sound system over its sounds, recording weapon managers for its eyes and spit, the event
// board, and a player standing where the test puts it; the step advances its clips, then its update.

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_MutantModel.h"
#include "tests/game/support/OV_QueenBed.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/bosses/mutant/OV_ActorMutant.h"
#include "game/bosses/mutant/OV_MutantLighting.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/materials/OV_ModelArchive.h"
#include "render/extras/effects/SP_Sprite.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_SoundNode.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <memory>
#include <vector>

namespace ovTest
{

class MutantBed : public ovSoundTest::LayerFixture
{
protected:
    using M = ovActorMutant;
    static constexpr float c_step = 1.0f / 30.0f;

    std::vector<ovSoundTest::ListedSound> ExtraSounds() const override
    {
        return {{"Nuclear_Machine", {"machine"}},
                {"Door_Slam", {"slam"}},
                {"Mutant_Thump", {"thump"}},
                {"Spit_Fall", {"fall"}},
                {"Mutant_Laser", {"laser"}},
                {"Mutant_Laser_Attack", {"attack"}}};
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
        m_player.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
        m_weapons.Start({ovWeaponSystem::WeaponType_MutantEyeRay, ovWeaponSystem::WeaponType_MutantSpit}, 1, 100, 6);
        m_modelArchive = std::make_unique<ovModelArchive>();
    }
    void TearDown() override
    {
        m_body.reset();
        m_model.reset();
        m_modelArchive.reset();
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

    // A fresh Mutant in play on a fresh figure, in its reveal.
    M& InPlay()
    {
        m_body.reset();
        m_model = std::make_unique<MutantModel>();
        WriteTunnel(*m_model);
        m_body = std::make_unique<M>();
        m_body->Initialise(mlVector3D(30.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    // The model's tunnel as zips of the host folder.
    void WriteTunnel(const MutantModel& model)
    {
        model.WriteTunnel([this](const std::string& name, const std::string& tree)
                          { Write("host/animation/tunnel/" + name + ".zip", hrTest::MakeZip({{name + ".sbin", tree}})); });
    }
    // In play and moved into the stage, with no mode.
    M& InStage(M::Mode stage)
    {
        M& body = InPlay();
        body.SetStage(stage);
        return body;
    }
    void Step(float dt = c_step)
    {
        MutantModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    // Steps until the predicate holds or the seconds run out; whether it held.
    template <typename Predicate>
    bool StepUntil(Predicate done, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += c_step)
        {
            if (done())
                return true;
            Step();
        }
        return done();
    }
    // The player's weapon strikes the box for the points (contact flags as given).
    void Hit(int box, float points, uint32_t flags = 0x8)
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
    static RecordingWeapon* Eye(M& body, int eye) { return static_cast<RecordingWeapon*>(body.GetEyeRayWeapon(eye)); }
    static RecordingWeapon* Spit(M& body) { return static_cast<RecordingWeapon*>(body.GetSpitWeapon()); }

    RecordingWeapons m_weapons;
    std::unique_ptr<ovModelArchive> m_modelArchive;
    std::unique_ptr<MutantModel> m_model;
    RecordingCreature m_creature{nullptr, "ovActorMutant"};
    RecordingCreature m_player;
    ovWeaponBase m_playerWeapon;
    EventRecorder m_events;
    std::unique_ptr<M> m_body;
};

} // namespace ovTest
