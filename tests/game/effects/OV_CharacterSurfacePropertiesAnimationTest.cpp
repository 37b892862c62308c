// A character's surface animation over a small body without state blocks: a torso mesh of two
// elements and an arm mesh and a leg mesh of one element each, below the animation. The step time is
// the pre-game screens' 1/60 s unless a case says otherwise.

#include "game/core/OV_Game.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SurfaceProperties.h"

#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Animation = ovCharacterSurfacePropertiesAnimation;

// The body's colours are chosen so that each part shows something different. The arm's alpha of
// 0.9 tells whether opacity multiplies the saved alpha or replaces it, while the leg's alpha of 1
// shows the opacity itself.
class ovCharacterSurfacePropertiesAnimationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The game context is static state and decides the animation's step time, so it is saved
        // here and restored in TearDown.
        m_savedContext = ovTransientOptions::GetGameContext();
        ovTransientOptions::SetGameContext(ovGameContext_PreGame);
        m_root = new spSceneNode;
        m_torso = Mesh(m_root, 2, spColor(0.5f, 0.4f, 0.3f, 1.0f));
        // The arm is attached before the leg, so its mesh comes between torso and leg in
        // pre-order. The reference indices used in the tests depend on this order.
        m_arm = new spSceneNode;
        m_arm->SetParent(m_root);
        m_armMesh = Mesh(m_arm, 1, spColor(0.2f, 0.6f, 0.8f, 0.9f));
        m_leg = Mesh(m_root, 1, spColor(1.0f, 1.0f, 1.0f, 1.0f));
        // A translucent pixel blend on the leg, which opaque states must bring back.
        Properties(m_leg, 0).GetRenderStateGroup().SetPixelBlend(spPixelBlendMode_AddAlpha);
    }
    void TearDown() override
    {
        // Only the root is deleted, so whatever a test makes, the animation included, has to hang
        // below it.
        delete m_root;
        ovTransientOptions::SetGameContext(m_savedContext);
    }

    static spMeshSurface* Mesh(spSceneNode* parent, int elements, const spColor& colour)
    {
        auto* mesh = new spMeshSurface;
        spMaterial material = spMaterialDefault;
        material.m_diffuse = colour;
        // All elements of a mesh start from the same material, so the torso's two elements must
        // stay alike through every change of the body.
        for (int e = 0; e < elements; ++e)
            mesh->CreateElement(nullptr, material, nullptr);
        mesh->SetParent(parent);
        return mesh;
    }
    static spSurfaceProperties& Properties(spMeshSurface* mesh, int element)
    {
        return *mesh->GetElement(element).GetSurfaceProperties();
    }
    // The colour is returned as a copy, so a test can keep the value from before a flash or fade
    // and compare with it later.
    static spColor Diffuse(spMeshSurface* mesh, int element = 0)
    {
        return Properties(mesh, element).GetMaterial().m_diffuse;
    }

    // The animation at the top of the body, its data made.
    template <typename T = Animation>
    T& Make()
    {
        // The animation has to be in the tree before CreateData, which collects the mesh elements
        // found below it. Meshes that a test wants included must therefore be attached before Make
        // is called.
        auto* animation = new T;
        ovSceneNodeUtil::InsertAtTopOfTree(*animation, *m_root);
        animation->CreateData();
        return *animation;
    }
    static void Steps(Animation& animation, int count)
    {
        for (int i = 0; i < count; ++i)
            animation.Update();
    }

    spSceneNode* m_root = nullptr;
    spMeshSurface* m_torso = nullptr;
    spSceneNode* m_arm = nullptr;
    spMeshSurface* m_armMesh = nullptr;
    spMeshSurface* m_leg = nullptr;
    ovGameContext m_savedContext = ovGameContext_None;
};

void ExpectColour(const spColor& actual, const spColor& expected, const char* what)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

} // namespace

TEST_F(ovCharacterSurfacePropertiesAnimationTest, CreateDataCollectsEveryElementInPreOrderInTheWholeBody)
{
    Animation& animation = Make();
    // Two torso elements and one each for arm and leg make four references; the torso accounts for
    // the first two and they differ only in their element index.
    ASSERT_EQ(animation.GetReferenceCount(), 4);
    const spMeshSurface* order[] = {m_torso, m_torso, m_armMesh, m_leg};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(animation.GetReference(k).m_surface, order[k]) << k;
        EXPECT_EQ(animation.GetReference(k).m_partition, 0) << k;
    }
    EXPECT_EQ(animation.GetReference(1).m_element, 1);
    EXPECT_FALSE(animation.UsesStateBlocks());
    // Partition 0 exists without being registered. Its node is the animation itself, so it stands
    // for the whole body until parts are split off.
    EXPECT_EQ(animation.GetPartitionCount(), 1);
    EXPECT_EQ(animation.GetPartition(0).m_node, &animation);
}

