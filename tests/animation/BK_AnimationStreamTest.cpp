/*
 * Writes animation source sets as binary or text, reads them back through the scene-node factory
 * and checks the streams, channels and logged errors that result. The writing helpers nest:
 * SourceSetBytes opens the set's block, WriteSource puts a source inside it, and Channels fills
 * the channel array of a stream. The later tests put streams on an actor built from a small node
 * tree and check when Apply and Reset touch its nodes. There a stream gets its channels and
 * defaults first and is registered last, because the controller takes the defaults over at
 * registration.
 */
#include "animation/BK_AnimationStream.h"

#include "BK_AnimationTestHelpers.h"
#include "BK_SplineTestHelpers.h"

#include "animation/BK_AnimationSourceSet.h"
#include "animation/BK_AnimationSplines.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

using Log = std::vector<std::string>;
using Body = std::function<void(hrSerialiser&)>;

// Two keys give a straight line from zero at time 0 to end at time length, so the value at time t
// is end * t / length. With end (4, 0, 0) and length 1, time 0.5 gives (2, 0, 0), the offset that
// several actor tests expect.
bkAnimationSpline<mlVector3D>* VectorLine(float length, const mlVector3D& end)
{
    const float times[] = {0.0f, length};
    const mlVector3D values[] = {mlVector3D(0.0f, 0.0f, 0.0f), end};
    return new bkAnimationSplineLinear<mlVector3D>(2, times, values);
}

// The channel lasts as long as its spline, which lets the tests tell channels apart by the length
// of the stream. It comes from new and has no owner yet.
bkAnimationChannel* Translation(const char* node, float length, const mlVector3D& end)
{
    bkAnimationTranslation* channel = new bkAnimationTranslation;
    channel->SetName(node);
    channel->SetSpline(VectorLine(length, end));
    return channel;
}

// Both keys hold the same value, so the scale is constant and a test can expect one result
// whatever the controller's time is.
bkAnimationChannel* Scale(const char* node, float value)
{
    const float times[] = {0.0f, 1.0f};
    const float values[] = {value, value};
    bkAnimationScale* channel = new bkAnimationScale;
    channel->SetName(node);
    channel->SetSpline(new bkAnimationSplineLinear<float>(2, times, values));
    return channel;
}

// A source block of the kind, name and version whose data body writes.
void WriteSource(hrSerialiser& s, const char* kind, const char* name, int version, const Body& data)
{
    // BeginBlock takes the name by pointer, so the C string needs a kswString object to point at.
    kswString n = name;
    s.BeginBlock(kind, &n);
    // The version goes in front of the data because the reader chooses the layout of the rest by
    // it.
    s.Serialise(version);
    data(s);
    s.EndBlock();
}

// The channel count and the channel array of a stream's data.
Body Channels(std::vector<bkAnimationChannel*> channels)
{
    // The lambda copies the pointers, not the channels, and deletes each channel once it is
    // written. A body made from real channels can therefore run only once; a second call would use
    // freed memory. Channels({}) has nothing to delete and may run repeatedly.
    return [channels](hrSerialiser& s)
    {
        int count = static_cast<int>(channels.size());
        s.Serialise(count);
        s.BeginBlock("channelArray");
        for (bkAnimationChannel* channel : channels)
        {
            channel->Serialise(s);
            delete channel;
        }
        s.EndBlock();
    };
}

// A source-set node block with the set's version and count, holding the sources body writes.
std::string SourceSetBytes(const char* name, int version, int count, const Body& sources)
{
    return bkTest::WriteBytes(
        [&](hrSerialiser& s)
        {
            kswString n = name;
            s.BeginBlock("bkAnimationSourceSet", &n);
            s.Serialise(version);
            // The count is written as given and not compared with what the body writes. That lets
            // DamagedCountsAreRefused claim 1 << 30 sources and supply none.
            s.Serialise(count);
            s.BeginBlock("StreamArray");
            sources(s);
            s.EndBlock();
            s.EndBlock();
        });
}

