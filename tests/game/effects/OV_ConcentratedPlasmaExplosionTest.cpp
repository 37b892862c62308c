// The concentrated plasma explosion on the recording device with its own pools: the controller's bolts
// and plaques, the escaping rays over their life, the final blast drawn in one frame, and a busy blast
// that does not keep the controller alive.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_ConcentratedPlasmaExplosion.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/effects/OV_Sprite.h"
#include "game/materials/OV_RenderStateBlock.h"

#include "shell/SH_Random.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace
{

using Ray = ovConcentratedPlasmaExplosionEscapingRayOfLight;
using Blast = ovConcentratedPlasmaExplosionFinalBlast;

// Steps the explosion by hand: a test begins an object, sets the global step time, calls Update
// and Render itself, then reads the pools or the primitives the device recorded. The fixture owns
// the archive from which the tests and the controller both draw their objects, so looking through
// a pool shows what the controller has started. The tests never update the archive as a whole, so
// a started bolt, plaque or ray set stays as it was begun unless a test moves or ends it. Step
// time is global, so it is saved before each test and put back after it.
class ovConcentratedPlasmaExplosionTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(0.25f);
        // The pool sizes matter to the tests. With one blast and one ray set, a second user finds
        // none free until the first has ended, while 40 bolts and 50 plaques leave room for the
        // twelve bolts and ten plaques that are counted exactly.
        const ovScheduledObjectDistribution table[] = {
            {&ovConcentratedPlasmaExplosion::CreationMethod, "ovConcentratedPlasmaExplosion", 1, nullptr},
            {&Blast::CreationMethod, "ovConcentratedPlasmaExplosionFinalBlast", 1, nullptr},
            {&Ray::CreationMethod, "ovConcentratedPlasmaExplosionEscapingRayOfLight", 1, nullptr},
            {&ovSimpleIndependentLightingStreamSegment::CreationMethod, "ovSimpleIndependentLightingStreamSegment", 40,
             nullptr},
            {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", 50, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
        BeginRender();
        Take();
    }
    void TearDown() override
    {
        // The pools are released before the base fixture is torn down, the reverse of the order in
        // which SetUp built them.
        m_archive.reset();
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }

    // Looks the pool up by T's own creation method, which is what makes the downcast valid. T has
    // to be one of the five types in the table, since the set is used without a null check. The
    // pointers stay owned by the archive.
    template <typename T>
    std::vector<T*> Active()
    {
        std::vector<T*> active;
        const ovScheduledObjectArchive::Set* set = m_archive->FindSet(&T::CreationMethod);
        for (ovScheduledObject* object : set->m_objects)
            if (object->IsActive())
                active.push_back(static_cast<T*>(object));
        return active;
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
    // Room for twenty sprites, so that the eight flashes a blast borrows can be told apart from a
    // pool that is simply used up.
    ovSpriteArchive m_sprites{20};
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovConcentratedPlasmaExplosionTest, EachStepThrowsThreeBoltsAndEveryOtherStepAPlaque)
{
    // A finer step than the fixture's 0.25, so four updates cover only about 0.13 s, far from the
    // end of the explosion's two seconds.
    ovGame::SetStepTime(1.0f / 30.0f);
    const mlVector3D at(4.0f, -2.0f, 7.0f);
    auto* plasma = ovScheduledObjectArchive_FindFreeObject<ovConcentratedPlasmaExplosion>();
    ASSERT_NE(plasma, nullptr);
    plasma->Begin(at, 1.0f);
    ASSERT_EQ(Active<Ray>().size(), 1u);
    EXPECT_EQ(Active<Ray>()[0]->GetLife(), 2.0f);
    EXPECT_EQ(Active<Ray>()[0]->GetScale(), 1.0f);

    const struct
    {
        size_t bolts;
        size_t plaques;
    } afterStep[] = {{3, 1}, {6, 1}, {9, 2}, {12, 2}};
    // The counts are running totals, because only the controller is updated and no bolt gets
    // older. Plaques appear on the first and third updates, which gives 1, 1, 2, 2.
    for (const auto& c : afterStep)
    {
        plasma->Update();
        EXPECT_EQ(Active<ovSimpleIndependentLightingStreamSegment>().size(), c.bolts);
        EXPECT_EQ(Active<ovIndependentPlaquard>().size(), c.plaques);
    }
    // At scale 1 the inner arcs start and end 3.5 from the centre, the outer 3.5 to 4.5 out; both
    // white, clear at their ends.
    for (ovSimpleIndependentLightingStreamSegment* bolt : Active<ovSimpleIndependentLightingStreamSegment>())
    {
        const int last = ovSimpleIndependentLightingStreamSegment::c_pointCount - 1;
        // Within the fast sine's error.
        EXPECT_NEAR((bolt->GetPoint(0).m_spine - at).Magnitude(), 3.5f, 2e-3f);
        EXPECT_NEAR((bolt->GetPoint(last).m_spine - at).Magnitude(), 3.5f, 2e-3f);
        // The outer points are scattered, so only their range can be checked, while the inner ones
        // above have one exact distance.
        for (int end : {0, last})
        {
            const float out = (bolt->GetPoint(end).m_edge - at).Magnitude();
            EXPECT_GE(out, 3.5f - 2e-3f);
            EXPECT_LE(out, 4.5f + 2e-3f);
        }
        EXPECT_EQ(bolt->ColourAt(0.0f), 0x00FFFFFFu);
        EXPECT_EQ(bolt->ColourAt(0.5f), 0xFFFFFFFFu);
        EXPECT_EQ(bolt->GetDuration(), 1.0f);
        EXPECT_EQ(bolt->GetStateBlock(), bolt->GetDefaultStateBlock());
    }
}

TEST_F(ovConcentratedPlasmaExplosionTest, RaysStartOneAfterAnotherGrowInAQuarterSecondAndFadeTogether)
{
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    Ray rays;
    ASSERT_NE(rays.GetStateBlock(), nullptr);
    EXPECT_FALSE(rays.GetStateBlock()->GetDepthWrite());
    rays.Begin(at, 1.0f, 2.0f, 4321);
    mlVector3D tip;
    // Starts at a value no ray is expected to give, so the colour check below proves that the call
    // wrote it.
    uint32_t colour = 1;
    // At 0 only ray 0, of no length and no alpha.
    ASSERT_TRUE(rays.Ray(0, tip, colour));
    EXPECT_EQ(tip.x, at.x);
    EXPECT_EQ(tip.z, at.z);
    EXPECT_EQ(colour, 0x007F7FFFu);
    EXPECT_FALSE(rays.Ray(1, tip, colour));
    rays.Render();
    EXPECT_EQ(m_device->m_primitives.size(), 1u);
    m_device->m_primitives.clear();

    // At L - 0.25 every ray has started; ray 0 is full grown, between 20 and 25 long.
    rays.SetElapsedTime(1.75f);
    ASSERT_TRUE(rays.Ray(63, tip, colour));
    rays.Render();
    EXPECT_EQ(m_device->m_primitives.size(), 64u);
    m_device->m_primitives.clear();
    ASSERT_TRUE(rays.Ray(0, tip, colour));
    const float length = (tip - at).Magnitude();
    EXPECT_GE(length, 20.0f);
    // With t = 1.75 / 2 = 0.875 the sum is 0.5 × 0.234375 × 255 = 29.88, cut to 29. It has no
    // flicker factor, as no update has changed the flicker yet; at 0.5 the same sum gives 14.94,
    // cut to 14.
    EXPECT_LE(length, 25.0f);
    // Alpha 0.5 × (1 - t²) × 255 × g × flicker.
    EXPECT_EQ(colour >> 24, static_cast<uint32_t>(0.5f * (1.0f - 0.875f * 0.875f) * 255.0f));
    rays.SetFlicker(0.5f);
    ASSERT_TRUE(rays.Ray(0, tip, colour));
    EXPECT_EQ(colour >> 24, static_cast<uint32_t>(0.5f * (1.0f - 0.875f * 0.875f) * 255.0f * 0.5f));
    // The same seed draws the same rays.
    Ray again;
    // This second set keeps its starting flicker while the first is at 0.5, so only the tips are
    // compared and not the colours.
    again.Begin(at, 1.0f, 2.0f, 4321);
    again.SetElapsedTime(1.75f);
    mlVector3D other;
    ASSERT_TRUE(again.Ray(0, other, colour));
    EXPECT_EQ(other.x, tip.x);
    EXPECT_EQ(other.y, tip.y);
    // Updates flicker within 0.5..1 and end past the life.
    int steps = 0;
    // Back to the start, as the checks above left the time at 1.75. Eight steps of 0.25 then reach
    // exactly 2.0, which is not yet past the life, and the ninth ends it.
    rays.SetElapsedTime(0.0f);
    while (rays.IsActive())
    {
        rays.Update();
        ++steps;
        EXPECT_GE(rays.GetFlicker(), 0.5f);
        EXPECT_LE(rays.GetFlicker(), 1.0f);
    }
    EXPECT_EQ(steps, 9);
}

TEST_F(ovConcentratedPlasmaExplosionTest, TheBlastDrawsItsRingAndFlareInExactlyOneFrame)
{
    const mlVector3D at(0.0f, 1.0f, 2.0f);
    auto* blast = ovScheduledObjectArchive_FindFreeObject<Blast>();
    ASSERT_NE(blast, nullptr);
    blast->Begin(at, 1.0f, true);
    // Eight shock flashes on free sprites, ten plaques.
    int lent = 0;
    // Counts loans over the whole archive rather than asking the blast, so a flash that failed to
    // get a sprite would show.
    for (int32_t i = 0; i < m_sprites.GetCount(); ++i)
        lent += m_sprites.IsLent(i) ? 1 : 0;
    EXPECT_EQ(lent, 8);
    EXPECT_EQ(Active<ovIndependentPlaquard>().size(), 10u);
    EXPECT_EQ(blast->GetFlash(7).m_duration, 1.85f);
    EXPECT_EQ(blast->GetFlash(6).m_startColor.a, 0.45f);
    EXPECT_EQ(blast->GetFlash(0).m_endRadius, 16.0f);

    // Three steps of 0.04 give ages 0.04, 0.08 and 0.12. The third passes 0.1 and ends the blast,
    // so the loop leaves after three frames and its limit of four only guards against a blast that
    // never ends.
    ovGame::SetStepTime(0.04f);
    std::vector<size_t> drawn;
    for (int frame = 0; frame < 4 && blast->IsActive(); ++frame)
    {
        blast->Render();
        drawn.push_back(m_device->m_primitives.size());
        if (m_device->m_primitives.size() == 51)
        {
            // Fifty rays in the screen plane (x constant for this camera: the bands' sides turn a
            // little towards the camera), 15 to 30 out; then the flare.
            for (int i = 0; i < 50; ++i)
            {
                const std::vector<spPrimitiveVertex>& v = m_device->m_primitives[i].vertices;
                EXPECT_EQ(v[0].colour, 0x5F7FCFFFu);
                // Each ray is a band of four vertices, with 0 and 2 at one end and 1 and 3 at the
                // other. Averaging each pair cancels the band's width and leaves its centre line.
                const mlVector3D root(0.5f * (v[0].x + v[2].x), 0.5f * (v[0].y + v[2].y), 0.5f * (v[0].z + v[2].z));
                const mlVector3D end(0.5f * (v[1].x + v[3].x), 0.5f * (v[1].y + v[3].y), 0.5f * (v[1].z + v[3].z));
                EXPECT_NEAR(root.x, at.x, 1e-3f);
                EXPECT_NEAR(end.x, at.x, 1e-3f);
                // Takes the farther of the two ends, so the check does not depend on which end the
                // band is drawn from.
                const float reach = std::max((end - at).Magnitude(), (root - at).Magnitude());
                EXPECT_GE(reach, 15.0f - 1e-3f);
                EXPECT_LE(reach, 30.0f + 1e-3f);
            }
            EXPECT_EQ(m_device->m_primitives[50].vertices[0].colour, 0x6F7FCFFFu);
            EXPECT_EQ(Take().back(), "SetRenderOption 7 1");
        }
        // Cleared every frame, so each entry in the list counts one frame's primitives and not a
        // running total.
        m_device->m_primitives.clear();
        blast->Update();
    }
    // Nothing before its first update, the ring in the frame after it, nothing later; over past 0.1 s.
    EXPECT_EQ(drawn, (std::vector<size_t>{0, 51, 0}));
    EXPECT_FALSE(blast->IsActive());

    // An invisible blast never draws.
    blast->Begin(at, 1.0f, false);
    // One update brings the blast to the frame in which a visible one drew its 51 primitives, so
    // the empty list comes from the flag and not from the age.
    blast->Update();
    blast->Render();
    EXPECT_TRUE(m_device->m_primitives.empty());
    blast->End();
}

TEST_F(ovConcentratedPlasmaExplosionTest, ABusyBlastStillEndsTheControllerAfterTwoSeconds)
{
    for (bool busy : {false, true})
    {
        SCOPED_TRACE(busy);
        // Finding an object does not reserve it: in the first pass the controller goes on to start
        // this same blast, which the checks below read through this pointer.
        auto* blast = ovScheduledObjectArchive_FindFreeObject<Blast>();
        ASSERT_NE(blast, nullptr);
        if (busy)
            blast->Begin(mlVector3D(9.0f, 9.0f, 9.0f), 2.0f, false);
        auto* plasma = ovScheduledObjectArchive_FindFreeObject<ovConcentratedPlasmaExplosion>();
        ASSERT_NE(plasma, nullptr);
        plasma->Begin(mlVector3D(1.0f, 1.0f, 1.0f), 1.0f);
        int steps = 0;
        // There is no limit on this loop, so a controller that waited for the busy blast would
        // hang the test instead of failing it.
        while (plasma->IsActive())
        {
            plasma->Update();
            ++steps;
        }
        // Eight steps of 0.25 reach exactly 2.0, not past it.
        EXPECT_EQ(steps, 9);
        ASSERT_EQ(Active<Blast>().size(), 1u);
        // A busy blast must keep its own settings: still invisible and still at 9, not moved to
        // the controller's 1.
        EXPECT_EQ(blast->IsVisible(), !busy);
        EXPECT_EQ(blast->GetPosition().x, busy ? 9.0f : 1.0f);
        // Both pools hold a single object, so without these calls the second pass would find no
        // free blast and fail its first assertion.
        blast->End();
        for (Ray* rays : Active<Ray>())
            rays->End();
    }
}

TEST_F(ovConcentratedPlasmaExplosionTest, TheBlastWithoutARenderingInfoIsFatal)
{
    Blast blast;
    blast.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f, true);
    // The blast is begun while rendering is still set up, so the only thing lacking at the draw is
    // the rendering info.
    EndRender();
    // The statement runs in a child process, so this process's blast is still active afterwards
    // and is ended below. It dies at age 0, where a visible blast draws nothing, so the info is
    // asked for even in an empty frame.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            blast.Render();
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
    blast.End();
}
