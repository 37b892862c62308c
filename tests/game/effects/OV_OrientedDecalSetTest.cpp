// Decal sets: where new decals are stored when full, what Render draws (corners, fading alpha, the
// trimming of faded decals), burn marks, slime splats that merge and are stood in, footprints, and the
// shoe sole that picks gloop up and lays footprints; then decals drawn through a whole console device
// and the GS model, fading with their age, and a footprint along the foot.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/effects/OV_ShoeSole.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/ML_Quaternion.h"
#include "support/SP_Color.h"

#include <cmath>
#include <set>

namespace orientedDecalSetTest
{

using SetDecal = ovOrientedDecalSet::Decal;

class ovOrientedDecalSetTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        ovGame::SetStepTime(0.25f);
        m_random.Seed(1234);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(1.0f / 30.0f);
        PrimitiveFixture::TearDown();
    }

    // Seeds the sequence so that the next draw, a splat's sound draw, stays at or below 0.94: the splat
    // sound needs the game's sound list, which these tests do not load.
    void Quiet()
    {
        for (;; ++m_seed)
        {
            m_random.Seed(m_seed);
            if (ovBehaviourDraw() <= 0.94f)
                break;
        }
        m_random.Seed(m_seed++);
    }
    void Splat(ovParticleEmitterBehaviour_SlimeSplatterSet& set, const mlVector3D& position, const spColor& colour,
               float size, bool merge)
    {
        Quiet();
        set.Splatter(position, mlVector3D(0, 0, 1), colour, size, merge);
    }

    // The set's clock moved on by whole steps of 0.25 s.
    static void Advance(ovOrientedDecalSet& set, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.25f + 0.5f); ++i)
            set.Update();
    }
    static SetDecal DecalMark(float birth, uint32_t colour = 0x123456u, const mlVector3D& centre = {0, 0, 0})
    {
        return SetDecal{centre, mlVector3D(1, 0, 0), mlVector3D(0, 2, 0), birth, colour};
    }
    const std::vector<std::vector<ovTest::StreamVertex>>& Quads() const { return m_device->m_recorder.m_strips; }
    // The alpha byte of a drawn quad (its native form halves it).
    int Alpha(size_t quad) const { return static_cast<int>(Quads()[quad][0].nativeColour >> 24) * 2; }

    shGameConfig m_config;
    shRandom m_random;
    uint32_t m_seed = 1;
    ovRegulatedRenderStateEnvironment m_environment;
};

// A set with the base rules, begun.
struct PlainDecalSet : ovOrientedDecalSet
{
    explicit PlainDecalSet(int capacity) : ovOrientedDecalSet(capacity) { Begin(); }
};

} // namespace orientedDecalSetTest

using namespace orientedDecalSetTest;

TEST_F(ovOrientedDecalSetTest, AFullEvenSetOverwritesEverySecondEntryAndKeepsTheOthers)
{
    PlainDecalSet set(4);
    for (uint32_t i = 0; i < 4; ++i)
        set.AddDecal(DecalMark(0.0f, i));
    EXPECT_EQ(set.GetUsedCount(), 4);
    EXPECT_EQ(set.GetLastIndex(), 3);
    const int written[] = {1, 3, 1, 3, 1};
    for (uint32_t i = 0; i < 5; ++i)
    {
        set.AddDecal(DecalMark(0.0f, 100 + i));
        EXPECT_EQ(set.GetLastIndex(), written[i]) << i;
    }
    EXPECT_EQ(set.GetDecal(0).m_color, 0u);
    EXPECT_EQ(set.GetDecal(2).m_color, 2u);
    EXPECT_EQ(set.GetDecal(1).m_color, 104u);
    EXPECT_EQ(set.GetDecal(3).m_color, 103u);
}

TEST_F(ovOrientedDecalSetTest, ASetOfOneEntryOverwritesItAndASetOfNoneKeepsNothing)
{
    PlainDecalSet one(1);
    for (uint32_t i = 0; i < 4; ++i)
    {
        one.AddDecal(DecalMark(0.0f, i));
        EXPECT_EQ(one.GetLastIndex(), 0) << i;
        EXPECT_EQ(one.GetDecal(0).m_color, i) << i;
    }
    EXPECT_EQ(one.GetUsedCount(), 1);
    PlainDecalSet none(0);
    none.AddDecal(DecalMark(0.0f));
    EXPECT_EQ(none.GetUsedCount(), 0);
    EXPECT_EQ(none.GetLastIndex(), 0);
    none.Render();
    EXPECT_TRUE(Quads().empty());
}