// Hands the new set to the caller, who must free it. The cast is unchecked, so the bytes have to
// hold a bkAnimationSourceSet block. The checks are EXPECT because gtest's ASSERT macros return
// without a value and do not compile in a function that returns one.
bkAnimationSourceSet* ReadSet(const std::string& bytes)
{
    spSceneNode* node = nullptr;
    EXPECT_TRUE(bkTest::ReadBytes(bytes, [&](hrSerialiser& s)
                                  { node = spInternal_CreateSceneNodeFromSerialiser(s); }));
    EXPECT_NE(node, nullptr);
    return static_cast<bkAnimationSourceSet*>(node);
}

// Gives a borrowed pointer; the set keeps the source. The type name is compared because
// static_cast itself checks nothing. Slots that are expected to be null are tested through
// GetAnimationSource instead, since this function uses the source at once.
bkAnimationStream* StreamOf(bkAnimationSourceSet* set, int index)
{
    bkAnimationSource* source = set->GetAnimationSource(index);
    EXPECT_NE(source, nullptr);
    EXPECT_EQ(source->GetSourceType(), "bkAnimationStream");
    return static_cast<bkAnimationStream*>(source);
}

// The base's TearDown expects no source set to be registered any more, so a set read in a test has
// to be gone before TearDown runs. The unique_ptr locals see to that.
class bkAnimationStreamTest : public bkTest::AnimationFixture
{
};

// Version 3 stores a controller setup, version 2 just the playback type and speed, version 1
// nothing. What a block does not store must come out as once, speed 1, not playing and priority
// 0.5.
TEST_F(bkAnimationStreamTest, PlayDefaultsFollowTheBlockVersion)
{
    struct Case
    {
        int version;
        Body defaults;
        bkAnimationPlaybackType type;
        float speed;
        bool playing;
        float priority;
    };
    const Case cases[] = {
        {3,
         [](hrSerialiser& s)
         {
             bkAnimationControllerSetup setup;
             setup.m_playing = true;
             setup.m_playbackType = bkAnimationPlaybackType::pingPong;
             setup.m_playbackSpeed = 2.0f;
             setup.m_priority = 0.75f;
             setup.SerialiseData(s);
         },
         bkAnimationPlaybackType::pingPong, 2.0f, true, 0.75f},
        {2,
         [](hrSerialiser& s)
         {
             // The type is stored as a plain integer here, and 2 has to come back as loop.
             int type = 2;
             float speed = 1.5f;
             s.Serialise(type);
             s.Serialise(speed);
         },
         bkAnimationPlaybackType::loop, 1.5f, false, 0.5f},
        {1, [](hrSerialiser&) {}, bkAnimationPlaybackType::once, 1.0f, false, 0.5f},
    };
    for (const Case& c : cases)
    {
        std::string bytes = SourceSetBytes("Moves", 1, 1,
                                           [&](hrSerialiser& s)
                                           {
                                               WriteSource(s, "bkAnimationStream", "walk", c.version,
                                                           [&](hrSerialiser& d)
                                                           {
                                                               // The defaults stand before the channel count. A
                                                               // reader that took too much or too little of them
                                                               // would look for the count in the wrong place.
                                                               c.defaults(d);
                                                               Channels({})(d);
                                                           });
                                           });
        std::unique_ptr<bkAnimationSourceSet> set(ReadSet(bytes));
        bkAnimationControllerSetup setup;
        StreamOf(set.get(), 0)->GetDefaultControllerSetup(setup);
        EXPECT_EQ(setup.m_playbackType, c.type) << c.version;
        EXPECT_EQ(setup.m_playbackSpeed, c.speed) << c.version;
        EXPECT_EQ(setup.m_playing, c.playing) << c.version;
        EXPECT_EQ(setup.m_priority, c.priority) << c.version;
        EXPECT_EQ(setup.m_weight, 1.0f) << c.version;
        EXPECT_EQ(setup.m_lod, 1.0f) << c.version;
        // With no channels there is nothing to take a length from, so it is 0.
        EXPECT_EQ(StreamOf(set.get(), 0)->GetLength(), 0.0f);
    }
}

