/*
 * Checks rotation channels, which play quaternion splines onto a node, along with the spline
 * conversion and transforms they rely on. Channel tests build a spline, hand it to a channel,
 * create instance data for the actor and compare the hip after applying or resetting. The stacking
 * kind multiplies onto the node's current orientation, while the absolute kind replaces it.
 * Serialisation tests write channel blocks by hand for four layout versions and look at which
 * splines come out. The last tests need no actor: they turn 3D points into quaternions and move
 * spline keys through a transform.
 */
#include "animation/BK_AnimationRotation.h"

#include "BK_AnimationTestHelpers.h"
#include "BK_SplineTestHelpers.h"

#include "animation/BK_AnimationSplines.h"
#include "animation/BK_SplineTransforms.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

constexpr float c_pi = 3.14159265f;

// Scalar part first, the component order of the quaternion splines here.
mlVector4D AsVector(const mlQuaternion& q)
{
    return mlVector4D(q.w, q.x, q.y, q.z);
}

// A Linear quaternion spline from the identity at 0 to q at time t.
bkAnimationSpline<mlVector4D>* TurnTo(float t, const mlQuaternion& q)
{
    // The caller owns the returned spline and either gives it to a channel or keeps it in a
    // unique_ptr. The same goes for Hold.
    const float times[] = {0.0f, t};
    const mlVector4D values[] = {AsVector(mlQuaternionIdentity), AsVector(q)};
    return new bkAnimationSplineLinear<mlVector4D>(2, times, values);
}

// A Constant quaternion spline holding q.
bkAnimationSpline<mlVector4D>* Hold(const mlQuaternion& q)
{
    const float times[] = {0.0f};
    const mlVector4D values[] = {AsVector(q)};
    return new bkAnimationSplineConstant<mlVector4D>(1, times, values);
}

class bkAnimationRotationTest : public bkTest::ActorFixture
{
protected:
    spSceneNode* Hip() { return m_actor->GetNodeData("hip")->m_node; }
};

TEST_F(bkAnimationRotationTest, KindsAndBinding)
{
    auto rotation = bkTest::MakeChannel<bkAnimationRotation>("hip");
    auto absolute = bkTest::MakeChannel<bkAnimationAbsoluteRotation>("hip");
    // The type strings say Orientation where the classes say Rotation. Channel blocks and
    // GetNewChannel use these strings, so they have to stay as they are for stored data to be
    // readable.
    EXPECT_EQ(rotation->GetChannelType(), "bkAnimationOrientation");
    EXPECT_EQ(absolute->GetChannelType(), "bkAnimationAbsoluteOrientation");
    std::unique_ptr<bkAnimationChannel::InstanceData> instance(rotation->CreateInstance(m_actor));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->m_nodeData->m_channelFlags, 0xa0u);
    // Without a spline: no length and the node is untouched.
    EXPECT_EQ(rotation->GetLength(), 0.0f);
    // Differs from the identity rest pose, so an unwanted reset or write would show.
    Hip()->SetOrientation(mlQuaternion(mlAxis_Z, 0.3f));
    rotation->ApplyToNode(instance.get(), 0.5f, 1.0f);
    bkTest::ExpectNear(Hip()->GetOrientation(), mlQuaternion(mlAxis_Z, 0.3f));
}

