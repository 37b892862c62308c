/*
 * Loads a scene tree in steps, so that a caller can spread the work over many Update calls. The
 * constructor opens the file and reads the root; Update then repeats SerialiseNextNode until a
 * budget is spent or loading ends. While the connection flag is set, a node leaves its children
 * unread and its block open, so the connection does both, with m_current as the node whose block
 * is open. A failure discards the tree read so far.
 */
#include "render/scene/SP_SceneStreamConnection.h"

#include "render/scene/SP_Scene.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Time.h"

namespace
{

// Well below the largest float, so adding the current time to it does not give infinity.
constexpr float c_unlimitedTime = 3.4028235e37f;
constexpr int32_t c_unlimitedCount = 0x40000000;

enum Task
{
    Task_Open = 0,
    Task_Update = 1,
    Task_NodeCreation = 2,
    Task_Idle = 3,
};

// Creates one node with the connection flag set around it.
spSceneNode* CreateNode(hrSerialiser& s)
{
    // The flag must be cleared after the call: a node read by an ordinary load while it is set
    // would lack its children.
    spSceneNodeSerialisationState::isSceneStreamConnectionInProgress = true;
    spSceneNode* node = spInternal_CreateSceneNodeFromSerialiser(s);
    spSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;
    return node;
}

} // namespace

kswProfiler& spSceneStreamConnection::GetProfiler()
{
    return spSceneStreamPerformance::s_profiler;
}

spSceneStreamConnection::spSceneStreamConnection(const kswString& baseName, spSceneFileFormat format)
    : m_timeBudget(c_unlimitedTime), m_byteBudget(c_unlimitedCount), m_nodeBudget(c_unlimitedCount)
{
    kswProfiler& profiler = GetProfiler();
    profiler.SwitchToTask(Task_Open);
    m_stream = spInternal_CreateSpindleFileStream(baseName, format, true);
    if (m_stream != nullptr && m_stream->Good())
    {
        m_streamSize = m_stream->Size();
        m_serialiser = new hrSerialiser(m_stream);
        m_startTime = kswProfiler::GetCurrentTime();
        profiler.SwitchToTask(Task_NodeCreation);
        m_root = CreateNode(*m_serialiser);
        if (m_root != nullptr)
            ++m_nodeCount;
        m_current = m_root;
        m_status = spSceneStreamStatus_Reading;
        if (m_root == nullptr || !m_serialiser->Good())
            Fail();
    }
    else
        m_status = spSceneStreamStatus_NotOpened;
    profiler.SwitchToTask(Task_Idle);
}

spSceneStreamConnection::~spSceneStreamConnection()
{
    // The serialiser was built on the stream, so it goes first. The tree is not deleted here and
    // outlives the connection.
    delete m_serialiser;
    delete m_stream;
}

void spSceneStreamConnection::SetBudgets(float seconds, int bytes, int nodes)
{
    m_timeBudget = seconds;
    m_byteBudget = bytes;
    m_nodeBudget = nodes;
}

bool spSceneStreamConnection::IsFinished() const
{
    return m_status != spSceneStreamStatus_Reading;
}

void spSceneStreamConnection::Fail()
{
    delete m_root;
    m_root = nullptr;
    m_current = nullptr;
    m_status = spSceneStreamStatus_Failed;
}

// Does one step: opens a child or closes a block; true means a child was added. For a root with
// children B and C, the calls read B, close B, read C, close C and close the root, which finishes
// the load.
bool spSceneStreamConnection::SerialiseNextNode()
{
    if (IsFinished())
        return false;
    hrSerialiser& s = *m_serialiser;
    // A damaged file is a failed load, never a walk of whatever the bad stream reports.
    if (!s.Good())
    {
        Fail();
        return false;
    }
    if (s.BlockEnded())
    {
        s.EndBlock(hrSerialiser::c_defaultComment);
        if (!s.Good())
            Fail();
        else if (m_current == m_root)
            m_status = spSceneStreamStatus_Finished;
        else
            m_current = m_current->GetParent();
        return false;
    }
    s.TextNewLine();
    GetProfiler().SwitchToTask(Task_NodeCreation);
    spSceneNode* node = CreateNode(s);
    GetProfiler().SwitchToTask(Task_Update);
    if (!s.Good())
    {
        // The node has no parent yet, so Fail, which deletes from the root, would not reach it.
        delete node;
        Fail();
        return false;
    }
    if (node != nullptr)
    {
        ++m_nodeCount;
        node->SetParent(m_current, spSceneNode::c_last);
        m_current = node;
        return true;
    }
    // Keeps the place of a node whose class could not be created. m_current stays, so the next
    // step goes on in the same parent.
    spSceneNode* placeholder = new spSceneNode;
    kswString name = spSceneNodeSerialisationState::classNameForLastUnsupportedNode + " [unsupported]";
    placeholder->SetName(name.c_str());
    placeholder->SetParent(m_current, spSceneNode::c_last);
    return true;
}

void spSceneStreamConnection::Update()
{
    if (IsFinished())
        return;
    kswProfiler& profiler = GetProfiler();
    profiler.SwitchToTask(Task_Update);
    float deadline = kswProfiler::GetCurrentTime() + m_timeBudget;
    // Summed in 64 bits: a position of 1,500,000,000 plus the unlimited count would overflow an
    // int.
    int64_t byteLimit = static_cast<int64_t>(m_serialiser->Tell()) + m_byteBudget;
    int nodesRead = 0;
    while (!IsFinished())
    {
        if (SerialiseNextNode())
            ++nodesRead;
        // Tested after the step, so even budgets of zero make progress, and one large node can
        // overrun them. The negated comparison also stops on a deadline that is not a number.
        if (nodesRead >= m_nodeBudget || m_serialiser->Tell() >= byteLimit ||
            !(kswProfiler::GetCurrentTime() < deadline))
            break;
    }
    profiler.SwitchToTask(Task_Idle);
    profiler.StartSamplingPeriod();
}

int spSceneStreamConnection::GetCounter(int counter) const
{
    switch (counter)
    {
    case Counter_Nodes:
        return m_nodeCount;
    case Counter_Bytes:
        return m_serialiser != nullptr ? m_serialiser->Tell() : 0;
    case Counter_BytesPerSecond:
    {
        if (m_serialiser == nullptr)
            return 0;
        // An average since the root was read, pauses between updates included: 3,000,000 bytes
        // after 1.5 seconds give 2,000,000.
        float seconds = kswProfiler::GetCurrentTime() - m_startTime;
        return seconds > 0.0f ? static_cast<int>(static_cast<float>(m_serialiser->Tell()) / seconds) : 0;
    }
    case Counter_FileSize:
        return m_streamSize;
    default:
        return 0;
    }
}