// Versions 4 and 0 lie just above and just below the accepted 1 to 3. The refused stream keeps its
// slot and its name but gets no channels, and the stream behind it must still load in full.
TEST_F(bkAnimationStreamTest, StreamBlocksOutsideTheVersionRangeAreSkipped)
{
    for (int version : {4, 0})
    {
        bkTest::ErrorCapture errors;
        std::string bytes = SourceSetBytes(
            "Moves", 1, 2,
            [&](hrSerialiser& s)
            {
                WriteSource(s, "bkAnimationStream", "bad", version,
                            Channels({Translation("hip", 1.0f, mlVectorX)}));
                // This second stream is the real check on skipping: it loads only if the end of
                // the bad block moves the reader past the channel data left unread there.
                WriteSource(s, "bkAnimationStream", "good", 3,
                            [](hrSerialiser& d)
                            {
                                bkAnimationControllerSetup().SerialiseData(d);
                                Channels({Translation("hip", 2.0f, mlVectorX), Scale("arm", 2.0f)})(d);
                            });
            });
        std::unique_ptr<bkAnimationSourceSet> set(ReadSet(bytes));
        EXPECT_EQ(errors.messages,
                  (Log{kswFormatString("Version mismatch in bkAnimationSource: bad (data == %i, "
                                       "code == 3)",
                                       version)
                           .c_str()}));
        EXPECT_EQ(StreamOf(set.get(), 0)->GetChannelCount(), 0);
        EXPECT_EQ(StreamOf(set.get(), 0)->GetName(), "bad");
        EXPECT_EQ(StreamOf(set.get(), 1)->GetChannelCount(), 2);
        // The longest channel sets the length: the translation runs to 2, the scale only to 1.
        EXPECT_EQ(StreamOf(set.get(), 1)->GetLength(), 2.0f);
    }
}

// A channel that cannot be made still uses up its place in the count of 4, so the ones behind it
// keep their index. Slot 1 is of a kind the stream does not know, slot 2 of a known kind but with
// version 7 instead of 1; slots 0 and 3 are good.
TEST_F(bkAnimationStreamTest, UnknownAndRefusedChannelsLeaveEmptySlots)
{
    bkTest::ErrorCapture errors;
    std::string bytes = SourceSetBytes("Moves", 1, 1,
                                       [&](hrSerialiser& s)
                                       {
                                           WriteSource(s, "bkAnimationStream", "walk", 3,
                                                       [](hrSerialiser& d)
                                                       {
                                                           bkAnimationControllerSetup().SerialiseData(d);
                                                           int count = 4;
                                                           d.Serialise(count);
                                                           d.BeginBlock("channelArray");
                                                           Translation("hip", 2.0f, mlVectorX)->Serialise(d);
                                                           kswString name = "arm";
                                                           // The block can stay empty, as the kind name alone
                                                           // decides that the channel is refused.
                                                           d.BeginBlock("bkAnimationRotation", &name);
                                                           d.EndBlock();
                                                           d.BeginBlock("bkAnimationTranslation", &name);
                                                           int version = 7;
                                                           d.Serialise(version);
                                                           d.EndBlock();
                                                           std::unique_ptr<bkAnimationChannel> last(
                                                               Translation("leg", 3.5f, mlVectorY));
                                                           last->Serialise(d);
                                                           d.EndBlock();
                                                       });
                                       });
    std::unique_ptr<bkAnimationSourceSet> set(ReadSet(bytes));
    EXPECT_EQ(errors.messages, (Log{"Unrecognised channelType: bkAnimationRotation in stream: walk",
                                    "Version mismatch in bkAnimationChannel: arm (data == 7, code == 1)"}));
    bkAnimationStream* stream = StreamOf(set.get(), 0);
    ASSERT_EQ(stream->GetChannelCount(), 4);
    EXPECT_EQ(stream->GetAnimatedNodeName(0), "hip");
    EXPECT_EQ(stream->GetChannel(1), nullptr);
    EXPECT_EQ(stream->GetChannel(2), nullptr); // dropped: never applied
    EXPECT_EQ(stream->GetAnimatedNodeName(3), "leg");
    // Index 4 is one past the end and yields an empty name.
    EXPECT_EQ(stream->GetAnimatedNodeName(4), "");
    // The null slots add nothing to the length; leg with 3.5 wins over hip with 2.
    EXPECT_EQ(stream->GetLength(), 3.5f);

    // Written back, only the channels that exist remain.
    std::string again = bkTest::WriteBytes([&](hrSerialiser& s) { set->Serialise(s); });
    std::unique_ptr<bkAnimationSourceSet> reread(ReadSet(again));
    // The count falls from 4 to 2, so slot numbers are not kept across a save, while the length
    // stays the same.
    EXPECT_EQ(StreamOf(reread.get(), 0)->GetChannelCount(), 2);
    EXPECT_EQ(StreamOf(reread.get(), 0)->GetLength(), 3.5f);
}

