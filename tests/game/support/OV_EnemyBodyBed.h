#pragma once
// The test bed of an enemy body built on the simple actor: the sound system (the test writes its list
// in BeforeStart), scene nodes, animation, collision, difficulty data and the game's step started; the
// body's guns on recording weapon managers and its model registered by the test's SetUp; a recording
// creature standing at the origin that borrows the body; steps that advance the playing clips, then
// the body.

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/actors/OV_ActorSimple.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ovTest
{

template <class Body>
class EnemyBodyBed : public ovSoundTest::LayerFixture
{
protected:
    static constexpr float c_bedStep = 1.0f / 30.0f;

    explicit EnemyBodyBed(const char* actorName) : m_creature(nullptr, actorName) {}

    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_bedStep);
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        m_body.reset();
        m_model.reset();
        m_weapons.Stop();
        ovGame::SetStepTime(m_savedStep);
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }

    // A new body in play at the origin, brought in at once.
    Body& InPlay()
    {
        m_body.reset();
        m_body = std::make_unique<Body>();
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        m_body->TeleportIn(static_cast<ovTeleportInType>(0));
        return *m_body;
    }
    void Step(float dt = c_bedStep)
    {
        EnemyTestModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    // Steps while the test holds, at most the count; the steps taken.
    template <class Test>
    int StepWhile(Test test, int most)
    {
        int steps = 0;
        while (test() && steps < most)
        {
            Step();
            ++steps;
        }
        return steps;
    }
    bkAnimationController* Clip(const char* name) const { return m_body->GetActor()->GetController(kswString(name)); }
    // A player shot that leaves the fraction of the body's maximum health.
    void HitDownTo(float fraction)
    {
        FixedDamage damage(m_body->GetHealth() - fraction * m_body->GetMaxHealth(), nullptr);
        plxCollisionNode::ObjectCollisionData contact{m_body->GetCollisionNode(), mlVector3D(0.0f, 0.0f, 1.0f),
                                                      mlVector3D(1.0f, 0.0f, 0.0f), &damage, 0x8, nullptr};
        m_body->DoHandleObjectCollision(&contact);
    }
    bool Listed(const ovCommandBase* command) const
    {
        const std::vector<ovCommandBase*>& list = m_body->GetCommands();
        return std::find(list.begin(), list.end(), command) != list.end();
    }
    // Shots of every weapon of the type's recording manager.
    static int Fired(ovWeaponSystem::WeaponType type)
    {
        RecordingWeaponManager* manager = RecordingWeapons::Manager(type);
        int fired = 0;
        for (int32_t i = 0; i < manager->GetWeaponCount(); ++i)
            fired += manager->Weapon(i)->m_fired;
        return fired;
    }

    float m_savedStep = 0.0f;
    RecordingWeapons m_weapons;
    std::unique_ptr<EnemyTestModel> m_model;
    RecordingCreature m_creature;
    std::unique_ptr<Body> m_body;
};

} // namespace ovTest
