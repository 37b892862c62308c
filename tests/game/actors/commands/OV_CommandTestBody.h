#pragma once
// The actor commands' test bed: the sound system started (the players the commands sound through)
// and one body whose animation actor carries named clips of set lengths; steps advance the playing
// clips, then the command, as the game's actor update does.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_PoolBody.h"

#include "game/actors/commands/OV_CommandBase.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationSourceSet.h"

#include <initializer_list>
#include <memory>

namespace ovCommandTest
{

constexpr float c_step = 1.0f / 30.0f;

struct Clip
{
    const char* m_name;
    float m_length;
};

// A body made of one animation actor.
class Body : public ovTest::PoolBody
{
public:
    explicit Body(bkAnimationActor* actor) : m_actor(actor) {}

    mlVector3D GetPosition() override { return m_actor->GetPosition(); }
    float GetHealth() const override { return m_health; }
    mlQuaternion GetOrientation() override { return m_actor->GetOrientation(); }
    spSceneNode* GetNode() override { return m_actor; }
    bkAnimationActor* GetActor() override { return m_actor; }
    ovSceneNodeHeightMapHelper* GetHeightMapHelper() override { return m_helper; }
    float GetGlobalSpeedScale() override { return m_speedScale; }
    bool IsAnyCommandActive() override { return m_anyCommandActive; }
    bool IsAlert() override { return m_alert; }
    // The turn on the spot is scripted: ready or not, and every start counted.
    bool IsTurnOnSpotReady() override { return m_turnReady; }
    void StartTurnOnSpot(bool) override { ++m_turnStarts; }
    ovActorInterestPointInfo2Wrapper* GetTurnOnSpotControl() override { return &m_turnControl; }

    bkAnimationActor* m_actor;
    float m_health = 1.0f;
    bool m_turnReady = true;
    int m_turnStarts = 0;
    ovActorInterestPointInfo2 m_turnInterest;
    ovActorInterestPointInfo2Wrapper m_turnControl{&m_turnInterest};
    ovSceneNodeHeightMapHelper* m_helper = nullptr; // none: no ground
    float m_speedScale = 1.0f;
    bool m_anyCommandActive = false;
    bool m_alert = false;
};

// A player standing in: a creature with a plain body, the first player while it lives.
class Player
{
public:
    explicit Player(const mlVector3D& position)
    {
        m_creature.Initialise(&m_body);
        m_body.m_node.SetPosition(position);
        ovPlayerManager::GetInstance()->RegisterPlayer(m_creature);
    }
    ~Player()
    {
        ovPlayerManager::GetInstance()->DeregisterPlayer(m_creature);
        ovPlayerManager::Shutdown();
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void MoveTo(const mlVector3D& position) { m_body.m_node.SetPosition(position); }

    ovTest::PoolBody m_body;
    ovCreatureBase m_creature{nullptr};
};

class Fixture : public ovSoundTest::LayerFixture
{
protected:
    void SetUp() override
    {
        ovSoundTest::LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_prototype = bkTest::MakePrototype("AnimProto_Cmd");
    }
    void TearDown() override
    {
        m_body.reset();
        delete m_actor;
        delete m_set;
        delete m_prototype;
        ovGame::SetStepTime(m_savedStep);
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        ovSoundTest::LayerFixture::TearDown();
    }

    // The body, its clips made in order.
    Body& MakeBody(std::initializer_list<Clip> clips)
    {
        m_set = new bkAnimationSourceSet;
        for (const Clip& clip : clips)
            m_set->AddAnimationSource(new bkTest::TestSource(clip.m_length, clip.m_name));
        m_actor = bkAnimationManager::CreateActor("AnimProto_Cmd");
        m_actor->RegisterAnimation(m_set);
        m_body = std::make_unique<Body>(m_actor);
        return *m_body;
    }
    bkAnimationController* Controller(const char* name) const { return m_actor->GetController(kswString(name)); }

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

    // One-shot sounds started so far.
    static uint32_t OneShotsStarted() { return ovOneShotSoundPlayer::s_uniqueID - 1; }

    float m_savedStep = 0.0f;
    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
    bkAnimationActor* m_actor = nullptr;
    std::unique_ptr<Body> m_body;
};

} // namespace ovCommandTest
