/*
 * Checks the channels that drive a mesh's shape from a float spline: one adds weighted vertex sets
 * to a blend mesh, the other sets a shape index and fraction on a tween mesh. The fixture keeps
 * one four-vertex blend mesh and a node record pointing at it; a test builds a channel, gets
 * instance data for a record, and then applies or resets the node through that instance. Blends
 * found on the mesh are compared as pairs of set index and weight. The remaining tests write
 * channel blocks to bytes, some with counts the data does not back, and read them again.
 */
#include "animation/BK_AnimationShape.h"

#include "BK_AnimationTestHelpers.h"

#include "tests/render/scene/SP_MeshTestFixture.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationSplines.h"
#include "render/scene/SP_MeshVertexTween.h"
#include "render/scene/SP_VertexSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Both keys hold the same value, so the channel's value does not depend on the time at which a
// test applies it. The caller takes over the new spline, usually to pass it on to SetShapeSpline
// or SetSpline.
bkAnimationSpline<float>* Held(float value)
{
    const float times[] = {0.0f, 2.0f};
    const float values[] = {value, value};
    return new bkAnimationSplineConstant<float>(2, times, values);
}

using Instance = std::unique_ptr<bkAnimationChannel::InstanceData>;
using BlendList = std::vector<std::pair<int, float>>;

class bkAnimationShapeTest : public spTest::MeshFixture
{
protected:
    void SetUp() override
    {
        spTest::MeshFixture::SetUp();
        m_mesh = std::make_unique<spMeshVertexBlend>();
        spVertexSet* set = NewSet(4, spVertexSet::Position);
        // The mesh's release drops the creation's reference too.
        m_mesh->SetVertexSet(set);
        // The record is what a channel binds to: the mesh comes first, and the channel flags come
        // last and start at 0.
        m_record = bkAnimationActorNodeData{m_mesh.get(), nullptr, nullptr, 0};
    }
    void TearDown() override
    {
        m_mesh.reset();
        spTest::MeshFixture::TearDown();
    }

    // A shape channel of four vertices over count vertex sets with the mapping.
    static std::unique_ptr<bkAnimationShape> Shape(int sets, std::vector<int> mapping, float value)
    {
        // The factory returns the base channel type, so the cast relies on the name given to it.
        std::unique_ptr<bkAnimationShape> shape(
            static_cast<bkAnimationShape*>(bkAnimationChannel::GetNewChannel("bkAnimationShape")));
        std::vector<spVertexSet*> made;
        for (int i = 0; i < sets; ++i)
            made.push_back(NewSet(4, spVertexSet::Position));
        // Entry i of the mapping names the vertex set used for shape i, so there can be more or
        // fewer shapes than sets. An entry of -1 means the shape has no set.
        shape->SetShapes(4, sets, made.data(), static_cast<int>(mapping.size()), mapping.data());
        shape->SetShapeSpline(Held(value));
        return shape;
    }

    // The mesh's blends as (vertex set index in the channel, weight).
    BlendList Blends(const bkAnimationShape& shape) const
    {
        // Sets are matched by pointer and listed in the mesh's blend order. A blend whose set is
        // not in this channel is left out, so foreign blends show up only in GetBlendCount.
        std::vector<std::pair<int, float>> blends;
        for (int b = 0; b < m_mesh->GetBlendCount(); ++b)
            for (int i = 0; i < shape.GetVertexSetCount(); ++i)
                if (m_mesh->GetBlendSet(b) == shape.GetVertexSet(i))
                    blends.emplace_back(i, m_mesh->GetBlendWeight(b));
        return blends;
    }

    std::unique_ptr<spMeshVertexBlend> m_mesh;
    bkAnimationActorNodeData m_record{};
};

