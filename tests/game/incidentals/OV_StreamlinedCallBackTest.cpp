// The event call-backs as the streamlined objects use them: an object without its event key never
// fires, two objects on one name both react (the later-built first), a firing in progress stays whole
// when a call-back fires the same event again or withdraws another, a destroyed object is not called
// and withdrawing twice is harmless.

#include "tests/game/support/OV_StreamlinedBed.h"

#include <gtest/gtest.h>

namespace streamlinedCallBackTest
{

using Geometry = ovIncidentalObjectStreamlined_DestructableGeometryNoCollision;

// A waiter that, when called, notes its name and may fire the event again or withdraw another one.
class Nested
{
public:
    explicit Nested(const char* name) : m_name(name) {}
    ~Nested() { m_callBack.UnInitialise(); }
    void Called(const char* eventName, void*)
    {
        s_order.push_back(m_name);
        if (m_refire > 0)
        {
            --m_refire;
            ovEvent::TriggerEvent(eventName, nullptr);
        }
        if (m_withdraw != nullptr)
            m_withdraw->m_callBack.UnInitialise();
    }

    ovEventCallBack<Nested> m_callBack;
    const char* m_name;
    int m_refire = 0;
    Nested* m_withdraw = nullptr;
    static inline std::vector<std::string> s_order;
};

class ovStreamlinedCallBackTest : public ovTest::StreamlinedBed
{
protected:
    Geometry& MakeGeometry(const char* name, const char* event, const mlVector3D& at)
    {
        ovTest::StreamlinedPrototype prototype;
        prototype.m_name = name;
        if (event != nullptr)
            prototype.m_keys = {{"EventName", event}};
        prototype.m_pieces = 1;
        AddPrototype(prototype);
        return Make<Geometry>("dBarrier", name, at);
    }
};

} // namespace streamlinedCallBackTest

using namespace streamlinedCallBackTest;

TEST_F(ovStreamlinedCallBackTest, AnObjectWithoutItsEventKeyIsBoundToNothingThatFires)
{
    Geometry& keyless = MakeGeometry("keyless", nullptr, mlVector3D(0, 0, 0));
    // Bound, waiting on the empty name, which no firing reaches.
    EXPECT_TRUE(keyless.m_destroyCallBack.IsInitialised());
    Fire("");
    Fire("Break");
    EXPECT_FALSE(keyless.m_destroyed);
    EXPECT_EQ(ActiveObjects(), 0);
}

TEST_F(ovStreamlinedCallBackTest, TwoObjectsOnOneNameBothReactTheLaterBuiltFirst)
{
    Geometry& early = MakeGeometry("early", "Break", mlVector3D(0, 0, 0));
    Geometry& late = MakeGeometry("late", "Break", mlVector3D(10, 0, 0));
    Fire("Break");
    EXPECT_TRUE(early.m_destroyed);
    EXPECT_TRUE(late.m_destroyed);
    ASSERT_EQ(ActiveObjects(), 2);
    // The later-built object's piece took the first slot.
    EXPECT_EQ(m_scene->Object(0)->m_transform.GetTranslation().x, 10.0f);
    EXPECT_EQ(m_scene->Object(1)->m_transform.GetTranslation().x, 0.0f);
}

TEST_F(ovStreamlinedCallBackTest, FiringAgainOrWithdrawingInsideACallBackLeavesTheFiringWhole)
{
    Nested::s_order.clear();
    Geometry& geometry = MakeGeometry("planks", "Ring", mlVector3D(0, 0, 0));
    Nested withdrawn("withdrawn");
    Nested refiring("refiring");
    withdrawn.m_callBack.Initialise("Ring", &withdrawn, &Nested::Called);
    refiring.m_callBack.Initialise("Ring", &refiring, &Nested::Called);
    refiring.m_refire = 1;
    refiring.m_withdraw = &withdrawn;
    Fire("Ring");
    // Newest first: the refiring waiter fires again, and inside that firing runs again and withdraws
    // the other; both firings then go on past the withdrawn waiter (called with nothing bound) to the
    // geometry, which breaks in each.
    EXPECT_EQ(Nested::s_order, (std::vector<std::string>{"refiring", "refiring"}));
    EXPECT_FALSE(withdrawn.m_callBack.IsInitialised());
    EXPECT_TRUE(geometry.m_destroyed);
    EXPECT_EQ(ActiveObjects(), 2);
}

TEST_F(ovStreamlinedCallBackTest, ADestroyedObjectIsNotCalledAndWithdrawingTwiceIsHarmless)
{
    MakeGeometry("gone", "Break", mlVector3D(0, 0, 0));
    const int waits = ovEvent::FreeWaitCount();
    m_scene->DestroyAllObjects();
    EXPECT_EQ(ovEvent::FreeWaitCount(), waits + 1);
    Fire("Break");
    EXPECT_EQ(ActiveObjects(), 0);

    Geometry& twice = MakeGeometry("twice", "Break", mlVector3D(0, 0, 0));
    twice.m_destroyCallBack.UnInitialise();
    twice.m_destroyCallBack.UnInitialise();
    EXPECT_FALSE(twice.m_destroyCallBack.IsInitialised());
    Fire("Break");
    EXPECT_FALSE(twice.m_destroyed);
    m_scene->DestroyAllObjects();
    EXPECT_EQ(ovEvent::FreeWaitCount(), waits + 1);
}
