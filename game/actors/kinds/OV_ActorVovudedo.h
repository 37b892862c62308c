#pragma once
// The Vovudedo's body: a small harmless creature that wanders, smokes and drinks, turns angrily on
// whoever shoots it and is collected when the playable character touches it or comes within 2 units
// of it on the ground. A collection scores 100 for every player, counts in the statistics, flashes
// the screen, plays its thanks and fades the body out over 2.5 s; a death counts as a kill. Every
// hit takes exactly 5 health points. It has no weapon and no target.

#include "game/actors/OV_ConcreteActorRules.h"

class ovDeathRotateToFaceReactionDirection;
class ovDeathRotateToFaceReactionDirectionStaticData;
class ovHitReactVovudedoAnim;
class ovHitReactVovudedoAnimStaticData;
class ovIdleAnims;
class ovMoveBiped;
class ovMoveBipedStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;

class ovActorVovudedo : public ovConcreteActorRules
{
public:
    static constexpr float c_scale = 1.25f;
    static constexpr float c_hitDamage = 5.0f;
    static constexpr float c_collectDistanceSquared = 4.0f; // within 2 units
    static constexpr float c_fadeTime = 2.5f;
    static constexpr uint64_t c_collectScore = 100;

    // Builds the model and the commands in their update order: hit, death, run, idle, turn; the body
    // is drawn at 1.25 times its size and flashes yellow.
    ovActorVovudedo();
    ~ovActorVovudedo() override;

    static ovActorBase* Make() { return new ovActorVovudedo; }

    // In play, not collected.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    void Uninitialise() override;
    // Out of play once dead, or once faded after its collection; collected by distance to the player.
    void Update(float elapsed) override;

    // While not collected, whatever its health.
    bool ValidTarget() const override;

    // The run and the idles are refused once collected.
    bool IsMoveReady() override;
    bool IsIdleReady() override;

    // A touch of the playable character collects it; a player weapon hurts it until it is collected.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;
    // Always 5, whatever the weapon.
    void DecrementHealth(float damage) override;

    ovDeathBase* GetDeathCommand() override;
    // Counts the kill for every player, then the death.
    void StartDeath() override;
    using ovActorSimple::StartDeath;
    // When ready: the run and the idle snap to a stop and the reaction turns it towards the player.
    void StartHit() override;
    void StopHit() override;
    bool IsHitActive() override;
    // Neither the reaction nor the death runs.
    bool IsHitReady() override;

    // The collection, once: the commands stopped, the fade, the score and statistics of every
    // player, the flash and the thanks.
    void HasBeenCollected();

    bool IsCollected() const { return m_collected; }
    float GetCollectedTime() const { return m_collectedTime; }
    ovHitReactVovudedoAnim* GetHitReaction() const { return m_hit; }
    ovDeathRotateToFaceReactionDirection* GetDeath() const { return m_death; }
    ovMoveBiped* GetRun() const { return m_move; }
    ovIdleAnims* GetIdle() const { return m_idle; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }

private:
    ovActorSimpleStaticData* m_bodyRecord = nullptr;
    ovHitReactVovudedoAnimStaticData* m_hitRecord = nullptr;
    ovDeathRotateToFaceReactionDirectionStaticData* m_deathRecord = nullptr;
    ovMoveBipedStaticData* m_moveRecord = nullptr;
    ovOrientNoAnimStaticData* m_turnRecord = nullptr;
    ovDeathRotateToFaceReactionDirection* m_death = nullptr;
    ovMoveBiped* m_move = nullptr;
    ovIdleAnims* m_idle = nullptr; // owns its record
    ovHitReactVovudedoAnim* m_hit = nullptr;
    ovOrientNoAnim* m_turn = nullptr;
    bool m_collected = false;
    float m_collectedTime = 0.0f;
};
