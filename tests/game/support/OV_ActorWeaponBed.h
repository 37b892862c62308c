#pragma once
// Test support of the actor weapons and the gun attacks: the weapon core's test managers with the
// QuinBolt prototype of a test, and a body whose animation actor (the model "AnimProto_Gun": root,
// hip, leg, arm) carries named clips of set lengths. Steps advance the playing clips, then the
// command, as the game's actor update does.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/shell/UT_CreatureDebugger.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationSourceSet.h"

#include <initializer_list>
#include <memory>

namespace ovTest
{

// Bolts without a clip's end or a reload.
inline std::string BoltText()
{
    return PrototypeText({{-1, 0.0f, 0.0f}}, {{10.0f, 100.0f, 1, 0.5f, 4.0f}});
}

// Projectiles in flight: shots fired.
inline int CountShots(TestProjectileManager* manager)
{
    int shots = 0;
    ovWeaponProjectileStore* store = manager->GetProjectileStore();
    for (ovProjectileBase* p = store->GetFirstActiveProjectile(); p != nullptr;
         p = store->GetNextActiveProjectile(p))
        ++shots;
    return shots;
}

class ActorWeaponBed : public WeaponFixture
{
protected:
    static constexpr float c_step = 1.0f / 30.0f;

    void SetUp() override
    {
        WeaponFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        m_prototype = bkTest::MakePrototype("AnimProto_Gun");
        utCreatureDebugger::Destroy();
        utCreatureDebugger::Create();
    }
    void TearDown() override
    {
        m_body.reset();
        delete m_actor;
        delete m_set;
        delete m_prototype;
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        WeaponFixture::TearDown();
    }

    // The body, its clips made in order.
    ovCommandTest::Body& MakeBody(std::initializer_list<ovCommandTest::Clip> clips)
    {
        m_set = new bkAnimationSourceSet;
        for (const ovCommandTest::Clip& clip : clips)
            m_set->AddAnimationSource(new bkTest::TestSource(clip.m_length, clip.m_name));
        m_actor = bkAnimationManager::CreateActor("AnimProto_Gun");
        m_actor->RegisterAnimation(m_set);
        m_body = std::make_unique<ovCommandTest::Body>(m_actor);
        return *m_body;
    }
    bkAnimationController* Controller(const char* name) const
    {
        return m_actor->GetController(kswString(name));
    }

    // Bolts without a clip's end or a reload, the weapons pooled and the projectiles of the store: a
    // request is refused while every projectile flies.
    TestProjectileManager* StartBolts(int32_t weapons = 2, int32_t projectiles = 16)
    {
        return StartBolt(BoltText(), weapons, projectiles);
    }
    static int Shots(TestProjectileManager* manager) { return CountShots(manager); }

    // The playing clips, then the command.
    void Step(ovCommandBase& command, float dt = c_step)
    {
        for (int i = 0; i < m_actor->GetControllerCount(); ++i)
        {
            bkAnimationController* controller = m_actor->GetController(i);
            if (controller->IsPlaying())
                controller->Update(dt);
        }
        command.Update(dt);
    }

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
    bkAnimationActor* m_actor = nullptr;
    std::unique_ptr<ovCommandTest::Body> m_body;
};

// The command test bed, with the sound system's players, and the weapon core's test managers: for
// the attacks that sound while they fire. The test's weapons go before the bed's TearDown.
class SoundWeaponBed : public WeaponFixtureOn<ovCommandTest::Fixture>
{
protected:
    void SetUp() override
    {
        WeaponFixtureOn<ovCommandTest::Fixture>::SetUp();
        if (!ovMetaGameTransientData::IsStarted())
            ovMetaGameTransientData::Startup();
        utCreatureDebugger::Destroy();
        utCreatureDebugger::Create();
    }
    void TearDown() override
    {
        WeaponFixtureOn<ovCommandTest::Fixture>::TearDown();
        if (ovMetaGameTransientData::IsStarted())
            ovMetaGameTransientData::Shutdown();
    }

    TestProjectileManager* StartBolts(int32_t weapons = 2, int32_t projectiles = 16)
    {
        return StartBolt(BoltText(), weapons, projectiles);
    }
    static int Shots(TestProjectileManager* manager) { return CountShots(manager); }
};

} // namespace ovTest
