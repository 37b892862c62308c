#pragma once
// The creature base of every enemy that thinks through AI modes. It adds to the creature base the
// current mode, its place in the command-node graph, its activation (owned), a one-shot trigger and
// the pick-up it drops when killed; a creature kind offers its modes through the accessors below,
// owns one object of each and supplies the initial patrol and attack modes. This class decides when
// the creature wakes, when it is dying or dead, how it picks its next node and which mode an action
// option selects.
//
// OV_CREATURE_KIND at the end makes a placeholder kind that stands still until it gets its modes.

#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/modes/OV_AiMode.h"

#include <cstdint>

class dkObject;
class ovCommandNode;
class ovCreatureActivation;
class ovAiModeActorAttack;
class ovAiModeAmbushJump;
class ovAiModeReload;
class ovAiModeSquat;
class ovAiModeStandup;
class ovAiModeWait;

class ovCreatureAi2 : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureAi2)
public:
    // Full angle of the sight cone and range of the sight test.
    static constexpr float c_LosAngle = 1.5707964f;
    static constexpr float c_LosRange = 15.0f;
    // Random pick-up drop values.
    enum RandomDrop : uint8_t
    {
        RandomDrop_None = 0,
        RandomDrop_Random = 1,
        RandomDrop_Always = 2,
    };

    // The activation from the placement object; the creature data take "ActionOption", "TeleportIn"
    // and the "PatrolNode" link; the drops from "RandomPickupDrop", "WeaponType" and "HealthPoints".
    explicit ovCreatureAi2(const dkObject* placement);
    // Deletes the activation.
    ~ovCreatureAi2() override;

    // In sub-level 13 a HoverDroid always drops a pick-up.
    void PostStartup(const dkObject* placement) override;
    // The activation's tests while asleep; the current mode and the body while alive; dying and dead
    // from the body's health and death.
    void Update(float dt) override;
    // In play with the body: the initial attack mode when the activation already holds, else the
    // initial patrol mode.
    void Initialise(ovActorBase* actor) override;
    // Activation off, node released, inactive.
    void Reset() override;
    // Dead from alive with the flag drops the pick-up first.
    void SetStatus(Status status, bool causedByPlayer) override;
    // The first call wakes the creature: node released, the trigger mode called.
    void Trigger() override;
    bool WasAttackedLastFrame() const override;
    // Writes the line to the trace output with the creature's placement ID.
    void TraceMessage(const kswString& text) override;

    // The modes a creature kind offers; null: it has none. Those whose mode the generic modes call
    // without testing are fatal unless supplied, naming the actor and the mode.
    virtual bool UseLOSActivation() const { return true; }
    // Resets every mode of the kind; nothing here.
    virtual void ResetAllModes() {}
    // The node to walk to next from the current node: a free forced command, else a free link whose
    // option selects a usable mode, else a free plain link (chosen at random); null when none.
    virtual ovCommandNode* FindNextNode();
    virtual ovAiModeNoParams* GetModeAlert() { return nullptr; }
    virtual ovAiModeNoParams* GetModeCommandNodeFollow();
    virtual ovAiModeNoParams* GetModeGotoNextNode();
    virtual ovAiModeNoParams* GetModeInitialAttack() = 0;
    virtual ovAiModeNoParams* GetModeInitialPatrol() = 0;
    virtual ovAiModeNoParams* GetModePreAlert() { return nullptr; }
    virtual ovAiModeNoParams* GetModeTriggerCallback() { return nullptr; }
    virtual ovAiModeNoParams* GetModeTriggerCallbackNoActorReset() { return nullptr; }
    virtual ovAiModeNoParams* GetModeWasteTime() { return nullptr; }
    virtual ovAiModeActionOptionBase* GetModeActivationSquatStart() { return nullptr; }
    virtual ovAiModeActionOptionBase* GetModeAmbushAttack() { return nullptr; }
    virtual ovAiModeActionOptionBase* GetModeCharge() { return nullptr; }
    virtual ovAiModeActionOptionBase* GetModeDie() { return nullptr; }
    virtual ovAiModeActionOptionBase* GetModeIdle() { return nullptr; }
    virtual ovAiModeActionOptionBase* GetModeJumpForwards() { return nullptr; }
    virtual ovAiModeActionOptionBase* GetModeShootAtPlayer() { return nullptr; }
    virtual ovAiModeActionOptionBase* GetModeSquatAttack() { return nullptr; }
    virtual ovAiModeActionOptionBase* GetModeSuppressingGunFire() { return nullptr; }
    virtual ovAiModeActionOptionBase* GetModeSpawnedByBoss() { return nullptr; }
    virtual ovAiModeActionOptionBase* GetModeShootStraight() { return nullptr; }
    virtual ovAiModeActionOptionBase* GetModeShootGridWise() { return nullptr; }
    virtual ovAiModeActorAttack* GetModeActorAttack();
    virtual ovAiModeAmbushJump* GetModeAmbushJump();
    virtual ovAiModeSquat* GetModeSquat();
    virtual ovAiModeStandup* GetModeStandup();
    virtual ovAiModeWait* GetModeWait();
    virtual ovAiModeReload* GetModeReload() { return nullptr; }

    // The mode the action option selects (null: a plain path node). Options 4 and 5 release the
    // creature's node first; 9 and 10 set the ambush direction. Fatal for an option outside 0 to 17.
    ovAiModeActionOptionBase* GetModeActionOption(int option);
    // The direction the last ambush option (9 true, 10 false) chose.
    bool GetAmbushDirection() const { return m_ambushDirection; }

    void SetCurrentMode(ovAiMode* mode) { m_currentMode = mode; }
    ovAiMode* GetCurrentMode() const { return m_currentMode; }
    ovCommandNode* GetCommandNode() const { return m_commandNode; }
    void SetCommandNode(ovCommandNode* node) { m_commandNode = node; }
    // The creature's own node (its placement object as a command node); null when it is none.
    ovCommandNode* GetOwnNode() const;
    // The own node's action option; -1 without an own node.
    int GetOwnActionOption() const;
    ovCreatureActivation& GetActivation() { return *m_activation; }
    bool IsTriggered() const { return m_triggered; }
    int32_t GetDropWeaponType() const { return m_dropWeaponType; }
    int32_t GetDropHealthPoints() const { return m_dropHealthPoints; }
    uint8_t GetRandomPickupDrop() const { return m_randomPickupDrop; }
    ovActorBase* GetBody() const { return m_body; }

    // Drops the pick-up the creature carries, if any.
    void GeneratePickup();