TEST_F(ovOrientedDecalSetTest, AFullLaserSetKeepsAboutHalfTheNewMarksOneOrTwoEntriesOn)
{
    ovParticleEmitterBehaviour_LaserBurnSet set;
    set.Begin();
    for (int i = 0; i < 100; ++i)
        set.Burn(mlVector3D(0, 0, 0), mlVector3D(0, 0, 1), 0.3f);
    int kept = 0;
    int single = 0;
    for (int i = 0; i < 1000; ++i)
    {
        const int before = set.GetLastIndex();
        set.Burn(mlVector3D(0, 0, 0), mlVector3D(0, 0, 1), 0.3f);
        const int step = (set.GetLastIndex() - before + 100) % 100;
        kept += step != 0 ? 1 : 0;
        single += step == 1 ? 1 : 0;
        ASSERT_TRUE(step == 0 || step == 1 || step == 2) << step;
    }
    EXPECT_NEAR(kept, 500, 60);
    // Single steps at the chance 0.25.
    EXPECT_NEAR(static_cast<float>(single) / static_cast<float>(kept), 0.25f, 0.06f);
    EXPECT_EQ(set.GetUsedCount(), 100);
}

TEST_F(ovOrientedDecalSetTest, RenderDrawsEachLiveDecalFadingAndGivesUpFadedOnesAtTheEnd)
{
    PlainDecalSet set(8);
    set.SetDecalLifeTime(2.0f);
    set.AddDecal(DecalMark(0.0f, 0xFF204080u, mlVector3D(1, 2, 3)));
    Advance(set, 1.0f);
    set.AddDecal(DecalMark(set.GetTime(), 0x00112233u));
    set.AddDecal(DecalMark(-5.0f)); // long faded
    set.Render();
    ASSERT_EQ(Quads().size(), 2u);
    // Corners centre -A -B, +A -B, -A +B, +A +B, default texture coordinates.
    ovTest::ExpectCorners(Quads()[0], {{0, 0, 3, 0, 0}, {2, 0, 3, 1, 0}, {0, 4, 3, 0, 1}, {2, 4, 3, 1, 1}});
    // t = 1/2: alpha 255 x 3/4 over the decal's red, green and blue.
    EXPECT_EQ(Quads()[0][0].nativeColour, ovNativeColour(0xBF204080u));
    EXPECT_EQ(Quads()[1][0].nativeColour, ovNativeColour(0xFF112233u));
    EXPECT_EQ(set.GetUsedCount(), 2);

    // Age equal to the lifetime: still drawn, with alpha 0.
    Advance(set, 1.0f);
    m_device->m_recorder.m_strips.clear();
    set.Render();
    ASSERT_EQ(Quads().size(), 2u);
    EXPECT_EQ(Alpha(0), 0);
    EXPECT_EQ(set.GetUsedCount(), 2);

    // The first faded before a live one keeps its entry and is skipped.
    Advance(set, 0.25f);
    m_device->m_recorder.m_strips.clear();
    set.Render();
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_EQ(Quads()[0][0].nativeColour & 0xFFFFFFu, ovNativeColour(0x00112233u));
    EXPECT_EQ(set.GetUsedCount(), 2);

    // All faded: nothing left, and the next decal goes to entry 0.
    Advance(set, 1.0f);
    m_device->m_recorder.m_strips.clear();
    set.Render();
    EXPECT_TRUE(Quads().empty());
    EXPECT_EQ(set.GetUsedCount(), 0);
    set.AddDecal(DecalMark(set.GetTime(), 7u));
    EXPECT_EQ(set.GetLastIndex(), 0);
    EXPECT_EQ(set.GetDecal(0).m_color, 7u);
    // The depth write is given back.
}

