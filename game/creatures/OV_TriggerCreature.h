#pragma once
// Trigger creatures: invisible placed volumes (a sphere, or a turned box) that react when the
// player's agent touches them, or when other code calls Trigger. The plain trigger disarms, waits
// "TimerDelay", fires "TriggerEvent" and "TriggerEvent2" and dies; its "SuicideEvent" kills it without
// firing. The persistent trigger fires each time the player enters it and never dies. The camera
// trigger fires the camera event of its mode number ("TriggerEvent") and disarms until another camera
// trigger fires. The volume is chosen by the placement object's type name.

#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureBase.h"

#include "support/KSW_String.h"

class plxCollisionNode;

class ovTriggerCreature : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovTriggerCreature)

public:
    // Collision-type bit of the player's agent.
    static constexpr int c_agentBit = 0x2;
    // Node attribute that draws the volume.
    static constexpr uint32_t c_drawAttribute = 0x2;

    // Builds the volume by the placement's type name (fatal, naming the object, for an unknown one)
    // and reads the delay and the event names.
    explicit ovTriggerCreature(const dkObject* placement);
    ~ovTriggerCreature() override;

    // Runs the mode, then the creature base's step.
    void Update(float dt) override;
    // Arms the volume; waits on the suicide event. Fatal when initialised twice.
    void Initialise(ovActorBase* actor) override;
    // Disarms the volume.
    void Reset() override;
    spSceneNode* GetCollisionNode() const override;
    // Disarms the volume and (re)starts the delay.
    void Trigger() override;
    // Dies without firing.
    void SuicideEventCallBack(const char* eventName, void* data);

    plxCollisionNode* GetVolume() const { return m_collisionNode; }
    float GetDelay() const { return m_delay; }
    float GetElapsed() const { return m_elapsed; }
    bool IsCounting() const { return m_mode == &ovTriggerCreature::DelayMode; }
    const kswString& GetEventName() const { return m_eventName; }
    const kswString& GetEventName2() const { return m_eventName2; }

protected:
    using Mode = void (ovTriggerCreature::*)(float dt);
    void DoUninitialise() override;
    // The agent's touch calls Trigger.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;
    // Registers, places and enables the volume.
    void Arm();
    void Disarm();
    // The first and the second event, each when named.
    void FireEvents();
    void RunMode(float dt) { (this->*m_mode)(dt); }
    void NullMode(float dt);
    void DelayMode(float dt);

    plxCollisionNode* m_collisionNode = nullptr;
    float m_elapsed = 0.0f;
    float m_delay = 0.0f;
    Mode m_mode = &ovTriggerCreature::NullMode;
    kswString m_eventName;
    kswString m_eventName2;
    kswString m_suicideEventName;
    ovEventCallBack<ovTriggerCreature> m_suicideCallBack;

private:
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlQuaternion m_orientation = mlQuaternionIdentity;
};

// Fires on every entry and lives on.
class ovTriggerCreaturePersistantOnEntry : public ovTriggerCreature
{
    OV_CREATURE_TYPE(ovTriggerCreaturePersistantOnEntry)

public:
    explicit ovTriggerCreaturePersistantOnEntry(const dkObject* placement);
    ~ovTriggerCreaturePersistantOnEntry() override;

    // Remembers whether the agent touched it in the last step, then runs as the base.
    void Update(float dt) override;
    void Initialise(ovActorBase* actor) override;
    // Fires unless the agent was inside already; stays armed.
    void Trigger() override;

private:
    bool m_inside = false;
};

// Switches the camera mode and disarms until another camera trigger fires.
class ovTriggerCreatureCamera : public ovTriggerCreature
{
    OV_CREATURE_TYPE(ovTriggerCreatureCamera)

public:
    // The camera events of mode numbers 0 to 3.
    static const char* const c_cameraEvents[4];

    // As the base; the mode number is the integer "TriggerEvent".
    explicit ovTriggerCreatureCamera(const dkObject* placement);
    ~ovTriggerCreatureCamera() override;

    // As the base, and waits on "ActivateCameraTriggers". Fatal when initialised twice.
    void Initialise(ovActorBase* actor) override;
    void Reset() override;
    // Disarms, fires the mode's camera event (none for another number), then
    // "ActivateCameraTriggers" with itself as the data.
    void Trigger() override;
    // Another camera trigger fired: armed again.
    void CallBack_ActivateTrigger(const char* eventName, void* data);

    int32_t GetCameraMode() const { return m_cameraMode; }

protected:
    void DoUninitialise() override;

private:
    ovEventCallBack<ovTriggerCreatureCamera> m_activateCallBack;
    int32_t m_cameraMode = 0;
};
