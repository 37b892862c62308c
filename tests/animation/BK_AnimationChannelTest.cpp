/*
 * Exercises the translation, scale, visibility and trigger channels against the nodes of a test
 * actor. A channel holds the keys or trigger settings, while CreateInstance makes a record that
 * ties it to one actor. ApplyToNode then takes that record with a time and a weight, and ResetNode
 * puts the node back to its rest value. Transform channels combine with what the node already
 * holds, so the order of resets and applies matters. Other tests cover the factory, serialising,
 * cloning and memory sizes.
 */
#include "animation/BK_AnimationChannel.h"

#include "BK_AnimationTestHelpers.h"
#include "BK_SplineTestHelpers.h"

#include "animation/BK_AnimationSplines.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Log = std::vector<std::string>;

// Builds a straight line between two keys on the heap; the tests pass it to SetSpline and don't
// delete it themselves. The key arrays are locals, so the spline can't rely on them after this
// returns.
bkAnimationSpline<float>* FloatLine(float t0, float v0, float t1, float v1)
{
    const float times[] = {t0, t1};
    const float values[] = {v0, v1};
    return new bkAnimationSplineLinear<float>(2, times, values);
}

// The line starts at zero at time 0, so with t1 = 1 a sample at 0.5 is half of v1.
bkAnimationSpline<mlVector3D>* VectorLine(float t1, const mlVector3D& v1)
{
    const float times[] = {0.0f, t1};
    const mlVector3D values[] = {mlVector3D(0.0f, 0.0f, 0.0f), v1};
    return new bkAnimationSplineLinear<mlVector3D>(2, times, values);
}

class bkAnimationChannelTest : public bkTest::ActorFixture
{
protected:
    void TearDown() override
    {
        // The registry pointer is static and a test aims it at a local object, so it is cleared
        // here to keep later tests from following it.
        bkAnimationTrigger::s_handlerRegistry = nullptr;
        bkTest::ActorFixture::TearDown();
    }

    spSceneNode* NodeOf(const char* name) { return m_actor->GetNodeData(name)->m_node; }
};

TEST_F(bkAnimationChannelTest, KindsAreFoundByTheirExactNames)
{
    const char* const kinds[] = {"bkAnimationTranslation", "bkAnimationScale", "bkAnimationVisibility",
                                 "bkAnimationTrigger"};
    for (const char* kind : kinds)
    {
        std::unique_ptr<bkAnimationChannel> channel(bkAnimationChannel::GetNewChannel(kind));
        ASSERT_NE(channel, nullptr) << kind;
        EXPECT_EQ(channel->GetChannelType(), kind);
        EXPECT_EQ(channel->GetName(), "");
    }
    // An unknown kind, a different letter case and a trailing space all give null rather than a
    // near match.
    EXPECT_EQ(bkAnimationChannel::GetNewChannel("bkAnimationRotation"), nullptr);
    EXPECT_EQ(bkAnimationChannel::GetNewChannel("bkAnimationtranslation"), nullptr);
    EXPECT_EQ(bkAnimationChannel::GetNewChannel("bkAnimationTranslation "), nullptr);
}

TEST_F(bkAnimationChannelTest, BindsToTheNodeOfItsNameAndMarksIt)
{
    auto translation = bkTest::MakeChannel<bkAnimationTranslation>("hip");
    std::unique_ptr<bkAnimationChannel::InstanceData> instance(translation->CreateInstance(m_actor));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->m_nodeData, m_actor->GetNodeData("hip"));
    // The masks for translation (0x60) and scale (0x120) share bit 0x20 and differ in 0x40 and
    // 0x100.
    EXPECT_EQ(instance->m_nodeData->m_channelFlags, 0x60u);

    auto scale = bkTest::MakeChannel<bkAnimationScale>("arm");
    std::unique_ptr<bkAnimationChannel::InstanceData> scaled(scale->CreateInstance(m_actor));
    EXPECT_EQ(scaled->m_nodeData->m_channelFlags, 0x120u);

    auto missing = bkTest::MakeChannel<bkAnimationTranslation>("tail");
    // With no node of that name there is no instance, so callers must check for null before
    // applying.
    EXPECT_EQ(missing->CreateInstance(m_actor), nullptr);

    // The trigger binds without a node and marks none.
    auto trigger = bkTest::MakeChannel<bkAnimationTrigger>("hip");
    std::unique_ptr<bkAnimationChannel::InstanceData> fired(trigger->CreateInstance(m_actor));
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(fired->m_nodeData, nullptr);
}