TEST_F(ovOrientedDecalSetTest, BeginForgetsEveryDecalAndRestartsTheClock)
{
    PlainDecalSet set(4);
    Advance(set, 2.0f);
    set.AddDecal(DecalMark(set.GetTime()));
    set.AddDecal(DecalMark(set.GetTime()));
    set.Begin();
    EXPECT_EQ(set.GetUsedCount(), 0);
    EXPECT_EQ(set.GetTime(), 0.0f);
    set.Render();
    EXPECT_TRUE(Quads().empty());
    set.AddDecal(DecalMark(0.0f));
    EXPECT_EQ(set.GetLastIndex(), 0);
}

TEST_F(ovOrientedDecalSetTest, ABurnMarkIsAWhiteSquareOfTheSizeFlatOnTheSurface)
{
    ovParticleEmitterBehaviour_LaserBurnSet set;
    set.Begin();
    Advance(set, 1.5f);
    const mlVector3D normal(0.0f, 0.6f, 0.8f);
    set.Burn(mlVector3D(1, 2, 3), normal, 0.3f);
    set.Burn(mlVector3D(1, 2, 3), normal, 0.3f);
    ASSERT_EQ(set.GetUsedCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const SetDecal& d = set.GetDecal(i);
        EXPECT_EQ(d.m_centre.x, 1.0f);
        EXPECT_EQ(d.m_birthTime, 1.5f);
        EXPECT_EQ(d.m_color, 0xFFFFFFu);
        EXPECT_NEAR(d.m_axisA.Magnitude(), 0.3f, 5e-4f);
        EXPECT_NEAR(d.m_axisB.Magnitude(), 0.3f, 5e-4f);
        EXPECT_NEAR(d.m_axisA * d.m_axisB, 0.0f, 2e-4f);
        EXPECT_NEAR(d.m_axisA * normal, 0.0f, 1e-5f);
        EXPECT_NEAR(d.m_axisB * normal, 0.0f, 1e-5f);
    }
    // Turned by a random angle each.
    EXPECT_GT((set.GetDecal(0).m_axisA - set.GetDecal(1).m_axisA).Magnitude(), 1e-3f);
    EXPECT_EQ(set.GetStateBlock()->GetPixelBlendMode(), spPixelBlendMode_Alpha);
    EXPECT_FALSE(set.GetStateBlock()->GetDepthWrite());
}

TEST_F(ovOrientedDecalSetTest, PlasmaBurnsFlickerBetweenHalfAndAllOfTheirHalfAlpha)
{
    ovParticleEmitterBehaviour_PlasmaBurnSet set;
    set.Begin();
    set.AddDecal(DecalMark(0.0f));
    Advance(set, 5.0f);
    // t = 1/2: 255 x 3/4 x 0.5 x f, f in [0.5, 1].
    const int high = static_cast<int>(255.0f * 0.75f * 0.5f);
    const int low = static_cast<int>(255.0f * 0.75f * 0.5f * 0.5f);
    std::set<int> seen;
    for (int frame = 0; frame < 50; ++frame)
    {
        m_device->m_recorder.m_strips.clear();
        set.Render();
        ASSERT_EQ(Quads().size(), 1u);
        const int alpha = Alpha(0);
        EXPECT_GE(alpha, low - 1);
        EXPECT_LE(alpha, high);
        seen.insert(alpha);
    }
    EXPECT_GT(seen.size(), 10u);
    EXPECT_EQ(set.GetStateBlock()->GetPixelBlendMode(), spPixelBlendMode_AddAlpha);
}

