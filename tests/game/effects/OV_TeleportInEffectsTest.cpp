// The effects of a teleport-in and their neighbours, by their values: body-part sets and character
// glows, the burn's attached surface points (a test set of parts on a test creature in a scene), the
// laser impact flash and the independent plaquard, over pools of the scheduled-object archive and the
// step at 0.125 s.

#include "game/core/OV_Game.h"
#include "game/effects/OV_BodyPartSet.h"
#include "game/effects/OV_BurnTeleportIn.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_LaserImpactFlash.h"
#include "game/effects/OV_SimpleCharacterGlow.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/OV_SurfaceParticleSet.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNode.h"

#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Exact in binary, so that the clocks land on their times without rounding.
constexpr float c_effectsStep = 0.125f;
// The sets are filled under this object and the burns are begun with it, so both sides must use
// the same value.
constexpr auto c_object = ovSurfaceParticleTestManager::SurfaceParticleObject_Riduri;

// A plain node marked as a mesh surface, under the parent at the position.
spSceneNode* Part(spSceneNode* parent, const char* name, const mlVector3D& position)
{
    auto* node = new spSceneNode;
    node->SetName(name);
    // The body-part walk collects nodes by this attribute; the creature's root does not have it
    // and is not counted.
    node->SetAttribute(spSceneNodeAttribute_Mesh, true);
    node->SetParent(parent);
    node->SetPosition(position);
    return node;
}

// A set of the hint bound to the node name, with one array of count points at (j, 0, 0).
ovSurfaceParticleSet& FillSet(ovSurfaceParticleSet& set, const char* name, int32_t hint, int count)
{
    set.SetSceneNodeName(name);
    set.SetIteratorHint(hint);
    set.CreateElements(1);
    ovSurfaceParticleElement& element = set.GetSurfaceElement(0);
    // The count and the size of the data vector are set separately and have to agree.
    element.m_count = 1;
    element.m_data.resize(1);
    ovSurfacePositionData& data = element.GetSurfaceParticleData(0);
    // This must come before the loop, which writes into the positions by index and does not grow
    // them.
    data.CreateArray(count, false);
    for (int j = 0; j < count; ++j)
        data.m_positions[static_cast<size_t>(j)] = mlVector3D(static_cast<float>(j), 0.0f, 0.0f);
    // The same set is handed back so that Child can return it and further sets can be hung below
    // it.
    return set;
}

ovSurfaceParticleSet& Child(ovSurfaceParticleSet& parent, const char* name, int32_t hint, int count)
{
    auto* child = new ovSurfaceParticleSet;
    // The link is made in both directions: the parent lists the child, and the child can look up
    // its ancestors, which is how the burn finds the nearest bound one.
    parent.AddChild(child, false);
    child->SetParent(&parent);
    return FillSet(*child, name, hint, count);
}

class ovTeleportInEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The step time is shared by the whole program, so the old value is kept for TearDown.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_effectsStep);
        // Ten flashes, because one test fills that pool completely to see what an eleventh does.
        // The others need just one free object at a time.
        const ovScheduledObjectDistribution table[] = {
            {&ovBurnTeleportIn::CreationMethod, "ovBurnTeleportIn", 2, nullptr},
            {&ovEnergySuckCharacterGlow::CreationMethod, "ovEnergySuckCharacterGlow", 2, nullptr},
            {&ovLaserImpactFlash::CreationMethod, "ovLaserImpactFlash", 10, nullptr},
            {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", 2, nullptr},
        };
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 4);
    }
    void TearDown() override
    {
        // The pools are destroyed here, ahead of the manager and the scene, which are members and
        // go later. The effects therefore end while the sets and nodes they refer to still exist.
        m_archive.reset();
        ovGame::SetStepTime(m_savedStep);
    }

    // The creature: "Other" holding a "Hand", then "Body" at (10, 0, 0) holding its own "Hand" 1 up.
    spSceneNode* Creature()
    {
        auto* creature = new spSceneNode;
        creature->SetName("Creature");
        creature->SetParent(&m_scene);
        // "Other" is added first, so a search by name from the creature would meet this "Hand"
        // before the one under "Body".
        Part(Part(creature, "Other", mlVector3D(0.0f, 50.0f, 0.0f)), "Hand", mlVector3DZero);
        // The second hand is remembered as the node the burn must bind; in the scene it stands at
        // (10, 0, 1).
        m_hand = Part(Part(creature, "Body", mlVector3D(10.0f, 0.0f, 0.0f)), "Hand", mlVector3D(0.0f, 0.0f, 1.0f));
        return creature;
    }
    // Each update advances the object by the current step, so n calls make n × 0.125 s unless a
    // test has changed the step.
    static void Steps(ovScheduledObject& object, int n)
    {
        for (int i = 0; i < n; ++i)
            object.Update();
    }

    float m_savedStep = 0.0f;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    ovSurfaceParticleTestManager m_manager;
    spScene m_scene;
    spSceneNode* m_hand = nullptr;
};

} // namespace