TEST_F(bkAnimationShapeTest, ValuePicksAndBlendsShapes)
{
    struct Case
    {
        float value;
        std::vector<int> mapping;
        BlendList blends;
    };
    // The whole part of the value picks a shape, the fraction goes to the next one, and both
    // weights are scaled by the 0.5 passed to ApplyToNode. For 2.25, shape 2 gets 0.75 × 0.5 =
    // 0.375 and shape 3 gets 0.25 × 0.5 = 0.125. For 1.5 with {-1, -1, 3}, shape 1 maps to no set,
    // so only set 3 is added, with 0.5 × 0.5 = 0.25.
    const Case cases[] = {
        {2.25f, {0, 1, 2, 3, 4}, {{2, 0.75f * 0.5f}, {3, 0.25f * 0.5f}}},
        {4.0f, {0, 1, 2, 3, 4}, {{4, 0.5f}}},
        {1.5f, {-1, -1, 3}, {{3, 0.25f}}},
        // An exact value adds the next shape with weight 0, which the mesh ignores.
        {1.0f, {0, 1, 2, 3, 4}, {{1, 0.5f}}},
        // Outside the shapes: the first or the last.
        {-3.0f, {2, 1, 0}, {{2, 0.5f}}},
        {7.5f, {2, 1, 0}, {{0, 0.5f}}},
        // A mapping entry past the vertex sets adds nothing.
        {0.5f, {0, 9}, {{0, 0.25f}}},
    };
    for (const Case& c : cases)
    {
        auto shape = Shape(5, c.mapping, c.value);
        // Zeroed so that the flags checked below come from this case alone.
        m_record.m_channelFlags = 0;
        Instance instance(shape->GetInstanceData(&m_record, nullptr));
        shape->ApplyToNode(instance.get(), 1.0f, 0.5f);
        EXPECT_EQ(Blends(*shape), c.blends) << c.value;
        EXPECT_EQ(m_record.m_channelFlags, 0x228u);
        // All cases share the mesh; this leaves it without blends while the case's shape still
        // exists.
        m_mesh->ClearVertexBlends();
    }
}

TEST_F(bkAnimationShapeTest, ResetsClearAndControllersRefillEachFrame)
{
    auto first = Shape(2, {0, 1}, 0.5f);
    auto second = Shape(2, {0, 1}, 0.25f);
    // Two channels work on the same record, and their blends must stand side by side on the mesh,
    // not replace each other.
    Instance a(first->GetInstanceData(&m_record, nullptr));
    Instance b(second->GetInstanceData(&m_record, nullptr));
    // Blends from before the animation go with the first application.
    spVertexSet* stale = NewSet(4, spVertexSet::Position);
    m_mesh->AddVertexBlend(stale, 1.0f);
    for (int frame = 0; frame < 3; ++frame)
    {
        // Both resets run before either application. In the first frame they leave the older blend
        // in place, and applying the channels removes it; in later frames the resets themselves
        // empty the mesh of the four blends from the frame before.
        first->ResetNode(a.get());
        second->ResetNode(b.get());
        EXPECT_EQ(m_mesh->GetBlendCount(), frame == 0 ? 1 : 0) << frame;
        first->ApplyToNode(a.get(), 0.0f, 1.0f);
        second->ApplyToNode(b.get(), 0.0f, 1.0f);
        // Two blends from each channel. If the second application cleared the mesh again, only 2
        // would be left.
        EXPECT_EQ(m_mesh->GetBlendCount(), 4) << frame;
        EXPECT_EQ(Blends(*first), (BlendList{{0, 0.5f}, {1, 0.5f}}));
        EXPECT_EQ(Blends(*second), (BlendList{{0, 0.75f}, {1, 0.25f}}));
    }
    // Drops the reference that came with NewSet, which the test still holds after the mesh has let
    // go of the blend.
    stale->Release();
}