TEST_F(ovCharacterSurfacePropertiesAnimationTest, FlashesRunAQuarterSecondOnRegisteredPartitionsOnly)
{
    Animation& animation = Make();
    const spColor flash(0.0f, 1.0f, 0.0f, 1.0f);
    animation.SetFlashColor(flash);
    const spColor arm = Diffuse(m_armMesh);
    const spColor torso = Diffuse(m_torso);

    // Partition 0 starts nothing.
    animation.FlashNow(0);
    Steps(animation, 3);
    EXPECT_FALSE(animation.IsUpdating());
    ExpectColour(Diffuse(m_torso), torso, "torso after a flash of partition 0");
    ExpectColour(Diffuse(m_armMesh), arm, "arm after a flash of partition 0");

    // Registering the arm moves its mesh, reference 2 in pre-order, from partition 0 to the new
    // one. No reference is added.
    ASSERT_EQ(animation.RegisterPartition(*m_arm), 1);
    EXPECT_EQ(animation.GetReference(2).m_partition, 1);
    EXPECT_EQ(animation.GetPartitionCount(), 2);
    animation.FlashNow(1);

    struct Step
    {
        int steps; // taken before the check, in all
        bool active;
        float weight; // of the flash colour in the arm's colour
    };
    // The weight is 0.125 / (t / 0.25) - 0.125, held at 1. At 1/60 s the formula gives 1.75, so 1.
    // At 1/30 s it is 0.8125 and at 14/60 s about 0.009. Step 15 falls on 0.25 s itself, where
    // rounding would decide whether the flash has ended, so the table goes on to 16.
    const Step table[] = {
        {1, true, 1.0f},                              // 1/60 s: full
        {2, true, 0.125f / (2.0f / 60 / 0.25f) - 0.125f}, // 1/30 s: falling
        {14, true, 0.125f / (14.0f / 60 / 0.25f) - 0.125f},
        {16, false, 0.0f}, // past 0.25 s: ended, the saved colour back
    };
    int taken = 0;
    for (const Step& s : table)
    {
        // The table counts steps from the start of the flash, so only the difference is run: 1, 1,
        // 12 and 2 steps.
        Steps(animation, s.steps - taken);
        taken = s.steps;
        SCOPED_TRACE(s.steps);
        EXPECT_EQ(animation.GetPartition(1).m_flashActive, s.active);
        // The flash is mixed into the saved colour and not into the current one. At weight 0.8125
        // the arm's green is 0.6 + 0.8125 * 0.4 = 0.925. Alpha is left out of the mix because it
        // belongs to the opacity.
        const spColor expected(arm.r + s.weight * (flash.r - arm.r), arm.g + s.weight * (flash.g - arm.g),
                               arm.b + s.weight * (flash.b - arm.b), arm.a);
        ExpectColour(Diffuse(m_armMesh), expected, "arm");
        ExpectColour(Diffuse(m_torso), torso, "torso keeps its colour");
    }

    // A second FlashNow within the flash starts it again from full.
    animation.FlashNow(1);
    // Ten steps are 1/6 s, where the weight has dropped to 0.0625, so a return to the full flash
    // colour is plain to see.
    Steps(animation, 10);
    animation.FlashNow(1);
    // The time is set back by FlashNow itself, before any Update runs.
    EXPECT_EQ(animation.GetPartition(1).m_flashTime, 0.0f);
    Steps(animation, 1);
    ExpectColour(Diffuse(m_armMesh), spColor(flash.r, flash.g, flash.b, arm.a), "restarted");
}

TEST_F(ovCharacterSurfacePropertiesAnimationTest, TheFlashWeightIsFullAtTheStartAndAnEighthAtAnEighthOfASecond)
{
    // 1/36 s is the point where the formula comes down to 1: 0.125 * 9 - 0.125. Before it the
    // weight is held at 1, also at time 0, where the formula would divide by zero. At 0.125 s it
    // gives 0.25 - 0.125, and at 0.25 s exactly 0.
    const struct
    {
        float time;
        float weight;
    } table[] = {{0.0f, 1.0f}, {0.01f, 1.0f}, {1.0f / 36, 1.0f}, {0.125f, 0.125f}, {0.25f, 0.0f}};
    for (const auto& row : table)
    {
        EXPECT_NEAR(Animation::FlashWeight(row.time), row.weight, 1e-6f) << row.time;
        // A value differs from itself only when it is not a number, so this rules out such a
        // result at either end of the range.
        EXPECT_TRUE(Animation::FlashWeight(row.time) == Animation::FlashWeight(row.time)) << row.time;
    }
}