// An unknown source kind costs just its own slot, while an unknown version of the set itself costs
// all of its sources.
TEST_F(bkAnimationStreamTest, SourceSetReportsUnknownKindsAndOtherVersions)
{
    bkTest::ErrorCapture errors;
    std::string bytes = SourceSetBytes("Moves", 1, 3,
                                       [&](hrSerialiser& s)
                                       {
                                           WriteSource(s, "bkAnimationStream", "one", 1, Channels({}));
                                           WriteSource(s, "bkAnimationWhatever", "two", 1, Channels({}));
                                           WriteSource(s, "bkAnimationStream", "three", 1, Channels({}));
                                       });
    std::unique_ptr<bkAnimationSourceSet> set(ReadSet(bytes));
    EXPECT_EQ(errors.messages, (Log{"Unrecognised sourceType: bkAnimationWhatever in sourceSet: Moves"}));
    ASSERT_EQ(set->GetAnimationSourceCount(), 3);
    EXPECT_EQ(set->GetAnimationSource(0)->GetName(), "one");
    EXPECT_EQ(set->GetAnimationSource(1), nullptr);
    EXPECT_EQ(set->GetAnimationSource(2)->GetName(), "three");
    // One past the end gives null as well, so null alone does not tell an empty slot from a bad
    // index.
    EXPECT_EQ(set->GetAnimationSource(3), nullptr);
    // Reading the set also makes it findable by its name.
    EXPECT_EQ(bkAnimationManager::FindSourceSet("Moves"), set.get());

    // Reading again replaces the sources.
    EXPECT_TRUE(bkTest::ReadBytes(bytes,
                                  [&](hrSerialiser& s)
                                  {
                                      kswString name;
                                      s.BeginBlock("bkAnimationSourceSet", &name);
                                      // SerialiseData covers only the inside of the block, so the
                                      // test opens and closes the block itself. The count must
                                      // stay 3; appending would make it 6.
                                      set->SerialiseData(s);
                                      s.EndBlock();
                                  }));
    EXPECT_EQ(set->GetAnimationSourceCount(), 3);

    // Drops the messages gathered so far, so that the next check sees the version error alone.
    errors.messages.clear();
    std::string newer = SourceSetBytes(
        "Later", 2, 1, [](hrSerialiser& s) { WriteSource(s, "bkAnimationStream", "one", 1, Channels({})); });
    // A set is still created and returned although version 2 is refused. It is just empty, and the
    // source in the bytes is ignored.
    std::unique_ptr<bkAnimationSourceSet> empty(ReadSet(newer));
    EXPECT_EQ(errors.messages,
              (Log{"Version mismatch in bkAnimationSourceSet Later (data == 2, code == 1)"}));
    EXPECT_EQ(empty->GetAnimationSourceCount(), 0);
}

// Counts of 1 << 30 (1073741824) and -1 both have to leave a set with no sources. The wording of
// the errors is left open; only their total of 2 is checked.
TEST_F(bkAnimationStreamTest, DamagedCountsAreRefused)
{
    bkTest::ErrorCapture errors;
    std::unique_ptr<bkAnimationSourceSet> set(
        ReadSet(SourceSetBytes("Big", 1, 1 << 30, [](hrSerialiser&) {})));
    EXPECT_EQ(set->GetAnimationSourceCount(), 0);
    std::unique_ptr<bkAnimationSourceSet> negative(
        ReadSet(SourceSetBytes("Neg", 1, -1, [](hrSerialiser&) {})));
    EXPECT_EQ(negative->GetAnimationSourceCount(), 0);
    EXPECT_EQ(errors.messages.size(), 2u);
}

// Adds a running node factory to the serialiser's text tests, since the set is created through
// that factory. It starts after the base and stops before it, the reverse of the start order.
class bkAnimationStreamTextTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        spSceneNodeFactory::Startup();
    }
    void TearDown() override
    {
        spSceneNodeFactory::Shutdown();
        hrTest::SerialiserFolder::TearDown();
    }
};

