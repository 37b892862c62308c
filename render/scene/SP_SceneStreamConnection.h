#pragma once
// Reads a scene file node by node, so a load can be spread over frames by budgets of time, bytes and
// nodes per Update (by default one Update reads the whole file). The connection walks the children
// itself, so no reading recurses deeper than one node's own data.

#include "render/scene/SP_SceneSerialise.h"

#include "support/KSW_String.h"

#include <cstdint>

class hrSerialiser;
class hrStream;
class kswProfiler;
class spSceneNode;

enum spSceneStreamStatus : int
{
    spSceneStreamStatus_Reading = 0,
    spSceneStreamStatus_Finished = 1,
    spSceneStreamStatus_NotOpened = 2,
    // The file was damaged: the partial tree is deleted and no root is given.
    spSceneStreamStatus_Failed = 3,
};

class spSceneStreamConnection
{
public:
    enum Counter : int
    {
        Counter_Nodes = 1,
        Counter_Bytes = 2,
        Counter_BytesPerSecond = 4,
        Counter_FileSize = 5,
    };

    // Opens base name + the format's extension and reads the root's own record.
    spSceneStreamConnection(const kswString& baseName, spSceneFileFormat format);
    // Deletes the serialiser and the stream, not the nodes.
    ~spSceneStreamConnection();

    spSceneStreamConnection(const spSceneStreamConnection&) = delete;
    spSceneStreamConnection& operator=(const spSceneStreamConnection&) = delete;

    // Reads nodes until the file is finished or a budget is used up.
    void Update();
    bool IsFinished() const;
    spSceneStreamStatus GetStatus() const { return m_status; }
    // The root read; null until then, when the file did not open and when the read failed.
    spSceneNode* GetSceneNode() const { return m_root; }
    // 1 nodes read, 2 bytes read, 4 bytes per second since the start, 5 the file size; 0 otherwise.
    int GetCounter(int counter) const;

    void SetBudgets(float seconds, int bytes, int nodes);

    // The loading profiler: tasks open 0, update 1, node creation 2, idle 3.
    static kswProfiler& GetProfiler();

private:
    // One step; true when a node was read.
    bool SerialiseNextNode();
    void Fail();

    hrStream* m_stream = nullptr;
    hrSerialiser* m_serialiser = nullptr;
    spSceneStreamStatus m_status = spSceneStreamStatus_NotOpened;
    spSceneNode* m_current = nullptr;
    spSceneNode* m_root = nullptr;
    int32_t m_nodeCount = 0;
    int32_t m_streamSize = 0;
    float m_startTime = 0.0f;
    float m_timeBudget;
    int32_t m_byteBudget;
    int32_t m_nodeBudget;
};