TEST_F(bkAnimationRotationTest, WeightFadesFromTheIdentity)
{
    const mlQuaternion quarter(mlAxis_Z, 0.5f * c_pi);
    struct Case
    {
        float weight;
        mlQuaternion relative; // applied on the current orientation by the stacking kind
    };
    // Half weight halves the angle: a turn of pi/2 becomes pi/4. Zero weight gives the identity,
    // whatever the spline holds.
    const Case cases[] = {
        {1.0f, quarter}, {0.0f, mlQuaternionIdentity}, {0.5f, mlQuaternion(mlAxis_Z, 0.25f * c_pi)}};
    // An orientation about another axis, so that stacking on it and replacing it give different
    // results.
    const mlQuaternion current(mlAxis_X, 0.4f);
    for (const Case& c : cases)
    {
        auto rotation = bkTest::MakeChannel<bkAnimationRotation>("hip");
        rotation->SetSpline4D(Hold(quarter));
        auto absolute = bkTest::MakeChannel<bkAnimationAbsoluteRotation>("hip");
        absolute->SetSpline4D(Hold(quarter));
        std::unique_ptr<bkAnimationChannel::InstanceData> ir(rotation->CreateInstance(m_actor));
        std::unique_ptr<bkAnimationChannel::InstanceData> ia(absolute->CreateInstance(m_actor));

        Hip()->SetOrientation(current);
        rotation->ApplyToNode(ir.get(), 0.0f, c.weight);
        // The faded turn goes on the left of the current orientation. At weight 0 the node
        // therefore keeps what it had.
        bkTest::ExpectNear(Hip()->GetOrientation(), c.relative * current, 2e-4f);

        Hip()->SetOrientation(current);
        absolute->ApplyToNode(ia.get(), 0.0f, c.weight);
        // The absolute kind drops the current orientation even at weight 0, where the node ends at
        // the identity and not at its old pose.
        bkTest::ExpectNear(Hip()->GetOrientation(), c.relative, 2e-4f);
    }
}

TEST_F(bkAnimationRotationTest, StackedChannelsComposeOnTheRestAndResetsDiffer)
{
    auto first = bkTest::MakeChannel<bkAnimationRotation>("hip");
    first->SetSpline4D(Hold(mlQuaternion(mlAxis_Z, 0.3f)));
    auto second = bkTest::MakeChannel<bkAnimationRotation>("hip");
    second->SetSpline4D(Hold(mlQuaternion(mlAxis_X, 0.7f)));
    std::unique_ptr<bkAnimationChannel::InstanceData> i1(first->CreateInstance(m_actor));
    std::unique_ptr<bkAnimationChannel::InstanceData> i2(second->CreateInstance(m_actor));
    // The second round shows that the resets work: without them the turns of the first round would
    // still be there and add up.
    for (int frame = 0; frame < 2; ++frame)
    {
        // Both resets come before either apply. Resetting the second channel after the first was
        // applied would wipe out the first one's turn.
        first->ResetNode(i1.get());
        second->ResetNode(i2.get());
        first->ApplyToNode(i1.get(), 0.0f, 1.0f);
        second->ApplyToNode(i2.get(), 0.0f, 1.0f);
        // The channel applied later stands on the left, so the result is the z turn followed by
        // the x turn.
        bkTest::ExpectNear(Hip()->GetOrientation(),
                           mlQuaternion(mlAxis_X, 0.7f) * mlQuaternion(mlAxis_Z, 0.3f), 1e-4f);
    }
    first->ResetNode(i1.get());
    // The rest orientation of the hip in this fixture is the identity.
    bkTest::ExpectNear(Hip()->GetOrientation(), mlQuaternionIdentity);

    auto absolute = bkTest::MakeChannel<bkAnimationAbsoluteRotation>("hip");
    absolute->SetSpline4D(Hold(mlQuaternion(mlAxis_Y, 0.2f)));
    std::unique_ptr<bkAnimationChannel::InstanceData> ia(absolute->CreateInstance(m_actor));
    absolute->ApplyToNode(ia.get(), 0.0f, 1.0f);
    // Resetting the absolute kind leaves the node alone, so the y turn survives. The stacking kind
    // would have brought back the identity.
    absolute->ResetNode(ia.get());
    bkTest::ExpectNear(Hip()->GetOrientation(), mlQuaternion(mlAxis_Y, 0.2f));
}