// Uses a version 2 stream, so only the type and the speed stand in front of the channel count.
TEST_F(bkAnimationStreamTextTest, SourceSetReadsFromText)
{
    const float times[] = {0.0f, 2.5f};
    const mlVector3D values[] = {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 2.0f, 3.0f)};
    // TextOf writes this spline into the text below, so the test need not spell out its form. The
    // last key at 2.5 is the length the stream must report.
    bkAnimationSplineLinear<mlVector3D> spline(2, times, values);
    // The 3 passed to Line and the 5 passed to TextOf match the tab depth of the lines around
    // them. A change in the nesting has to change these numbers too.
    std::string text = "~bkAnimationSourceSet \"Moves\"\n{\n"
                       "\tVersion\t1\n"
                       "\tsourceCount\t1\n"
                       "\t~StreamArray\n\t{\n"
                       "\t\t~bkAnimationStream \"walk\"\n\t\t{\n"
                       "\t\t\tVersion\t2\n" +
                       hrTest::Line(3, "animationPlaybackType", "2") +
                       "\t\t\tdefaultPlaybackSpeed:\t1.5\n"
                       "\t\t\tchannelCount\t1\n"
                       "\t\t\t~channelArray\n\t\t\t{\n"
                       "\t\t\t\t~bkAnimationTranslation \"hip\"\n\t\t\t\t{\n"
                       "\t\t\t\t\tVersion\t1\n" +
                       bkTest::TextOf<mlVector3D>(spline, 5) +
                       "\t\t\t\t}\n"
                       "\t\t\t}\n"
                       "\t\t}\n"
                       "\t}\n"
                       "}\n";
    spSceneNode* node = nullptr;
    ASSERT_TRUE(ReadText(text, [&](hrSerialiser& s) { node = spInternal_CreateSceneNodeFromSerialiser(s); }));
    std::unique_ptr<bkAnimationSourceSet> set(static_cast<bkAnimationSourceSet*>(node));
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->GetName(), "Moves");
    bkAnimationStream* stream = StreamOf(set.get(), 0);
    bkAnimationControllerSetup setup;
    stream->GetDefaultControllerSetup(setup);
    EXPECT_EQ(setup.m_playbackType, bkAnimationPlaybackType::loop);
    EXPECT_EQ(setup.m_playbackSpeed, 1.5f);
    EXPECT_EQ(stream->GetLength(), 2.5f);
    EXPECT_EQ(stream->GetAnimatedNodeName(0), "hip");
}

// Stream controllers on an actor.
class bkAnimationControllerStreamTest : public bkTest::ActorFixture
{
protected:
    // A playing stream of the channels, registered with the actor.
    bkAnimationController* Play(bkAnimationStream& stream, std::vector<bkAnimationChannel*> channels,
                                float priority = 0.5f)
    {
        for (bkAnimationChannel* channel : channels)
            stream.AddChannel(channel);
        bkAnimationControllerSetup setup;
        setup.m_playing = true;
        setup.m_playbackType = bkAnimationPlaybackType::loop;
        setup.m_priority = priority;
        stream.SetDefaultControllerSetup(setup);
        return m_actor->RegisterAnimation(&stream);
    }

    // The rest position is (0, 1, 0), and the offsets of the channels come on top of it.
    mlVector3D HipPosition() { return m_actor->GetNodeData("hip")->m_node->GetPosition(); }
};

// The actor's tree has hip and arm but no tail, so two of the three channels are bound and the
// third is passed over.
TEST_F(bkAnimationControllerStreamTest, TakesTheDefaultsAndBindsTheChannelsThatFindANode)
{
    bkAnimationStream stream;
    stream.SetName("walk");
    bkAnimationController* controller =
        Play(stream,
             {Translation("hip", 1.0f, mlVectorX), Translation("tail", 1.0f, mlVectorX), Scale("arm", 2.0f)},
             0.25f);
    EXPECT_TRUE(controller->IsPlaying());
    EXPECT_EQ(controller->GetPlaybackType(), bkAnimationPlaybackType::loop);
    EXPECT_EQ(controller->GetPriority(), 0.25f);
    EXPECT_EQ(static_cast<bkAnimationControllerStream*>(controller)->GetEntryCount(), 2);
    EXPECT_EQ(controller->GetMemorySize(), 64 + 12 + 24);
    // The actor finds a controller under the name of its stream.
    EXPECT_EQ(m_actor->GetController("walk"), controller);
}

