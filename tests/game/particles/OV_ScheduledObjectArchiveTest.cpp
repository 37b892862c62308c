// Floating scheduled objects: kept once, run while active, ended at a reset and deleted with the
// archive unless given back first. Pooled sets: found by their creation method, a free object
// taken from them, run and deleted like the floating ones.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "shell/UT_ExecutionProfiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> g_calls;

class LoggingObject : public ovScheduledObject
{
public:
    explicit LoggingObject(const char* name) : m_name(name) {}
    static ovScheduledObject* CreationMethod() { return new LoggingObject("made"); }
    ~LoggingObject() override { g_calls.push_back("delete " + m_name); }
    void Update() override { g_calls.push_back("update " + m_name); }
    void Render() override { g_calls.push_back("render " + m_name); }
    void Cull() override { g_calls.push_back("cull " + m_name); }
    void End() override
    {
        g_calls.push_back("end " + m_name);
        ovScheduledObject::End();
    }

    std::string m_name;
};

ovScheduledObject* OtherMethod()
{
    return nullptr;
}

std::vector<std::string> Take()
{
    return std::exchange(g_calls, {});
}

} // namespace

TEST(ovScheduledObjectArchiveTest, FloatingObjectsRunWhileActiveAndGoWithTheArchive)
{
    g_calls.clear();
    LoggingObject kept("removed");
    {
        ovScheduledObjectArchive archive;
        EXPECT_EQ(ovScheduledObjectArchive::GetInstance(), &archive);
        auto* a = new LoggingObject("a");
        auto* idle = new LoggingObject("idle");
        archive.AddFloatingObject(*a);
        archive.AddFloatingObject(*a);
        archive.AddFloatingObject(*idle);
        archive.AddFloatingObject(kept);
        EXPECT_EQ(archive.GetFloatingObjectCount(), 3);
        a->Begin();
        kept.Begin();
        archive.RemoveFloatingObject(kept);
        archive.RemoveFloatingObject(kept);

        archive.Update();
        archive.Render();
        EXPECT_EQ(Take(), (std::vector<std::string>{"update a", "render a"}));

        // With the update block switched off nothing is updated, yet everything is drawn.
        {
            utExecutionProfiler profiler;
            profiler.SetKeyState(utExecution_ScheduledObjectsUpdate, utExecutionProfiler::KeyState_Off);
            archive.Update();
            archive.Render();
            EXPECT_EQ(Take(), (std::vector<std::string>{"render a"}));
        }

        archive.EndAll();
        EXPECT_FALSE(a->IsActive());
        EXPECT_TRUE(kept.IsActive());
        EXPECT_EQ(Take(), (std::vector<std::string>{"end a"}));
        archive.Update();
        EXPECT_TRUE(Take().empty());
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"delete a", "delete idle"}));
    EXPECT_EQ(ovScheduledObjectArchive::GetInstance(), nullptr);
}

TEST(ovScheduledObjectArchiveTest, PooledSetsLendTheirFreeObjects)
{
    g_calls.clear();
    EXPECT_EQ(ovScheduledObjectArchive_FindFreeObject<LoggingObject>(), nullptr); // no archive
    {
        ovScheduledObjectArchive archive;
        EXPECT_EQ(archive.FindFreeObject(&LoggingObject::CreationMethod), nullptr);
        archive.AddSet(&LoggingObject::CreationMethod, 2);
        auto* own = new LoggingObject("own");
        archive.AddToSet(&LoggingObject::CreationMethod, *own);
        archive.AddToSet(&LoggingObject::CreationMethod, *own);
        EXPECT_EQ(archive.GetSetSize(&LoggingObject::CreationMethod), 3);
        EXPECT_EQ(archive.GetSetSize(&OtherMethod), 0);
        EXPECT_EQ(archive.FindFreeObject(&OtherMethod), nullptr);

        // The first free one each time; none when all run.
        ovScheduledObject* first = archive.FindFreeObject(&LoggingObject::CreationMethod);
        ASSERT_NE(first, nullptr);
        first->Begin();
        ovScheduledObject* second = archive.FindFreeObject(&LoggingObject::CreationMethod);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first);
        second->Begin();
        EXPECT_EQ(ovScheduledObjectArchive_FindFreeObject<LoggingObject>(), own);
        own->Begin();
        EXPECT_EQ(archive.FindFreeObject(&LoggingObject::CreationMethod), nullptr);
        second->End();
        EXPECT_EQ(archive.FindFreeObject(&LoggingObject::CreationMethod), second);

        archive.Update();
        EXPECT_EQ(Take(), (std::vector<std::string>{"end made", "update made", "update own"}));
        archive.EndAll();
        EXPECT_EQ(archive.FindFreeObject(&LoggingObject::CreationMethod), first);
        Take();
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"delete made", "delete made", "delete own"}));
}
