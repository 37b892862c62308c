#pragma once
// A bed for the Zazadi fight's parts: the Zazadi weapons' ground (sounds, collision scene, effect
// pools, sprites, lights and the weapon system) with the fight's figures built in code, the little
// Zazadis' melee pool from its prototype file, and a player standing where the test puts it.

#include "tests/game/enemyweapons/zazadi/OV_ZazadiWeaponsFixture.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_QueenBed.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_ZazadiModel.h"

#include "game/bosses/zazadi/OV_ActorLittleZazadi.h"
#include "game/bosses/zazadi/OV_ActorZazadi.h"
#include "game/bosses/zazadi/OV_ZazadiBatteries.h"
#include "game/core/OV_Event.h"
#include "game/enemyweapons/zazadi/OV_LilZazadiMeleeWeapon.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <memory>

namespace ovTest
{

class ZazadiBed : public ZazadiWeaponsFixture
{
protected:
    using Z = ovActorZazadi;

    std::vector<ovSoundTest::ListedSound> ExtraSounds() const override
    {
        return {{"Vuzado_Weapon_Attack", {"zap"}}, {"Vuzado_Weapon_Sustain", {"hum"}}, {"Vuzado_Glow", {"glow"}}};
    }
    void SetUp() override
    {
        ZazadiWeaponsFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        m_player.PlaceAt(mlVector3D(-15.0f, 0.0f, 0.0f));
        m_model = std::make_unique<ZazadiModel>();
        ovEvent::Startup();
    }
    void TearDown() override
    {
        m_body.reset();
        ovEvent::UnwaitEvent(&m_events);
        ovEvent::Shutdown();
        m_model.reset();
        ovPlayerManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        ZazadiWeaponsFixture::TearDown();
    }

    // The little Zazadis' melee pool of the weapons, from an empty prototype file.
    ovWeaponManagerBase* StartMelee(int32_t weapons)
    {
        const std::string name = W::GetWeaponName(W::WeaponType_LilZazadiMelee);
        Write("host/weapons/" + name + "/" + name + ".txt", "");
        m_meleeDetails = {weapons, 0};
        W::InitWeaponManager(W::WeaponType_LilZazadiMelee, &m_meleeDetails);
        return W::GetWeaponManager(W::WeaponType_LilZazadiMelee);
    }

    // The Zazadi's weapon pools: four bolts, one area-effect weapon, eight electricity weapons.
    void StartFightPools()
    {
        StartPool(W::WeaponType_ZazadiBolt, 4, 8);
        StartPool(W::WeaponType_ZazadiAreaEffect, 1, 8);
        StartPool(W::WeaponType_ZazadiElectricity, 8, 8);
    }
    // The type's pool of the weapons from a prototype file of one level that always allows a shot.
    void StartPool(W::WeaponType type, int32_t weapons, int32_t projectiles)
    {
        const std::string name = W::GetWeaponName(type);
        Write("host/weapons/" + name + "/" + name + ".txt",
              "~WeaponAttributesBlock\n{\n\tWeaponAttributeCount: \t1\n\t~WeaponFiringTraitsBlock\n\t{\n"
              "\t\tClipSize:       \t-1\n\t\tClipReloadTime: \t0\n\t\tProjectileReloadTime: \t0\n\t}\n}\n"
              "~ProjectileBlock\n{\n\tProjectileCount: \t1\n\t~ConstantDamageBlock\n\t{\n"
              "\t\tConstantDamage: \t5\n\t}\n}\n");
        m_poolDetails[type] = {weapons, projectiles};
        W::InitWeaponManager(type, &m_poolDetails[type]);
    }
    // A fresh Zazadi in play at the arena's centre, in stage one.
    Z& InPlay()
    {
        m_body.reset();
        m_body = std::make_unique<Z>();
        m_body->Initialise(mlVector3DZero, mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    void Step(float dt = c_step)
    {
        Z& body = *m_body;
        ZazadiModel::StepClips(*body.GetActor(), dt);
        for (int i = 0; i < Z::c_batteries; ++i)
            ZazadiModel::StepClips(*body.GetBattery(i)->GetActor(), dt);
        for (int i = 0; i < Z::c_littleZazadis; ++i)
            ZazadiModel::StepClips(*body.GetLittleZazadi(i)->GetActor(), dt);
        ZazadiModel::StepClips(*body.GetMainBattery()->GetActor(), dt);
        body.Update(dt);
    }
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
    // A weapon of the type strikes the body's box for the points.
    void Hit(W::WeaponType type, float points, uint32_t flags = 0x8)
    {
        ovWeaponBase weapon(type);
        FixedDamage damage(points, &weapon);
        plxCollisionNode::ObjectCollisionData contact{};
        contact.m_node = m_body->GetCollisionNode();
        contact.m_otherUserData = &damage;
        contact.m_otherType = static_cast<int>(flags);
        contact.m_node->GetCollisionHandler()->HandleObjectCollision(&contact);
    }

    std::unique_ptr<ZazadiModel> m_model;
    std::unique_ptr<Z> m_body;
    RecordingCreature m_creature{nullptr, "ovActorZazadi"};
    EventRecorder m_events;
    W::ManagerStartupDetails m_poolDetails[W::c_weaponTypeCount]{};
    RecordingCreature m_player;
    W::ManagerStartupDetails m_meleeDetails{};
};

} // namespace ovTest