TEST_F(ovCharacterSurfacePropertiesAnimationTest, OnlyTheFirstPartitionNeedingAnOpacityChangesInAStep)
{
    Animation& animation = Make();
    ASSERT_EQ(animation.RegisterPartition(*m_arm), 1);
    ASSERT_EQ(animation.RegisterPartition(*m_leg), 2);
    const float armAlpha = Diffuse(m_armMesh).a;

    struct Case
    {
        const char* name;
        bool flash;
        float arm;
        float leg;
    };
    // Both fades run from 1 towards 0 over one second, so one step gives 1 - 1/60, about 0.983.
    // Partition 1 is looked at first and uses up the step's single opacity change. A running flash
    // comes before both.
    const Case cases[] = {
        {"no flash: the arm changes, the leg waits", false, 1.0f - 1.0f / 60, 1.0f},
        {"a flash defers both", true, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Reset puts opacities and flashes back, so the second case does not start from the first
        // one's half-done fade. The partitions remain registered and need not be added again.
        animation.Reset();
        EXPECT_FALSE(animation.StartFade(1.0f, 0.0f, 1.0f, Animation::FadeTo_StraightAlpha, 1));
        EXPECT_FALSE(animation.StartFade(1.0f, 0.0f, 1.0f, Animation::FadeTo_StraightAlpha, 2));
        if (c.flash)
            animation.FlashNow(1);
        Steps(animation, 1);
        EXPECT_NEAR(animation.GetPartition(1).m_opacity, c.arm, 1e-6f);
        EXPECT_NEAR(animation.GetPartition(2).m_opacity, c.leg, 1e-6f);
        // The opacity multiplies the arm's saved alpha: 0.9 * 0.983 is about 0.885.
        EXPECT_NEAR(Diffuse(m_armMesh).a, armAlpha * c.arm, 1e-6f);
        EXPECT_NEAR(Diffuse(m_leg).a, c.leg, 1e-6f);
        // The skipped partition's time ran on all the same.
        EXPECT_NEAR(animation.GetPartition(2).m_fadeElapsed, 1.0f / 60, 1e-6f);
    }
}

TEST_F(ovCharacterSurfacePropertiesAnimationTest, OpacityStepsOfAHundredAndTwentySeventhOrLessAreNotApplied)
{
    Animation& animation = Make();
    struct Case
    {
        float opacity;
        bool changed;
        float current; // the partition's opacity afterwards
        int pixelBlend; // of the leg's element
    };
    // Each from the one before.
    const Case cases[] = {
        {0.5f, true, 0.5f, spPixelBlendMode_Alpha},
        {0.5f + 0.0078f, false, 0.5f, spPixelBlendMode_Alpha},
        {0.5f + 0.008f, true, 0.508f, spPixelBlendMode_Alpha},
        {0.005f, true, 0.0f, spPixelBlendMode_Alpha}, // below 1/127: 0
        {1.0f, true, 1.0f, spPixelBlendMode_AddAlpha}, // opaque: the saved blends back
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.opacity);
        // The result tells whether anything was written. With no other partition registered,
        // partition 0 reaches all four elements, so the leg and the arm can both be checked.
        EXPECT_EQ(animation.SetFixedOpacity(c.opacity, Animation::FadeTo_StraightAlpha, 0), c.changed);
        EXPECT_NEAR(animation.GetPartition(0).m_opacity, c.current, 1e-6f);
        EXPECT_NEAR(Diffuse(m_leg).a, c.current, 1e-6f);
        EXPECT_NEAR(Diffuse(m_armMesh).a, 0.9f * c.current, 1e-6f);
        EXPECT_EQ(Properties(m_leg, 0).GetRenderStateGroup().GetPixelBlend(), c.pixelBlend);
    }
    // Mode 1 keeps the saved blends while translucent.
    EXPECT_TRUE(animation.SetFixedOpacity(0.5f, Animation::FadeTo_KeepBlends, 0));
    EXPECT_EQ(Properties(m_leg, 0).GetRenderStateGroup().GetPixelBlend(), spPixelBlendMode_AddAlpha);
    EXPECT_EQ(Properties(m_torso, 0).GetRenderStateGroup().GetPixelBlend(), spPixelBlendMode_Opaque);
}