TEST_F(bkAnimationShapeTest, BindsBlendMeshesOfItsVertexCountOnly)
{
    auto shape = Shape(1, {0}, 0.0f);
    EXPECT_TRUE(shape->VerifyNode(&m_record));
    // Starts as a shape of four vertices and is then given a set of three, which does not fit the
    // four-vertex mesh.
    auto wrong = Shape(1, {0}, 0.0f);
    spVertexSet* three = NewSet(3, spVertexSet::Position);
    std::vector<spVertexSet*> sets{three};
    const int mapping[] = {0};
    wrong->SetShapes(3, 1, sets.data(), 1, mapping);
    EXPECT_FALSE(wrong->VerifyNode(&m_record));
    // A plain mesh surface is not a blend mesh, so here the node's type is what makes binding
    // fail.
    spMeshSurface surface;
    bkAnimationActorNodeData plain{&surface, nullptr, nullptr, 0};
    EXPECT_FALSE(shape->VerifyNode(&plain));

    // Each channel binds its own kind of mesh: the tween channel takes the tween mesh, even with
    // no spline set yet, and refuses the blend mesh.
    std::unique_ptr<bkAnimationChannel> tweenShape(bkAnimationChannel::GetNewChannel("bkAnimationShape2"));
    spMeshVertexTween tween;
    bkAnimationActorNodeData tweened{&tween, nullptr, nullptr, 0};
    EXPECT_TRUE(tweenShape->VerifyNode(&tweened));
    EXPECT_FALSE(tweenShape->VerifyNode(&m_record));
}

TEST_F(bkAnimationShapeTest, ReadsVersionTwoAndThree)
{
    // Version 2: a spline of six keys, then a vertex set per key.
    const std::string two = WriteBinary(
        [&](hrSerialiser& s)
        {
            s.BeginBlock("bkAnimationShape", nullptr);
            int version = 2;
            s.Serialise(version);
            const float times[] = {0, 1, 2, 3, 4, 5};
            const float values[] = {0, 1, 2, 3, 4, 5};
            bkAnimationSplineLinear<float>(6, times, values).Serialise(s);
            int vertices = 4;
            s.Serialise(vertices);
            // Version 2 stores neither a set count nor a mapping. The six spline keys give the
            // count, and shape i uses set i.
            for (int i = 0; i < 6; ++i)
            {
                spVertexSet* set = NewSet(4, spVertexSet::Position);
                spVertexSetSerialise(&set, s);
                // Only the written bytes are needed, so each set is released as soon as it has
                // been serialised.
                set->Release();
            }
            s.EndBlock();
        },
        1 << 16);
    std::unique_ptr<bkAnimationShape> read(
        static_cast<bkAnimationShape*>(bkAnimationChannel::GetNewChannel("bkAnimationShape")));
    EXPECT_TRUE(ReadBinary(two, [&](hrSerialiser& s) { EXPECT_TRUE(read->Serialise(s)); }));
    ASSERT_EQ(read->GetVertexSetCount(), 6);
    ASSERT_EQ(read->GetShapeCount(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NE(read->GetVertexSet(i), nullptr);
        EXPECT_EQ(read->GetShapeMapping(i), i);
    }
    EXPECT_EQ(read->GetVertexCount(), 4);
    // The length follows the spline, whose last key is at time 5.
    EXPECT_EQ(read->GetLength(), 5.0f);

    // Version 3 round trip, and a clone writes the same bytes.
    auto shape = Shape(2, {-1, 1, 0}, 1.5f);
    shape->SetName("face");
    const std::string three =
        WriteBinary([&](hrSerialiser& s) { EXPECT_TRUE(shape->Serialise(s)); }, 1 << 16);
    // Read into the channel that still holds the six version 2 shapes, so the counts also show
    // that a second read replaces what the first one left.
    EXPECT_TRUE(ReadBinary(three, [&](hrSerialiser& s) { EXPECT_TRUE(read->Serialise(s)); }));
    EXPECT_EQ(read->GetShapeCount(), 3);
    EXPECT_EQ(read->GetShapeMapping(0), -1);
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { read->Serialise(s); }, 1 << 16), three);
    std::unique_ptr<bkAnimationChannel> copy(shape->Clone());
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { copy->Serialise(s); }, 1 << 16), three);
    // The mapping adds 4 bytes for each shape, 12 here. The spline's share is measured on another
    // spline made by Held, which has the same two keys in number and kind.
    EXPECT_EQ(shape->GetMemorySize(),
              4 + 12 + 24 + shape->GetShapeCount() * 4 + 2 * 20 + 4 * 16 +
                  std::unique_ptr<bkAnimationSpline<float>>(Held(0))->GetMemorySize());
}