TEST_F(ovTeleportInEffectsTest, ABodyPartSetHoldsTheFirst32MeshSurfacesInWalkOrder)
{
    spSceneNode root;
    std::vector<spSceneNode*> parts;
    // One part more than the set can hold.
    for (int i = 0; i < 33; ++i)
        parts.push_back(Part(&root, "Part", mlVector3D(static_cast<float>(i), 0.0f, 0.0f)));
    // Moving the root shows whose space the entries are in: with its offset included each must
    // come out at z 5, not 0.
    root.SetPosition(mlVector3D(0.0f, 0.0f, 5.0f));
    ovBodyPartSet set;
    set.Add(root, mlTransformIdentity);
    ASSERT_EQ(set.GetCount(), 32);
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ(set.GetEntry(i).m_node, parts[static_cast<size_t>(i)]);
        // The part's place in the space above the root.
        const mlVector3D at = set.GetEntry(i).m_transform.GetTranslation();
        EXPECT_FLOAT_EQ(at.x, static_cast<float>(i));
        EXPECT_FLOAT_EQ(at.z, 5.0f);
    }
    // The result is the walk index after the last mesh. It counts the 33rd part too, although that
    // has no entry.
    EXPECT_EQ(set.UpdateTransforms(root, mlTransformIdentity, 0), 33);
}

TEST_F(ovTeleportInEffectsTest, RefreshingAfterAPartWasRemovedLeavesTheLaterEntriesAlone)
{
    spSceneNode root;
    spSceneNode* a = Part(&root, "A", mlVector3D(1.0f, 0.0f, 0.0f));
    spSceneNode* b = Part(&root, "B", mlVector3D(2.0f, 0.0f, 0.0f));
    spSceneNode* c = Part(&root, "C", mlVector3D(3.0f, 0.0f, 0.0f));
    ovBodyPartSet set;
    set.Add(root, mlTransformIdentity);
    ASSERT_EQ(set.GetCount(), 3);
    // Entry 1 still refers to this node, so the checks below read just its stored transform.
    delete b;
    a->SetPosition(mlVector3D(7.0f, 0.0f, 0.0f));
    c->SetPosition(mlVector3D(9.0f, 0.0f, 0.0f));
    // Two meshes are walked now. A is still at index 0 and matches its entry, so it alone is
    // refreshed.
    EXPECT_EQ(set.UpdateTransforms(root, mlTransformIdentity, 0), 2);
    EXPECT_FLOAT_EQ(set.GetEntry(0).m_transform.GetTranslation().x, 7.0f);
    // C now walks at index 1, which holds the removed part: neither moves.
    EXPECT_FLOAT_EQ(set.GetEntry(1).m_transform.GetTranslation().x, 2.0f);
    EXPECT_FLOAT_EQ(set.GetEntry(2).m_transform.GetTranslation().x, 3.0f);
}

