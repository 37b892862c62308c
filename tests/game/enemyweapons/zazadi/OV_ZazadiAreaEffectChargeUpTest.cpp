// The Zazadi area-effect charge-up in a scheduled-object archive of its pools (one sequence, one flash
// frame, five power-downs, the plasma segments and the ring plaques), steps of 1/30 s: the level's
// fade, the arcs, the intensity, the flash frame and power-down it leaves, the power-down's rings; and
// the flash frame's first drawn frame through the console device.

#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectChargeUp.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_LevelDetails.h"
#include "game/core/OV_LevelModel.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RenderStateBlock.h"

#include "shell/SH_Random.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace zazadiAreaEffectChargeUpTest
{

using ChargeUp = ovZazadiAreaEffectChargeUpSequence;
using FlashFrame = ovZazadiAreaEffectFlashFrame;
using PowerDown = ovZazadiAreaEffectPowerDown;

// Objects are stepped by hand here. The archive only supplies the pools, so an arc or plaque that
// a test does not update stays active, and differences between pool counts show how many were
// started in a step.
class ovZazadiAreaEffectChargeUpTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        // A fixed seed makes the random parts of the effects repeat from run to run.
        m_random.Seed(136);
        // The step time is global to the game, so it is saved here and put back in TearDown.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        // Each row gives a maker, a name and a pool size. The segments must cover a whole
        // charge-up whose arcs are never stepped: 37 steps of four arcs make 148, which fits in
        // 160.
        const ovScheduledObjectDistribution table[] = {
            {&ChargeUp::CreationMethod, "ovZazadiAreaEffectChargeUpSequence", 1, nullptr},
            {&FlashFrame::CreationMethod, "ovZazadiAreaEffectFlashFrame", 1, nullptr},
            {&PowerDown::CreationMethod, "ovZazadiAreaEffectPowerDown", 5, nullptr},
            {&ovSimpleIndependentLightingStreamSegment::CreationMethod,
             "ovSimpleIndependentLightingStreamSegment", 160, nullptr},
            {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", 400, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
        m_level = std::make_unique<ovLevelModel>(&m_details);
    }
    void TearDown() override
    {
        // The level goes before the archive, the reverse of SetUp, and both go before the step
        // time and the base fixture are restored.
        m_level.reset();
        m_archive.reset();
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }

    // Collects the active objects of one pool in the pool's order. The cast is valid because a set
    // holds what T's own CreationMethod made; T has to be one of the types in the table.
    template <typename T>
    std::vector<T*> Active() const
    {
        std::vector<T*> active;
        for (ovScheduledObject* object : m_archive->FindSet(&T::CreationMethod)->m_objects)
            if (object->IsActive())
                active.push_back(static_cast<T*>(object));
        return active;
    }
    // The pool has a single sequence, so an earlier one must have ended before this is called
    // again. The archive keeps ownership of the object behind the reference.
    ChargeUp& Begin()
    {
        ChargeUp* sequence = ovScheduledObjectArchive_FindFreeObject<ChargeUp>();
        EXPECT_NE(sequence, nullptr);
        sequence->Begin(mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity, 1.0f);
        return *sequence;
    }
    // The sequence and the level stepped together until the sequence ends; the steps taken.
    int RunOut(ChargeUp& sequence)
    {
        // Neither the flash frame nor the power-downs are stepped here, so they stay as the
        // sequence left them. The cap of 100 steps keeps a sequence that never ends from hanging
        // the test.
        int steps = 0;
        while (sequence.IsActive() && steps < 100)
        {
            m_level->Update();
            sequence.Update();
            ++steps;
        }
        return steps;
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    ovLevelDetails m_details;
    // Declared after m_details, whose address it is given, so the details are destroyed later than
    // the level.
    std::unique_ptr<ovLevelModel> m_level;
    float m_savedStep = 0.0f;
};

TEST_F(ovZazadiAreaEffectChargeUpTest, TheLevelFadesToHalfOverASecondAndBackAtOnceAtTheEnd)
{
    // Both ways of stopping early must restore the level: ending the sequence itself, and ending
    // everything through the archive.
    for (bool throughArchive : {false, true})
    {
        m_level->Reset();
        ChargeUp& sequence = Begin();
        // No lighting: no light, and the level dims all the same.
        EXPECT_FALSE(sequence.HasLight());
        // Fifteen steps are 0.5 s, half of the one-second fade from 1 to 0.5, which puts the level
        // at 0.75.
        for (int i = 0; i < 15; ++i)
        {
            m_level->Update();
            sequence.Update();
        }
        EXPECT_NEAR(m_level->GetFadeValue(), 0.75f, 1e-4f);
        if (throughArchive)
            m_archive->EndAll();
        else
            sequence.End();
        EXPECT_FALSE(sequence.IsActive());
        // Compared exactly and without another level update, so the brightness must jump back
        // inside the end call and not fade up.
        EXPECT_EQ(m_level->GetFadeValue(), 1.0f) << throughArchive;
    }
}

TEST_F(ovZazadiAreaEffectChargeUpTest, FourArcsAStepUntilAQuarterPastOneAndTheIntensityGrowsLinearly)
{
    ChargeUp& sequence = Begin();
    size_t arcs = 0;
    for (int step = 1; step <= 40; ++step)
    {
        sequence.Update();
        // The pool total less the previous total gives the arcs of this step, as no arc ends in
        // between.
        const size_t now = Active<ovSimpleIndependentLightingStreamSegment>().size();
        // The time is read after the update. Step 37 stands at 1.233 s and still adds four arcs;
        // step 38 at 1.267 s adds none.
        EXPECT_EQ(now - arcs, sequence.GetTime() < 1.25f ? 4u : 0u) << step;
        arcs = now;
        EXPECT_NEAR(sequence.GetIntensity(), sequence.GetTime() / 1.6f, 1e-5f);
        // Step 24 is 0.8 s, half of 1.6 s, so the intensity is checked once against a plain number
        // as well as against the formula.
        if (step == 24)
        {
            EXPECT_NEAR(sequence.GetIntensity(), 0.5f, 1e-4f);
        }
    }
}

TEST_F(ovZazadiAreaEffectChargeUpTest, PastOnePointSixTheFlashFrameAndPowerDownStartAndTheSequenceEnds)
{
    ChargeUp& sequence = Begin();
    float before = 0.0f;
    while (sequence.IsActive())
    {
        // Keeps the time before the last update, so the end can be bracketed below. 1.6 s is
        // exactly 48 steps, and whether the summed time passes it at step 48 or 49 is a matter of
        // rounding.
        before = sequence.GetTime();
        sequence.Update();
        // Holds in each step: no flash frame while the sequence runs, and one in the very step
        // that ends it.
        EXPECT_EQ(Active<FlashFrame>().empty(), sequence.IsActive());
    }
    EXPECT_LE(before, 1.6f);
    EXPECT_GT(sequence.GetTime(), 1.6f);
    ASSERT_EQ(Active<PowerDown>().size(), 1u);
    EXPECT_EQ(Active<PowerDown>()[0]->GetDuration(), 1.0f);
    EXPECT_FALSE(Active<PowerDown>()[0]->IsImpact());
    FlashFrame& flash = *Active<FlashFrame>()[0];
    EXPECT_EQ(flash.GetFrameCount(), 0);
    EXPECT_EQ(flash.GetPosition().y, 2.0f);

    // A second charge-up ending while the one flash frame runs gets no flash, only its power-down.
    flash.Update();
    ChargeUp& second = Begin();
    RunOut(second);
    EXPECT_EQ(flash.GetFrameCount(), 1);
    // The first power-down was never stepped and is therefore still active beside the second.
    EXPECT_EQ(Active<PowerDown>().size(), 2u);
    // Five more updates after the one above make six in all, by which the flash must have ended.
    for (int i = 1; i < 6; ++i)
        flash.Update();
    EXPECT_FALSE(flash.IsActive());
}

TEST_F(ovZazadiAreaEffectChargeUpTest, PowerDownRingsFallByQuarterOrStayAtTwoForAnImpact)
{
    struct Case
    {
        float duration;
        bool impact;
        int firstRings;
        int lastRings;
        int unused;
    };
    for (const Case& c : {Case{1.0f, false, 5, 2, 0}, Case{1.25f, true, 2, 2, 0}})
    {
        // The first step whose summed time passes the duration.
        float summed = 0.0f;
        // Found by adding the same float steps as the game does, not by dividing, so rounding
        // falls the same way. For 1.25 s it is step 38, since 37.5 steps fit.
        int endStep = 0;
        while (summed <= c.duration)
        {
            summed += 1.0f / 30.0f;
            ++endStep;
        }
        PowerDown* powerDown = ovScheduledObjectArchive_FindFreeObject<PowerDown>();
        ASSERT_NE(powerDown, nullptr);
        powerDown->Begin(mlVector3D(0.0f, 0.0f, 0.5f), c.duration, c.impact, 1.0f);
        // Rings come only in the first three quarters: 0.75 s of 1 s, or 0.9375 s of 1.25 s.
        EXPECT_EQ(powerDown->GetEmissionEnd(), 0.75f * c.duration);
        size_t plaques = Active<ovIndependentPlaquard>().size();
        std::vector<int> rings;
        int steps = 0;
        while (powerDown->IsActive() && steps < 100)
        {
            powerDown->Update();
            ++steps;
            const size_t now = Active<ovIndependentPlaquard>().size();
            rings.push_back(static_cast<int>(now - plaques));
            plaques = now;
        }
        EXPECT_EQ(steps, endStep) << c.impact;
        EXPECT_EQ(rings.front(), c.firstRings);
        const float emission = 0.75f * c.duration;
        for (size_t i = 0; i < rings.size(); ++i)
        {
            const float t = static_cast<float>(i + 1) / 30.0f;
            // Times within 1e-4 of the emission's end are left unchecked because rounding could
            // decide them. With these durations the end falls at steps 22.5 and 28.125, so no step
            // lands there.
            if (t < emission - 1e-4f)
            {
                // Which quarter of the emission the step is in, from 0 to 3. For the 1 s case,
                // step 5 gives 0.89, so quarter 0 and five rings; step 6 gives 1.07, so quarter 1
                // and four rings.
                const int quarter = static_cast<int>(4.0f * t / emission);
                EXPECT_EQ(rings[i], c.impact ? 2 : 5 - quarter) << i;
            }
            else if (t > emission + 1e-4f)
            {
                EXPECT_EQ(rings[i], 0) << i;
            }
        }
        // An index safely inside the last quarter: 22.5 is cut to 22, less 2 is 20, which is step
        // 21.
        EXPECT_EQ(rings[static_cast<size_t>(emission * 30.0f) - 2], c.lastRings);
        // Frees the plaques still active, so the next case starts with its pools empty.
        m_archive->EndAll();
    }
}

using ovZazadiAreaEffectChargeUpPictureTest = ovTest::ScenePictureFixture;

TEST_F(ovZazadiAreaEffectChargeUpPictureTest, TheFlashFramesFirstDrawnFrameIsWhiteOverTheWholeScreen)
{
    shRandom random;
    ovRegulatedRenderStateEnvironment environment;
    FlashFrame flash;
    flash.Start(mlVector3D(0.0f, 0.0f, 0.0f));
    // The first update brings the frame count to 1, and that is the frame drawn below.
    flash.Update();
    ASSERT_EQ(flash.GetFrameCount(), 1);
    auto picture = Draw([&] { flash.Render(); });
    // The device's full white: an opaque white quad over the screen.
    ovRenderStateBlockBuilder builder;
    // Opaque and without a texture, so the quad's white reaches the picture unmixed and can serve
    // as the reference.
    builder.QuickSetup(nullptr, spMaterialDefault, spPixelBlendMode_Opaque, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, false, false);
    const std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> opaque(builder.Build());
    auto white = Draw(
        [&]
        {
            const auto w = static_cast<float>(picture->width);
            const auto h = static_cast<float>(picture->height);
            // Strip order in screen pixels: top left, top right, bottom left, bottom right.
            spPrimitiveVertex quad[4] = {{0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f},
                                         {w, 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f},
                                         {0.0f, h, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f},
                                         {w, h, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f}};
            const ovPrimitiveRenderer renderer(opaque.get());
            renderer(spRenderPrimitive_PretransformedStrip, quad, 4);
        });
    // The reference comes from the device itself instead of a fixed 0xFFFFFF, as its full white
    // may be lower. The top byte is masked off here and in the comparison.
    const uint32_t full = white->At(picture->width / 2, picture->height / 2) & 0xFFFFFFu;
    // Guards the comparison: if both pictures came out black they would match, and this check
    // would still fail.
    EXPECT_GE(full & 0xFFu, 0x80u);
    // Nine samples from the edges and the inside, so a flash that covers only part of the screen
    // is noticed.
    for (int y : {0, picture->height / 2, picture->height - 2})
        for (int x : {0, picture->width / 3, picture->width - 1})
            EXPECT_EQ(picture->At(x, y) & 0xFFFFFFu, full) << x << ", " << y;
}

} // namespace zazadiAreaEffectChargeUpTest