TEST_F(bkAnimationRotationTest, PackedSplinesCountTenthsOfASecond)
{
    // The last key at 25 tenths makes a length of 2.5 seconds.
    const float times[] = {0.0f, 25.0f};
    const bkPackedQuaternion values[] = {bkPackedQuaternion(30000, 0, 0, 0),
                                         bkPackedQuaternion(0, 0, 0, 30000)};
    auto rotation = bkTest::MakeChannel<bkAnimationAbsoluteRotation>("hip");
    rotation->SetPackedSpline(new bkAnimationSplineLinear<bkPackedQuaternion>(2, times, values));
    EXPECT_FLOAT_EQ(rotation->GetLength(), 2.5f);

    // With a quaternion spline too, that one gives the length and the packed one plays.
    rotation->SetSpline4D(TurnTo(4.0f, mlQuaternion(mlAxis_X, 1.0f)));
    EXPECT_FLOAT_EQ(rotation->GetLength(), 4.0f);

    std::unique_ptr<bkAnimationChannel::InstanceData> instance(rotation->CreateInstance(m_actor));
    rotation->ApplyToNode(instance.get(), 1.0f, 1.0f);
    // One second is key time 10 of 25, or 0.4 of the way. The packed components mix to 18000 and
    // 12000, in the ratio 0.6 to 0.4, and normalising gives about (0.832, 0, 0, 0.555).
    mlQuaternion expected(0.6f, 0.0f, 0.0f, 0.4f);
    expected.Normalise();
    bkTest::ExpectNear(Hip()->GetOrientation(), expected, 1e-4f);
}

// A channel block written by hand: the kind, the version, then what body writes.
template <typename Body>
std::string ChannelBlock(const char* kind, int version, Body body)
{
    return bkTest::WriteBytes(
        [&](hrSerialiser& s)
        {
            kswString name = "hip";
            // The name goes in with the block header, so the version is the first value inside the
            // block and the body follows it directly.
            s.BeginBlock(kind, &name);
            s.Serialise(version);
            body(s);
            s.EndBlock();
        });
}

// Takes the flag by value, so the const fields of a Case reach the serialiser as a modifiable
// copy.
void Flag(hrSerialiser& s, bool value)
{
    s.Serialise(value);
}

TEST_F(bkAnimationRotationTest, ReadsEveryVersion)
{
    const mlQuaternion turn(mlAxis_Z, 0.6f);
    // The quaternion spline lasts 2 seconds and the 3D one 3, so the length read back tells which
    // block the channel kept.
    std::unique_ptr<bkAnimationSpline<mlVector4D>> spline4D(TurnTo(2.0f, turn));
    const float times[] = {0.0f, 3.0f};
    // The points stay within length 1, where the conversion to quaternions needs no folding.
    const mlVector3D points[] = {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.5f)};
    std::unique_ptr<bkAnimationSpline<mlVector3D>> spline3D(
        new bkAnimationSplineLinear<mlVector3D>(2, times, points));
    const float packedTimes[] = {0.0f, 50.0f};
    const bkPackedQuaternion packedValues[] = {bkPackedQuaternion(30000, 0, 0, 0),
                                               bkPackedQuaternion(0, 30000, 0, 0)};
    std::unique_ptr<bkAnimationSpline<bkPackedQuaternion>> packed(
        new bkAnimationSplineLinear<bkPackedQuaternion>(2, packedTimes, packedValues));

    // Which blocks follow the version: v1 a quaternion block, v2 a 3D block, v3 and v4 two flags and
    // the blocks they announce.
    struct Case
    {
        int version;
        bool first;               // v3: 3D, v4: quaternion
        bool second;              // v3: quaternion, v4: packed
        // Cubic marks a spline converted from the 3D block. That block is itself Linear, and so is
        // the quaternion block.
        const char* spline4DKind; // null: none
        float length4D;
        bool hasPacked;
    };
    const Case cases[] = {
        {1, false, false, "Linear", 2.0f, false}, {2, false, false, "Cubic", 3.0f, false},
        {3, true, true, "Linear", 2.0f, false}, // both: the quaternion block replaces the converted one
        {3, true, false, "Cubic", 3.0f, false},   {4, true, true, "Linear", 2.0f, true},
        {4, false, true, nullptr, 0.0f, true},
    };
    for (const char* kind : {"bkAnimationOrientation", "bkAnimationAbsoluteOrientation"})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << kind << " version " << c.version);
            std::string bytes =
                ChannelBlock(kind, c.version,
                             [&](hrSerialiser& s)
                             {
                                 if (c.version == 1)
                                     spline4D->Serialise(s);
                                 else if (c.version == 2)
                                     spline3D->Serialise(s);
                                 // Versions 1 and 2 hold a single spline block and no flags.
                                 if (c.version < 3)
                                     return;
                                 // Both flags come before the first block, so a reader knows what
                                 // follows before it reaches any spline.
                                 Flag(s, c.first);
                                 Flag(s, c.second);
                                 // The same flag announces a different block in each version: 3D
                                 // points in version 3, quaternions in version 4.
                                 if (c.first)
                                     c.version == 3 ? spline3D->Serialise(s) : spline4D->Serialise(s);
                                 if (c.second)
                                     c.version == 3 ? spline4D->Serialise(s) : packed->Serialise(s);
                             });
            // Read into a channel that already holds data: it is replaced.
            std::unique_ptr<bkAnimationRotation> channel(
                static_cast<bkAnimationRotation*>(bkAnimationChannel::GetNewChannel(kind)));
            // A clone, because the channel owns what it is given and the original is needed again
            // for the other cases.
            channel->SetPackedSpline(packed->Clone());
            // The old spline is a Constant one, which no case expects, so one left over from
            // before the read would fail the checks below.
            channel->SetSpline4D(Hold(turn));
            ASSERT_TRUE(
                bkTest::ReadBytes(bytes, [&](hrSerialiser& s) { EXPECT_TRUE(channel->Serialise(s)); }));
            if (c.spline4DKind == nullptr)
            {
                // With only a packed block in the data, the quaternion spline set above must be
                // gone and not merely left unreplaced.
                EXPECT_EQ(channel->GetSpline4D(), nullptr);
            }
            else
            {
                ASSERT_NE(channel->GetSpline4D(), nullptr);
                EXPECT_EQ(channel->GetSpline4D()->GetSplineType(), c.spline4DKind);
                EXPECT_FLOAT_EQ(channel->GetSpline4D()->GetLength(), c.length4D);
            }
            EXPECT_EQ(channel->GetPackedSpline() != nullptr, c.hasPacked);
        }
    }
}