TEST_F(ovCharacterSurfacePropertiesAnimationTest, AWholeTranslucentBodyLowersTheStraightAlphaThresholdAroundItsTree)
{
    spTest::TestRenderDevice device;
    // The default is a static value shared by all tests. It is set to 64 here, which makes the
    // restored threshold easy to tell from the lowered one, and is put back at the end.
    const int32_t savedDefault = ovRenderStateDefault::PixelBlend_StraightAlphaMin;
    ovRenderStateDefault::PixelBlend_StraightAlphaMin = 64;
    Animation& animation = Make();
    ASSERT_EQ(animation.RegisterPartition(*m_arm), 1);

    struct Case
    {
        const char* name;
        float whole;
        float arm;
        bool lowered;
    };
    // The body counts as translucent only when every partition is. One opaque arm is enough to
    // leave the device's states alone.
    const Case cases[] = {
        {"every partition at 0.5", 0.5f, 0.5f, true},
        {"the arm opaque", 0.5f, 1.0f, false},
        {"all opaque", 1.0f, 1.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        animation.Reset();
        animation.SetFixedOpacity(c.whole, Animation::FadeTo_StraightAlpha, 0);
        animation.SetFixedOpacity(c.arm, Animation::FadeTo_StraightAlpha, 1);
        // The device is put into known states before each case, so a change left by the case
        // before cannot pass for the work of PreRenderTree.
        device.SetRenderState(spRenderState_PixelBlend_StraightAlphaMin, 64);
        device.SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
        animation.PreRenderTree();
        EXPECT_EQ(device.GetRenderState(spRenderState_PixelBlend_StraightAlphaMin), c.lowered ? 1 : 64);
        EXPECT_EQ(device.GetRenderState(spRenderState_PixelBlendMode),
                  c.lowered ? spPixelBlendMode_Alpha : spPixelBlendMode_Opaque);
        // PostRenderTree must bring the threshold back to the default, or whatever is drawn after
        // this character would be drawn with a threshold of 1.
        animation.PostRenderTree();
        EXPECT_EQ(device.GetRenderState(spRenderState_PixelBlend_StraightAlphaMin), 64);
    }
    // One partition in mode 1: the body is not switched.
    animation.SetFixedOpacity(0.5f, Animation::FadeTo_KeepBlends, 1);
    EXPECT_FALSE(animation.IsWholeBodyTranslucent());
    ovRenderStateDefault::PixelBlend_StraightAlphaMin = savedDefault;
}

TEST_F(ovCharacterSurfacePropertiesAnimationTest, FlashColoursAboveTheBlockRangeStayUnclampedWithoutBlocks)
{
    Animation& animation = Make();
    ASSERT_EQ(animation.RegisterPartition(*m_arm), 1);
    // On the first step the weight is 1, so the arm takes exactly these values, above 1 and below
    // 0 alike. Only alpha remains the arm's own 0.9.
    animation.SetFlashColor(spColor(3.0f, 2.0f, -1.0f, 1.0f));
    animation.FlashNow(1);
    Steps(animation, 1);
    ExpectColour(Diffuse(m_armMesh), spColor(3.0f, 2.0f, -1.0f, 0.9f), "unclamped");
}

TEST_F(ovCharacterSurfacePropertiesAnimationTest, SixPartitionsCanBeRegisteredAndFurtherOnesGetZero)
{
    Animation& animation = Make();
    std::vector<spSceneNode*> nodes;
    for (int i = 0; i < 8; ++i)
    {
        nodes.push_back(new spSceneNode);
        nodes.back()->SetParent(m_root);
    }
    // The first six nodes get partitions 1 to 6. The last two get 0, the number of the whole-body
    // partition, so a caller must take 0 as "not registered". The nodes have no meshes, which does
    // not prevent registration.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(animation.RegisterPartition(*nodes[static_cast<size_t>(i)]), i < 6 ? i + 1 : 0) << i;
    // Seven is partition 0 plus the six registered ones. The refused nodes neither raise the count
    // nor replace the last entry.
    EXPECT_EQ(animation.GetPartitionCount(), 7);
    EXPECT_EQ(animation.GetPartition(6).m_node, nodes[5]);
}

TEST_F(ovCharacterSurfacePropertiesAnimationTest, ABossPartitionOfSeventyMeshesGetsSixtyFourGlowEntries)
{
    spSceneNode* part = new spSceneNode;
    part->SetParent(m_root);
    // The meshes are attached before Make, so they are among the references that CreateData
    // collects.
    for (int i = 0; i < 70; ++i)
        Mesh(part, 1, spColorWhite);
    auto& boss = Make<ovBossCharacterSurfacePropertiesAnimation>();
    // The edge set's name is given before the partition is registered, because registering is what
    // creates the glow entries counted below.
    boss.SetEdgeSetIdentifier("Mech");
    ASSERT_EQ(boss.RegisterPartition(*part), 1);
    // Glow entries stop at 64, but the limit applies to the glow alone: the remaining six meshes
    // still join the partition and flash and fade with it.
    EXPECT_EQ(boss.GetGlowCount(), 64);
    for (int i = 0; i < boss.GetGlowCount(); ++i)
        EXPECT_EQ(boss.GetGlow(i).m_partition, 1);
    // Meshes without vertex sets and without edge sets get no glow.
    EXPECT_EQ(boss.GetGlow(0).m_glow, nullptr);
    // All 70 meshes moved into the partition.
    int moved = 0;
    // The body's own four elements are in the list as well, 74 references in all, so only those of
    // partition 1 are counted.
    for (int k = 0; k < boss.GetReferenceCount(); ++k)
        moved += boss.GetReference(k).m_partition == 1 ? 1 : 0;
    EXPECT_EQ(moved, 70);
}

TEST_F(ovCharacterSurfacePropertiesAnimationTest, TheStepIsASixtiethOnThePreGameScreensAndTheGamesStepElsewhere)
{
    ovGame game; // a step of 1/30 s
    Animation& animation = Make();
    ASSERT_EQ(animation.RegisterPartition(*m_arm), 1);
    const struct
    {
        ovGameContext context;
        float step;
    } table[] = {{ovGameContext_PreGame, 0.016666668f}, {ovGameContext_InGame, 1.0f / 30}};
    for (const auto& row : table)
    {
        ovTransientOptions::SetGameContext(row.context);
        // FlashNow sets the flash time to 0, so after a single Update that time is exactly the
        // step used. This also makes the second row independent of the first.
        animation.FlashNow(1);
        animation.Update();
        EXPECT_FLOAT_EQ(animation.GetPartition(1).m_flashTime, row.step) << row.context;
    }
}

TEST_F(ovCharacterSurfacePropertiesAnimationTest, ResetWritesEverySavedStateBack)
{
    Animation& animation = Make();
    ASSERT_EQ(animation.RegisterPartition(*m_arm), 1);
    const spColor torso = Diffuse(m_torso);
    const spColor arm = Diffuse(m_armMesh);
    const spColor leg = Diffuse(m_leg);
    // An opacity on the whole-body partition and a flash on the arm together change blends, alphas
    // and colours, so Reset has each kind of saved state to restore.
    animation.SetFixedOpacity(0.3f, Animation::FadeTo_StraightAlpha, 0);
    animation.FlashNow(1);
    Steps(animation, 2);
    // These two checks make sure that the states really were changed; without them the test could
    // pass even if Reset did nothing.
    ASSERT_NE(Diffuse(m_armMesh).r, arm.r);
    ASSERT_EQ(Properties(m_torso, 1).GetRenderStateGroup().GetPixelBlend(), spPixelBlendMode_Alpha);

    animation.Reset();
    ExpectColour(Diffuse(m_torso), torso, "torso");
    ExpectColour(Diffuse(m_torso, 1), torso, "torso second element");
    ExpectColour(Diffuse(m_armMesh), arm, "arm");
    ExpectColour(Diffuse(m_leg), leg, "leg");
    EXPECT_EQ(Properties(m_torso, 1).GetRenderStateGroup().GetPixelBlend(), spPixelBlendMode_Opaque);
    EXPECT_EQ(Properties(m_leg, 0).GetRenderStateGroup().GetPixelBlend(), spPixelBlendMode_AddAlpha);
    EXPECT_FALSE(animation.IsUpdating());
    // The loop runs over every partition slot, including those never registered, since all of them
    // must be back at full opacity with no flash.
    for (int p = 0; p < Animation::c_partitionCount; ++p)
    {
        EXPECT_FALSE(animation.GetPartition(p).m_flashActive) << p;
        EXPECT_EQ(animation.GetPartition(p).m_opacity, 1.0f) << p;
    }
    // The partitions stay registered.
    EXPECT_EQ(animation.GetPartition(1).m_node, m_arm);
}