TEST_F(ovOrientedDecalSetTest, ASplatMergesIntoTheNearestEntryHalvingItsAgeAndAveragingItsColour)
{
    ovParticleEmitterBehaviour_SlimeSplatterSet set;
    set.Begin();
    Advance(set, 4.0f);
    Splat(set, mlVector3D(0, 0, 0), spColor(1.0f, 0.5f, 0.0f, 1.0f), 1.0f, false);
    ASSERT_EQ(set.GetUsedCount(), 1);
    const SetDecal first = set.GetDecal(0);
    // A new splat: radius 0.3 x size, alpha byte 0, born up to 2 s either side of the clock.
    EXPECT_NEAR((first.m_axisA + first.m_axisB).Magnitude(), 0.3f, 5e-4f);
    EXPECT_EQ(first.m_color, 0x00FF7F00u);
    EXPECT_LE(std::fabs(first.m_birthTime - 4.0f), 2.0f);

    Advance(set, 2.0f);
    Splat(set, mlVector3D(0.2f, 0, 0), spColor(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, true);
    ASSERT_EQ(set.GetUsedCount(), 1);
    const SetDecal& merged = set.GetDecal(0);
    EXPECT_NEAR(merged.m_birthTime, first.m_birthTime + 0.5f * (6.0f - first.m_birthTime), 1e-5f);
    // The radius stored, grown: the axes come from the fast sine, so the first radius is 0.3 within 5e-4.
    const float e = (first.m_axisA + first.m_axisB).Magnitude();
    EXPECT_NEAR((merged.m_axisA + merged.m_axisB).Magnitude(), 1.05f * std::sqrt(e * e + 0.09f), 1e-5f);
    // Each byte half-way: alpha 0 -> 127, red 255 -> 127, green 127 -> 63, blue 0 -> 127.
    EXPECT_EQ(merged.m_color, 0x7F7F3F7Fu);

    // Too far from it: a new entry.
    Splat(set, mlVector3D(5, 0, 0), spColor(1, 1, 1, 1), 1.0f, true);
    EXPECT_EQ(set.GetUsedCount(), 2);
    // Without merge: a new one even on the spot.
    Splat(set, mlVector3D(0, 0, 0), spColor(1, 1, 1, 1), 1.0f, false);
    EXPECT_EQ(set.GetUsedCount(), 3);
}

TEST_F(ovOrientedDecalSetTest, ASplatMergesIntoTheFirstNearestEntryWithinReachInXOnly)
{
    ovParticleEmitterBehaviour_SlimeSplatterSet set;
    set.Begin();
    const spColor white(1, 1, 1, 1);
    // Entry 2 is a wide splat of radius 3; entries 5 and 6 lie as near as each other to the origin.
    const struct
    {
        mlVector3D centre;
        float size;
    } entries[] = {{{0, 10, 0}, 1}, {{0, -10, 0}, 1}, {{2, 20, 0}, 10}, {{30, 0, 0}, 1},
                   {{40, 0, 0}, 1}, {{0, 0.4f, 0}, 1}, {{0, -0.4f, 0}, 1}};
    for (const auto& entry : entries)
        Splat(set, entry.centre, white, entry.size, false);
    ASSERT_EQ(set.GetUsedCount(), 7);
    const auto radius = [&set](int i) { return (set.GetDecal(i).m_axisA + set.GetDecal(i).m_axisB).Magnitude(); };

    // The first of the two nearest takes it.
    Splat(set, mlVector3D(0, 0, 0), white, 1.0f, true);
    EXPECT_EQ(set.GetUsedCount(), 7);
    EXPECT_GT(radius(5), 0.35f);
    EXPECT_NEAR(radius(6), 0.3f, 5e-4f);
    // 2 in x from the wide splat: past the reach of 1.55, so not merged although within its radius.
    Splat(set, mlVector3D(0, 20, 0), white, 1.0f, true);
    EXPECT_EQ(set.GetUsedCount(), 8);
    EXPECT_NEAR(radius(2), 3.0f, 2e-3f);
    // 1 in x: merged, up to the largest radius.
    Splat(set, mlVector3D(1, 20, 0), white, 1.0f, true);
    EXPECT_EQ(set.GetUsedCount(), 8);
    EXPECT_NEAR(radius(2), 1.25f, 1e-4f);

    // Entries past the used count are not looked at, whatever they held before Begin.
    set.Begin();
    Splat(set, mlVector3D(0, 10, 0), white, 1.0f, false);
    Splat(set, mlVector3D(0, 0.1f, 0), white, 1.0f, true);
    EXPECT_EQ(set.GetUsedCount(), 2);
}

TEST_F(ovOrientedDecalSetTest, AMergedSplatNeverPassesRadius1Point25AndAFadedEntryIsMergedInto)
{
    ovParticleEmitterBehaviour_SlimeSplatterSet set;
    set.Begin();
    Splat(set, mlVector3D(0, 0, 0), spColor(1, 1, 1, 1), 2.0f, false);
    for (int i = 0; i < 20; ++i)
    {
        Splat(set, mlVector3D(0.1f, 0, 0), spColor(1, 1, 1, 1), 3.0f, true);
        const SetDecal& d = set.GetDecal(0);
        ASSERT_LE((d.m_axisA + d.m_axisB).Magnitude(), 1.25f + 1e-5f) << i;
    }
    EXPECT_EQ(set.GetUsedCount(), 1);
    EXPECT_NEAR((set.GetDecal(0).m_axisA + set.GetDecal(0).m_axisB).Magnitude(), 1.25f, 1e-4f);

    // Faded at 2.5 lifetimes: merged into, and still faded at half that age.
    Advance(set, 25.0f + set.GetDecal(0).m_birthTime);
    uint32_t colour = 0;
    EXPECT_EQ(set.AmountOfSplatterUnderfoot(mlVector3D(0, 0, 0), colour), 0.0f);
    const float birth = set.GetDecal(0).m_birthTime;
    Splat(set, mlVector3D(0, 0, 0), spColor(1, 1, 1, 1), 1.0f, true);
    EXPECT_EQ(set.GetUsedCount(), 1);
    EXPECT_NEAR(set.GetDecal(0).m_birthTime, birth + 0.5f * (set.GetTime() - birth), 1e-4f);
    EXPECT_EQ(set.AmountOfSplatterUnderfoot(mlVector3D(0, 0, 0), colour), 0.0f);
}

TEST_F(ovOrientedDecalSetTest, ASplatIsUnderfootWithinAQuarterInHeightAndInsideItsDisc)
{
    ovParticleEmitterBehaviour_SlimeSplatterSet set;
    set.Begin();
    Advance(set, 4.0f);
    // Size 2: radius 0.6, |A|^2 = 0.18, so inside means a horizontal distance below 0.367.
    Splat(set, mlVector3D(1, 1, 0), spColor(0.0f, 1.0f, 0.0f, 1.0f), 2.0f, false);
    struct Case
    {
        mlVector3D foot;
        float expected;
    };
    const Case cases[] = {
        {{1, 1, 0}, 1.0f},      {{1.3f, 1, 0.1f}, 1.0f}, {{1.4f, 1, 0}, 0.0f}, {{1, 1, -0.2499f}, 1.0f},
        {{1, 1, 0.2499f}, 1.0f}, {{1, 1, 0.25f}, 0.0f},   {{1, 1, -0.25f}, 0.0f}, {{1, 1, 3}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.foot.x << " " << c.foot.z);
        uint32_t colour = 0xABCDEFu;
        EXPECT_EQ(set.AmountOfSplatterUnderfoot(c.foot, colour), c.expected);
        EXPECT_EQ(colour, c.expected != 0.0f ? 0x0000FF00u : 0xABCDEFu);
    }
}

TEST_F(ovOrientedDecalSetTest, ASplatOfNoSizeAddsNothing)
{
    ovParticleEmitterBehaviour_SlimeSplatterSet set;
    set.Begin();
    Splat(set, mlVector3D(0, 0, 0), spColor(1, 1, 1, 1), 0.0f, false);
    Splat(set, mlVector3D(0, 0, 0), spColor(1, 1, 1, 1), -1.0f, true);
    EXPECT_EQ(set.GetUsedCount(), 0);
    Splat(set, mlVector3D(0, 0, 0), spColor(1, 1, 1, 1), 1.0f, false);
    Splat(set, mlVector3D(0, 0, 0), spColor(1, 1, 1, 1), 0.0f, true);
    EXPECT_EQ(set.GetUsedCount(), 1);
    EXPECT_NEAR((set.GetDecal(0).m_axisA + set.GetDecal(0).m_axisB).Magnitude(), 0.3f, 5e-4f);
}

TEST_F(ovOrientedDecalSetTest, TheSplatSoundIsDueAbove0Point94AndNeedsTheOneShotPlayer)
{
    // Seeds whose first draw lies above 0.94 and below it.
    uint32_t loud = 0;
    uint32_t quiet = 0;
    for (uint32_t seed = 1; loud == 0 || quiet == 0; ++seed)
    {
        m_random.Seed(seed);
        (ovBehaviourDraw() > 0.94f ? loud : quiet) = seed;
    }
    ovParticleEmitterBehaviour_SlimeSplatterSet set;
    set.Begin();
    m_random.Seed(quiet);
    set.Splatter(mlVector3D(0, 0, 0), mlVector3D(0, 0, 1), spColor(1, 1, 1, 1), 1.0f, false);
    EXPECT_EQ(set.GetUsedCount(), 1);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_random.Seed(loud);
            set.Splatter(mlVector3D(0, 0, 0), mlVector3D(0, 0, 1), spColor(1, 1, 1, 1), 1.0f, false);
        },
        "ovOneShotSoundPlayer not instantiated!");
}