TEST_F(bkAnimationRotationTest, WritesTheCurrentLayoutAndReadsItBack)
{
    auto rotation = bkTest::MakeChannel<bkAnimationRotation>("hip");
    rotation->SetSpline4D(TurnTo(2.0f, mlQuaternion(mlAxis_Y, 0.5f)));
    std::string bytes = bkTest::WriteBytes([&](hrSerialiser& s) { rotation->Serialise(s); });
    // Starts without a name, so "hip" can only have come from the bytes.
    auto read = bkTest::MakeChannel<bkAnimationRotation>("");
    ASSERT_TRUE(bkTest::ReadBytes(bytes, [&](hrSerialiser& s) { EXPECT_TRUE(read->Serialise(s)); }));
    EXPECT_EQ(read->GetName(), "hip");
    ASSERT_NE(read->GetSpline4D(), nullptr);
    EXPECT_EQ(read->GetPackedSpline(), nullptr);
    // Compares both keys and a time between them, so the interpolation has to survive as well as
    // the key data.
    bkTest::ExpectSameCurve(*read->GetSpline4D(), *rotation->GetSpline4D(), {0.0f, 0.7f, 2.0f});

    std::unique_ptr<bkAnimationChannel> copy(rotation->Clone());
    // Destroying the original first shows that the clone has its own spline. A shared one would be
    // gone by the time the length is asked for.
    rotation.reset();
    EXPECT_EQ(copy->GetLength(), 2.0f);
}

TEST(bkConvert3DTo4DSplineTest, PointsBecomeQuaternions)
{
    struct Case
    {
        mlVector3D point;
        mlVector4D quaternion;
    };
    // The size of the scalar part for a vector part of length 0.5, from 1 − 0.25.
    const float r = std::sqrt(0.75f);
    // The point becomes the vector part and the scalar part completes it to unit length, with a
    // negative sign: the origin gives −1 and a point of length 1 gives 0. Beyond length 1, the
    // point is rescaled to its length minus 2 and the scalar turns positive. So 1.5 becomes −0.5,
    // which reverses the direction, while 3.5 becomes 1.5 and keeps it. That last result is longer
    // than a unit quaternion.
    const Case cases[] = {
        {mlVector3D(0.0f, 0.0f, 0.0f), mlVector4D(-1.0f, 0.0f, 0.0f, 0.0f)},
        {mlVector3D(0.0f, 0.6f, 0.8f), mlVector4D(0.0f, 0.0f, 0.6f, 0.8f)},
        {mlVector3D(0.0f, 0.0f, 0.5f), mlVector4D(-r, 0.0f, 0.0f, 0.5f)},
        // Length 1.5 folds to length 0.5 in the opposite direction.
        {mlVector3D(1.5f, 0.0f, 0.0f), mlVector4D(r, -0.5f, 0.0f, 0.0f)},
        // Still outside after folding: scalar part 0.
        {mlVector3D(0.0f, 3.5f, 0.0f), mlVector4D(0.0f, 0.0f, 1.5f, 0.0f)},
    };
    for (const Case& c : cases)
        bkTest::ExpectNear(bkConvert3DTo4D(c.point), c.quaternion);
}

