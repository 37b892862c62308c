#pragma once
// A bed for the Dezev's body: its figure built in code, its guns, tazers, saws and lead gun on
// recording weapon managers, the event board and the cut-scene flag put back after each test; the
// step advances the body's clips, then its update, then its tentacles' scene update.

#include "tests/game/support/OV_DezevModel.h"
#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/bosses/dezev/OV_DezevTentacle.h"
#include "game/core/OV_Event.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"

#include <memory>

namespace ovTest
{

// Counts the events it waits on.
class DezevEventCount : public ovEventHandler
{
public:
    void CallBack(const char*, void*) override { ++m_count; }
    int m_count = 0;
};

class DezevBed : public EnemyBodyBed<ovActorDezev>
{
protected:
    using D = ovActorDezev;
    using W = ovWeaponSystem;

    DezevBed() : EnemyBodyBed("ovActorDezev") {}
    void SetUp() override
    {
        EnemyBodyBed::SetUp();
        ovEvent::Startup();
        m_weapons.Start({W::WeaponType_DezevCaronaProjectile, W::WeaponType_DezevGreenProjectile,
                         W::WeaponType_DezevFireyProjectile, W::WeaponType_QueenMelee},
                        3, 1, 12);
        m_dezevModel = std::make_unique<DezevModel>();
        D::ResetAttackNumber();
    }
    void TearDown() override
    {
        ovCutSceneSystem::SetCutSceneActive(false);
        m_body.reset();
        m_dezevModel.reset();
        ovEvent::UnwaitEvent(&m_dead);
        ovEvent::Shutdown();
        EnemyBodyBed::TearDown();
    }
    // A fresh Dezev in play at the origin, on a figure with "ARMED" of the length.
    D& Dezev(float armedLength = 1.0f)
    {
        m_body.reset();
        m_dezevModel = std::make_unique<DezevModel>(armedLength);
        return InPlay();
    }
    // The body's step and the scene update of its tentacles.
    void StepAll(float dt = c_bedStep)
    {
        Step(dt);
        for (int i = 0; i < D::c_tentacleCount; ++i)
            m_body->GetTentacle(i)->Update();
    }
    // A contact of the flags carrying the damage object (none: null).
    void Hit(float points, uint32_t flags = 0x8, bool withDamage = true)
    {
        FixedDamage damage(points, nullptr);
        plxCollisionNode::ObjectCollisionData contact{m_body->GetCollisionNode(), mlVector3D(0.0f, 0.0f, 1.0f),
                                                      mlVector3D(1.0f, 0.0f, 0.0f),
                                                      withDamage ? &damage : nullptr,
                                                      static_cast<int>(flags), nullptr};
        m_body->DoHandleObjectCollision(&contact);
    }

    std::unique_ptr<DezevModel> m_dezevModel;
    DezevEventCount m_dead;
};

} // namespace ovTest