TEST_F(ovOrientedDecalSetTest, AFootprintLiesAlongTheFootInTheColoursRedGreenAndBlue)
{
    ovGloopFootstepAttachment set;
    set.Begin();
    Advance(set, 0.5f);
    set.AddFootstep(mlVector3D(1, 2, 3), mlVector3D(0, 2, 0), mlVector3D(0, 0, 1), 0x80FF0000u);
    ASSERT_EQ(set.GetUsedCount(), 1);
    const SetDecal& d = set.GetDecal(0);
    // A across the foot (forward x up), B along it.
    EXPECT_NEAR(d.m_axisA.x, 0.14f, 1e-6f);
    EXPECT_NEAR(d.m_axisB.y, 0.14f, 1e-6f);
    EXPECT_NEAR(d.m_axisA.y, 0.0f, 1e-6f);
    EXPECT_EQ(d.m_color, 0xFF0000u);
    EXPECT_EQ(d.m_birthTime, 0.5f);
    EXPECT_EQ(set.GetDecalLifeTime(), 3.0f);
}

namespace orientedDecalSetTest
{

using ovTest::UpFacingGround;

// The level's decal sets, kept by a scheduled-object archive, over up-facing ground.
class ovShoeSoleTest : public ovOrientedDecalSetTest
{
protected:
    void SetUp() override
    {
        ovOrientedDecalSetTest::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionScene::RegisterDatabase(new UpFacingGround(plCollisionManager::CreateMaterial("ground")));
        m_scheduled = std::make_unique<ovScheduledObjectArchive>(nullptr, 0);
        m_attachments = std::make_unique<ovMaterialAttachmentArchive>();
        m_splats = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_SlimeSplatterSet>();
        m_footprints = ovMaterialAttachmentArchive_FindSet<ovGloopFootstepAttachment>();
    }
    void TearDown() override
    {
        m_attachments.reset();
        m_scheduled.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovOrientedDecalSetTest::TearDown();
    }

