// The Vivizore power-up with its own pools: the glow it takes and ends, the bolts it throws while the
// glow swells, its one try at the charge shockwave, and the shockwave's rings.

#include "game/core/OV_Game.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/effects/OV_SimpleCharacterGlow.h"
#include "game/effects/OV_VivizoreChargeShockwave.h"
#include "game/effects/OV_VivizorePowerupSequence.h"

#include "render/scene/SP_Scene.h"
#include "shell/SH_Random.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace
{

using Segment = ovSimpleIndependentLightingStreamSegment;

// Plays the Vivizore power-up against pools whose sizes each test picks, so that plenty and
// shortage can both be tried. Pools builds the archive, Begin takes a sequence from it and starts
// it on the node, and Active lists the pooled objects of one type in use. The tests then step the
// sequence by hand and compare its glow, bolts and shockwave with its elapsed time. Bolts and
// shockwaves are not updated along with it, so those once started stay active and can be counted.
class ovVivizorePowerupSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedStep = ovGame::GetStepTime();
        // The body is the first child of the Vivizore; the glow is expected on it and not on the
        // Vivizore itself.
        m_body->SetParent(m_vivizore);
        m_vivizore->SetParent(&m_scene);
        m_vivizore->SetPosition(mlVector3D(3.0f, 4.0f, 5.0f));
    }
    void TearDown() override
    {
        // The pooled objects go while the nodes they may point to are still there.
        m_archive.reset();
        ovGame::SetStepTime(m_savedStep);
    }

    // Call this before Begin or Active, which both read the archive. A count of 0 stands for a
    // pool with nothing to give.
    void Pools(int glows, int shockwaves, int segments)
    {
        const ovScheduledObjectDistribution table[] = {
            {&ovVivizorePowerupSequence::CreationMethod, "ovVivizorePowerupSequence", 2, nullptr},
            {&ovEnergySuckCharacterGlow::CreationMethod, "ovEnergySuckCharacterGlow", glows, nullptr},
            {&ovVivizoreChargeShockwave::CreationMethod, "ovVivizoreChargeShockwave", shockwaves, nullptr},
            {&Segment::CreationMethod, "ovSimpleIndependentLightingStreamSegment", segments, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
    }

    // The set is looked up by the creation function of T, so its objects are of that type and the
    // cast holds. With no such set the list is empty.
    template <typename T>
    std::vector<T*> Active()
    {
        std::vector<T*> active;
        if (const ovScheduledObjectArchive::Set* set = m_archive->FindSet(&T::CreationMethod))
            for (ovScheduledObject* object : set->m_objects)
                if (object->IsActive())
                    active.push_back(static_cast<T*>(object));
        return active;
    }

    ovVivizorePowerupSequence& Begin()
    {
        auto* sequence = ovScheduledObjectArchive_FindFreeObject<ovVivizorePowerupSequence>();
        EXPECT_NE(sequence, nullptr);
        sequence->Begin(*m_vivizore);
        return *sequence;
    }

    shRandom m_random;
    spScene m_scene;
    // Held by plain pointers and hung under m_scene in SetUp; the fixture itself never deletes
    // them.
    spSceneNode* m_vivizore = new spSceneNode;
    spSceneNode* m_body = new spSceneNode;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovVivizorePowerupSequenceTest, TheGlowSwellsWithABoltEachStepAndTheShockwaveOpensOnce)
{
    Pools(1, 1, 40);
    // Steps of 0.79 / 8: the ninth reaches 0.79 within a float of it.
    ovGame::SetStepTime(0.05f);
    ovVivizorePowerupSequence& sequence = Begin();
    ovEnergySuckCharacterGlow* glow = sequence.GetGlow();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetNode(), m_body);
    EXPECT_EQ(glow->GetIntensity(), 0.0f);
    EXPECT_EQ(glow->GetPackedColour(), 0xFF10FF10u);
    EXPECT_FLOAT_EQ(sequence.GetPosition().z, 5.0f);

    int step = 0;
    size_t bolts = 0;
    while (sequence.IsActive())
    {
        sequence.Update();
        ++step;
        const float t = sequence.GetElapsedTime();
        // The same strict bound as in the sequence: a step that reaches 0.79 throws no bolt. At t
        // = 0.75, the last step below it, the intensity is 0.5 × 0.75 / 0.79 = 0.475.
        if (t < 0.79f)
        {
            ++bolts;
            EXPECT_NEAR(glow->GetIntensity(), 0.5f * t / 0.79f, 1e-6f);
            EXPECT_EQ(glow->GetRadiusScale(), 1.0f);
        }
        EXPECT_EQ(Active<Segment>().size(), bolts);
        // The eleventh step lands on 0.55 give or take rounding, so the expectation follows the
        // measured time instead of a fixed step number. By the twelfth, at 0.6, the shockwave is
        // open.
        EXPECT_EQ(Active<ovVivizoreChargeShockwave>().size(), t > 0.55f ? 1u : 0u) << t;
        EXPECT_EQ(sequence.IsShockwaveStarted(), t > 0.55f);
    }
    // 0.05 × 16 = 0.8 is the first past 0.79; its end takes the glow with it.
    EXPECT_EQ(step, 16);
    // Steps 1 to 15 stay below 0.79 and throw one bolt each, well within the pool of 40.
    EXPECT_EQ(bolts, 15u);
    EXPECT_FALSE(glow->IsActive());
    EXPECT_EQ(sequence.GetGlow(), nullptr);
    // The bolts: inner arcs 0.75 from the centre, outer 0.75 to 1.25.
    for (Segment* bolt : Active<Segment>())
    {
        const mlVector3D at = sequence.GetPosition();
        // Within the fast sine's error.
        EXPECT_NEAR((bolt->GetPoint(0).m_spine - at).Magnitude(), 0.75f, 1e-3f);
        const float out = (bolt->GetPoint(0).m_edge - at).Magnitude();
        EXPECT_GE(out, 0.75f - 1e-3f);
        EXPECT_LE(out, 1.25f + 1e-3f);
        // The alpha byte is zero at the start of the bolt, so it begins fully transparent with its
        // green already set.
        EXPECT_EQ(bolt->ColourAt(0.0f), 0x0019FF19u);
    }
}

