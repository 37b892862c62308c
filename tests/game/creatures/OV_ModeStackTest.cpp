// The creature mode stack: set, push and pop of member-function and object modes, which mode one
// Execute runs, the names of the top mode, and a stack kept within its capacity.

#include "game/creatures/OV_ModeStack.h"

#include "tests/game/support/OV_MetaGameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace modeStackTest
{

// An owner whose modes write their letter and may change the stack while they run.
struct Owner
{
    OV_TYPE_RECORD(Owner)

    void A(float) { Run("A"); }
    void B(float) { Run("B"); }
    void C(float) { Run("C"); }
    void Run(const char* name)
    {
        m_ran += name;
        if (m_onRun)
        {
            auto action = m_onRun;
            m_onRun = nullptr;
            action(*this);
        }
    }

    ovModeStackImpl<Owner> m_stack;
    std::string m_ran;
    void (*m_onRun)(Owner&) = nullptr;
};

struct ObjectMode : ovCreatureMode
{
    OV_TYPE_RECORD(ObjectMode)
    void Execute(float dt) override { m_steps.push_back(dt); }
    const ovTypeInfo* GetTypeInfo() const override { return &c_typeInfo; }
    std::vector<float> m_steps;
};

class ovModeStackTest : public testing::Test
{
protected:
    void SetUp() override { m_owner.m_stack.SetOwner(&m_owner); }
    // The letters of n updates.
    std::string Run(int n = 1)
    {
        m_owner.m_ran.clear();
        for (int i = 0; i < n; ++i)
            m_owner.m_stack.Execute(0.1f);
        return m_owner.m_ran;
    }

    Owner m_owner;
};

TEST_F(ovModeStackTest, AFreshOrClearedStackIsEmptyAndRunsNothing)
{
    ovModeStackImpl<Owner>& stack = m_owner.m_stack;
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetTop(), -1);
    EXPECT_EQ(stack.GetCapacity(), 16);
    EXPECT_EQ(stack.GetStackUpdateBehaviour(), 1);
    EXPECT_EQ(Run(), "");
    stack.PushMode(&Owner::A);
    stack.PushMode(&Owner::B);
    stack.Clear();
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(Run(), "");
}

TEST_F(ovModeStackTest, SetPushAndPopDecideTheModeThatRuns)
{
    using S = ovModeStackImpl<Owner>;
    using Op = void (*)(S&);
    struct Case
    {
        const char* name;
        std::vector<Op> ops;
        int top;
        const char* ran;
    };
    const Case cases[] = {
        {"set on an empty stack", {[](S& s) { s.SetMode(&Owner::A); }}, 0, "AAA"},
        {"set replaces the top", {[](S& s) { s.PushMode(&Owner::A); }, [](S& s) { s.PushMode(&Owner::B); },
                                  [](S& s) { s.SetMode(&Owner::C); }},
         1, "CCC"},
        {"push A, push B", {[](S& s) { s.PushMode(&Owner::A); }, [](S& s) { s.PushMode(&Owner::B); }}, 1, "BBB"},
        {"B popped", {[](S& s) { s.PushMode(&Owner::A); }, [](S& s) { s.PushMode(&Owner::B); },
                      [](S& s) { s.PopMode(); }},
         0, "AAA"},
        {"a pop of an empty stack leaves it empty",
         {[](S& s) { s.PopMode(); }, [](S& s) { s.PopMode(); }}, -1, ""},
        {"set after popping past the bottom", {[](S& s) { s.PopMode(); }, [](S& s) { s.SetMode(&Owner::B); }},
         0, "BBB"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_owner.m_stack.Clear();
        for (Op op : c.ops)
            op(m_owner.m_stack);
        EXPECT_EQ(m_owner.m_stack.GetTop(), c.top);
        EXPECT_EQ(Run(3), c.ran);
    }
}

TEST_F(ovModeStackTest, OneExecuteRunsTheModeOnTopWhenItBegan)
{
    ovModeStackImpl<Owner>& stack = m_owner.m_stack;
    // A pushes B, then C: only A runs now; C, the last pushed, runs next; B once C pops itself.
    stack.SetMode(&Owner::A);
    m_owner.m_onRun = [](Owner& o) {
        o.m_stack.PushMode(&Owner::B);
        o.m_stack.PushMode(&Owner::C);
    };
    EXPECT_EQ(Run(), "A");
    m_owner.m_onRun = [](Owner& o) { o.m_stack.PopMode(); };
    EXPECT_EQ(Run(), "C");
    EXPECT_EQ(Run(), "B");
    // A mode that pops the last mode leaves nothing to run.
    m_owner.m_onRun = [](Owner& o) {
        o.m_stack.PopMode();
        o.m_stack.PopMode();
    };
    EXPECT_EQ(Run(2), "B");
    EXPECT_TRUE(stack.IsEmpty());
}

TEST_F(ovModeStackTest, ObjectModesRunWithTheStepAndBothKindsAreNamed)
{
    ovModeStackImpl<Owner>& stack = m_owner.m_stack;
    ObjectMode object;
    stack.SetMode(&object);
    stack.Execute(0.25f);
    ASSERT_EQ(object.m_steps.size(), 1u);
    EXPECT_FLOAT_EQ(object.m_steps[0], 0.25f);
    kswString name;
    stack.GetCurrentModeName(name);
    EXPECT_STREQ(name.c_str(), "ObjectMode");
    EXPECT_EQ(stack.GetCurrentMemberMode(), nullptr);

    // A member mode pushed over it: the object's member is cleared in that entry and the owner names it.
    stack.PushMode(&Owner::A);
    stack.GetCurrentModeName(name);
    EXPECT_STREQ(name.c_str(), "Owner internal mode");
    EXPECT_EQ(Run(), "A");
    EXPECT_EQ(object.m_steps.size(), 1u);
    // Setting an object over a member mode clears the member.
    stack.SetMode(&object);
    EXPECT_EQ(Run(), "");
    EXPECT_EQ(object.m_steps.size(), 2u);
    stack.PopMode();
    EXPECT_EQ(Run(), "");
    EXPECT_EQ(object.m_steps.size(), 3u);
}

TEST_F(ovModeStackTest, APushBeyondTheCapacityIsFatalNamingTheOwnerAndTheCapacity)
{
    ovModeStackImpl<Owner>& stack = m_owner.m_stack;
    for (int i = 0; i < 16; ++i)
        stack.PushMode(&Owner::A);
    EXPECT_EQ(stack.GetTop(), 15);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            stack.PushMode(&Owner::B);
        },
        "the mode stack of Owner is full \\(16 modes\\)");
    // A resized stack holds the new count.
    stack.Clear();
    stack.Resize(2);
    stack.PushMode(&Owner::A);
    stack.PushMode(&Owner::B);
    EXPECT_EQ(Run(), "B");
    ObjectMode object;
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            stack.PushMode(&object);
        },
        "the mode stack of Owner is full \\(2 modes\\)");
}

} // namespace modeStackTest