    std::unique_ptr<ovScheduledObjectArchive> m_scheduled;
    std::unique_ptr<ovMaterialAttachmentArchive> m_attachments;
    ovParticleEmitterBehaviour_SlimeSplatterSet* m_splats = nullptr;
    ovGloopFootstepAttachment* m_footprints = nullptr;
};

} // namespace orientedDecalSetTest

TEST_F(ovShoeSoleTest, GloopGrowsInASplatToTheCapAndDecaysEveryUpdate)
{
    ovShoeSole sole;
    EXPECT_EQ(sole.GetColour(), 0xFFFFFFFFu);
    Splat(*m_splats, mlVector3D(0, 0, 0), spColor(0.0f, 0.0f, 1.0f, 1.0f), 2.0f, false);
    sole.Update(mlVector3D(0, 0, 0.1f));
    EXPECT_EQ(sole.GetUnderfoot(), 1.0f);
    EXPECT_FLOAT_EQ(sole.GetGloopAmount(), 0.975f);
    EXPECT_EQ(sole.GetColour(), 0x000000FFu);
    for (int i = 0; i < 100; ++i)
        sole.Update(mlVector3D(0, 0, 0));
    // At the cap: min(g + 1, 20) x 0.975.
    EXPECT_FLOAT_EQ(sole.GetGloopAmount(), 20.0f * 0.975f);
    // Off the splat: decay alone, the colour kept.
    sole.Update(mlVector3D(5, 0, 0));
    EXPECT_EQ(sole.GetUnderfoot(), 0.0f);
    EXPECT_FLOAT_EQ(sole.GetGloopAmount(), 20.0f * 0.975f * 0.975f);
    EXPECT_EQ(sole.GetColour(), 0x000000FFu);
}

