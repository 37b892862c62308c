#pragma once
// The little Zazadi's body as a weapon: touching a character blows it up at once, player shots wear a
// store of ten hits down first, and world contacts give the smaller explosion off the surface. The
// damage itself is the melee base's: the touched creature gets the melee damage model.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/weapons/OV_MeleeWeaponBase.h"

class ovActorLittleZazadi;

class ovLilZazadiMeleeWeapon : public ovMeleeWeaponBase
{
public:
    static constexpr float c_health = 10.0f;
    // The weapon collision types: a contact of one of them is a hit, not a touch.
    static constexpr uint32_t c_weaponMask = 0x480438;

    // Melee damage, contacts with player shots counted, the node typed "AlienWeaponVsWeapon".
    ovLilZazadiMeleeWeapon();
    ~ovLilZazadiMeleeWeapon() override;

    void ResetHealth() { m_health = c_health; }
    float GetHealth() const { return m_health; }
    // Null unbinds.
    void SetAttachedActor(ovActorLittleZazadi* actor) { m_attachedActor = actor; }
    ovActorLittleZazadi* GetAttachedActor() const { return m_attachedActor; }
    ovSpriteBehaviour_GenericFlash& GetWorldFlash() const { return m_worldFlash; }
    // 0 or 1.
    ovSpriteBehaviour_GenericFlash& GetCreatureFlash(int index) const
    {
        return index == 0 ? m_creatureFlash1 : m_creatureFlash2;
    }

    // Null lets the body's node go as well: the little Zazadi that carried it may be deleted next.
    void SetWeaponNode(spSceneNode* node) override;

    // The orb explosion a quarter unit off the surface.
    void TriggerWorldImpactEffect(const ovImpactEffectBase::ImpactEvent& event) const override;
    // A weapon's contact costs a hit and explodes only the last; anything else explodes at once.
    void TriggerCreatureImpactEffect(const ovImpactEffectBase::ImpactEvent& event) const override;

private:
    ovActorLittleZazadi* m_attachedActor = nullptr;
    // Counted down by contacts, which reach the weapon through its const impact calls.
    mutable float m_health = c_health;
    mutable ovSpriteBehaviour_GenericFlash m_worldFlash;
    mutable ovSpriteBehaviour_GenericFlash m_creatureFlash1;
    mutable ovSpriteBehaviour_GenericFlash m_creatureFlash2;
};
