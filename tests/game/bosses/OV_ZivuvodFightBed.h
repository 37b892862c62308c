#pragma once
// The Zivuvod brothers' fight on test models: the short, tall and fat creatures each with their body
// in play, a player placed on a deck segment, the game's events counted by name, and steps that
// advance the bodies' clips and then the creatures.

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/bosses/zivuvod/OV_ActorZivuvodFat.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodShort.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodTall.h"
#include "game/bosses/zivuvod/OV_CreatureZivuvod.h"
#include "game/bosses/zivuvod/OV_CreatureZivuvodTall.h"
#include "game/bosses/zivuvod/OV_ReactorCore.h"
#include "game/core/OV_Event.h"

#include "shell/SH_Random.h"

#include <map>
#include <memory>
#include <string>

namespace ovTest
{

// Counts each event it waits on. (Named apart from the placed levels' counter: two classes of one name
// in one test program are one class to the linker, whose inline functions it takes from either.)
class BrothersEventCounter : public ovEventHandler
{
public:
    void CallBack(const char* eventName, void*) override { ++m_counts[eventName]; }
    int Count(const char* name) const
    {
        auto found = m_counts.find(name);
        return found == m_counts.end() ? 0 : found->second;
    }
    std::map<std::string, int> m_counts;
};

class ZivuvodFightBed : public EnemyBodyBed<ovActorZivuvodBrother>
{
protected:
    ZivuvodFightBed() : EnemyBodyBed("ovActorZivuvodShort") {}

    void BeforeStart() override
    {
        WriteText({{"Zivuvod_Tall_Hurt", {"tallhurt"}},
                   {"Zivuvod_Short_Hurt", {"shorthurt"}},
                   {"Zivuvod_Tall_Die", {"talldie"}},
                   {"Zivuvod_Short_Die", {"shortdie"}},
                   {"Zivuvod_Tall_Attack", {"tallattack"}},
                   {"Zivuvod_Short_Attack", {"shortattack"}},
                   {"Alien_Spongey_Step", {"spongey"}},
                   {"Alien_Shoe_Step", {"shoe"}}});
    }
    void SetUp() override
    {
        EnemyBodyBed::SetUp();
        m_weapons.Start({ovWeaponSystem::WeaponType_ZivuvodShortGun, ovWeaponSystem::WeaponType_BlueRiduriLaser},
                        3, 100, 4);
        const std::initializer_list<EnemyTestModel::Clip> clips = {
            {"RUN", 1.0f},        {"TURN90LR", 0.5f},      {"SKIDSTOP", 0.8f},   {"SHOOTA", 0.5f},
            {"SHOOTB", 0.5f},     {"SHOOTC", 0.5f},        {"SHOOTLOOPA", 0.5f}, {"SHOOTLOOPB", 0.5f},
            {"SHOOTLOOPC", 0.5f}, {"DIE", 1.0f},           {"POPUP", 0.5f},      {"LSIDELEAP", 0.8f},
            {"RSIDELEAP", 0.8f},  {"TUMBLEL", 1.0f},       {"TUMBLER", 1.0f},    {"SURPRISE", 0.5f},
            {"BATTLEWAIT", 1.0f}, {"PATROLWAIT", 1.0f},    {"PATROLNEUTRAL", 1.0f}, {"BATTLETOPATROL", 0.5f}};
        const std::initializer_list<EnemyTestModel::Node> nodes = {
            {"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)}, {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, 0.2f)}};
        for (const char* kind : {"ZivuvodShort", "ZivuvodTall", "ZivuvodFat"})
            m_models.push_back(std::make_unique<EnemyTestModel>(kind, nodes, clips));
        m_startedEvents = !ovEvent::IsStarted();
        ovEvent::Startup();
        for (const char* name : {"CoreDownLiftEvent", "StartMutationEvent"})
            ovEvent::WaitEvent(name, &m_events);
        m_player = std::make_unique<ovCommandTest::Player>(mlVector3D(0.0f, 0.0f, 0.0f));
        shRandom::GetInstance()->Seed(77);
    }
    void TearDown() override
    {
        m_short.reset();
        m_tall.reset();
        m_fat.reset();
        m_shortBody.reset();
        m_tallBody.reset();
        m_fatBody.reset();
        m_player.reset();
        ovEvent::UnwaitEvent(&m_events);
        if (m_startedEvents)
            ovEvent::Shutdown();
        m_models.clear();
        EnemyBodyBed::TearDown();
    }

    // The creatures are made in the order the level would place them; each takes its body.
    void MakeShort()
    {
        m_short = std::make_unique<ovCreatureZivuvodShort>(nullptr);
        m_shortBody = std::make_unique<ovActorZivuvodShort>();
        m_short->Initialise(m_shortBody.get());
    }
    void MakeTall()
    {
        m_tall = std::make_unique<ovCreatureZivuvodTall>(nullptr);
        m_tallBody = std::make_unique<ovActorZivuvodTall>();
        m_tall->Initialise(m_tallBody.get());
    }
    void MakeFat()
    {
        m_fat = std::make_unique<ovCreatureZivuvodFat>(nullptr);
        m_fatBody = std::make_unique<ovActorZivuvodFat>();
        m_fat->Initialise(m_fatBody.get());
    }

    // The player on the deck's segment (the upper deck's inner ring, or the lower deck's platform).
    void PlayerAt(int segment, bool upper = true)
    {
        m_player->MoveTo(upper ? ovReactorCore::RingPoint(static_cast<float>(segment), ovReactorCore::DestRadiusUpper[0],
                                                          ovReactorCore::DeckHeight[1])
                               : ovReactorCore::RingPoint(static_cast<float>(segment), 6.0f,
                                                          ovReactorCore::DeckHeight[0]));
    }
    void PlayerAtPoint(const mlVector3D& point) { m_player->MoveTo(point); }

    // Clips of every body, then every creature.
    void StepFight(float dt = c_bedStep)
    {
        for (ovActorBase* body : {static_cast<ovActorBase*>(m_shortBody.get()),
                                  static_cast<ovActorBase*>(m_tallBody.get()), static_cast<ovActorBase*>(m_fatBody.get())})
        {
            if (body != nullptr && body->GetActor() != nullptr)
                EnemyTestModel::StepClips(*body->GetActor(), dt);
        }
        if (m_short != nullptr)
            m_short->Update(dt);
        if (m_tall != nullptr)
            m_tall->Update(dt);
        if (m_fat != nullptr)
            m_fat->Update(dt);
    }

    // A player shot taking all of the body's health.
    static void Kill(ovActorSimple& body)
    {
        FixedDamage damage(body.GetHealth() + 1.0f, nullptr);
        plxCollisionNode::ObjectCollisionData contact{body.GetCollisionNode(), mlVector3D(0.0f, 0.0f, 1.0f),
                                                      mlVector3D(1.0f, 0.0f, 0.0f), &damage, 0x8, nullptr};
        body.DoHandleObjectCollision(&contact);
    }

    std::vector<std::unique_ptr<EnemyTestModel>> m_models;
    std::unique_ptr<ovCommandTest::Player> m_player;
    std::unique_ptr<ovCreatureZivuvodShort> m_short;
    std::unique_ptr<ovCreatureZivuvodTall> m_tall;
    std::unique_ptr<ovCreatureZivuvodFat> m_fat;
    std::unique_ptr<ovActorZivuvodShort> m_shortBody;
    std::unique_ptr<ovActorZivuvodTall> m_tallBody;
    std::unique_ptr<ovActorZivuvodFat> m_fatBody;
    BrothersEventCounter m_events;
    bool m_startedEvents = false;
};

} // namespace ovTest