// Each frame has to start from the rest pose (0, 1, 0) and add the weighted offsets of both
// streams to it.
TEST_F(bkAnimationControllerStreamTest, TwoStreamsAddOnTheRestPoseAndResetEachFrame)
{
    bkAnimationStream a, b;
    Play(a, {Translation("hip", 1.0f, mlVector3D(4.0f, 0.0f, 0.0f))});
    bkAnimationController* second = Play(b, {Translation("hip", 1.0f, mlVector3D(0.0f, 0.0f, 8.0f))});
    second->SetWeight(0.5f);
    // No cull walk runs in this test, so the actor counts as not seen. The flag makes Update apply
    // the controllers all the same.
    m_actor->m_alwaysApply = true;
    bkAnimationManager::Update(0.25f);
    // At time 0.25 stream a gives x = 4 * 0.25 = 1, and stream b gives z = 8 * 0.25 * 0.5 = 1 with
    // its weight of 0.5. The y of 1 is the rest pose.
    bkTest::ExpectNear(HipPosition(), mlVector3D(1.0f, 1.0f, 1.0f));
    bkAnimationManager::Update(0.25f);
    // At time 0.5 the offsets are x = 2 and z = 2. Without the reset the 1 of the frame before
    // would still be there and both would be 3.
    bkTest::ExpectNear(HipPosition(), mlVector3D(2.0f, 1.0f, 2.0f));

    // Not seen: the resets leave the rest pose.
    m_actor->m_alwaysApply = false;
    bkAnimationManager::Update(0.25f);
    bkTest::ExpectNear(HipPosition(), mlVector3D(0.0f, 1.0f, 0.0f));
}

// A weight of 0.0005 has to count as zero, although it is not exactly zero.
TEST_F(bkAnimationControllerStreamTest, NearlyZeroWeightWritesNothing)
{
    bkAnimationStream stream;
    bkAnimationController* controller =
        Play(stream, {Translation("hip", 1.0f, mlVector3D(4.0f, 0.0f, 0.0f))});
    controller->SetWeight(0.0005f);
    controller->SetTime(0.5f);
    // The node is moved by hand away from the rest pose so that a write would show: a reset, for
    // instance, would put it back to (0, 1, 0).
    m_actor->GetNodeData("hip")->m_node->SetPosition(mlVector3D(9.0f, 9.0f, 9.0f));
    controller->Apply();
    controller->Reset(); // nothing was applied, so nothing is reset
    bkTest::ExpectNear(HipPosition(), mlVector3D(9.0f, 9.0f, 9.0f));
}

// The first row lets the translation through, and each further row changes one value that must
// hold it back.
TEST_F(bkAnimationControllerStreamTest, ApplyGatesOnPlayingDetailAndDisable)
{
    struct Case
    {
        const char* what;
        bool playing;
        float controllerLod;
        float streamThreshold;
        float channelThreshold;
        bool disabled;
        bool moves;
    };
    const Case cases[] = {
        {"plays", true, 1.0f, 0.0f, 0.0f, false, true},
        {"stopped", false, 1.0f, 0.0f, 0.0f, false, false},
        {"below half detail", true, 0.49f, 0.0f, 0.0f, false, false},
        {"stream above the actor's detail", true, 1.0f, 1.5f, 0.0f, false, false},
        {"channel above the actor's detail", true, 1.0f, 0.0f, 1.5f, false, false},
        {"disabled", true, 1.0f, 0.0f, 0.0f, true, false},
    };
    for (const Case& c : cases)
    {
        bkAnimationStream stream;
        bkAnimationChannel* channel = Translation("hip", 1.0f, mlVector3D(4.0f, 0.0f, 0.0f));
        channel->SetLODThreshold(c.channelThreshold);
        stream.SetLODThreshold(c.streamThreshold);
        bkAnimationController* controller = Play(stream, {channel});
        // The time is set directly, so Apply can run without an Update. A row that moves then
        // shows x = 4 * 0.5 = 2.
        controller->SetTime(0.5f);
        controller->SetPlaying(c.playing);
        controller->SetLOD(c.controllerLod);
        controller->Disable(bkAnimationTranslation::GetStaticTypeInformation(), c.disabled);
        controller->Apply();
        bkTest::ExpectNear(HipPosition(),
                           c.moves ? mlVector3D(2.0f, 1.0f, 0.0f) : mlVector3D(0.0f, 1.0f, 0.0f));
        // Disabling a channel type does not make the controller itself count as disabled, so this
        // holds in the last row too.
        EXPECT_FALSE(controller->IsDisabled()) << c.what;
        // After the first row this has to take the offset off again; after the others it must
        // leave the rest pose as it is.
        controller->Reset();
        bkTest::ExpectNear(HipPosition(), mlVector3D(0.0f, 1.0f, 0.0f));
        // The rows share one actor, so this row's controller is dropped before the next stream is
        // registered.
        m_actor->ResizeControllerArray(0);
    }
}