TEST_F(ovTeleportInEffectsTest, TheSimpleGlowFadesFromBlueWhiteAndEndsAfterThreeQuartersOfASecond)
{
    spSceneNode root;
    Part(&root, "A", mlVector3DZero);
    ovSimpleCharacterGlow glow;
    glow.Begin(root, mlTransformIdentity);
    EXPECT_TRUE(glow.IsStarted());
    EXPECT_EQ(glow.GetBodyParts().GetCount(), 1);
    EXPECT_EQ(glow.GetBodyParts().GetRootNode(), &root);
    // Alpha is in the top byte, then red, green and blue: a half-bright red and green with full
    // blue.
    EXPECT_EQ(glow.PackedColour(), 0xFF7F7FFFu);
    // Three steps are 0.375 s, half of the 0.75 s life. The colour is scaled by the square of what
    // is left, 0.5² = 0.25, so red goes from 0.5 to 0.125 and blue from 1 to 0.25, while alpha
    // stays at 1.
    Steps(glow, 3);
    EXPECT_FLOAT_EQ(glow.GetColour().a, 1.0f);
    EXPECT_FLOAT_EQ(glow.GetColour().r, 0.125f);
    EXPECT_FLOAT_EQ(glow.GetColour().g, 0.125f);
    EXPECT_FLOAT_EQ(glow.GetColour().b, 0.25f);
    // Six steps in total reach 0.75 s exactly, which does not end the glow yet; the seventh passes
    // it.
    Steps(glow, 3);
    EXPECT_TRUE(glow.IsActive());
    Steps(glow, 1);
    EXPECT_FALSE(glow.IsActive());
}

TEST_F(ovTeleportInEffectsTest, TheEnergySuckGlowsSizeColourAndTurnFollowItsSettings)
{
    struct Case
    {
        float intensity;
        float factor;
    };
    auto* glow = ovScheduledObjectArchive_FindFreeObject<ovEnergySuckCharacterGlow>();
    ASSERT_NE(glow, nullptr);
    // From 1/256 upward the factor is 4 + 8 × intensity: 4 + 8/256 = 4.03125, and 12 at full
    // intensity. The smaller 0.0038 counts as none and gives 0.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.0038f, 0.0f}, Case{0.00390625f, 4.03125f}, Case{1.0f, 12.0f}})
    {
        glow->SetIntensity(c.intensity);
        EXPECT_FLOAT_EQ(glow->SizeFactor(), c.factor) << c.intensity;
    }
    // The alpha given here, 0x12, is replaced for each part. The expected values agree with 255 ×
    // √(index / count) cut to a whole number: 0 for part 0, 127 (0x7F) for part 1 of 4 and 220
    // (0xDC) for part 3.
    glow->SetColor(0x12345678u);
    EXPECT_EQ(glow->PartColour(0, 4), 0x00345678u);
    EXPECT_EQ(glow->PartColour(1, 4), 0x7F345678u);
    EXPECT_EQ(glow->PartColour(3, 4), 0xDC345678u);
    // Part i turns by −3 (i + frame) / 5 of a turn, 15 frames a second.
    EXPECT_NEAR(glow->PartAngle(0), 0.0f, 1e-6f);
    // −3/5 of a turn is brought into the range of one positive turn: −0.6 + 1 = 0.4.
    EXPECT_NEAR(glow->PartAngle(1), c_mlTwoPi * 0.4f, 1e-5f);

    // It follows its node into the scene and never ends by itself.
    spSceneNode* creature = Creature();
    creature->SetPosition(mlVector3D(0.0f, 3.0f, 0.0f));
    glow->Begin(*creature, mlTransformIdentity);
    EXPECT_EQ(glow->GetBodyParts().GetCount(), 4);
    // 5.125 s × 15 is 76.875, cut to frame 76. For part 1 that is −46.2 turns, which wraps to 0.8.
    Steps(*glow, 41);
    EXPECT_TRUE(glow->IsActive());
    // Begin was given the identity, so the height of 3 comes from the node's own place in the
    // scene.
    EXPECT_FLOAT_EQ(glow->GetGlowTransform().GetTranslation().y, 3.0f);
    // 5.125 s: frame 76, part 1 at −3 × 77 / 5 of a turn.
    EXPECT_NEAR(glow->PartAngle(1), c_mlTwoPi * 0.8f, 1e-4f);
    glow->End();
}