TEST_F(bkAnimationShapeTest, CountsBeyondTheDataAreRefused)
{
    // Has to come before the reads below, which meet damaged data on purpose.
    kswSetDamageIsFatal(false);
    struct Case
    {
        int setCount;
        int setsPresent;
        int shapeCount;
    };
    // In turn: 5000 sets promised and none stored, three promised and one stored, over a million
    // shapes promised with no mapping stored, and a negative set count.
    for (const Case& c : {Case{5000, 0, 1}, Case{3, 1, 1}, Case{1, 1, 1 << 20}, Case{-1, 0, 1}})
    {
        const std::string bytes = WriteBinary(
            [&](hrSerialiser& s)
            {
                s.BeginBlock("bkAnimationShape", nullptr);
                int version = 3, vertices = 4, sets = c.setCount, shapes = c.shapeCount;
                s.Serialise(version);
                s.Serialise(vertices);
                s.Serialise(sets);
                for (int i = 0; i < c.setsPresent; ++i)
                {
                    spVertexSet* set = NewSet(4, spVertexSet::Position);
                    spVertexSetSerialise(&set, s);
                    set->Release();
                }
                s.Serialise(shapes);
                s.EndBlock();
            },
            1 << 16);
        std::unique_ptr<bkAnimationShape> read(
            static_cast<bkAnimationShape*>(bkAnimationChannel::GetNewChannel("bkAnimationShape")));
        ReadBinary(bytes, [&](hrSerialiser& s) { read->Serialise(s); });
        // A refused channel ends up empty. Where three sets are promised and one is stored, that
        // one set is dropped as well.
        EXPECT_EQ(read->GetShapeCount(), 0) << c.setCount;
        EXPECT_EQ(read->GetVertexSetCount(), 0) << c.setCount;
    }
}

TEST_F(bkAnimationShapeTest, Shape2SetsTheTweenValue)
{
    spMeshVertexTween tween;
    spVertexSet* set = NewSet(2, spVertexSet::Position);
    tween.SetVertexSet(set);
    tween.SetKeys({spMeshVertexTween::Key{}, spMeshVertexTween::Key{}});
    bkAnimationActorNodeData record{&tween, nullptr, nullptr, 0};
    std::unique_ptr<bkAnimationShape2> shape(
        static_cast<bkAnimationShape2*>(bkAnimationChannel::GetNewChannel("bkAnimationShape2")));
    shape->SetSpline(Held(1.25f));
    Instance instance(shape->GetInstanceData(&record, nullptr));
    EXPECT_EQ(record.m_channelFlags, 0x220u);
    // The last argument is the weight, and 0 does not matter here: 1.25 is still split into index
    // 1 and fraction 0.25, whereas the blend channel scales its result by the weight.
    shape->ApplyToNode(instance.get(), 0.5f, 0.0f);
    EXPECT_EQ(tween.GetShapeIndex(), 1);
    EXPECT_FLOAT_EQ(tween.GetShapeFraction(), 0.25f);
    // A reset puts the mesh back on its first shape with no fraction, not on the state of some
    // earlier application.
    shape->ResetNode(instance.get());
    EXPECT_EQ(tween.GetShapeIndex(), 0);
    EXPECT_EQ(tween.GetShapeFraction(), 0.0f);
}

} // namespace
