#pragma once
// Placed fences switched on and off by two named events ("ActivationEvent", "DeactivationEvent").
// While on, a stationary box across the way blocks movement and a hum plays over its length; switching
// off removes the box, stops the hum and plays a switch-off sound. A barrier is built off. The laser
// barrier stands laser segments between two emitter posts and hides its segments while off; the tape
// barrier (ovCreatureOrvTape) shares the switching.

#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureBase.h"

#include "support/KSW_String.h"
#include "support/ML_Transform.h"

#include <cstdint>

class ovBarrierVisual2;
class ovCreatureBarrierBase;
class plxCollisionNode;

// Switches its barrier: the activation name activates it, the deactivation name deactivates it.
class ovBarrierEventHandler : public ovEventHandler
{
public:
    ovBarrierEventHandler(ovCreatureBarrierBase* owner, const kswString& activation, const kswString& deactivation);
    ~ovBarrierEventHandler() override = default;

    void CallBack(const char* eventName, void* data) override;

    const kswString& GetActivationEvent() const { return m_activationEvent; }
    const kswString& GetDeactivationEvent() const { return m_deactivationEvent; }

private:
    ovCreatureBarrierBase* m_owner;
    kswString m_activationEvent;
    kswString m_deactivationEvent;
};

class ovCreatureBarrierBase : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureBarrierBase)

public:
    explicit ovCreatureBarrierBase(const dkObject* placement);
    ~ovCreatureBarrierBase() override;

    // Nothing here.
    virtual void ActivateBarrier();
    virtual void DeactivateBarrier();

protected:
    // The collision node's scene flag that shows it (1 drawn, 2 shown).
    static constexpr uint32_t c_shownFlag = 0x2;

    // The placement's required "Width": fatal, naming the class, the placement ID and the field,
    // without it.
    static float RequiredWidth(const dkObject& placement, const char* className);
    // The barrier's box: (-0.5, -width, 0) to (0.5, width, 3) in its frame, registered as a dynamic
    // background grill, disabled, stationary, at the transform.
    plxCollisionNode* MakeCollisionBox(float width, const mlVector3D& position, const mlQuaternion& orientation);
    // The ends (0, -width, height) and (0, width, height) of the frame in the world, each pulled back to
    // the first wall a scene ray 0.5 above them meets on its way out from the middle.
    static void BeamEnds(float width, float height, const mlVector3D& position, const mlQuaternion& orientation,
                         mlVector3D& a, mlVector3D& b);
    // Whether the barrier has mirror visuals: sub-level 15 or "HasMirror".
    static bool HasMirror(bool hasMirrorField);
    // The box on (shown only when collision is drawn) and the hum started when none plays. Fatal
    // without the looping player.
    static void SwitchOn(plxCollisionNode& box, uint32_t& humVoice, const mlTransform& soundTransform,
                         const mlVector3D& soundBox);
    // The box off and hidden, the hum stopped, "Barrier_Off" at the point. Fatal without the players.
    static void SwitchOff(plxCollisionNode& box, uint32_t& humVoice, const mlVector3D& position);
    // Stops the hum when one plays and forgets it.
    static void StopHum(uint32_t& humVoice);
};

class ovCreatureBarrier : public ovCreatureBarrierBase
{
    OV_CREATURE_TYPE(ovCreatureBarrier)

public:
    static constexpr int c_visualCount = 4;

    // Reads the placement (a missing "Width" is fatal), waits on the events, builds the box, draws a
    // flicker phase and makes the laser and post visuals (and their mirror images on sub-level 15 or
    // with "HasMirror"). Built off.
    explicit ovCreatureBarrier(const dkObject* placement);
    // Leaves every event, deletes the visuals, stops the hum, deletes the handler and the box.
    ~ovCreatureBarrier() override;

    void Update(float dt) override;
    void Initialise(ovActorBase* actor) override;
    plxCollisionNode* GetCollisionNode() const override;

    // The box on, the hum when none plays, the visuals active. Fatal without the looping player.
    void ActivateBarrier() override;
    // The box off, the hum stopped, "Barrier_Off" at the barrier, the visuals inactive. Fatal
    // without the players it needs.
    void DeactivateBarrier() override;

    ovBarrierVisual2* GetVisual(int index) const { return m_visuals[index]; }
    uint32_t GetHumVoice() const { return m_humVoice; }
    const ovBarrierEventHandler* GetEventHandler() const { return m_eventHandler; }
    const mlVector3D& GetSoundBox() const { return m_soundBox; }

protected:
    // The box off and the hum stopped, then the base's.
    void DoUninitialise() override;

private:
    ovBarrierEventHandler* m_eventHandler;
    plxCollisionNode* m_collisionNode = nullptr;
    ovBarrierVisual2* m_visuals[c_visualCount] = {};
    uint32_t m_humVoice = 0;
    mlTransform m_soundTransform;
    mlVector3D m_soundBox;
};