TEST_F(ovTeleportInEffectsTest, TheBurnBindsItsSetsToTheNearestBoundAncestorsNodes)
{
    // Hints 0 and 1 get a part, while the sets with hints 32 and −1 are left unbound. The "Hand"
    // set hangs below an unbound set, so its nearest bound ancestor is the root set on "Body".
    ovSurfaceParticleSet& root = FillSet(m_manager.GetParticleSet(c_object), "Body", 0, 4);
    ovSurfaceParticleSet& high = Child(root, "Other", 32, 4);
    Child(high, "Hand", 1, 4);
    Child(root, "Other", -1, 4);
    // Hints 0 and 1 occur twice each, which gives the two shown points per part; 32 and −1 belong
    // to no part.
    root.SetIteratorOrder({0, 32, 1, 1, -1, 0});
    spSceneNode* creature = Creature();
    auto* burn = ovScheduledObjectArchive_FindFreeObject<ovBurnTeleportIn>();
    ASSERT_NE(burn, nullptr);
    burn->Begin(c_object, *creature, 1.7f, 0.3f, ovCharacterGibSetType_Default);
    // Four sets, but just the two with usable hints become parts.
    ASSERT_EQ(burn->GetTransformCount(), 2);
    EXPECT_STREQ(burn->GetPart(0).m_node->GetName(), "Body");
    // Not the carrier's first "Hand" (under "Other"): the one under the bound "Body".
    EXPECT_EQ(burn->GetPart(1).m_node, m_hand);
    // The part still refers to the set below the unbound one, even though its node was searched
    // for under "Body".
    EXPECT_EQ(burn->GetPart(1).m_set, root.GetFirstChild()->GetFirstChild());

    // Order entries naming no part are used up but show nothing.
    ovGame::SetStepTime(6.0f / 666.0f);
    burn->Update();
    EXPECT_EQ(burn->GetOrderPosition(), 6);
    EXPECT_EQ(burn->GetPart(0).m_shownCount, 2);
    EXPECT_EQ(burn->GetPart(1).m_shownCount, 2);
    // The parts ride on their nodes in the scene.
    const mlVector3D hand = burn->GetCurrentTransform(1).GetTranslation();
    EXPECT_FLOAT_EQ(hand.x, 10.0f);
    EXPECT_FLOAT_EQ(hand.z, 1.0f);
    // A second update moves the current transforms to the previous ones, so the hand's earlier
    // place must now be readable there.
    burn->Update();
    EXPECT_FLOAT_EQ(burn->GetPreviousTransform(1).GetTranslation().x, 10.0f);
}

