#pragma once
// The waypoint graph of command nodes laid out in the placement database, built once per level by the
// creature system: a node for every object with "AutoLinkOut" (AI creatures' own objects included), in
// database order, then every node's links resolved. Main thread only.

class dkDatabase;
class ovCommandNode;

class ovCommandNodeSystem
{
public:
    // Builds the graph when there is none; a second call does nothing.
    static void Startup(dkDatabase& database);
    // Deletes every node and the system when there is one.
    static void Shutdown();
    static bool IsUp() { return s_instance != nullptr; }
    // The node of the placement ID, or null (also while down).
    static ovCommandNode* FindNode(int placementId);
    static int GetNodeCount() { return s_instance != nullptr ? s_instance->m_nodeCount : 0; }
    // The node of the index in database order.
    static ovCommandNode* GetNode(int index) { return s_instance->m_nodes[index]; }

private:
    explicit ovCommandNodeSystem(dkDatabase& database);
    ~ovCommandNodeSystem();

    int m_nodeCount = 0;
    ovCommandNode** m_nodes = nullptr;
    static ovCommandNodeSystem* s_instance;
};
