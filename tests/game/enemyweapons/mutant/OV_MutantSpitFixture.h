#pragma once
// The ground of the spit and ember tests: the Mutant's effects pooled (MutantEffectFixture), the
// collision library and the one-shot sound player running, the spit's scheduled objects pooled in the archive (swords, flash frames,
// sub-explosions and their glows, twirl plaques, fire towers, gloop trees and splashes) and a sprite
// pool for the flashes.

#include "tests/game/particles/behaviours/OV_MutantEffectFixture.h"

#include "game/effects/OV_FireTower.h"
#include "game/effects/OV_GloopExplosionParticleAndSpringTree.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/mutant/OV_MutantSpitEmber.h"
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionFlashFrame.h"
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionShockwaveSwords.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundZone.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "shell/SH_GameConfig.h"

#include <iterator>
#include <memory>

namespace ovTest
{

class MutantSpitFixture : public MutantEffectFixture
{
protected:
    enum Pool : int
    {
        Pool_Swords,
        Pool_FlashFrame,
        Pool_SubExplosion,
        Pool_SubGlow,
        Pool_Twirl,
        Pool_FireTower,
        Pool_GloopTree,
        Pool_GloopSpread,
    };

    void SetUp() override
    {
        MutantEffectFixture::SetUp();
        m_config = std::make_unique<shGameConfig>();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        // The spit's fall sound: the player needs the sounds' classes, not a sound list.
        ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
        ovSoundList::SetSoundIDNames();
        ovSoundZoneManager::Startup();
        ovOneShotSoundPlayer::Startup();
        const ovScheduledObjectDistribution table[] = {
            {&ovMutantSpitExplosionShockwaveSwords::CreationMethod, "ovMutantSpitExplosionShockwaveSwords", 10},
            {&ovMutantSpitExplosionFlashFrame::CreationMethod, "ovMutantSpitExplosionFlashFrame", 2},
            {&ovMutantSubEmberProjectileExplosion::CreationMethod, "ovMutantSubEmberProjectileExplosion", m_subExplosions},
            {&ovMutantSpitSubExplosionStreakyGlow::CreationMethod, "ovMutantSpitSubExplosionStreakyGlow", 20},
            {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", 40},
            {&ovFireTower::CreationMethod, "ovFireTower", 6},
            {&ovGloopExplosionParticleAndSpringTree::CreationMethod, "ovGloopExplosionParticleAndSpringTree", 20},
            {&ovSpreadMuchoGloopiness::CreationMethod, "ovSpreadMuchoGloopiness", 2},
        };
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
        m_sprites = std::make_unique<ovSpriteArchive>(20);
    }
    void TearDown() override
    {
        m_sprites.reset();
        m_archive.reset();
        ovOneShotSoundPlayer::Shutdown();
        ovSoundZoneManager::Shutdown();
        ovSoundList::DestroyAllSoundProperties();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        m_config.reset();
        MutantEffectFixture::TearDown();
    }

    int Active(Pool pool) const { return m_archive->GetSet(pool).m_activeCount; }
    // The first active object of the pool; null when none is.
    template <typename T>
    T* FirstActive(Pool pool) const
    {
        const auto& set = m_archive->GetSet(pool);
        for (ovScheduledObject* object : set.m_objects)
            if (object->IsActive())
                return static_cast<T*>(object);
        return nullptr;
    }
    // One update of every active scheduled object.
    void StepObjects() { m_archive->Update(); }

    int32_t m_subExplosions = 20;
    std::unique_ptr<shGameConfig> m_config;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<ovSpriteArchive> m_sprites;
};

} // namespace ovTest
