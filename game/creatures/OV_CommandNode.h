#pragma once
// One waypoint of the command-node graph: a placed object with "AutoLinkOut". It knows its place, the
// nodes a creature may go to next ("Links"), an optional forced next node ("NextCommand"), the action
// option a creature runs on arrival and how often ("RepeatCount", -1 without end). One creature at a
// time may hold it.

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class dkObject;
class ovCreatureBase;
class ovInitialCreatureData;

class ovCommandNode
{
public:
    // Reads the repeat count, the action option (into the node's start data) and the path-finding
    // flags. Fatal, naming the placement ID and the field, without "RepeatCount" or "Links".
    explicit ovCommandNode(const dkObject& placement);
    ~ovCommandNode();
    ovCommandNode(const ovCommandNode&) = delete;
    ovCommandNode& operator=(const ovCommandNode&) = delete;

    // Looks up the forced command and the links among the system's nodes (null where the linked
    // object is no node) and forgets the placement object. Every node must exist first.
    void Resolve();

    int32_t GetID() const;
    const mlVector3D& GetPosition() const;
    const mlQuaternion& GetOrientation() const;
    ovCommandNode* GetForcedCommand() const { return m_forcedCommand; }
    // The "ActionOption" value; 0 when unset.
    int GetActionOption() const;
    int32_t GetRepeatCount() const { return m_repeatCount; }
    int32_t GetNumLinks() const { return m_linkCount; }
    // The link of the index; null outside 0 to GetNumLinks() - 1.
    ovCommandNode* GetLinkN(int index) const;
    int32_t GetNumPathfindingFlags() const { return m_pathfindingCount; }
    ovCreatureBase* CurrentlyAllocatedTo() const { return m_allocatedTo; }

    // False when any creature holds the node (that creature included). Otherwise the node left is
    // released when this creature holds it, and the node becomes the creature's.
    bool Allocate(ovCreatureBase* creature, ovCommandNode* nodeLeft);
    // Frees the node only when that creature holds it.
    void Release(ovCreatureBase* creature);

private:
    const dkObject* m_placement;
    int32_t m_repeatCount = 0;
    ovCommandNode* m_forcedCommand = nullptr;
    int32_t m_linkCount = 0;
    ovCommandNode** m_links = nullptr;
    int32_t m_pathfindingCount = 0;
    uint8_t* m_pathfinding = nullptr;
    ovCreatureBase* m_allocatedTo = nullptr;
    ovInitialCreatureData* m_nodeData;
    ovInitialCreatureData* m_ownData = nullptr;
};
