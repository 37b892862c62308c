#pragma once
// The root of every placed level entity, built from its placement object of the level database:
// its life status, the body (actor) lent to it while it plays, the links of the creature system's
// active list, the placement data it keeps (start position, placement ID, "Generate" flag) and the
// run-time type of its class. The placement object itself lives only while the creature system
// builds the level.

#include "game/creatures/OV_CreatureType.h"

#include "physics/nodes/PL_CollisionNode.h"

#include "support/KSW_String.h"
#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class dkObject;
class ovActorBase;
class ovInitialCreatureData;
class spSceneNode;

class ovCreatureBase
{
public:
    enum Status : int32_t
    {
        StatusInactive = 0,
        StatusActive = 1,
        StatusDying = 2,
        StatusDead = 3,
    };

    OV_TYPE_RECORD(ovCreatureBase)

    // Inactive, no actor; the start position is the placement's "Position" (zero when absent), the
    // placement ID its object ID (-1 without an object), the "Generate" flag false when absent.
    explicit ovCreatureBase(const dkObject* placement);
    // Ends an alive creature without kill credit, as Reset.
    virtual ~ovCreatureBase();
    ovCreatureBase(const ovCreatureBase&) = delete;
    ovCreatureBase& operator=(const ovCreatureBase&) = delete;

    // Called once after every creature of the level exists; nothing here.
    virtual void PostStartup(const dkObject* placement);
    // One simulation step; nothing here.
    virtual void Update(float dt);
    // After the step: forgets the collision bits of the step.
    virtual void PostUpdate();
    // Puts the creature in play (active) with its body, which may be null; the body is put at the
    // start position and orientation for this creature and switched on.
    virtual void Initialise(ovActorBase* actor);
    // Takes an alive creature out of play through the death path; ends inactive.
    virtual void Reset();
    virtual Status GetStatus() const { return m_status; }
    // Dead on an alive creature: takes it out of the creature system's active list, releases it and
    // leaves it inactive. Dying from active: dying. Any other status is stored as given.
    virtual void SetStatus(Status status, bool causedByPlayer);
    // The body's position; the start position without a body.
    virtual mlVector3D GetPosition() const;
    // The body's orientation; the start orientation (identity) without a body.
    virtual mlQuaternion GetOrientation() const;
    // The body's node; null without a body.
    virtual spSceneNode* GetNode() const;
    // The transform: the orientation's rows over the position.
    virtual const mlMatrix3x4& GetMatrix() const;
    // Whether the radar shows it; true here.
    virtual bool AppearsOnRadar() const { return true; }
    // The body's TeleportCollisionNode, then every collision node under GetNode and under
    // GetCollisionNode moved to its place without a sweep.
    virtual void TeleportCollisionNode();
    // Null here.
    virtual spSceneNode* GetCollisionNode() const { return nullptr; }
    virtual ovActorBase* GetActor() const { return m_actor; }
    // The class name of the body the creature borrows from the actor pool, also the name in the
    // body's fatal messages; empty: no body.
    virtual const kswString& GetActorName() const;
    // Forgets the body, takes it out of play and returns it (null when there was none).
    virtual ovActorBase* ReleaseActor();
    // The body's; without a body 12345.678, -1 and 0.
    virtual float GetMaxHealth() const;
    virtual float GetCurrentHealth() const;
    virtual float GetMaxVelocity() const;
    // The body's; false without a body.
    virtual bool ValidTarget() const;
    // The body's point of that index (true); false without a body, the point untouched.
    virtual bool GetTargetPosition(int index, mlVector3D& out) const;
    // The body's; 0 without a body.
    virtual int GetTargetPositionCount() const;
    // Whether anything touched in the last step had one of the mask's collision-type bits.
    virtual bool DidICollidedWithThisLastFrame(int mask) const
    {
        return (m_collisionBits & static_cast<uint32_t>(mask)) != 0;
    }
    // Woken by its activation; nothing here.
    virtual void Trigger() {}
    // Whether its body was hurt in the last step; false here.
    virtual bool WasAttackedLastFrame() const { return false; }
    // The run-time type of the creature's class.
    virtual const ovTypeInfo* GetTypeInfo() const { return &c_typeInfo; }

    bool IsAlive() const { return m_status == StatusActive || m_status == StatusDying; }
    int32_t GetUID() const { return m_uid; }
    void SetUID(int32_t uid) { m_uid = uid; }
    int32_t GetPlacementId() const { return m_placementId; }
    void SetPlacementId(int32_t id) { m_placementId = id; }
    bool GetGenerate() const { return m_generate; }
    // The placement's transform, kept for the creature's spawns; callers that place a pooled
    // creature set its translation before they spawn it.
    const mlVector3D& GetStartPosition() const { return m_startPosition; }
    const mlQuaternion& GetStartOrientation() const { return m_startOrientation; }
    void SetStartPosition(const mlVector3D& position) { m_startPosition = position; }
    void SetStartOrientation(const mlQuaternion& orientation) { m_startOrientation = orientation; }

    // The links of the creature system's active list.
    ovCreatureBase* GetNextActive() const { return m_nextActive; }
    ovCreatureBase* GetPrevActive() const { return m_prevActive; }
    void SetNextActive(ovCreatureBase* creature) { m_nextActive = creature; }
    void SetPrevActive(ovCreatureBase* creature) { m_prevActive = creature; }

    // The placement record the creature's body reads (not owned); null: the defaults.
    const ovInitialCreatureData* GetCreatureData() const { return m_creatureData; }
    void SetCreatureData(const ovInitialCreatureData* data) { m_creatureData = data; }

    // The steps of Reset, not virtual (the destructor's path).
    void Uninitialise();

    // Contacts of the body, after the body saw them. A world contact adds the surface material's
    // type bits, an object contact the other party's, to the step's collision bits; then the
    // creature's own reaction.
    void HandleWorldCollision(plxCollisionNode::WorldCollisionData* data);
    void HandleObjectCollision(plxCollisionNode::ObjectCollisionData* data);
    void HandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& normal);
    uint32_t GetCollisionBits() const { return m_collisionBits; }

protected:
    // Switches the body off, takes it out of play and forgets it.
    virtual void DoUninitialise();
    // The creature's own reactions to its contacts; nothing here.
    virtual void DoHandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& normal);
    virtual void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data);
    virtual void DoHandleWorldCollision(plxCollisionNode::WorldCollisionData* data);

private:
    Status m_status = StatusInactive;
    int32_t m_uid = -1;
    ovActorBase* m_actor = nullptr;
    ovCreatureBase* m_nextActive = nullptr;
    ovCreatureBase* m_prevActive = nullptr;
    uint32_t m_collisionBits = 0;
    mlVector3D m_startPosition;
    mlQuaternion m_startOrientation = mlQuaternionIdentity;
    int32_t m_placementId = -1;
    bool m_generate = false;
    const ovInitialCreatureData* m_creatureData = nullptr;
    mutable mlMatrix3x4 m_matrix;
};