TEST_F(bkAnimationChannelTest, TranslationsAddOntoTheRestPosition)
{
    auto a = bkTest::MakeChannel<bkAnimationTranslation>("hip");
    a->SetSpline(VectorLine(1.0f, mlVector3D(2.0f, 0.0f, 0.0f)));
    auto b = bkTest::MakeChannel<bkAnimationTranslation>("hip");
    b->SetSpline(VectorLine(1.0f, mlVector3D(0.0f, 0.0f, 4.0f)));
    std::unique_ptr<bkAnimationChannel::InstanceData> ia(a->CreateInstance(m_actor));
    std::unique_ptr<bkAnimationChannel::InstanceData> ib(b->CreateInstance(m_actor));
    // The first channel adds (2,0,0) * 0.5 at full weight, which is (1,0,0). The second adds its
    // end value (0,0,4) at half weight, which is (0,0,2). On the rest position (0,1,0) that makes
    // (1,1,2).
    a->ApplyToNode(ia.get(), 0.5f, 1.0f);
    b->ApplyToNode(ib.get(), 1.0f, 0.5f);
    bkTest::ExpectNear(NodeOf("hip")->GetPosition(), mlVector3D(1.0f, 1.0f, 2.0f));
    // Resetting through one instance restores the whole position and so drops the other channel's
    // share too. When several channels drive a node, resets therefore have to come before the
    // first apply.
    a->ResetNode(ia.get());
    bkTest::ExpectNear(NodeOf("hip")->GetPosition(), mlVector3D(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(a->GetLength(), 1.0f);
}

TEST_F(bkAnimationChannelTest, ScaleBlendsTowardsOneAndMultiplies)
{
    struct Case
    {
        float weight;
        float scale; // of the arm, whose rest scale is 2, under a value of 3
    };
    // The factor is 1 + (value - 1) * weight. For value 3 and weight 0.5 it is 2, which takes the
    // rest scale 2 to 4; weight 0 gives factor 1 and leaves the rest scale alone.
    const Case cases[] = {{1.0f, 6.0f}, {0.0f, 2.0f}, {0.5f, 4.0f}};
    auto scale = bkTest::MakeChannel<bkAnimationScale>("arm");
    scale->SetSpline(FloatLine(0.0f, 3.0f, 1.0f, 3.0f));
    std::unique_ptr<bkAnimationChannel::InstanceData> instance(scale->CreateInstance(m_actor));
    for (const Case& c : cases)
    {
        scale->ResetNode(instance.get());
        scale->ApplyToNode(instance.get(), 0.5f, c.weight);
        EXPECT_FLOAT_EQ(NodeOf("arm")->GetScale(), c.scale) << c.weight;
    }
    // Two controllers multiply.
    scale->ApplyToNode(instance.get(), 0.5f, 1.0f);
    // There is no reset after the last case, which left the arm at 4, so a full-weight 3 makes 12.
    EXPECT_FLOAT_EQ(NodeOf("arm")->GetScale(), 12.0f);
}

// The shown state is a set attribute bit, and a value of exactly 0.5 still counts as hidden.
// SetHideTree selects which of two bits the channel writes.
TEST_F(bkAnimationChannelTest, VisibilityShowsAboveOneHalf)
{
    struct Case
    {
        bool hideTree;
        float value;
        bool shown;
    };
    const Case cases[] = {
        {false, 0.5f, false}, {false, 0.5001f, true}, {true, 0.5f, false}, {true, 1.0f, true}};
    for (const Case& c : cases)
    {
        auto visibility = bkTest::MakeChannel<bkAnimationVisibility>("hip");
        visibility->SetHideTree(c.hideTree);
        visibility->SetSpline(FloatLine(0.0f, c.value, 1.0f, c.value));
        std::unique_ptr<bkAnimationChannel::InstanceData> instance(visibility->CreateInstance(m_actor));
        uint32_t bit = c.hideTree ? 0x2u : 0x1u;
        // The bit starts out opposite to the expected result, so the check passes only if
        // ApplyToNode really writes it.
        NodeOf("hip")->SetAttribute(bit, !c.shown);
        visibility->ApplyToNode(instance.get(), 0.5f, 0.0f); // the weight is not used
        EXPECT_EQ(NodeOf("hip")->HasAttribute(bit), c.shown) << c.value;
        visibility->ResetNode(instance.get());
        // Reset takes the bit from the prototype's node, not from the value it had before the
        // apply.
        EXPECT_EQ(NodeOf("hip")->HasAttribute(bit), m_prototype->FindNode("hip")->HasAttribute(bit));
    }
}

struct RecordingHandler : bkAnimationTriggerHandler
{
    void Trigger(int userData, float time) override
    {
        calls.push_back(std::to_string(userData) + "@" + bkTest::Number(time));
    }
    kswString GetName() const override { return "RecordingHandler"; }
    Log calls;
};

// The instance remembers the last time applied, and the trigger fires when its own time lies
// between that and the new one. The handler is told the distance from the trigger time as a
// positive number: going from 0.25 to 0.875 past 0.5 reports 0.375, and so does falling back to
// 0.125. Landing exactly on the trigger time waits for the next step forward.
TEST_F(bkAnimationChannelTest, TriggerFiresOnEveryCrossingInBothDirections)
{
    struct Case
    {
        float triggerTime;
        std::vector<float> times;
        Log calls;
    };
    const Case cases[] = {
        {0.0f, {0.25f}, {"7@0.25"}},                  // a fresh record's last time is 0
        {0.5f, {0.25f, 0.5f}, {}},                    // reaching the time does not fire
        {0.5f, {0.25f, 0.5f, 0.75f}, {"7@0.25"}},     // passing it does
        {0.5f, {0.75f, 0.25f}, {"7@0.25", "7@0.25"}}, // a loop wrapping back fires again
        {0.5f, {0.25f, 0.875f, 0.125f, 0.75f}, {"7@0.375", "7@0.375", "7@0.25"}},
    };
    for (const Case& c : cases)
    {
        RecordingHandler handler;
        auto trigger = bkTest::MakeChannel<bkAnimationTrigger>("any");
        trigger->SetTriggerTime(c.triggerTime);
        // The handler is a local object, so the trigger only refers to it and must not delete it.
        trigger->SetHandler(&handler);
        trigger->SetUserData(7);
        // A new instance per case matters, because the last time it holds would otherwise carry
        // over into the next case.
        std::unique_ptr<bkAnimationChannel::InstanceData> instance(trigger->CreateInstance(m_actor));
        // The weight is zero throughout, which shows that triggers fire regardless of blending.
        for (float t : c.times)
            trigger->ApplyToNode(instance.get(), t, 0.0f);
        EXPECT_EQ(handler.calls, c.calls) << c.triggerTime;
        EXPECT_EQ(trigger->GetLength(), c.triggerTime);
    }
}

struct OneHandlerRegistry : bkAnimationTriggerHandlerRegistry
{
    // The match is on the exact name, and any other name gives null.
    bkAnimationTriggerHandler* FindHandler(const kswString& name) override
    {
        return name == "RecordingHandler" ? &handler : nullptr;
    }
    RecordingHandler handler;
};

// The stream stores the handler's name, not the handler, and the name is looked up while reading.
// A registry therefore has to be installed before the trigger is read.
TEST_F(bkAnimationChannelTest, TriggerFindsItsHandlerByClassName)
{
    RecordingHandler handler;
    auto trigger = bkTest::MakeChannel<bkAnimationTrigger>("t");
    trigger->SetTriggerTime(1.5f);
    trigger->SetUserData(3);
    trigger->SetHandler(&handler);
    std::string bytes = bkTest::WriteBytes([&](hrSerialiser& s) { EXPECT_TRUE(trigger->Serialise(s)); });

    // Without a registry the trigger has no handler, and writes an empty class name back.
    auto read = bkTest::MakeChannel<bkAnimationTrigger>("");
    EXPECT_TRUE(bkTest::ReadBytes(bytes, [&](hrSerialiser& s) { EXPECT_TRUE(read->Serialise(s)); }));
    EXPECT_EQ(read->GetName(), "t");
    EXPECT_EQ(read->GetLength(), 1.5f);
    std::string unbound = bkTest::WriteBytes([&](hrSerialiser& s) { read->Serialise(s); });
    // The two streams differ by just the 16 characters of the handler name; the remaining fields
    // are written in both cases.
    EXPECT_EQ(unbound.size() + std::string("RecordingHandler").size(), bytes.size());

    OneHandlerRegistry registry;
    bkAnimationTrigger::s_handlerRegistry = &registry;
    // Reading into the same trigger again binds it this time, now that the lookup can succeed.
    EXPECT_TRUE(bkTest::ReadBytes(bytes, [&](hrSerialiser& s) { read->Serialise(s); }));
    std::unique_ptr<bkAnimationChannel::InstanceData> instance(read->CreateInstance(m_actor));
    read->ApplyToNode(instance.get(), 2.0f, 1.0f);
    // The step from 0 to 2.0 passes 1.5 by 0.5, and user data 3 came from the stream. The call
    // lands in the registry's handler, not in the local one that was written.
    EXPECT_EQ(registry.handler.calls, (Log{"3@0.5"}));
}

// Versions below and above the code's 1 are both refused. Serialise then returns false, but the
// stream itself stays good and continues after the block.
TEST_F(bkAnimationChannelTest, BlocksOfAnotherVersionAreReportedAndSkipped)
{
    struct Case
    {
        const char* kind;
        int version;
    };
    const Case cases[] = {
        {"bkAnimationTranslation", 2}, {"bkAnimationTranslation", 0}, {"bkAnimationTrigger", 5}};
    for (const Case& c : cases)
    {
        std::string bytes = bkTest::WriteBytes(
            [&](hrSerialiser& s)
            {
                kswString name = "hip";
                s.BeginBlock(c.kind, &name);
                int version = c.version;
                s.Serialise(version);
                // An extra value inside the block checks that the reader skips to the block's end
                // instead of stopping behind the version.
                float junk = 9.0f;
                s.Serialise(junk);
                s.EndBlock();
                int after = 42;
                s.Serialise(after);
            });
        bkTest::ErrorCapture errors;
        std::unique_ptr<bkAnimationChannel> channel(bkAnimationChannel::GetNewChannel(c.kind));
        int after = 0;
        EXPECT_TRUE(bkTest::ReadBytes(bytes,
                                      [&](hrSerialiser& s)
                                      {
                                          EXPECT_FALSE(channel->Serialise(s));
                                          s.Serialise(after);
                                      }));
        // Reading 42 proves that the stream position is right after the refused block.
        EXPECT_EQ(after, 42);
        const int code = 1;
        // The channel was created without a name, so the "hip" in the message comes from the block
        // header, which is read before the version is judged. The message names the base class for
        // triggers and translations alike.
        EXPECT_EQ(errors.messages,
                  (Log{kswFormatString("Version mismatch in bkAnimationChannel: hip (data == %i, "
                                       "code == %i)",
                                       c.version, code)
                           .c_str()}));
        // A refused block leaves the channel without keys or a trigger time.
        EXPECT_EQ(channel->GetLength(), 0.0f);
    }
}

TEST_F(bkAnimationChannelTest, CloneCopiesTheKeysDeeply)
{
    auto visibility = bkTest::MakeChannel<bkAnimationVisibility>("hip");
    visibility->SetHideTree(true);
    visibility->SetSpline(FloatLine(0.0f, 0.0f, 2.0f, 1.0f));
    visibility->SetLODThreshold(0.25f);
    std::unique_ptr<bkAnimationChannel> copy(visibility->Clone());
    ASSERT_NE(copy, nullptr);
    // The original is destroyed before the copy is examined, so a copy that shared its spline
    // would be caught reading freed memory. The length of 2 has to come from the copy's own keys.
    visibility.reset();
    EXPECT_EQ(copy->GetChannelType(), "bkAnimationVisibility");
    EXPECT_EQ(copy->GetName(), "hip");
    EXPECT_EQ(copy->GetLODThreshold(), 0.25f);
    EXPECT_TRUE(static_cast<bkAnimationVisibility*>(copy.get())->GetHideTree());
    EXPECT_EQ(copy->GetLength(), 2.0f);
}

TEST_F(bkAnimationChannelTest, MemorySizes)
{
    auto translation = bkTest::MakeChannel<bkAnimationTranslation>("hip");
    EXPECT_EQ(translation->GetMemorySize(), 3 + 16);
    bkAnimationSpline<mlVector3D>* spline = VectorLine(1.0f, mlVector3D(1.0f, 1.0f, 1.0f));
    // The spline's size is taken before SetSpline hands it over. The channel should then grow by
    // exactly that amount, on top of the 19 it reports without keys.
    int splineSize = spline->GetMemorySize();
    translation->SetSpline(spline);
    EXPECT_EQ(translation->GetMemorySize(), 3 + 16 + splineSize);
    EXPECT_EQ(bkTest::MakeChannel<bkAnimationTrigger>("hip")->GetMemorySize(), 3 + 36);
    EXPECT_EQ(bkTest::MakeChannel<bkAnimationVisibility>("hip")->GetMemorySize(), 3 + 20);
}

} // namespace
