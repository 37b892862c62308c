#pragma once
// The laser bolts of three creature guns: straight-flying camera-facing kites. The Riduri and Dezuzuz
// bolts burst into spinning sparkles on a creature and leave a puff of smoke on the world; the minigun
// bolt keeps the base's impacts. The Riduri's shot sound follows its bolt, the minigun's stays where it
// was fired.

#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_ProjectileVisuals.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovOneShotSoundPlayer;
class ovProjectileLogicBase;
class ovWeaponDamageBase;

// A kite record whose state block adds up the named texture of the texture archive.
class ovEnemyBoltKiteStaticData : public ovSpriteKiteVisualStaticData
{
public:
    explicit ovEnemyBoltKiteStaticData(const char* texture) : m_textureName(texture) {}
    ~ovEnemyBoltKiteStaticData() override = default;
    void Construct() override;

    const char* m_textureName;
};

class ovRiduriBoltVisualStaticData : public ovEnemyBoltKiteStaticData
{
public:
    ovRiduriBoltVisualStaticData() : ovEnemyBoltKiteStaticData("rakosslasertrail") {}
};

class ovDezuzuzBoltVisualStaticData : public ovEnemyBoltKiteStaticData
{
public:
    ovDezuzuzBoltVisualStaticData() : ovEnemyBoltKiteStaticData("sopranalasertrail") {}
};

class ovMinigunBoltVisualStaticData : public ovEnemyBoltKiteStaticData
{
public:
    ovMinigunBoltVisualStaticData() : ovEnemyBoltKiteStaticData("minigunlasertrail") {}
};

class ovRiduriBoltVisual : public ovSpriteKiteBoltVisual
{
public:
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovRiduriBoltVisualStaticData; }
};

class ovDezuzuzBoltVisual : public ovSpriteKiteBoltVisual
{
public:
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovDezuzuzBoltVisualStaticData; }
};

class ovMinigunBoltVisual : public ovSpriteKiteBoltVisual
{
public:
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovMinigunBoltVisualStaticData; }
};

// What the enemy bolts share. The one-shot player; fatal ("ovOneShotSoundPlayer not instantiated!\n")
// without one.
ovOneShotSoundPlayer& ovEnemyBoltSoundPlayer();
// An integer draw below n and a unit draw (0 to 1) of the shared generator; 0 without one.
uint32_t ovEnemyBoltDraw(uint32_t below);
float ovEnemyBoltUnitDraw();
// A random whole degree (0 to 358) in radians.
float ovEnemyBoltWholeDegree();
// A class-wide block on the named texture (found with the folder pushed as current directory when
// one is given): built by the first owner, freed by the last.
void ovTakeSharedBoltBlock(ovGenericInterfaceReduced_RenderStateBlock*& block, int32_t& owners,
                           const char* texture, const char* folder = nullptr);
void ovDropSharedBoltBlock(ovGenericInterfaceReduced_RenderStateBlock*& block, int32_t& owners);

// A straight bolt's parts in their order: an "AlienWeaponEntity" node with the base's handler, a
// straight logic, the visual and (when damage is given) constant damage; collision off at the end.
void ovAssembleStraightBolt(ovProjectileBase& bolt, ovProjectileLogicBase*& logic, ovWeaponVisualBase*& visualSlot,
                            ovWeaponVisualBase* visual, ovWeaponDamageBase** damage);

// The sparkle burst of a bolt on a creature: 5 to 9 impact sparkles of the block at the position, each
// spinning by a random whole degree (0 to 358), 0.1 to 0.2 s long and 0.3 to 0.7 in size.
void ovEnemyBoltSparkleBurst(const mlVector3D& position, ovGenericInterfaceReduced_RenderStateBlock* block);

// The Riduri laser's bolt.
class ovLaserBoltTwoProjectile : public ovProjectileBase
{
public:
    // An "AlienWeaponEntity" node (collision off), a straight logic, the Riduri kite and constant damage;
    // the first bolt alive builds the class's creature-impact block ("RiduriLaserTrail").
    ovLaserBoltTwoProjectile();
    // The last bolt alive frees the block.
    ~ovLaserBoltTwoProjectile() override;

    // Smoke puff (graphics event 6) at the impact.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The sparkle burst at the impact.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // "Riduri_Fire" at the position; its voice follows the bolt. Fatal without the one-shot player.
    void TriggerSound(const mlVector3D& position) override;
    void UpdateSoundPosition(const mlVector3D& position) override;

    uint32_t GetVoice() const { return m_voice; }
    static ovGenericInterfaceReduced_RenderStateBlock* GetCreatureImpactStateBlock() { return m_creatureImpactStateBlock; }

private:
    uint32_t m_voice = 0;

    static ovGenericInterfaceReduced_RenderStateBlock* m_creatureImpactStateBlock;
    static int32_t s_liveCount;
};

// The Dezuzuz gun's bolt: the Riduri bolt's impacts with a block of its own ("DezuzuzLaserTrail"),
// silent.
class ovDezuzuzBoltProjectile : public ovProjectileBase
{
public:
    ovDezuzuzBoltProjectile();
    ~ovDezuzuzBoltProjectile() override;

    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;

    static ovGenericInterfaceReduced_RenderStateBlock* GetCreatureImpactStateBlock() { return m_creatureImpactStateBlock; }

private:
    static ovGenericInterfaceReduced_RenderStateBlock* m_creatureImpactStateBlock;
    static int32_t s_liveCount;
};

// The minigun's bolt: the base's impacts and no damage model of its own.
class ovMinigunProjectile : public ovProjectileBase
{
public:
    ovMinigunProjectile();
    ~ovMinigunProjectile() override = default;

    // "Minigun_Fire" at the position; the voice stays there. Fatal without the one-shot player.
    void TriggerSound(const mlVector3D& position) override;

    uint32_t GetVoice() const { return m_voice; }

private:
    uint32_t m_voice = 0;
};
