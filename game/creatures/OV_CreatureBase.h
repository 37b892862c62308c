#pragma once
// The root of every placed level entity, built from its placement object of the level database:
// its life status, its spawn ID, a parent and child tree of creatures, the body (actor) lent to it
// while it plays, the links of the creature system's active list, the collision bits of the step, the
// collision handler of nodes it owns itself, its start data record (start place, placement ID,
// "Generate", data elements) and the run-time type of its class. The placement object itself lives
// only while the creature system builds the level; the record lives until the level ends.

#include "game/creatures/OV_CreatureType.h"

#include "physics/nodes/PL_CollisionNode.h"

#include "support/KSW_String.h"
#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class dkObject;
class ovActorBase;
class ovCreatureBaseCollisionHandler;
class ovCutSceneInterface;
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

    // Child index that appends a child after the last one.
    static constexpr int c_lastChild = 0x7FFFFFFF;

    // Inactive, no actor, no parent; the record of the placement object from the creature data
    // manager (none without an object).
    explicit ovCreatureBase(const dkObject* placement);
    // Ends an alive creature without kill credit, as Reset; then the collision handler.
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
    // Dead on an alive creature: the kill credit when it was active and the player caused it; then
    // out of its parent's children and the creature system's active list, its body released, and
    // inactive. Dying from active: the credit likewise, then dying. Any other status is stored.
    virtual void SetStatus(Status status, bool causedByPlayer);
    // The body's position; the start position without a body.
    virtual mlVector3D GetPosition() const;
    // The body's orientation; the start orientation (identity) without a body.
    virtual mlQuaternion GetOrientation() const;
    // The body's node; null without a body.
    virtual spSceneNode* GetNode() const;
    // The identity here.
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
    // A child of this creature died; nothing here.
    virtual void MsgChildDied(const ovCreatureBase* child);
    // Woken by its activation (or a sector warp); nothing here.
    virtual void Trigger() {}
    // A debug line about the creature; nothing here.
    virtual void TraceMessage(const kswString& text);
    // Whether its body was hurt in the last step; false here.
    virtual bool WasAttackedLastFrame() const { return false; }
    // Registers the creature's cut-scene functions; nothing here.
    virtual void PrepareInterface(ovCutSceneInterface* cutSceneInterface);
    // Inserts the child (whose sibling link is clear) as child index: 0 or an empty list first,
    // c_lastChild last, else after child index - 1; an index past the count appends it.
    virtual void AddChild(ovCreatureBase* child, int index);
    // Unlinks the child; nothing when it is not one.
    virtual void RemoveChild(ovCreatureBase* child);
    // The run-time type of the creature's class.
    virtual const ovTypeInfo* GetTypeInfo() const { return &c_typeInfo; }

    bool IsAlive() const { return m_status == StatusActive || m_status == StatusDying; }
    int32_t GetUID() const { return m_uid; }
    void SetUID(int32_t uid) { m_uid = uid; }
    // From the start data record: -1, false, zero and identity without one.
    int32_t GetPlacementId() const;
    bool GetGenerate() const;
    const mlVector3D& GetStartPosition() const;
    const mlQuaternion& GetStartOrientation() const;

    // The tree of creatures: the parent (null), the child of the index (below 1 the first; null
    // past the count) and the number of children.
    ovCreatureBase* GetParent() const { return m_parent; }
    // Leaves the old parent, then becomes child index of the new one (none: null).
    void SetParent(ovCreatureBase* parent, int index);
    ovCreatureBase* GetChild(int index) const;
    int GetChildCount() const;
    ovCreatureBase* GetNextSibling() const { return m_nextSibling; }

    // The links of the creature system's active list.
    ovCreatureBase* GetNextActive() const { return m_nextActive; }
    ovCreatureBase* GetPrevActive() const { return m_prevActive; }
    void SetNextActive(ovCreatureBase* creature) { m_nextActive = creature; }
    void SetPrevActive(ovCreatureBase* creature) { m_prevActive = creature; }

    // The start data record (not owned); null: the defaults.
    ovInitialCreatureData* GetCreatureData() const { return m_creatureData; }
    void SetCreatureData(ovInitialCreatureData* data) { m_creatureData = data; }

    // The steps of Reset, not virtual (the destructor's path).
    void Uninitialise();
    // The squared ground-plane distance to the first player; 1.0e6 without a player.
    float GetDistanceToPlayerSquared() const;
    // Register it with collision nodes the creature owns itself.
    ovCreatureBaseCollisionHandler* GetCollisionHandler() const { return m_collisionHandler; }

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

    // For a boss, which keeps its body beside the base's pointer: the body leaves play once, whether or
    // not Initialise attached it here as well; releasing it drops the HUD's health bar.
    ovActorBase* ReleaseHeldActor(ovActorBase* actor);
    void UninitialiseHeldActor(ovActorBase* actor);
    // The HUD's boss health bar follows this creature (none: hidden), when a game with a HUD runs.
    static void ShowBossHealthBar(ovCreatureBase* boss);

private:
    // Enemies killed and score for each player of the meta-game; "CKBP" with a body.
    void GiveKillCredit();

    Status m_status = StatusInactive;
    int32_t m_uid = -1;
    ovCreatureBase* m_parent = nullptr;
    ovCreatureBase* m_firstChild = nullptr;
    ovCreatureBase* m_nextSibling = nullptr;
    ovActorBase* m_actor = nullptr;
    ovCreatureBase* m_nextActive = nullptr;
    ovCreatureBase* m_prevActive = nullptr;
    uint32_t m_collisionBits = 0;
    ovCreatureBaseCollisionHandler* m_collisionHandler;
    ovInitialCreatureData* m_creatureData = nullptr;
    // A creature built while no data manager runs (tools, tests) keeps a record of its own.
    ovInitialCreatureData* m_ownData = nullptr;
};