TEST_F(ovShoeSoleTest, AFootDownWithGloopLaysAFootprintAlongTheFootOnTheGround)
{
    ovShoeSole sole;
    Splat(*m_splats, mlVector3D(0, 0, 0), spColor(1.0f, 0.0f, 0.0f, 1.0f), 2.0f, false);
    sole.Update(mlVector3D(0, 0, 0));
    // Off the splat, the foot turned to face +y, 0.3 above the ground.
    sole.Update(mlVector3D(4, 0, 0));
    const float underfoot = sole.FootDown(mlVector3D(4, 0, 0.3f), mlQuaternion(mlVectorZ, 1.5707963f));
    EXPECT_EQ(underfoot, 0.0f);
    ASSERT_EQ(m_footprints->GetUsedCount(), 1);
    const SetDecal& d = m_footprints->GetDecal(0);
    EXPECT_NEAR(d.m_centre.x, 4.0f, 1e-5f);
    EXPECT_NEAR(d.m_centre.z, 0.025f, 1e-5f);
    EXPECT_NEAR(d.m_axisB.y, 0.14f, 1e-5f);
    EXPECT_NEAR(d.m_axisA.x, 0.14f, 1e-5f);
    EXPECT_EQ(d.m_color, 0xFF0000u);
}

TEST_F(ovShoeSoleTest, AFootDownWithLittleGloopLaysNothingAndAnswersTheLastUnderfoot)
{
    ovShoeSole sole;
    EXPECT_EQ(sole.FootDown(mlVector3D(0, 0, 0), mlQuaternion(mlVectorZ, 0.0f)), 0.0f);
    // Gloop 0.975 decays below 0.1 in 90 updates off any splat.
    Splat(*m_splats, mlVector3D(0, 0, 0), spColor(1, 1, 1, 1), 2.0f, false);
    sole.Update(mlVector3D(0, 0, 0));
    for (int i = 0; i < 95; ++i)
        sole.Update(mlVector3D(9, 0, 0));
    ASSERT_LE(sole.GetGloopAmount(), 0.1f);
    EXPECT_EQ(sole.FootDown(mlVector3D(0, 0, 0), mlQuaternion(mlVectorZ, 0.0f)), 0.0f);
    EXPECT_EQ(m_footprints->GetUsedCount(), 0);
}

TEST_F(ovShoeSoleTest, AFootDownInAThickSplatStartsTheGloopyRingInTheSolesColourOnTheGround)
{
    spxEffectManager::Startup();
    static const ovEmitterStemDistribution c_stems[] = {{50, 1, ovParticleEmitterType_Standard, nullptr}};
    ovParticleGroupArchive stems(c_stems, 1);
    ovDependancyManager::Startup();
    ovDependancyManager::Instance()->ReserveEventEffects(ovGraphicsEventsManager::EventType_GloopySmallCircleSmoke, 1);
    ovGraphicsEventsManager::Startup();
    auto* ring = static_cast<ovParticleEmitterBehaviour_GloopySmallCircleSmoke*>(
        ovGraphicsEventsManager::GetBehaviour(ovGraphicsEventsManager::EventType_GloopySmallCircleSmoke));
    ASSERT_NE(ring, nullptr);
    ovShoeSole sole;
    Splat(*m_splats, mlVector3D(0, 0, 0), spColor(0.0f, 1.0f, 0.0f, 1.0f), 2.0f, false);
    sole.Update(mlVector3D(0, 0, 0));
    EXPECT_EQ(sole.FootDown(mlVector3D(0, 0, 0.2f), mlQuaternion(mlVectorZ, 0.0f)), 1.0f);
    ASSERT_TRUE(ring->CheckActive());
    const ovParticleEmitterStem& stem = *ring->GetStem();
    EXPECT_EQ(stem.GetPosition().z, 0.0f);
    // The splat's colour word: alpha byte 0, green.
    EXPECT_EQ(stem.GetColor().g, 1.0f);
    EXPECT_EQ(stem.GetColor().r, 0.0f);
    EXPECT_EQ(stem.GetColor().a, 0.0f);
    EXPECT_EQ(stem.GetTexture(), ring->m_gloopTexture);
    EXPECT_EQ(m_footprints->GetUsedCount(), 1);
    // No ring free: the footprint alone.
    EXPECT_EQ(sole.FootDown(mlVector3D(0, 0, 0.2f), mlQuaternion(mlVectorZ, 0.0f)), 1.0f);
    EXPECT_EQ(m_footprints->GetUsedCount(), 2);
    ring->End();
    ovGraphicsEventsManager::Shutdown();
    ovDependancyManager::Shutdown();
    spxEffectManager::Startup();
}

