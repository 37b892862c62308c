#pragma once
// Test support of the Mech's body: the sound system with the Mech's sounds, the libraries a body
// needs, recording managers for its three weapon types, its model, a placement of 2000 health, a
// registered player with a weapon of its own, the event board, pools of two hit sparks and two of each
// death smoke (graphics events 91, 98, 99) with stems for them, and a scheduled-object archive of
// four held bursts and two lightnings. The body stands under a scene root, so that its nodes have world
// places.

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_MechModel.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordedBehaviourPools.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_RecordingEffects.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/actors/kinds/OV_ActorMech.h"
#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/effects/OV_StaticLightning.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"
#include "game/particles/behaviours/OV_PointSourceSmokeBehaviours.h"
#include "game/player/OV_PlayerManager.h"
#include "game/weapons/OV_WeaponBase.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include <iterator>
#include <memory>

namespace ovTest
{

class MechBed : public ovSoundTest::LayerFixture
{
protected:
    using E = ovGraphicsEventsManager;
    // The game's step time is set to this too, so Step without an argument agrees with it; another
    // dt moves the clips and the body but not ovGame's step time.
    static constexpr float c_step = 1.0f / 30.0f;
    static constexpr float c_maxHealth = 2000.0f;

    void BeforeStart() override
    {
        WriteText({{"Mech_SwivelLoop", {"swivel"}}, {"Mech_LegLift", {"lift"}},     {"Mech_Walk", {"walk"}},
                   {"Mech_Walk2", {"walk2"}},       {"Mech_Jerk", {"jerk"}},        {"Mech_Damage2", {"damage"}},
                   {"Mech_Explosion", {"boom"}},    {"Mech_Stomp", {"stomp"}},      {"Explosion_SciFi", {"scifi"}},
                   {"Mech_FinalExplosion", {"final"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_root = std::make_unique<spSceneNode>();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        // The step time is static state of ovGame and outlives the fixture, so it is kept here for
        // TearDown to put back.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_weapons.Start({ovWeaponSystem::WeaponType_MechAutoBlaster, ovWeaponSystem::WeaponType_MechSuperCannon,
                         ovWeaponSystem::WeaponType_VivizoreLaunchCannon},
                        3, 100, 2);
        // WithDeathClip is virtual and asked here rather than in a constructor, so a derived
        // fixture's answer counts. The model is built while the animation manager is up and
        // deleted before that shuts down.
        m_model = std::make_unique<MechModel>(WithDeathClip());
        m_data.SetHealth(c_maxHealth);
        m_data.SetPlacementId(80);
        m_creature.SetCreatureData(&m_data);
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        m_playerWeapon.SetOwnerCreature(&m_player);
        ovEvent::Startup();

        spxEffectManager::Startup();
        ovDependancyManager::Startup();
        // The game's table is copied row by row and stays as it was; three rows of the copy are
        // then swapped for recording ones, which must happen before E::Startup is given the table.
        for (int32_t i = 0; i < E::c_eventTypeCount; ++i)
            m_table[i] = E::GetGameTable()[i];
        RecordRow<ovParticleEmitterBehaviour_VerySmallPlasmaExplosionSparks>(
            m_table, E::EventType_VerySmallPlasmaExplosionSparks, 2);
        RecordRow<ovParticleEmitterBehaviour_PointSourceStreamSmoke>(m_table, E::EventType_PointSourceStreamSmoke, 2);
        RecordRow<ovParticleEmitterBehaviour_PointSourceStreamGroundSmoke>(
            m_table, E::EventType_PointSourceStreamGroundSmoke, 2);
        E::Startup(m_table);
        static const ovEmitterStemDistribution c_stems[] = {{100, 4, ovParticleEmitterType_Standard, nullptr},
                                                            {50, 2, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        // The order matters: GetSet(0) below means the burst row because it stands first. Its
        // count is 0, so the bursts in that set are the four pushed by hand, while the lightning
        // row asks for its 2 itself.
        const ovScheduledObjectDistribution table[] = {
            {&ovAlienExplosionSequence::CreationMethod, "ovAlienExplosionSequence", 0, nullptr},
            {&ovGenericStaticLightning::CreationMethod, "ovGenericStaticLightning", 2, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
        for (HeldBurst*& burst : m_bursts)
        {
            // The same pointer goes to the archive's set and to m_bursts, so a test can look at a
            // burst the body took from the archive. The fixture does not delete them itself.
            burst = new HeldBurst;
            m_archive->GetSet(0).m_objects.push_back(burst);
        }
    }
    void TearDown() override
    {
        // The body goes first, while its scene root, weapons, archive and managers still exist.
        m_body.reset();
        // Behaviours still running are ended while the graphics events manager is up; the global
        // map of pools is emptied only after its shutdown, so no pointers carry over to the next
        // test.
        for (auto& [id, pool] : g_recordedPools)
            for (ovParticleEmitterBehaviour* behaviour : pool)
                if (behaviour->CheckActive())
                    behaviour->End();
        m_archive.reset();
        m_stems.reset();
        E::Shutdown();
        g_recordedPools.clear();
        ovDependancyManager::Shutdown();
        spxEffectManager::Startup();
        ovEvent::Shutdown();
        m_root.reset();
        m_model.reset();
        m_weapons.Stop();
        ovPlayerManager::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }

    // Override to return false for a model whose clip set has no "DIE".
    virtual bool WithDeathClip() const { return true; }

    // The first call makes the body; a later one initialises the same object again at the new
    // place, so references from earlier calls stay good until TearDown. The actor is hung under
    // the root after Initialise, on each call.
    ovActorMech& InPlay(const mlVector3D& at = mlVector3D(0.0f, 0.0f, 0.0f))
    {
        if (!m_body)
            m_body = std::make_unique<ovActorMech>();
        m_body->Initialise(at, mlQuaternionIdentity, &m_creature);
        m_body->GetActor()->SetParent(m_root.get());
        return *m_body;
    }
    // The clips, then the body, as the game's step runs them.
    void Step(float dt = c_step)
    {
        // Only clips that are playing and not paused advance. At the default step a 0.5 s attack
        // clip takes about 15 calls, a 1.26 s leg step about 38.
        MechModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    // A shot of the player (or of the weapon given) on one of the body's boxes at the point.
    void Hit(plxCollisionNode* box, float points, const mlVector3D& at = mlVector3D(0.0f, 0.0f, 0.0f),
             ovWeaponBase* weapon = nullptr)
    {
        // The contact goes straight to the handler without a collision test, so the point need not
        // lie on the box. The damage lives on the stack and is valid only during this call. With
        // no weapon given, the player's is used, whose owner is m_player.
        FixedDamage damage(points, weapon != nullptr ? weapon : &m_playerWeapon);
        plxCollisionNode::ObjectCollisionData contact{};
        contact.m_node = box;
        contact.m_position = at;
        contact.m_otherUserData = &damage;
        contact.m_otherType = 0x8;
        m_body->GetBipedCollisionHandler()->HandleObjectCollision(&contact);
    }
    // One-shot nodes that started the sound and still hold it.
    static int Sounds(ovSoundList::soundIDlist id)
    {
        int count = 0;
        // Each match adds 1. A node in state 0 is not counted even if it still carries the id: two
        // busy nodes and one idle node with the same id give 2.
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            count += ovOneShotSoundPlayer::Node(i).GetState() != 0 && ovOneShotSoundPlayer::Node(i).GetSoundID() == id;
        return count;
    }
    static std::vector<ovParticleEmitterBehaviour*> Started(E::EventType id) { return StartedBehaviours(id); }
    ovTest::RecordingWeapon* Weapon(int attack) const
    {
        // The cast is unchecked: it relies on the attack's weapon coming from the recording
        // managers that m_weapons started.
        return static_cast<ovTest::RecordingWeapon*>(m_body->GetAttack(attack)->m_weapon);
    }

    float m_savedStep = 0.0f;
    RecordingWeapons m_weapons;
    std::unique_ptr<MechModel> m_model;
    // Declared before m_creature, which is given its address, so it is destroyed after it;
    // m_player likewise outlasts m_playerWeapon, which it owns.
    ovInitialCreatureData m_data;
    RecordingCreature m_creature{nullptr, "ovActorMech"};
    RecordingCreature m_player;
    ovWeaponBase m_playerWeapon;
    E::TableRow m_table[E::c_eventTypeCount];
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    HeldBurst* m_bursts[4] = {};
    std::unique_ptr<spSceneNode> m_root;
    std::unique_ptr<ovActorMech> m_body;
};

} // namespace ovTest