TEST(bkConvert3DTo4DSplineTest, SamplesEachSegmentIntoACubic)
{
    const float times[] = {0.0f, 3.0f};
    const mlVector3D points[] = {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.6f)};
    bkAnimationSplineLinear<mlVector3D> line(2, times, points);
    std::unique_ptr<bkAnimationSpline<mlVector4D>> converted(bkConvert3DTo4DSpline(&line));
    ASSERT_EQ(converted->GetSplineType(), "Cubic");
    ASSERT_EQ(converted->GetKeyCount(), 2);
    EXPECT_EQ(converted->GetKeyTime(1), 3.0f);
    // The samples at a third and two thirds lie on the curve.
    for (float t : {0.0f, 1.0f, 2.0f, 3.0f})
    {
        // The line climbs from 0 to 0.6 in 3 seconds, so z is 0.2 at time 1. The scalar part there
        // is −sqrt(0.96), about −0.98, whereas a straight blend of the end keys −1 and −0.8 would
        // give −0.93. This is why a Linear source needs a Cubic result.
        const float z = 0.2f * t;
        bkTest::ExpectNear(converted->GetDataSlow(t), mlVector4D(-std::sqrt(1.0f - z * z), 0.0f, 0.0f, z),
                           1e-4f);
    }
    // The source stays as it was.
    EXPECT_EQ(line.GetKeyCount(), 2);

    // One key means no segment to sample, so the conversion has to handle it apart from the
    // general case.
    const float one[] = {1.5f};
    const mlVector3D at[] = {mlVector3D(0.3f, 0.0f, 0.0f)};
    bkAnimationSplineLinear<mlVector3D> single(1, one, at);
    std::unique_ptr<bkAnimationSpline<mlVector4D>> key(bkConvert3DTo4DSpline(&single));
    ASSERT_EQ(key->GetKeyCount(), 1);
    EXPECT_EQ(key->GetKeyTime(0), 1.5f);
    // Asked far past the only key, the spline still gives that key's value.
    bkTest::ExpectNear(key->GetDataSlow(7.0f), bkConvert3DTo4D(at[0]));

    bkAnimationSplineLinear<mlVector3D> empty(0, nullptr, nullptr);
    std::unique_ptr<bkAnimationSpline<mlVector4D>> none(bkConvert3DTo4DSpline(&empty));
    // An empty source gives a spline without keys, not a null pointer.
    EXPECT_EQ(none->GetKeyCount(), 0);
}

