#pragma once
// One of the ten small glowing creatures the Zazadi throws out in its last stage. Hidden until the
// Zazadi releases it: it then fades in, flies straight on at the velocity it was given and hurts the
// player through its melee weapon; a contact or the Zazadi's teleport fades it out or hides it. The
// Zazadi owns it, updates it and writes its velocity, fade and collision directly.

#include "game/actors/OV_ActorBoss.h"

class bkAnimationController;
class ovLilZazadiMeleeWeapon;

class ovActorLittleZazadi : public ovActorBoss
{
public:
    enum Clip
    {
        Clip_Colour,
        Clip_Scale,
        Clip_Idle,
        Clip_Fade,
        Clip_Count
    };
    static constexpr float c_maxHealth = 10.0f;
    // Contact flag that starts the fade-out.
    static constexpr uint32_t c_fadeContact = 0x2;

    // Built hidden beside the owner, in its parent, with its melee weapon when the pool has one.
    explicit ovActorLittleZazadi(ovActorBoss* zazadi);
    ~ovActorLittleZazadi() override;

    // The creature is not kept: the little Zazadi belongs to no creature.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    // The melee weapon back to its pool.
    void Uninitialise() override;
    // Flies on; a forward fade that ends hides it.
    void Update(float dt) override;

    float GetHealth() const override { return m_health; }
    void SetHealth(float health) override { m_health = health; }
    float GetMaxHealth() const override { return c_maxHealth; }
    bool IsDead() const override { return m_health <= 0.0f; }
    mlVector3D GetPosition() override;
    mlQuaternion GetOrientation() override;
    spSceneNode* GetNode() override;
    // One place that is never offered.
    int GetTargetPositionCount() override { return 1; }
    bool GetTargetPosition(int, mlVector3D&) override { return false; }
    bool GetFirstTargetPosition(mlVector3D&) override { return false; }
    bool GetNextTargetPosition(mlVector3D&) override { return false; }

    void HandleObjectCollision(plxCollisionNode* node, plxCollisionNode::ObjectCollisionData* data) override;

    // The melee hit landed: fading out, untouchable and hidden at once.
    void ImpactOccurred();
    // Shown above the place, flying at the velocity, fading in from the fade's end, touchable, its
    // weapon's store of hits full again.
    void Release(const mlVector3D& position, const mlVector3D& velocity);
    // Fading out and untouchable.
    void Recall();

    void SetVelocity(const mlVector3D& velocity) { m_velocity = velocity; }
    const mlVector3D& GetVelocity() const { return m_velocity; }
    bkAnimationController* GetClip(Clip clip) const { return m_clips[clip]; }
    ovLilZazadiMeleeWeapon* GetMeleeWeapon() const { return m_meleeWeapon; }
    bool IsShown() const;

private:
    ovActorBoss* m_zazadi;
    bkAnimationController* m_clips[Clip_Count] = {};
    ovActorBossStaticData m_record;
    mlVector3D m_velocity = mlVector3DZero;
    float m_health = c_maxHealth;
    ovLilZazadiMeleeWeapon* m_meleeWeapon = nullptr;
};
