#pragma once
// The streamlined scenery classes every level may use: doors that open for a near player and lock on
// events, trains and a lift that run their animations on events or under the player, a looping
// machine that an event switches off, breakable level geometry and a breakable barrier that burst into
// debris on an event, and a proximity trigger that fires an event. Settings come from the texts of the
// object's information node; an absent key reads as empty (0, no event).

#include "game/core/OV_Event.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_Fatal.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <cstring>
#include <vector>

class bkAnimationController;
class ovAnimationTimeTrigger;
class ovCollisionNodeHandler;
class plCollisionModelBox;
class plCollisionModelPath;
class plxCollisionNode;
class spSceneNode;

// Waits on the name. Without the event board nothing can fire it; a name the board cannot hold (too
// long, no free slot or wait) is damaged level data, skipped while damage is not fatal.
template <typename T>
void ovBindStreamlinedEvent(ovEventCallBack<T>& callBack, const char* name, T* object,
               void (T::*member)(const char*, void*))
{
    if (!ovEvent::IsStarted() || name == nullptr)
        return;
    // An empty name waits on nothing: the call-back is bound and never fires.
    if (name[0] != '\0' && !kswDamageIsFatal())
    {
        const bool fits = std::strlen(name) < static_cast<size_t>(ovEvent::c_nameBytes);
        const bool known = fits && ovEvent::FindEvent(name) >= 0;
        if (!fits || (!known && ovEvent::FreeEventCount() == 0) || ovEvent::FreeWaitCount() == 0)
            return;
    }
    callBack.Initialise(name, object, member);
}

// Breaks the object's prototype into debris: a random alternative scene's children become pieces
// from free slots (no growth), launched and run by "Gib" or, about 0.3 of them, "TimedSkeeter"; with
// explode a generic explosion sparkle; circle smoke at the ground below. Pieces without a free slot,
// smoke or sparkle without a free effect are skipped.
void SpawnDebris(ovIncidentalObjectStreamlined& object, bool explode);

// The group bits of level collision faces that "BarrierNumber" 1 to 4 names; 0 otherwise.
uint32_t ovBarrierGeometryGroupMask(int barrierNumber);

// "animloopplay": loops "on" until its "OffEvent", then plays "off" once and holds it.
class ovIncidentalObjectStreamlined_LoopAnimAndEventStop : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_LoopAnimAndEventStop)

    ovIncidentalObjectStreamlined_LoopAnimAndEventStop(const dkObject& record, ovIncidentalScene& scene);
    ~ovIncidentalObjectStreamlined_LoopAnimAndEventStop() override;

    void StopCallBack(const char* eventName, void* data);

    ovEventCallBack<ovIncidentalObjectStreamlined_LoopAnimAndEventStop> m_stopCallBack;
    bkAnimationController* m_onController = nullptr;
    bkAnimationController* m_offController = nullptr;
};

// "dBarrier": level geometry (faces of a "BarrierNumber" group) that its "EventName" breaks inside
// the event: the group ignored by world collision, the object no longer drawn, debris spawned.
class ovIncidentalObjectStreamlined_DestructableGeometryNoCollision : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_DestructableGeometryNoCollision)

    ovIncidentalObjectStreamlined_DestructableGeometryNoCollision(const dkObject& record,
                                                                  ovIncidentalScene& scene);
    ~ovIncidentalObjectStreamlined_DestructableGeometryNoCollision() override;

    void Update() override;
    // Drawn until destroyed.
    void Cull() override;

    void DestroyCallBack(const char* eventName, void* data);

    ovEventCallBack<ovIncidentalObjectStreamlined_DestructableGeometryNoCollision> m_destroyCallBack;
    uint32_t m_geometryGroupMask = 0;
    bool m_destroyed = false;
};

