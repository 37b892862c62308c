/*
 * Drives a sprite and a particle emitter through animation channels and checks what arrives on
 * them. A channel is given splines, makes instance data for a node record, puts the live effect
 * back to the prototype's values with ResetNode and then adds its part with ApplyToNode. The order
 * matters, because an apply builds on what the reset or an earlier apply left. The fixture keeps a
 * live and a rest effect group with matching indices. Other tests cover which effects a channel
 * kind accepts and its text and binary forms.
 */
#include "animation/BK_AnimationEffect.h"

#include "BK_AnimationTestHelpers.h"
#include "BK_SplineTestHelpers.h"

#include "tests/render/extras/effects/SP_EffectTestFixture.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationSplines.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_ParticleEmitterBallistic.h"
#include "render/extras/effects/SP_Sprite.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Two keys with the same value at 0 s and 1 s, so sampling at 0.5 s gives the value itself and the
// length is 1 s. The result is a bare new object: callers hand it to a channel's setter or wrap it
// in a unique_ptr.
template <typename T>
bkAnimationSpline<T>* Held(const T& value)
{
    const float times[] = {0.0f, 1.0f};
    const T values[] = {value, value};
    return new bkAnimationSplineConstant<T>(2, times, values);
}

using Instance = std::unique_ptr<bkAnimationChannel::InstanceData>;

template <class Channel>
std::unique_ptr<Channel> Make(const char* kind)
{
    // The cast is unchecked, so Channel must be the class registered under the kind or one of its
    // bases. KindsBindOnlyEffectsTheyCanDrive relies on the latter and holds emitter channels as
    // bkAnimationEffect.
    return std::unique_ptr<Channel>(static_cast<Channel*>(bkAnimationChannel::GetNewChannel(kind)));
}

// An actor's effect group and its prototype's, each holding a sprite and a ballistic emitter; the
// prototype's hold the rest values.
class bkAnimationEffectTest : public spTest::EffectFixture
{
protected:
    void SetUp() override
    {
        spTest::EffectFixture::SetUp();
        // Both groups are filled in the same order, since one effect index has to pick the sprite
        // (0) or the emitter (1) in the live group and in the prototype's.
        for (spxEffectGroup* group : {&m_live, &m_rest})
        {
            group->AddEffect(new spxSprite);
            group->AddEffect(new spxParticleEmitterBallistic);
        }
        RestSprite().SetColor(spColor(0.5f, 0.5f, 0.5f, 1.0f));
        RestSprite().SetRadius(2.0f);
        LiveSprite().SetColor(spColor(0.5f, 0.5f, 0.5f, 1.0f));
        LiveSprite().SetRadius(2.0f);
        // The live group comes first and the prototype's second; a swap would make the channels
        // write to the rest values.
        m_record = bkAnimationActorNodeData{&m_live, &m_rest, nullptr, 0};
    }

    spxEffectBase& LiveSprite() { return *m_live.GetEffect(0); }
    spxEffectBase& RestSprite() { return *m_rest.GetEffect(0); }
    spxParticleEmitterBallistic& LiveEmitter() { return *m_live.GetEffect(1)->AsBallisticEmitter(); }
    spxParticleEmitterBallistic& RestEmitter() { return *m_rest.GetEffect(1)->AsBallisticEmitter(); }

    spxEffectGroup m_live;
    spxEffectGroup m_rest;
    bkAnimationActorNodeData m_record{};
};