TEST_F(ovVivizorePowerupSequenceTest, AtExactlyTheDurationNeitherABoltNorTheEnd)
{
    Pools(1, 1, 40);
    // One step from zero gives exactly this float, so the equality below needs no tolerance.
    ovGame::SetStepTime(0.79f);
    ovVivizorePowerupSequence& sequence = Begin();
    sequence.Update();
    EXPECT_EQ(sequence.GetElapsedTime(), 0.79f);
    EXPECT_TRUE(sequence.IsActive());
    // Bolts need a time below 0.79 and the end needs one above it, so the exact value does
    // neither. It is past 0.55, though, so the shockwave opens. The next step, at 1.58, ends the
    // run.
    EXPECT_TRUE(Active<Segment>().empty());
    EXPECT_EQ(Active<ovVivizoreChargeShockwave>().size(), 1u);
    sequence.Update();
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(ovVivizorePowerupSequenceTest, ASecondBeginEndsTheOldGlowAndRestarts)
{
    Pools(2, 1, 40);
    ovGame::SetStepTime(0.1f);
    ovVivizorePowerupSequence& sequence = Begin();
    ASSERT_NE(sequence.GetGlow(), nullptr);
    // Six steps reach 0.6, past the shockwave's 0.55 and short of the end, so the second Begin
    // meets a run with everything under way.
    for (int i = 0; i < 6; ++i)
        sequence.Update();
    EXPECT_GT(sequence.GetGlow()->GetIntensity(), 0.0f);
    EXPECT_TRUE(sequence.IsShockwaveStarted());
    sequence.Begin(*m_vivizore);
    // The old glow ended and a fresh one begun (the pool hands the same object back): one glow, dark.
    ASSERT_NE(sequence.GetGlow(), nullptr);
    EXPECT_TRUE(sequence.GetGlow()->IsActive());
    EXPECT_EQ(sequence.GetGlow()->GetIntensity(), 0.0f);
    EXPECT_EQ(Active<ovEnergySuckCharacterGlow>().size(), 1u);
    EXPECT_EQ(sequence.GetElapsedTime(), 0.0f);
    EXPECT_FALSE(sequence.IsShockwaveStarted());
    // Another glow held elsewhere stays untouched.
    auto* other = ovScheduledObjectArchive_FindFreeObject<ovEnergySuckCharacterGlow>();
    ASSERT_NE(other, nullptr);
    other->Begin(*m_body, mlTransformIdentity);
    // Both glows of the pool are now in use. The sequence can find one again only by ending its
    // own first, and the count of two shows that it did so without touching the other.
    sequence.Begin(*m_vivizore);
    EXPECT_TRUE(other->IsActive());
    EXPECT_EQ(Active<ovEnergySuckCharacterGlow>().size(), 2u);
}

TEST_F(ovVivizorePowerupSequenceTest, WithoutAGlowNoBoltsAndWithoutAShockwaveOneTryOnly)
{
    // Forty segments are free, so the lack of bolts comes from the missing glow and not from an
    // empty pool.
    Pools(0, 0, 40);
    ovGame::SetStepTime(0.1f);
    ovVivizorePowerupSequence& sequence = Begin();
    EXPECT_EQ(sequence.GetGlow(), nullptr);
    while (sequence.IsActive())
        sequence.Update();
    EXPECT_TRUE(Active<Segment>().empty());
    // The flag is set although the pool had no shockwave to give: it records the try, not the
    // success.
    EXPECT_TRUE(sequence.IsShockwaveStarted());
}

TEST_F(ovVivizorePowerupSequenceTest, TheBoltsMiddleAlphaRisesWithTheStrength)
{
    // One segment for each case, which leaves none for the call after the loop.
    Pools(0, 0, 2);
    const struct
    {
        float strength;
        float alpha;
    } cases[] = {{0.5f, 0.15625f}, {0.0f, 0.0625f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.strength);
        ovStartVivizoreElectricityBolt2(c.strength, mlVector3D(0.0f, 0.0f, 0.0f));
        std::vector<Segment*> bolts = Active<Segment>();
        ASSERT_FALSE(bolts.empty());
        // Active lists in pool order, so the last entry is the bolt of this pass, the earlier one
        // still being in use.
        Segment* bolt = bolts.back();
        // The alpha is cut to a whole byte: 255 × 0.15625 = 39.8 gives 39, and 255 × 0.0625 = 15.9
        // gives 15. Even at strength 0 the middle is therefore not quite transparent.
        EXPECT_EQ(bolt->ColourAt(0.5f), static_cast<uint32_t>(255.0f * c.alpha) << 24 | 0x19FF19u);
        EXPECT_EQ(bolt->GetDuration(), 1.0f);
    }
    // No free segment: nothing.
    ovStartVivizoreElectricityBolt2(0.5f, mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Active<Segment>().size(), 2u);
}

TEST_F(ovVivizorePowerupSequenceTest, TheShockwaveRingsOpenAndFadeOverThreeQuartersOfASecond)
{
    ovVivizoreChargeShockwave shockwave;
    EXPECT_EQ(shockwave.m_ringCount, 4);
    EXPECT_EQ(shockwave.m_segments, 20);
    EXPECT_EQ(shockwave.m_textureRepeat.x, 3.0f);
    shockwave.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    // Half of the 0.75 s life, so a single update puts the rings at f = 0.5.
    ovGame::SetStepTime(0.375f);
    shockwave.Update();
    ASSERT_TRUE(shockwave.IsActive());
    // e 0.375, f 0.5: tilt (degrees), band width, inner radius, texture offset.
    const struct
    {
        float tilt;
        float band;
        float radius;
        float offset;
    } rings[] = {{22.5f, 1.125f, 0.4375f, 0.5625f},
                 {50.0f, 0.9375f, 0.4375f, -0.28125f},
                 {65.0f, 0.75f, 0.8125f, 0.28125f},
                 {77.5f, 0.5625f, 2.3125f, -0.5625f}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        // The table is in degrees and the member in radians: 22.5 × 0.017453292 is about 0.3927.
        EXPECT_NEAR(shockwave.m_tilt[i], rings[i].tilt * 0.017453292f, 1e-6f);
        EXPECT_NEAR(shockwave.m_bandWidth[i], rings[i].band, 1e-6f);
        EXPECT_NEAR(shockwave.m_radius[i], rings[i].radius, 1e-6f);
        EXPECT_NEAR(shockwave.m_textureOffset[i].x, rings[i].offset, 1e-6f);
        // Alpha 255 × 0.4 × (1 - 0.5), green.
        EXPECT_EQ(shockwave.m_colour[i], 51u << 24 | 0x2FFF2Fu);
    }
    // The second update reaches exactly 0.75: the alpha is 0 but the shockwave still counts as
    // active. It ends with the third, once the time is past its duration.
    shockwave.Update();
    EXPECT_TRUE(shockwave.IsActive());
    EXPECT_EQ(shockwave.m_colour[0], 0x002FFF2Fu);
    shockwave.Update();
    EXPECT_FALSE(shockwave.IsActive());
}