// "barrier": a solid box over the prototype; its "EventName" starts a countdown of "Delay" seconds
// (a smash sound every step), then it breaks into debris (with "Explode" an explosion) and its
// collision goes.
class ovIncidentalObjectStreamlined_Barrier : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_Barrier)

    ovIncidentalObjectStreamlined_Barrier(const dkObject& record, ovIncidentalScene& scene);
    ~ovIncidentalObjectStreamlined_Barrier() override;

    void Update() override;
    // Drawn until broken.
    void Cull() override;

    void DeactivateCallBack(const char* eventName, void* data);

    ovEventCallBack<ovIncidentalObjectStreamlined_Barrier> m_deactivateCallBack;
    bool m_deactivated = false;
    bool m_destroyed = false;
    float m_delay = 0.0f;
    float m_timer = 0.0f;
    bool m_explode = false;
    plCollisionModelPath* m_modelPath = nullptr;
    // The box the entity collides with; owned.
    plCollisionModelBox* m_boxModel = nullptr;

private:
    void RemoveCollision();
};

// "trigger": the first step a player is strictly within "OpenRadius" it plays controller 0 once and
// fires "TriggerEvent" (once, for the first player inside); it never re-arms.
class ovIncidentalObjectStreamlined_Trigger : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_Trigger)

    ovIncidentalObjectStreamlined_Trigger(const dkObject& record, ovIncidentalScene& scene);
    ~ovIncidentalObjectStreamlined_Trigger() override;

    void Update() override;

    float m_openRadiusSquared = 0.0f;
    bool m_triggered = false;
    kswString m_triggerEventName;
};

// "door" and "animdoor": opens while a player is strictly within "OpenRadius" and it is unlocked; its
// box collision blocks the doorway until fully open. "LockEvent" and "UnlockEvent" lock and unlock it.
// A prototype named "door..." animates with controller 0, others with "openanim" and a "holdanim"
// loop played while shut.
class ovIncidentalObjectStreamlined_LockableDoor : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_LockableDoor)

    ovIncidentalObjectStreamlined_LockableDoor(const dkObject& record, ovIncidentalScene& scene);
    ~ovIncidentalObjectStreamlined_LockableDoor() override;

    void Update() override;
    virtual void LockCallBack(const char* eventName, void* data);
    virtual void UnlockCallBack(const char* eventName, void* data);

    // The open sound of the prototype name in the present sub-level; none outside the table.
    void SetDoorOpenSound(const char* prototypeName);
    // The door's box collision node (kept in the base's collision-node member, which owns it).
    plxCollisionNode* CollisionNode() const;

    ovEventCallBack<ovIncidentalObjectStreamlined_LockableDoor> m_lockCallBack;
    ovEventCallBack<ovIncidentalObjectStreamlined_LockableDoor> m_unlockCallBack;
    ovSoundList::soundIDlist m_openSound = static_cast<ovSoundList::soundIDlist>(0);
    uint32_t m_openVoice = 0;
    float m_openRadiusSquared = 0.0f;
    bool m_locked = false;
    ovCollisionNodeHandler* m_collisionHandler = nullptr;
    bool m_collisionEnabled = false;
    bool m_wasOpen = false;
    bkAnimationController* m_openController = nullptr;
    bkAnimationController* m_holdController = nullptr;

private:
    void SetCollision(bool enabled);
};

// "swingdoor": a door whose collision is its animated leaves "CollGeo_Door1" and "CollGeo_Door2";
// locked until its keys are read.
class ovIncidentalObjectStreamlined_LockableSwingDoor : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_LockableSwingDoor)

    ovIncidentalObjectStreamlined_LockableSwingDoor(const dkObject& record, ovIncidentalScene& scene);
    ~ovIncidentalObjectStreamlined_LockableSwingDoor() override;

    void Update() override;
    virtual void LockCallBack(const char* eventName, void* data);
    virtual void UnlockCallBack(const char* eventName, void* data);

    ovEventCallBack<ovIncidentalObjectStreamlined_LockableSwingDoor> m_lockCallBack;
    ovEventCallBack<ovIncidentalObjectStreamlined_LockableSwingDoor> m_unlockCallBack;
    ovSoundList::soundIDlist m_openSound = static_cast<ovSoundList::soundIDlist>(0);
    uint32_t m_openVoice = 0;
    float m_openRadiusSquared = 0.0f;
    bool m_locked = true;
    // Nodes of the actor's tree, which deletes them with itself.
    plxCollisionNode* m_door1Node = nullptr;
    plxCollisionNode* m_door2Node = nullptr;
    ovCollisionNodeHandler* m_collisionHandler = nullptr;
    bool m_wasOpen = false;
};

