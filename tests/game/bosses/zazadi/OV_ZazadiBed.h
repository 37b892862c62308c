#pragma once
// A bed for the Zazadi fight's parts: the Zazadi weapons' ground (sounds, collision scene, effect
// pools, sprites, lights and the weapon system) with the fight's figures built in code, the little
// Zazadis' melee pool from its prototype file, and a player standing where the test puts it.

#include "tests/game/enemyweapons/zazadi/OV_ZazadiWeaponsFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_ZazadiModel.h"

#include "game/bosses/zazadi/OV_ActorLittleZazadi.h"
#include "game/enemyweapons/zazadi/OV_LilZazadiMeleeWeapon.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <memory>

namespace ovTest
{

class ZazadiBed : public ZazadiWeaponsFixture
{
protected:
    void SetUp() override
    {
        ZazadiWeaponsFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        m_player.PlaceAt(mlVector3D(-15.0f, 0.0f, 0.0f));
        m_model = std::make_unique<ZazadiModel>();
    }
    void TearDown() override
    {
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

    std::unique_ptr<ZazadiModel> m_model;
    RecordingCreature m_player;
    W::ManagerStartupDetails m_meleeDetails{};
};

} // namespace ovTest
