/*
 * Builds and owns the array of command nodes behind a single shared instance. The constructor
 * counts the matching database objects, allocates the array, creates the nodes in database order
 * and then resolves their links, so the database must yield the same objects in both walks.
 * FindNode is a linear search of that array, which creatures use to find the node of their own
 * placement.
 */
#include "game/creatures/OV_CommandNodeSystem.h"

#include "game/creatures/OV_CommandNode.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "files/DK_Database.h"
#include "files/DK_Object.h"
#include "support/KSW_Trace.h"

ovCommandNodeSystem* ovCommandNodeSystem::s_instance = nullptr;

void ovCommandNodeSystem::Startup(dkDatabase& database)
{
    if (s_instance == nullptr)
        s_instance = new ovCommandNodeSystem(database);
}

void ovCommandNodeSystem::Shutdown()
{
    // Creatures release their nodes through stored pointers, so none may still keep one at this
    // point.
    delete s_instance;
    s_instance = nullptr;
}

ovCommandNodeSystem::ovCommandNodeSystem(dkDatabase& database)
{
    // Set before the nodes are built so that FindNode already answers while Resolve runs; Startup
    // assigns the same pointer again afterwards.
    s_instance = this;
    int count = 0;
    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
        if (ovScriptRoutines::IsCommandNode(*object))
            ++count;
    m_nodes = new ovCommandNode*[static_cast<size_t>(count > 0 ? count : 1)];
    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
        if (ovScriptRoutines::IsCommandNode(*object))
            m_nodes[m_nodeCount++] = new ovCommandNode(*object);
    // Every node exists before any link is looked up.
    int links = 0;
    int forced = 0;
    for (int i = 0; i < m_nodeCount; ++i)
    {
        m_nodes[i]->Resolve();
        for (int l = 0; l < m_nodes[i]->GetNumLinks(); ++l)
            links += m_nodes[i]->GetLinkN(l) != nullptr;
        forced += m_nodes[i]->GetForcedCommand() != nullptr;
    }
    kswTraceOutput("ovCommandNodeSystem -- %d command nodes, %d links and %d forced commands resolved\n", m_nodeCount,
                   links, forced);
}

ovCommandNodeSystem::~ovCommandNodeSystem()
{
    for (int i = 0; i < m_nodeCount; ++i)
        delete m_nodes[i];
    delete[] m_nodes;
}

ovCommandNode* ovCommandNodeSystem::FindNode(int placementId)
{
    if (s_instance == nullptr)
        return nullptr;
    for (int i = 0; i < s_instance->m_nodeCount; ++i)
        if (s_instance->m_nodes[i]->GetID() == placementId)
            return s_instance->m_nodes[i];
    return nullptr;
}