// "Strain": three carriages running controller 0 once at half speed on "TrainOneIn", "TrainTwoIn" or
// "TrainThreeIn" ("TrainID" 1 to 3), then back at the start. Its carriages collide as
// "IncidentalRailTrain".
class ovIncidentalObjectStreamlined_RailTrain : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_RailTrain)

    static constexpr int c_carriages = 3;

    ovIncidentalObjectStreamlined_RailTrain(const dkObject& record, ovIncidentalScene& scene);
    ~ovIncidentalObjectStreamlined_RailTrain() override;

    void Update() override;
    virtual void TrainStartCallBack(const char* eventName, void* data);

    // The world orientation of the first carriage; identity without one.
    mlQuaternion GetDirectionOfTravel() const;

    ovEventCallBack<ovIncidentalObjectStreamlined_RailTrain> m_startCallBack;
    // Nodes of the actor's tree, which deletes them with itself.
    plxCollisionNode* m_carriageNode1 = nullptr;
    plxCollisionNode* m_carriageNode2 = nullptr;
    plxCollisionNode* m_carriageNode3 = nullptr;
    ovCollisionNodeHandler* m_collisionHandler = nullptr;
    bkAnimationController* m_controller = nullptr;
    int32_t m_trainID = 0;
    bool m_running = false;
    mlTransform m_soundTransform;
    mlVector3D m_soundBoxHalfSize;
    uint32_t m_carriageVoice[c_carriages] = {};
    bool m_voicesStarted = false;

private:
    plxCollisionNode* Carriage(int index) const;
};

// "train": pulls in ("in" animation) on "TrainOneIn"/"TrainTwoIn" and out ("out") on
// "TrainOneOut"/"TrainTwoOut", making its in group of level faces solid while it stands and its out
// group ignored.
class ovIncidentalObjectStreamlined_Train : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_Train)

    static constexpr float c_stopSoundTime = 3.5f;
    static constexpr float c_departureMoveTime = 2.0f;

    ovIncidentalObjectStreamlined_Train(const dkObject& record, ovIncidentalScene& scene);
    ~ovIncidentalObjectStreamlined_Train() override;

    void Update() override;
    virtual void TrainInCallBack(const char* eventName, void* data);
    virtual void TrainOutCallBack(const char* eventName, void* data);

    ovEventCallBack<ovIncidentalObjectStreamlined_Train> m_inCallBack;
    ovEventCallBack<ovIncidentalObjectStreamlined_Train> m_outCallBack;
    bool m_arriving = false;
    bool m_leaving = false;
    // Nodes of the actor's tree, which deletes them with itself.
    plxCollisionNode* m_carriageNode1 = nullptr;
    plxCollisionNode* m_carriageNode2 = nullptr;
    plxCollisionNode* m_carriageNode3 = nullptr;
    ovCollisionNodeHandler* m_collisionHandler = nullptr;
    bkAnimationController* m_inController = nullptr;
    bkAnimationController* m_outController = nullptr;
    int32_t m_trainID = 0;
    uint32_t m_inGeometryMask = 0;
    uint32_t m_outGeometryMask = 0;
    mlTransform m_soundTransform;
    mlVector3D m_soundBoxHalfSize;
    uint32_t m_moveVoice = 0;
    ovAnimationTimeTrigger* m_inStopTrigger = nullptr;
    bool m_soundStarted = false;
    ovAnimationTimeTrigger* m_outMoveTrigger = nullptr;

private:
    void UpdateSoundTransform();
};

// "lift": rises once the player has stood on "CollGeo_lift" for more than a second, sinks back when
// the player leaves before 2 s of travel; with a "MoveLift" value it only rises on the event
// "MoveLift".
class ovIncidentalObjectStreamlined_Lift : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_Lift)

    static constexpr float c_timeToRaiseAt = 1.0f;
    static constexpr float c_returnBefore = 2.0f;

    ovIncidentalObjectStreamlined_Lift(const dkObject& record, ovIncidentalScene& scene);
    ~ovIncidentalObjectStreamlined_Lift() override;

    // The player read each step: nothing without one.
    void Update() override;
    virtual void MoveCallBack(const char* eventName, void* data);

    ovEventCallBack<ovIncidentalObjectStreamlined_Lift> m_moveCallBack;
    float m_timeOnLift = 0.0f;
    spSceneNode* m_liftNode = nullptr;
};