TEST_F(ovOrientedDecalSetTest, AShoeSoleWithoutASplatterSetReadsNothingUnderfoot)
{
    ovShoeSole sole;
    sole.Update(mlVector3D(0, 0, 0));
    EXPECT_EQ(sole.GetUnderfoot(), 0.0f);
    EXPECT_EQ(sole.GetGloopAmount(), 0.0f);
}

namespace decalDrawingTest
{

using ovOrientedDecalSetDrawingTest = ovTest::ScenePictureFixture;

int DecalRed(uint32_t pixel)
{
    return static_cast<int>(pixel & 0xFFu);
}

} // namespace decalDrawingTest

using namespace decalDrawingTest;

TEST_F(ovOrientedDecalSetDrawingTest, DecalsFadeWithTheirAge)
{
    ovGame::SetStepTime(0.5f);
    ovParticleEmitterBehaviour_LaserBurnSet set;
    set.Begin();
    using Decal = ovOrientedDecalSet::Decal;
    // Facing the camera: axes along y and z. One born now, one half its life ago, one long faded.
    const mlVector3D a(0, 2, 0), b(0, 0, 2);
    for (int i = 0; i < 10; ++i)
        set.Update();
    set.AddDecal(Decal{mlVector3D(0, 6, 0), a, b, 5.0f, 0xFFFFFFu});
    set.AddDecal(Decal{mlVector3D(0, 0, 0), a, b, 0.0f, 0xFFFFFFu});
    set.AddDecal(Decal{mlVector3D(0, -6, 0), a, b, -20.0f, 0xFFFFFFu});
    auto picture = Draw([&] { set.Render(); });
    const int fresh = DecalRed(At(*picture, mlVector3D(0, 6, 1)));
    const int half = DecalRed(At(*picture, mlVector3D(0, 0, 1)));
    EXPECT_GT(fresh, 0xF0);
    // 1 - (1/2)^2 of the alpha over black.
    EXPECT_NEAR(half, 191, 6);
    EXPECT_EQ(At(*picture, mlVector3D(0, -6, 1)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0, 6, 2.5f)), 0u);
    EXPECT_EQ(set.GetUsedCount(), 2);
    ovGame::SetStepTime(1.0f / 30.0f);
}

TEST_F(ovOrientedDecalSetDrawingTest, AFootprintLiesAlongTheFootAtItsHalfSize)
{
    m_camera->SetPosition(mlVector3D(-4, 0, 0));
    ovGloopFootstepAttachment set;
    set.Begin();
    // The foot pointing up the screen, its sole facing the camera.
    set.AddFootstep(mlVector3D(0, 0, 0), mlVector3D(0, 0, 1), mlVector3D(-1, 0, 0), 0xFF00FFu);
    auto picture = Draw([&] { set.Render(); });
    for (const mlVector3D& inside : {mlVector3D(0, 0.1f, 0.1f), mlVector3D(0, -0.1f, -0.1f)})
    {
        const uint32_t pixel = At(*picture, inside);
        EXPECT_GT(DecalRed(pixel), 0xF0);
        EXPECT_EQ(pixel >> 8 & 0xFFu, 0u);
        EXPECT_GT(pixel >> 16 & 0xFFu, 0xF0u);
    }
    for (const mlVector3D& outside : {mlVector3D(0, 0.2f, 0), mlVector3D(0, 0, -0.2f)})
        EXPECT_EQ(At(*picture, outside), 0u);
}