TEST_F(ovTeleportInEffectsTest, TheBurnShows666PointsASecondInWholeStepsAndShrinksAtTheEnd)
{
    FillSet(m_manager.GetParticleSet(c_object), "Body", 0, 100);
    // A hundred entries of hint 0, so each entry used up shows one more point of "Body", and the
    // longest step here, with 22, cannot exhaust them.
    m_manager.GetParticleSet(c_object).SetIteratorOrder(std::vector<int32_t>(100, 0));
    spSceneNode* creature = Creature();
    auto* burn = ovScheduledObjectArchive_FindFreeObject<ovBurnTeleportIn>();
    ASSERT_NE(burn, nullptr);
    struct Case
    {
        float step;
        int shown;
    };
    // The count is cut to a whole number: 666/30 = 22.2 gives 22, 666/667 is just below one and
    // gives 0, and 666/60 = 11.1 gives 11.
    for (const Case& c : {Case{1.0f / 30.0f, 22}, Case{1.0f / 667.0f, 0}, Case{1.0f / 60.0f, 11}})
    {
        // Begin on the burn that is already running starts its count over, so each row is measured
        // from zero.
        burn->Begin(c_object, *creature, 1.7f, 0.3f, ovCharacterGibSetType_Default);
        ovGame::SetStepTime(c.step);
        burn->Update();
        EXPECT_EQ(burn->GetPart(0).m_shownCount, c.shown) << c.step;
    }

    ovGame::SetStepTime(c_effectsStep);
    burn->Begin(c_object, *creature, 1.7f, 0.3f, ovCharacterGibSetType_Default);
    EXPECT_FLOAT_EQ(burn->GetParticleSize(), 0.0375f);
    // Alpha is 0.4 until the first update and 0.7 at every age checked after it.
    EXPECT_FLOAT_EQ(burn->GetAlpha(), 0.4f);
    struct Size
    {
        float age;
        float size;
    };
    // The size holds for the first 1.7 s and then loses the square of the progress through the
    // last 0.3 s. At 1.75 s that is (0.05/0.3)² = 1/36, and at 2.0 s nothing is left.
    const Size sizes[] = {{0.125f, 0.0375f}, {1.625f, 0.0375f}, {1.75f, 0.0375f * (1.0f - 1.0f / 36.0f)},
                          {1.875f, 0.0375f * (1.0f - 0.175f * 0.175f / 0.09f)}, {2.0f, 0.0f}};
    for (const Size& s : sizes)
    {
        while (burn->GetAge() < s.age)
            burn->Update();
        EXPECT_FLOAT_EQ(burn->GetAge(), s.age);
        EXPECT_NEAR(burn->GetParticleSize(), s.size, 1e-7f) << s.age;
        EXPECT_FLOAT_EQ(burn->GetAlpha(), 0.7f);
        EXPECT_TRUE(burn->IsActive());
    }
    // At exactly 2.0 s the burn is still active with size zero; one more step takes it past the
    // end.
    burn->Update();
    EXPECT_FALSE(burn->IsActive());
}

TEST_F(ovTeleportInEffectsTest, PartsWithoutANodeOrWithoutAScenePlaceTheirPointsAtTheOrigin)
{
    FillSet(m_manager.GetParticleSet(c_object), "Body", 0, 4);
    // This set names a node the creature does not have. It still becomes a part, with a null node
    // and its transform at the origin.
    Child(m_manager.GetParticleSet(c_object), "Missing", 1, 4);
    spSceneNode* creature = Creature();
    auto* burn = ovScheduledObjectArchive_FindFreeObject<ovBurnTeleportIn>();
    ASSERT_NE(burn, nullptr);
    burn->Begin(c_object, *creature, 1.7f, 0.3f, ovCharacterGibSetType_Default);
    burn->Update();
    EXPECT_FLOAT_EQ(burn->GetCurrentTransform(0).GetTranslation().x, 10.0f);
    EXPECT_EQ(burn->GetPart(1).m_node, nullptr);
    EXPECT_EQ(burn->GetCurrentTransform(1).GetTranslation().x, 0.0f);
    // Out of the scene: no scene to measure against.
    creature->SetParent(nullptr);
    burn->Update();
    EXPECT_EQ(burn->GetCurrentTransform(0).GetTranslation().x, 0.0f);
    // Without a parent the creature belongs to the test, which has to delete it.
    delete creature;
}

TEST_F(ovTeleportInEffectsTest, TheBurnGradientRunsFromOrangeThroughDarkRed)
{
    const uint32_t* table = ovAttachedSurfaceParticles::ColourTable();
    // Device order, each channel halved: red in the low byte.
    EXPECT_EQ(table[64], (50u >> 1) | (16u >> 1) << 8 | (16u >> 1) << 16);
    // Halving drops the lowest bit: 255 becomes 127 and 75 becomes 37, so the first entry is
    // 0x0000257F.
    EXPECT_EQ(table[0], (255u >> 1) | (75u >> 1) << 8);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(table[i] >> 24, 0u);
}

