#pragma once
// A Rottermite egg: a placed model that lies dormant until the player comes within 3 units or shoots
// it. Then it trembles for 1.5 seconds (at once when shot), bursts and lets out the Rottermite it was
// built with, which drops out, turns to the player and goes into its circling attack. The egg has no
// body of its own: its model, nodes and collision box are its own. It owns its hatchling, which
// shares its placement and so stays out of the creature array.

#include "game/creatures/OV_CreatureBase.h"

#include <cstdint>

class bkAnimationController;
class ovCreatureRottermite2;
class plxCollisionNode;
class spSceneNode;
class utSimpleHarmonicMotion;

class ovCreatureRottermiteEgg : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureRottermiteEgg)
public:
    using Mode = void (ovCreatureRottermiteEgg::*)(float);

    static constexpr float c_wakeDistance = 3.0f;
    static constexpr float c_trembleTime = 1.5f;
    static constexpr float c_postBurstTime = 0.7f;
    static constexpr float c_scale = 1.25f;
    static constexpr float c_dropStart = 0.88f;
    static constexpr float c_dropSpeed = 0.8f;
    static constexpr float c_turnRate = 500.0f;

    explicit ovCreatureRottermiteEgg(const dkObject* placement);
    // Gives the model back, deletes its nodes, its box, the tremble and the hatchling (taken out of
    // play first).
    ~ovCreatureRottermiteEgg() override;

    // Calls the current mode.
    void Update(float dt) override;
    // Box on, shown, active; the mode and timer stay as they are.
    void Initialise(ovActorBase* actor) override;
    // Box off, hidden.
    void Reset() override;
    spSceneNode* GetCollisionNode() const override;
    float GetCurrentHealth() const override { return 1.0f; }
    // Until it has hatched.
    bool ValidTarget() const override { return !m_hatched; }
    int GetTargetPositionCount() const override { return 1; }
    // 0.4 above its position.
    bool GetTargetPosition(int index, mlVector3D& out) const override;

    void Mode_Dormant(float dt);
    void Mode_Exploding(float dt);
    void Mode_PostExplode(float dt);
    void Mode_Inactive(float dt);
    // The hatchling into play inside the egg, hidden; the egg's shake sound.
    void SpawnRottermite();

    Mode GetMode() const { return m_mode; }
    float GetTimer() const { return m_timer; }
    bool HasHatched() const { return m_hatched; }
    ovCreatureRottermite2* GetHatchling() const { return m_hatchling; }
    spSceneNode* GetRootNode() const { return m_rootNode; }
    spSceneNode* GetEggNode() const { return m_eggNode; }
    bkAnimationController* GetDropController() const { return m_dropController; }
    float GetRestOffset() const { return m_restOffset; }

protected:
    void DoUninitialise() override;
    // A player-weapon hit on an egg that has not hatched bursts it at the next update.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;

private:
    void Hide();

    Mode m_mode = &ovCreatureRottermiteEgg::Mode_Dormant;
    float m_timer = 0.0f;
    spSceneNode* m_rootNode;
    spSceneNode* m_eggNode = nullptr;
    spSceneNode* m_model = nullptr;
    ovCreatureRottermite2* m_hatchling;
    bkAnimationController* m_dropController = nullptr;
    utSimpleHarmonicMotion* m_tremble;
    float m_restOffset = 0.0f;
    plxCollisionNode* m_collisionBox;
    bool m_hatched = false;
};