TEST_F(bkAnimationEffectTest, VisibilitySumsAcrossControllers)
{
    // The values are applied one after another following a single reset, as several controllers
    // would do within a frame.
    struct Case
    {
        std::vector<float> values;
        float sum;
        bool hidden;
    };
    // The sum starts at the rest visibility, 1 for a shown effect, and takes each value's
    // difference from it: two zeros give 1 − 1 − 1 = −1, while 0.75 and 1.0 give 1 − 0.25 + 0 =
    // 0.75. A sum of 0.5 still hides the effect.
    const Case cases[] = {
        {{1.0f}, 1.0f, false},
        {{0.5f}, 0.5f, true},
        {{0.0f, 0.0f}, -1.0f, true},
        {{0.75f, 1.0f}, 0.75f, false},
    };
    for (const Case& c : cases)
    {
        auto effect = Make<bkAnimationEffect>("bkAnimationEffect");
        effect->SetVisibilitySpline(Held(0.0f));
        Instance instance(effect->GetInstanceData(&m_record, nullptr));
        effect->ResetNode(instance.get());
        for (float v : c.values)
        {
            // Swapping the spline lets one channel play the part of the next controller; the sum
            // carries on because no reset comes between.
            effect->SetVisibilitySpline(Held(v));
            effect->ApplyToNode(instance.get(), 0.5f, 1.0f);
        }
        EXPECT_FLOAT_EQ(effect->GetVisibilitySum(), c.sum);
        EXPECT_EQ(LiveSprite().IsDisabled(), c.hidden);
    }
    // A hidden rest effect starts the sum at 0.
    RestSprite().SetDisabled(true);
    auto effect = Make<bkAnimationEffect>("bkAnimationEffect");
    effect->SetVisibilitySpline(Held(0.75f));
    Instance instance(effect->GetInstanceData(&m_record, nullptr));
    effect->ResetNode(instance.get());
    // The reset has already copied the hidden state from the rest sprite, before any value is
    // applied.
    EXPECT_TRUE(LiveSprite().IsDisabled());
    effect->ApplyToNode(instance.get(), 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(effect->GetVisibilitySum(), 0.75f);
    EXPECT_FALSE(LiveSprite().IsDisabled());
}

TEST_F(bkAnimationEffectTest, PositionAddsRadiusScalesColourAddsItsDifference)
{
    auto effect = Make<bkAnimationEffect>("bkAnimationEffect");
    effect->SetPositionSpline(Held(mlVector3D(2.0f, 0.0f, -4.0f)));
    effect->SetRadiusSpline(Held(2.0f));
    effect->SetColorSpline(Held(mlVector3D(0.5f, 0.75f, 0.0f)));
    Instance instance(effect->GetInstanceData(&m_record, nullptr));
    // Moves the live sprite away from its rest values, so that the checks after the reset can tell
    // a restored sprite from an untouched one.
    LiveSprite().SetPosition(mlVector3D(9.0f, 9.0f, 9.0f));
    LiveSprite().SetColor(spColor(0.25f, 0.75f, 0.25f, 0.5f));
    effect->ResetNode(instance.get());
    EXPECT_EQ(LiveSprite().GetPosition().x, 0.0f);
    EXPECT_EQ(LiveSprite().GetColor().r, 0.5f);
    // Sets the live colour apart from the rest colour again, which shows that the difference is
    // added to the live colour and not to the rest one.
    LiveSprite().SetColor(spColor(0.25f, 0.75f, 0.25f, 0.5f));
    effect->ApplyToNode(instance.get(), 0.5f, 0.5f);
    // The rest position is the origin, so weight 0.5 gives 0.5 × 2 = 1 along x and 0.5 × −4 = −2
    // along z.
    EXPECT_FLOAT_EQ(LiveSprite().GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(LiveSprite().GetPosition().z, -2.0f);
    // Factor 2 at weight 0.5: 1.5.
    EXPECT_FLOAT_EQ(LiveSprite().GetRadius(), 3.0f);
    // Red at rest: the live red stays; green over the top is limited; blue below 0 is limited; alpha 1.
    const spColor& colour = LiveSprite().GetColor();
    // The colour difference is not halved by the weight: green becomes 0.75 + (0.75 − 0.5) = 1,
    // where half of it would give 0.875. Blue becomes 0.25 − 0.5 = −0.25 and is cut to 0.
    EXPECT_FLOAT_EQ(colour.r, 0.25f);
    EXPECT_FLOAT_EQ(colour.g, 1.0f);
    EXPECT_FLOAT_EQ(colour.b, 0.0f);
    EXPECT_EQ(colour.a, 1.0f);
}

TEST_F(bkAnimationEffectTest, ABallisticEmitterStopsReleasingButStaysDrawn)
{
    auto ballistic = Make<bkAnimationEmitterBallistic>("bkAnimationEmitterBallistic");
    ballistic->SetEffectIndex(1);
    ballistic->SetVisibilitySpline(Held(0.5f));
    ballistic->SetReleaseVelocitySpline(Held(mlVector3D(0.0f, 4.0f, 0.0f)));
    ballistic->SetReleaseVelocitySpreadSpline(Held(3.0f));
    ballistic->SetAccelerationSpline(Held(mlVector3D(0.0f, -10.0f, 0.0f)));
    // Rest values other than zero tell a blend from rest toward the spline apart from a plain
    // scaled spline value.
    RestEmitter().SetReleaseVelocitySpread(1.0f);
    RestEmitter().SetAcceleration(mlVector3D(0.0f, -2.0f, 0.0f));
    Instance instance(ballistic->GetInstanceData(&m_record, nullptr));
    ballistic->ResetNode(instance.get());
    EXPECT_TRUE(LiveEmitter().IsReleaseEnabled());
    ballistic->ApplyToNode(instance.get(), 0.5f, 0.5f);
    EXPECT_FALSE(LiveEmitter().IsReleaseEnabled());
    EXPECT_FALSE(LiveEmitter().IsDisabled());
    EXPECT_FLOAT_EQ(LiveEmitter().GetReleaseVelocity().y, 2.0f);
    // Halfway from 1 to 3 is 2; the acceleration below goes halfway from −2 to −10, which is −6.
    EXPECT_FLOAT_EQ(LiveEmitter().GetReleaseVelocitySpread(), 1.0f + (3.0f - 1.0f) * 0.5f);
    EXPECT_FLOAT_EQ(LiveEmitter().GetAcceleration().y, -2.0f + (-10.0f + 2.0f) * 0.5f);
    ballistic->ResetNode(instance.get());
    EXPECT_TRUE(LiveEmitter().IsReleaseEnabled());
    EXPECT_EQ(LiveEmitter().GetReleaseVelocitySpread(), 1.0f);
}

TEST_F(bkAnimationEffectTest, KindsBindOnlyEffectsTheyCanDrive)
{
    struct Case
    {
        const char* kind;
        int index;
        bool binds;
    };
    // An emitter is an effect too, so the plain kind takes index 1 as well as 0. Each group holds
    // two effects, which puts 2 and −1 out of range.
    const Case cases[] = {
        {"bkAnimationEffect", 0, true},
        {"bkAnimationEffect", 1, true},
        {"bkAnimationEffect", 2, false},
        {"bkAnimationEffect", -1, false},
        {"bkAnimationEmitter", 0, false},
        {"bkAnimationEmitter", 1, true},
        {"bkAnimationEmitterBallistic", 0, false},
        {"bkAnimationEmitterBallistic", 1, true},
    };
    for (const Case& c : cases)
    {
        auto channel = Make<bkAnimationEffect>(c.kind);
        channel->SetEffectIndex(c.index);
        EXPECT_EQ(channel->VerifyNode(&m_record), c.binds) << c.kind << " " << c.index;
    }
    // Without the prototype's group, or on a node that is no effect group, nothing binds.
    auto effect = Make<bkAnimationEffect>("bkAnimationEffect");
    bkAnimationActorNodeData orphan{&m_live, nullptr, nullptr, 0};
    EXPECT_FALSE(effect->VerifyNode(&orphan));
    spSceneNode plain;
    bkAnimationActorNodeData other{&plain, &plain, nullptr, 0};
    EXPECT_FALSE(effect->VerifyNode(&other));
}

// A spline block in text with no line end after its brace: a label that follows it starts on the same line.
std::string Inline(const std::string& block)
{
    // Cuts the last character, which is the line end after the closing brace.
    return block.substr(0, block.size() - 1);
}

// The labels, "effect Index" and "visibilty" among them, belong to the format and are matched as
// spelled here. Correcting one in this text would make the read fail.
TEST_F(bkAnimationEffectTest, ReadsItsLabelsLetterForLetter)
{
    const std::string text =
        "~bkAnimationEmitterBallistic \"sparks\"\n{\n"
        "\tVersion\t2\n"
        "\teffect Index: 1\n"
        "\thas position spline: false\n"
        "\thas radius spline: false\n"
        "\thas color spline: false\n"
        "\thas visibilty spline: true\n" +
        Inline(bkTest::TextOf<float>(*std::unique_ptr<bkAnimationSpline<float>>(Held(0.25f)), 1)) +
        "\thas release velocity spline: false\n"
        "\thas release velocity spread spline: true\n" +
        Inline(bkTest::TextOf<float>(*std::unique_ptr<bkAnimationSpline<float>>(Held(3.0f)), 1)) +
        "\thas particle acceleration spline: true\n" +
        bkTest::TextOf<mlVector3D>(
            *std::unique_ptr<bkAnimationSpline<mlVector3D>>(Held(mlVector3D(0, -1, 0))), 1) +
        "}\n";
    auto read = Make<bkAnimationEmitterBallistic>("bkAnimationEmitterBallistic");
    EXPECT_TRUE(ReadText(text, [&](hrSerialiser& s) { EXPECT_TRUE(read->Serialise(s)); }));
    EXPECT_EQ(read->GetName(), "sparks");
    EXPECT_EQ(read->GetEffectIndex(), 1);
    EXPECT_EQ(read->GetLength(), 1.0f);

    // The binary form round-trips, and so does a clone.
    const std::string bytes = WriteBinary([&](hrSerialiser& s) { EXPECT_TRUE(read->Serialise(s)); });
    auto again = Make<bkAnimationEmitterBallistic>("bkAnimationEmitterBallistic");
    EXPECT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { EXPECT_TRUE(again->Serialise(s)); }));
    // Comparing the written bytes covers the name, the index and the splines together, without a
    // getter for each.
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { again->Serialise(s); }), bytes);
    std::unique_ptr<bkAnimationChannel> copy(read->Clone());
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { copy->Serialise(s); }), bytes);
    // Uses the channel that went through both forms, so splines lost on the way would show on the
    // emitter: 0.25 stops the release and full weight brings the spread to 3.
    Instance instance(again->GetInstanceData(&m_record, nullptr));
    again->ResetNode(instance.get());
    again->ApplyToNode(instance.get(), 0.5f, 1.0f);
    EXPECT_FALSE(LiveEmitter().IsReleaseEnabled());
    EXPECT_FLOAT_EQ(LiveEmitter().GetReleaseVelocitySpread(), 3.0f);
}

} // namespace
