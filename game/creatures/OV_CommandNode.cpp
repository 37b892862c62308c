/*
 * Turns a placed database object into a command node that creatures can claim and follow. Setup
 * has two stages: the constructor reads the node's own fields, and Resolve later turns its links
 * into pointers to other nodes, which must be findable through ovCommandNodeSystem by then.
 * Afterwards a node is held by at most one creature at a time, through Allocate and Release.
 */
#include "game/creatures/OV_CommandNode.h"

#include "game/creatures/OV_CommandNodeSystem.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"
#include "support/KSW_Fatal.h"

namespace
{

// The field every command-node object must carry; fatal without it.
dkData* RequiredField(const dkObject& placement, const kswString& name)
{
    dkData* field = placement.GetData(name);
    if (field == nullptr)
        KSW_FATAL("ovCommandNode::ovCommandNode - command node %d has no \"%s\" field.\n",
                  static_cast<int>(placement.GetId()), name.c_str());
    return field;
}

// The node of the linked object; null for an empty link or an object that is no node.
ovCommandNode* NodeOf(const dkObject* linked)
{
    return linked != nullptr ? ovCommandNodeSystem::FindNode(linked->GetId()) : nullptr;
}

} // namespace

ovCommandNode::ovCommandNode(const dkObject& placement) : m_placement(&placement)
{
    // m_nodeData may belong to the data manager; m_ownData is set only for a record made here, and
    // it alone is deleted by the destructor.
    m_nodeData = ovCreatureDataManager::GetData(&placement);
    // Without a running data manager (tools, tests) the node keeps a record of its own.
    if (m_nodeData == nullptr)
        m_nodeData = m_ownData = new ovInitialCreatureData(&placement);
    // Called only for the check. Resolve relies on it, since it uses the links field without
    // testing for null.
    RequiredField(placement, ovCreatureDB::c_repeatCountName);
    RequiredField(placement, ovCreatureDB::c_linksName);
    m_repeatCount = ovScriptRoutines::ovGetMarrowData(placement, ovCreatureDB::c_repeatCountName.c_str(), 0);
    // Without this field the record keeps whatever action option it already has.
    if (placement.GetData(ovCreatureDB::c_actionOptionName) != nullptr)
        m_nodeData->SetInteger(ovInitialCreatureData::DataElementActionOption,
                               ovScriptRoutines::ovGetMarrowData(placement,
                                                                 ovCreatureDB::c_actionOptionName.c_str(), 0));
    if (dkData* flags = placement.GetData(ovCreatureDB::c_requiresPathfindingName))
    {
        // A field of any other type counts as empty, and no array is made.
        const int count = flags->GetTypeCode() == dkData::Type_BoolArray ? flags->GetDataCountN() : 0;
        if (count > 0)
        {
            m_pathfindingCount = count;
            m_pathfinding = new uint8_t[static_cast<size_t>(count)];
            for (int i = 0; i < count; ++i)
                m_pathfinding[i] = flags->GetDataBoolN(i) ? 1 : 0;
        }
    }
}

ovCommandNode::~ovCommandNode()
{
    // Only the array of pointers is freed; the linked nodes are not owned.
    delete[] m_links;
    delete[] m_pathfinding;
    delete m_ownData;
}

void ovCommandNode::Resolve()
{
    if (m_placement == nullptr)
        return;
    if (dkData* next = m_placement->GetData(ovCreatureDB::c_nextCommandName))
        if (next->GetTypeCode() == dkData::Type_Link)
            m_forcedCommand = NodeOf(next->GetDataLink());
    dkData* links = m_placement->GetData(ovCreatureDB::c_linksName);
    if (links->GetTypeCode() == dkData::Type_LinkArray)
    {
        m_linkCount = links->GetDataCountN();
        if (m_linkCount > 0)
        {
            m_links = new ovCommandNode*[static_cast<size_t>(m_linkCount)];
            // A link that finds no node stays in the list as null, so indices keep matching those
            // of the field.
            for (int i = 0; i < m_linkCount; ++i)
                m_links[i] = NodeOf(links->GetDataLinkN(i));
        }
    }
    else if (links->GetTypeCode() == dkData::Type_Link)
    {
        // A single link field stands for a list of one.
        m_linkCount = 1;
        m_links = new ovCommandNode*[1];
        m_links[0] = NodeOf(links->GetDataLink());
    }
    // Clearing the placement makes a second call return at once, which keeps the link array from
    // being allocated twice.
    m_placement = nullptr;
}

int32_t ovCommandNode::GetID() const
{
    return m_nodeData->GetPlacementId();
}

const mlVector3D& ovCommandNode::GetPosition() const
{
    return m_nodeData->GetPosition();
}

const mlQuaternion& ovCommandNode::GetOrientation() const
{
    return m_nodeData->GetOrientation();
}

int ovCommandNode::GetActionOption() const
{
    return m_nodeData->GetInteger(ovInitialCreatureData::DataElementActionOption, 0);
}

// Null means either an index out of range or a link that found no node, so callers must test the
// result even below the link count.
ovCommandNode* ovCommandNode::GetLinkN(int index) const
{
    if (index < 0 || index >= m_linkCount)
        return nullptr;
    return m_links[index];
}

bool ovCommandNode::Allocate(ovCreatureBase* creature, ovCommandNode* nodeLeft)
{
    // A held node refuses everyone, including the creature that already holds it. The refusal
    // comes before nodeLeft is released, so a creature that fails to move on keeps its old node.
    if (m_allocatedTo != nullptr)
        return false;
    if (nodeLeft != nullptr)
        nodeLeft->Release(creature);
    m_allocatedTo = creature;
    return true;
}

void ovCommandNode::Release(ovCreatureBase* creature)
{
    // Only the holder can free the node; a release by another creature changes nothing.
    if (m_allocatedTo == creature)
        m_allocatedTo = nullptr;
}
