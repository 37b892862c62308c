#pragma once
// What the health and weapon pick-ups share: a creature with no body whose scene tree is its own (a
// root node, the pick-up manager's ring model and its own ring actor; none while the manager has no
// models)
// and a collision sphere the player touches. In play it is launched and bounces under gravity until
// it meets the level's collision scene, then rests, bobbing and turning to the camera; a time-out
// makes it blink for its last five seconds. Accepted, or timed out, it hides and stops colliding,
// then respawns after a delay as often as its placement allows, or leaves play.
//
// The creature system pools these; the caller sets the kind, time-out, untouchable time, bounce and
// placement translation of a free one and spawns it, which calls Initialise.

#include "game/creatures/OV_CreatureBase.h"
#include "game/incidentals/OV_PickupManager.h"

#include "support/SP_Color.h"

class bkAnimationActor;
class plxCollisionNode;

class ovPickupBase : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovPickupBase)

public:
    static const mlVector3D c_defaultBounceBias;
    static const mlVector3D c_defaultBounceRandomRange;
    static constexpr float c_creatureDroppedTimeoutDuration = 10.0f;
    static constexpr float c_playerDroppedTimeoutDuration = 5.0f;
    static constexpr float c_pickupBounceDuration = 0.9f;
    // Collision category of the level's collision scene.
    static constexpr int c_sceneCollisionBit = 0x04000000;

    // Reads "Respawn", "RespawnTime" and "Timeout" (true: a 10-second time-out) of the placement;
    // builds the root node and the collision sphere (radius 1, "PickupStationary").
    explicit ovPickupBase(const dkObject* placement);
    ~ovPickupBase() override;

    // Puts it into play at the placement translation raised by 1, facing the first view's camera,
    // its collision "PickupMoving" at scale 0.5, and launches it with the stored bounce.
    void Initialise(ovActorBase* actor) override;
    // Time-out and blink, then the mode. Only after Initialise.
    void Update(float dt) override;
    // Out of play with its collision off and hidden; ready for a new launch.
    void Reset() override;
    // The root node's translation and rotation (zero and identity without any).
    mlVector3D GetPosition() const override;
    mlQuaternion GetOrientation() const override;
    spSceneNode* GetNode() const override { return m_node; }
    spSceneNode* GetCollisionNode() const override;

    virtual void SetPosition(const mlVector3D& position);
    virtual void SetOrientation(const mlQuaternion& orientation);

    // Stores the launch; with a collision node, launches at once: no bias and no range rests at
    // once, anything else bounces from a velocity of the bias plus a random part of the range.
    void SetBounceParameters(const mlVector3D& randomRange, const mlVector3D& bias);
    void SetUntouchableTime(float seconds);
    // Zero or less: no time-out.
    void SetTimeOut(float seconds);
    // Collectable once the untouchable time has run out.
    bool AllowCollision() const { return m_untouchableLeft < 0.0f; }
    // At most once each per step: EventTouched, EventAccepted.
    void ProcessCollision();
    void PickupAccepted();
    bool IsAccepted() const { return m_accepted; }
    virtual void EventTouched() {}
    // Collision off, hidden, collected.
    virtual void EventAccepted();
    // The colour of the ring sprites.
    void SetPickupColor(const spColor& colour);
    const spColor& GetPickupColor() const { return m_colour; }
    spSceneNode* GetModel() const { return m_node; }
    // The pick-up's own ring actor and its instance of the ring model; null while the manager has none.
    bkAnimationActor* GetPickupRings() const { return m_pickupRings; }
    spSceneNode* GetRingsModel() const { return m_ringsModel; }
    plxCollisionNode* GetSphere() const { return m_collisionNode; }

    bool IsLanded() const { return m_landed; }
    // Whether the root node is shown.
    bool IsShown() const;
    int GetRespawnsLeft() const { return m_respawnsLeft; }
    // The mode of the step: which of the modes runs.
    enum Mode
    {
        Mode_None,
        Mode_Start,
        Mode_Bounce,
        Mode_Normal,
        Mode_Collected,
        Mode_Respawn,
    };
    Mode GetMode() const;

protected:
    // A new instance of the prototype's model, shown; null while the manager has none.
    static spSceneNode* MakeModel(ovPickupManager::Prototype prototype);
    // The shown model under the root node, the hidden one detached; either may be null.
    void ShowModel(spSceneNode* shown, spSceneNode* hidden);
    void DoUninitialise() override;
    virtual void StartMode(float dt);
    virtual void BounceMode(float dt);
    virtual void NormalMode(float dt);
    virtual void CollectedMode(float dt);
    virtual void RespawnMode(float dt);
    virtual void DoUpdate(float dt);

private:
    using ModeFunction = void (ovPickupBase::*)(float);

    void SetShown(bool shown);
    void PauseRings(bool paused);
    // The collision retyped as resting, at scale 1.
    void Rest();
    // Turns to the first view's camera when this step is the pick-up's turn (or always).
    void FaceCamera(bool always);
    void Blink(float frequency, float hiddenTime);

    ModeFunction m_mode = nullptr;
    float m_modeTime = 0.0f;
    int32_t m_respawnsLeft = 0;
    plxCollisionNode* m_collisionNode = nullptr;
    bool m_touched = false;
    bool m_accepted = false;
    float m_respawnTime = 0.0f;
    int32_t m_respawnCount = 0;
    bool m_timeOutActive = false;
    float m_timeOutLeft = 0.0f;
    float m_timeOut = -1.0f;
    float m_untouchableLeft = 0.0f;
    float m_untouchableTime = 0.0f;
    float m_blinkPhase = 0.0f;
    float m_blinkTimer = 0.0f;
    mlVector3D m_bounceBias;
    mlVector3D m_bounceRandomRange;
    float m_bobOffset = 0.0f;
    spSceneNode* m_node = nullptr;
    bkAnimationActor* m_pickupRings = nullptr;
    spSceneNode* m_ringsModel = nullptr;
    spColor m_colour = spColorWhite;
    bool m_landed = false;
    int32_t m_facingSlot = 0;

    static int32_t s_nextUpdateFacingLOD;
};