TEST_F(ovTeleportInEffectsTest, LaserFlashesShrinkAndFadeOverTheirDurationInTheirPlane)
{
    for (int i = 0; i < 10; ++i)
        ovLaserImpactFlash::Occur(nullptr, mlVector3D(static_cast<float>(i), 0.0f, 0.0f), mlVectorZ, 1.0f, 0.5f);
    EXPECT_EQ(ovScheduledObjectArchive_FindFreeObject<ovLaserImpactFlash>(), nullptr);
    // With all ten in use nothing happens.
    ovLaserImpactFlash::Occur(nullptr, mlVector3D(99.0f, 0.0f, 0.0f), mlVectorZ, 1.0f, 0.5f);
    auto* flash = ovScheduledObjectArchive_FindFirstObject<ovLaserImpactFlash>();
    ASSERT_NE(flash, nullptr);
    // The first flash in use is the one started at x = 0, so the refused call at x = 99 replaced
    // nothing there.
    EXPECT_EQ(flash->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(flash->CurrentSize(), 1.0f);
    EXPECT_EQ(flash->CurrentColour(), 0xFFFFFFFFu);
    // A quarter of the 0.5 s has passed: size and alpha both fall to 0.75, and 255 × 0.75 = 191.25
    // is cut to 0xBF.
    flash->Update();
    EXPECT_FLOAT_EQ(flash->CurrentSize(), 0.75f);
    EXPECT_EQ(flash->CurrentColour(), 0xBFFFFFFFu);
    Steps(*flash, 3);
    // Four steps bring the age to the duration exactly. The flash is then empty but still active,
    // and the next update ends it.
    EXPECT_EQ(flash->GetAge(), flash->GetDuration());
    EXPECT_EQ(flash->CurrentSize(), 0.0f);
    EXPECT_EQ(flash->CurrentColour(), 0x00FFFFFFu);
    EXPECT_TRUE(flash->IsActive());
    flash->Update();
    EXPECT_FALSE(flash->IsActive());
    // The other nine flashes are still running and would be found first in the cases below.
    m_archive->EndAll();

    struct Case
    {
        mlVector3D normal;
        float duration;
        bool activeAfterOneStep;
    };
    // The rows cover an ordinary normal, a zero one, and a zero and a negative duration; the last
    // normal is also not of unit length.
    const Case cases[] = {{mlVectorZ, 0.5f, true}, {mlVector3DZero, 0.5f, true}, {mlVectorX, 0.0f, false},
                          {mlVector3D(0.0f, 2.0f, 0.0f), -1.0f, false}};
    for (const Case& c : cases)
    {
        ovLaserImpactFlash::Occur(nullptr, mlVector3DZero, c.normal, 1.0f, c.duration);
        auto* f = ovScheduledObjectArchive_FindFirstObject<ovLaserImpactFlash>();
        ASSERT_NE(f, nullptr);
        mlVector3D a;
        mlVector3D b;
        f->Axes(a, b);
        // Both axes unit, square to each other and to the (normalised) normal; xy for a zero normal.
        mlVector3D n = c.normal;
        // The replacement has to come before normalising, because a zero vector has no direction
        // to keep.
        if (n.MagnitudeSquared() == 0.0f)
            n = mlVectorZ;
        n.Normalise();
        EXPECT_NEAR(a.Magnitude(), 1.0f, 1e-3f);
        EXPECT_NEAR(b.Magnitude(), 1.0f, 1e-3f);
        // The product of two vectors is their dot product, so zero means that they are square to
        // each other.
        EXPECT_NEAR(a * b, 0.0f, 1e-3f);
        EXPECT_NEAR(a * n, 0.0f, 1e-3f);
        EXPECT_NEAR(b * n, 0.0f, 1e-3f);
        // A duration of zero must not turn the age ratio into an infinite or undefined size.
        EXPECT_TRUE(std::isfinite(f->CurrentSize()));
        f->Update();
        EXPECT_EQ(f->IsActive(), c.activeAfterOneStep);
        m_archive->EndAll();
    }
}

TEST_F(ovTeleportInEffectsTest, PlaquardsTurnGrowAndFadeByTheirEquation)
{
    auto* plaque = ovScheduledObjectArchive_FindFreeObject<ovIndependentPlaquard>();
    ASSERT_NE(plaque, nullptr);
    // With alpha first, start packs to 0xFFFF0000 and end to 0x000000FF. Halfway, each changing
    // channel is 127.5, cut to 0x7F.
    const spColor start(1.0f, 0.0f, 0.0f, 1.0f);
    const spColor end(0.0f, 0.0f, 1.0f, 0.0f);
    // Equal sizes and angles: the shape stays, only the colour moves.
    plaque->Begin(mlVector3DZero, mlVectorZ, nullptr, 2.0f, 2.0f, 0.5f, 0.5f, start, end, utCommonEquation_Linear, 1.0f,
                  ovSpriteType_Standard);
    spPrimitiveVertex first[4];
    spPrimitiveVertex later[4];
    plaque->BuildPlain(first);
    // Four steps are 0.5 s, half of the duration of 1 s.
    Steps(*plaque, 4);
    plaque->BuildPlain(later);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(first[i].x, later[i].x);
        EXPECT_FLOAT_EQ(first[i].y, later[i].y);
        EXPECT_FLOAT_EQ(first[i].z, later[i].z);
        EXPECT_NE(first[i].colour, later[i].colour);
    }
    EXPECT_EQ(first[0].colour, 0xFFFF0000u);
    EXPECT_EQ(later[0].colour, 0x7F7F007Fu);
    // Half-widths of 2 in the plane of the normal.
    EXPECT_FLOAT_EQ(first[0].z, 0.0f);
    // A corner is 2 out along both axes, so it lies 2√2, about 2.83, from the centre, whatever the
    // angle.
    EXPECT_NEAR(std::hypot(first[0].x, first[0].y), 2.0f * std::sqrt(2.0f), 1e-3f);

    // The fourth power stays near the start until late.
    struct Case
    {
        // Counted from Begin, not from the row before.
        int steps;
        uint32_t colour;
    };
    plaque->Begin(mlVector3DZero, mlVectorZ, nullptr, 1.0f, 3.0f, 0.0f, c_mlPi, start, end, utCommonEquation_Fourth,
                  1.0f, ovSpriteType_Standard);
    int done = 0;
    // At half time the fourth power is 0.0625, so blue is 15 (0x0F) and red 239 (0xEF). At three
    // quarters it is 0.316, giving 80 (0x50) and 174 (0xAE).
    for (const Case& c : {Case{4, 0xEFEF000Fu}, Case{6, 0xAEAE0050u}, Case{8, 0x00000000u | 0x000000FFu}})
    {
        // Just the steps missing since the last row are run, as the same plaquard goes on through
        // all rows.
        Steps(*plaque, c.steps - done);
        done = c.steps;
        mlVector3D a;
        mlVector3D b;
        uint32_t colour = 0;
        plaque->Shape(a, b, colour);
        EXPECT_EQ(colour, c.colour) << c.steps;
        // The size does not follow the fourth power but runs evenly from 1 to 3: 2 after four
        // steps and 2.5 after six.
        EXPECT_NEAR(a.Magnitude(), 1.0f + 2.0f * static_cast<float>(c.steps) / 8.0f, 1e-3f);
    }
    // Eight steps reach the duration exactly, which still counts as running.
    EXPECT_TRUE(plaque->IsActive());
    plaque->Update();
    EXPECT_FALSE(plaque->IsActive());
    // Without a duration it ends at its first update.
    plaque->Begin(mlVector3DZero, mlVectorZ, nullptr, 1.0f, 1.0f, 0.0f, 0.0f, start, end, utCommonEquation_Linear, 0.0f,
                  ovSpriteType_Standard);
    plaque->Update();
    EXPECT_FALSE(plaque->IsActive());
}