// "alienTrain": runs controller 0 once at 0.3 speed on "TrainIn" with a looping voice at its
// "sound_null"; at 3.2 s of animation the voice stops and the wood and metal crash. "TrainReset" puts
// it back at the start, "TrainEarlyOut" at the end. Its collision moves with "CollGeo_Engine",
// "CollGeo_platform" and "CollGeo_Caboose".
class ovIncidentalObjectStreamlined_AlienTrain : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_AlienTrain)

    static constexpr float c_playbackSpeed = 0.3f;
    static constexpr float c_crashTime = 3.2f;

    ovIncidentalObjectStreamlined_AlienTrain(const dkObject& record, ovIncidentalScene& scene);
    ~ovIncidentalObjectStreamlined_AlienTrain() override;

    void Update() override;

    // Without a controller (no prototype or no animated model) they do nothing.
    void ActivateCallBack(const char* eventName, void* data);
    void ResetCallBack(const char* eventName, void* data);
    void EarlyOutCallBack(const char* eventName, void* data);

    ovEventCallBack<ovIncidentalObjectStreamlined_AlienTrain> m_activateCallBack;
    ovEventCallBack<ovIncidentalObjectStreamlined_AlienTrain> m_resetCallBack;
    ovEventCallBack<ovIncidentalObjectStreamlined_AlienTrain> m_earlyOutCallBack;
    bkAnimationController* m_controller = nullptr;
    ovCollisionNodeHandler* m_collisionHandler = nullptr;
    // Nodes of the actor's tree, which deletes them with itself.
    plxCollisionNode* m_engineNode = nullptr;
    plxCollisionNode* m_platformNode = nullptr;
    plxCollisionNode* m_cabooseNode = nullptr;
    mlTransform m_soundTransform;
    uint32_t m_moveVoice = 0;
    mlVector3D m_soundBoxHalfSize;
    spSceneNode* m_soundNode = nullptr;
    bool m_soundActive = false;

private:
    void UpdateSoundTransform();
    void StopMoveVoice();
};

// "destructobridge": its prototype's children named "Bit_<x><n>" fall in the order of n, one a step,
// each as building rubble with a puff of dust, once "DestroyBridge" has run for a short random wait;
// the rubble "BridgePile" shows when the last has gone. "DestroyBridgeEarlyOut" drops the rest at
// once, without rubble, and shows the pile. The pieces and the pile are nodes of the prototype's tree.
class ovIncidentalObjectStreamlined_DestructoBridge : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_DestructoBridge)

    static constexpr float c_pieceMassShare = 120.0f;

    struct BridgeNodeStruct
    {
        spSceneNode* m_node = nullptr;
        int32_t m_order = 0;
        static bool Compare(const BridgeNodeStruct& a, const BridgeNodeStruct& b) { return a.m_order < b.m_order; }
    };

    ovIncidentalObjectStreamlined_DestructoBridge(const dkObject& record, ovIncidentalScene& scene);
    ~ovIncidentalObjectStreamlined_DestructoBridge() override;

    void Update() override;
    // Draws the bridge without its fallen pieces.
    void Cull() override;

    void DestroyCallBack(const char* eventName, void* data);
    void EarlyOutCallBack(const char* eventName, void* data);

    int FallenCount() const { return m_nextBit; }
    int PieceCount() const { return static_cast<int>(m_bits.size()); }
    bool PileShown() const { return m_pileShown; }

    ovEventCallBack<ovIncidentalObjectStreamlined_DestructoBridge> m_destroyCallBack;
    ovEventCallBack<ovIncidentalObjectStreamlined_DestructoBridge> m_earlyOutCallBack;
    float m_timer = 0.0f;
    bool m_destroying = false;
    spSceneNode* m_pileNode = nullptr;
    int32_t m_remainingCount = 0;
    std::vector<BridgeNodeStruct> m_bits;
    int m_nextBit = 0;
    bool m_pileShown = false;

private:
    void DropPiece(const BridgeNodeStruct& piece);
    void ShowPile();
};