protected:
    // Node released, activation off, mode and node forgotten; then the base.
    void DoUninitialise() override;
    // A player-weapon hit wakes the creature and counts an accurate projectile for every player.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;

private:
    [[noreturn]] void FatalNoMode(const char* mode) const;
    void ReleaseCommandNode();

    ovAiMode* m_currentMode = nullptr;
    ovCommandNode* m_commandNode = nullptr;
    ovCreatureActivation* m_activation;
    bool m_triggered = false;
    bool m_ambushDirection = true;
    bool m_activationTests = true;
    int32_t m_dropWeaponType = -1;
    int32_t m_dropHealthPoints = -1;
    uint8_t m_randomPickupDrop = RandomDrop_None;
    ovActorBase* m_body = nullptr;
};

// The initial mode of a kind that has no modes yet: it stands still.
class ovAiModeStandStill : public ovAiModeNoParams
{
public:
    void Call(ovAiMode* caller) override { HaveBeenCalled(caller); }
    void Reset() override {}
    void Update(float) override {}
    void DoReturn(float) override {}
};

#define OV_CREATURE_KIND(Class, Base)                                                                        \
    class Class : public Base                                                                                \
    {                                                                                                        \
        OV_CREATURE_TYPE(Class)                                                                              \
    public:                                                                                                  \
        explicit Class(const dkObject* placement) : Base(placement) { m_standStill.SetOwner(this); }         \
        ovAiModeNoParams* GetModeInitialAttack() override { return &m_standStill; }                          \
        ovAiModeNoParams* GetModeInitialPatrol() override { return &m_standStill; }                          \
                                                                                                             \
    private:                                                                                                 \
        ovAiModeStandStill m_standStill;                                                                     \
    };