TEST(bkSplineTransformsTest, RotationKeepsTheScalarPartAndIgnoresScaleAndTranslation)
{
    // A scale or translation that leaked in would show at once: the vector part 0.6 would grow to
    // 1.8 or be shifted by 5 and more.
    const mlTransform transform(mlQuaternion(mlAxis_Z, 0.5f * c_pi), mlVector3D(5.0f, 6.0f, 7.0f), 3.0f);
    const float times[] = {0.0f, 1.0f};
    const mlVector4D values[] = {mlVector4D(0.8f, 0.6f, 0.0f, 0.0f), mlVector4D(-0.6f, 0.0f, 0.8f, 0.0f)};
    const mlVector4D slopes[] = {mlVector4D(0.5f, 1.0f, 0.0f, 0.0f), mlVector4D(0.1f, 0.0f, 0.0f, 2.0f)};
    bkAnimationSplineCubicC2<mlVector4D> quaternions(2, times, values, slopes);
    TransformRotationSpline(&quaternions, transform);
    // Only the vector part turns. A quarter turn about z takes x to y, so (0.6, 0, 0) becomes (0,
    // 0.6, 0) while the scalar 0.8 stays. In the second key y goes to −x.
    bkTest::ExpectNear(quaternions.GetKeyData(0), mlVector4D(0.8f, 0.0f, 0.6f, 0.0f), 1e-3f);
    bkTest::ExpectNear(quaternions.GetKeyData(1), mlVector4D(-0.6f, -0.8f, 0.0f, 0.0f), 1e-3f);
    // The slopes follow the same rule as the keys, or the curve between the keys would no longer
    // fit them. A slope along z lies on the axis and does not change.
    bkTest::ExpectNear(quaternions.GetKeyVelocity(0), mlVector4D(0.5f, 0.0f, 1.0f, 0.0f), 1e-3f);
    bkTest::ExpectNear(quaternions.GetKeyVelocity(1), mlVector4D(0.1f, 0.0f, 0.0f, 2.0f), 1e-3f);

    const bkPackedQuaternion packedValues[] = {bkPackedQuaternion(20000, 10000, 0, 0),
                                               bkPackedQuaternion(-5, 0, 0, 30000)};
    bkAnimationSplineLinear<bkPackedQuaternion> packed(2, times, packedValues);
    TransformRotationSpline(&packed, transform);
    // Packed components are large numbers, here up to 30000, so a tolerance of 8 is still a small
    // error.
    bkTest::ExpectNear(packed.GetKeyData(0), bkPackedQuaternion(20000, 0, 10000, 0), 8.0f);
    bkTest::ExpectNear(packed.GetKeyData(1), bkPackedQuaternion(-5, 0, 0, 30000), 8.0f);
    // The scalar part must match exactly, because the tolerance above would let −5 pass as 3.
    EXPECT_EQ(packed.GetKeyData(0)[0], 20000);
    EXPECT_EQ(packed.GetKeyData(1)[0], -5);

    const mlVector3D points[] = {mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f)};
    bkAnimationSplineConstant<mlVector3D> steps(2, times, points);
    TransformRotationSpline(&steps, transform);
    // A 3D spline has no scalar part, so the whole vector is turned. Scale and translation are
    // left out here too.
    bkTest::ExpectNear(steps.GetKeyData(0), mlVector3D(0.0f, 1.0f, 0.0f), 1e-3f);
}

TEST(bkSplineTransformsTest, TranslationMovesPointsAndTurnsSlopes)
{
    const mlTransform transform(mlQuaternion(mlAxis_Z, 0.5f * c_pi), mlVector3D(5.0f, 6.0f, 7.0f), 2.0f);
    const float times[] = {0.0f, 1.0f};
    const mlVector3D values[] = {mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f)};
    const mlVector3D starts[] = {mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)};
    const mlVector3D ends[] = {mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)};
    // The channel takes ownership, but the test keeps this pointer: the transform changes the
    // spline in place, and the results are read from it while the channel is alive.
    auto* cubic = new bkAnimationSplineCubic<mlVector3D>(2, times, values, starts, ends);
    bkAnimationTranslation channel;
    channel.SetSpline(cubic);
    channel.TransformCoordinates(transform);
    // Scale, then turn, then move: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 8, 7).
    bkTest::ExpectNear(cubic->GetKeyData(0), mlVector3D(5.0f, 8.0f, 7.0f), 1e-3f);
    bkTest::ExpectNear(cubic->GetKeyData(1), mlVector3D(5.0f, 6.0f, 9.0f), 1e-3f);
    // Slopes are differences between positions, so they are scaled and turned but not moved: (1,
    // 0, 0) becomes (0, 2, 0), without the offset of (5, 6, 7).
    bkTest::ExpectNear(cubic->GetKeyVelocityStart(0), mlVector3D(0.0f, 2.0f, 0.0f), 1e-3f);
    bkTest::ExpectNear(cubic->GetKeyVelocityEnd(0), mlVector3D(-2.0f, 0.0f, 0.0f), 1e-3f);
}

} // namespace
