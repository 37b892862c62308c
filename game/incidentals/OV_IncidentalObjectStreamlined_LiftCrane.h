#pragma once
// "liftcrane": on "MoveLift<LiftName>" its arm slides out ("slide" to 0.675 of its length), the lift
// lowers and rises ("down" forwards and back) and the arm slides home, all at half speed. At the start
// of the move the spawner of the lift-crane creature of the same lift id (1 to 3) kills what it still
// has alive and spawns one creature, hung on "CollGeo_liftcrane" to ride along.

#include "game/core/OV_Event.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined.h"

#include <cstdint>

class bkAnimationController;
class ovCreatureLiftCrane;
class ovCreatureSpawner;
class spSceneNode;

class ovIncidentalObjectStreamlined_LiftCrane : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_LiftCrane)

    static constexpr int c_liftCount = 3;
    static constexpr float c_playbackSpeed = 0.5f;
    static constexpr float c_armStop = 0.675f;
    static constexpr int c_teleportInType = 8;

    ovIncidentalObjectStreamlined_LiftCrane(const dkObject& record, ovIncidentalScene& scene);
    // Lets go of a creature still riding the lift: its body is its actor's, not the crane's tree's.
    ~ovIncidentalObjectStreamlined_LiftCrane() override;

    void Update() override;
    // Starts a move while idle; ignored during one.
    void MoveCallBack(const char* eventName, void* data);

    bool IsIdle() const { return !m_sliding && !m_lowering; }

    // Keeps the creature under its lift id, 1 to 3; another id is not kept. A second one of an id
    // replaces the first.
    static void RegisterSpawner(const ovCreatureLiftCrane* crane);
    // Forgets the creature; nothing when it is not kept.
    static void DeregisterSpawner(const ovCreatureLiftCrane* crane);
    // Forgets every creature: when the level's creatures go or are built again.
    static void ClearSpawners();
    // The spawner of the lift id's creature, or null.
    static ovCreatureSpawner* FindSpawner(int32_t liftId);
    static const ovCreatureLiftCrane* FindCrane(int32_t liftId);

    ovEventCallBack<ovIncidentalObjectStreamlined_LiftCrane> m_moveCallBack;
    int32_t m_liftId = 1;
    bkAnimationController* m_slideController = nullptr;
    bkAnimationController* m_downController = nullptr;
    spSceneNode* m_craneNode = nullptr;
    bool m_sliding = false;
    bool m_lowering = false;
    bool m_returning = false;
    float m_slideLength = 0.0f;
    // The body last hung on the lift; compared only, never followed unless still under the lift.
    spSceneNode* m_riderNode = nullptr;

private:
    // The body last hung on the lift taken off it, when it is still there.
    void LetGoOfRider();

    // The creature of the lift id; the spawner is asked of it at each move, as it may be placed after
    // the crane creature.
    static const ovCreatureLiftCrane* s_spawners[c_liftCount];
};