TEST_F(bkAnimationControllerStreamTest, DisablingAChannelTypeStopsOnlyThatType)
{
    bkAnimationStream stream;
    bkAnimationController* controller =
        Play(stream, {Translation("hip", 1.0f, mlVector3D(4.0f, 0.0f, 0.0f)), Scale("arm", 3.0f)});
    controller->SetTime(0.5f);
    controller->Disable(bkAnimationScale::GetStaticTypeInformation(), true);
    controller->Apply();
    bkTest::ExpectNear(HipPosition(), mlVector3D(2.0f, 1.0f, 0.0f));
    // Still the arm's own scale of 2, because its channel was held back while the translation went
    // through.
    EXPECT_EQ(m_actor->GetNodeData("arm")->m_node->GetScale(), 2.0f);
    // Translations add to the pose they find, so the first one is taken off before the second
    // Apply.
    controller->Reset();
    controller->Disable(bkAnimationScale::GetStaticTypeInformation(), false);
    controller->Apply();
    // A scale channel multiplies the rest scale: 2 * 3 = 6.
    EXPECT_EQ(m_actor->GetNodeData("arm")->m_node->GetScale(), 6.0f);
}

TEST_F(bkAnimationControllerStreamTest, StoppedControllerRunsNoTween)
{
    bkAnimationStream stream;
    bkAnimationController* controller = Play(stream, {Translation("hip", 1.0f, mlVectorX)});
    controller->StartTween(bkAnimationTweenType::linear, 0.0f, 1.0f);
    controller->SetPlaying(false);
    controller->StartTween(bkAnimationTweenType::linear, 1.0f, 1.0f);
    // The stop follows each StartTween, so the controller is stopped at the Update whatever a
    // tween start does to the playing state.
    controller->SetPlaying(false);
    controller->Update(0.5f);
    // The time stays at 0 although 0.5 has passed, so neither playback nor the tween has moved it.
    EXPECT_EQ(controller->GetTime(), 0.0f);
}

TEST_F(bkAnimationControllerStreamTest, CloneCopiesChannelsAndDefaults)
{
    bkAnimationStream stream;
    stream.SetName("walk");
    Play(stream, {Translation("hip", 2.0f, mlVectorX), Scale("arm", 2.0f)});
    // Clone returns a new source that the caller owns; the pointer below is just a typed view of
    // it.
    std::unique_ptr<bkAnimationSource> copy(stream.Clone());
    bkAnimationStream* clone = static_cast<bkAnimationStream*>(copy.get());
    EXPECT_EQ(clone->GetName(), "walk");
    EXPECT_EQ(clone->GetChannelCount(), 2);
    // Different pointers show that the channels themselves are copied and not shared between the
    // two streams.
    EXPECT_NE(clone->GetChannel(0), stream.GetChannel(0));
    EXPECT_EQ(clone->GetLength(), 2.0f);
    EXPECT_EQ(clone->GetMemorySize(), stream.GetMemorySize());
    bkAnimationControllerSetup setup;
    clone->GetDefaultControllerSetup(setup);
    // Play put this into the stream's defaults. A stream without stored defaults reports false, as
    // the version 1 case above shows.
    EXPECT_TRUE(setup.m_playing);
}

} // namespace
