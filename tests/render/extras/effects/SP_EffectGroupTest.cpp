/*
 * Tests how an effect group draws, updates, holds, stores and clones its effects. Drawing takes
 * one of two roads: a group at root level draws its effects in one pass with the camera's world
 * matrix, while a group below the root draws local effects first and world-space ones second.
 * Logging effects write a line to a static log as they are drawn or updated, and the recording
 * device keeps its own log of state changes, so the tests compare order as well as values. The
 * storage tests share one sample group and mostly compare the bytes it writes.
 */
#include "tests/render/extras/effects/SP_EffectTestFixture.h"
#include "tests/render/scene/SP_SceneFileBytes.h"

#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneTraversal.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

using spTest::LoggingEffect;
using Log = std::vector<std::string>;

// Drawn returns a copy of the static effect log only, and update lines land there too. Device
// calls are read separately with m_device.Take().
class spxEffectGroupTest : public spTest::EffectSceneFixture
{
protected:
    // The effect lines of the device log and the effects' log, in order of drawing.
    Log Drawn() const { return LoggingEffect::s_log; }
};

TEST_F(spxEffectGroupTest, AGroupIsRootLevelOnlyDirectlyUnderItsRootWithoutATransform)
{
    spxEffectGroup* atRoot = AddGroup(m_scene);
    EXPECT_TRUE(atRoot->IsRootLevel());
    spxEffectGroup* moved = AddGroup(m_scene);
    // Same parent as the first group, so the translation alone is what takes away root level.
    moved->SetPosition(mlVector3D(1, 0, 0));
    EXPECT_FALSE(moved->IsRootLevel());
    // Below a child, whatever the transforms.
    spSceneNode* child = new spSceneNode;
    child->SetParent(m_scene);
    spxEffectGroup* below = AddGroup(child);
    EXPECT_FALSE(below->IsRootLevel());
    // A group with no parent at all counts as root level too.
    spxEffectGroup alone;
    EXPECT_TRUE(alone.IsRootLevel());
}

TEST_F(spxEffectGroupTest, AtRootLevelEveryEnabledEffectIsDrawnInOnePassWithTheCamerasWorldMatrix)
{
    spxEffectGroup* group = AddGroup(m_scene);
    auto* local = new LoggingEffect("local");
    local->SetPixelBlend(spPixelBlendMode_Add);
    auto* world = new LoggingEffect("world", true);
    auto* disabled = new LoggingEffect("disabled", true);
    disabled->SetDisabled(true);
    group->AddEffect(local);
    group->AddEffect(world);
    group->AddEffect(disabled);
    // A value other than the 0 that the group sets while drawing, so the last expected entry, "24
    // 3", proves that the old mode was restored and not just a default.
    m_device.SetRenderState(spRenderState_StateBlockMode, 3);
    m_display->Render();
    // Both lines show the same camera although one effect is local: at root level the two spaces
    // coincide. The disabled effect leaves no line.
    EXPECT_EQ(Drawn(), (Log{"local render (1 0 0) (-50 0 0)", "world render (1 0 0) (-50 0 0)"}));
    const Log log = m_device.Take();
    // The device set-up, then each effect's texture and blend; the state-block mode comes back.
    const Log expected = {"SetRenderState 24 0", "SetTexture 0 null",  "SetRenderState 8 0",
                          "SetRenderState 4 2",  "SetRenderState 7 1", "SetTexture 0 null",
                          "SetRenderState 8 4",  "SetTexture 0 null",  "SetRenderState 8 0",
                          "SetRenderState 24 3"};
    // The log also holds what came before the group, including the mode 3 set above, so the
    // comparison starts at the group's first call and covers just as many entries as are expected.
    // In them "8 4" is the additive blend of the local effect and the later "8 0" is the world
    // effect going back to the default.
    auto first = std::find(log.begin(), log.end(), "SetRenderState 24 0");
    ASSERT_NE(first, log.end());
    EXPECT_EQ(Log(first, first + static_cast<long>(expected.size())), expected);
}

TEST_F(spxEffectGroupTest, BelowTheRootWorldSpaceEffectsComeSecondAndLeaveTheWorldToCameraTransform)
{
    spSceneNode* holder = new spSceneNode;
    holder->SetParent(m_scene);
    spxEffectGroup* group = AddGroup(holder);
    auto* world = new LoggingEffect("world", true);
    auto* hidden = new LoggingEffect("hidden", true);
    hidden->SetDisabled(true);
    group->AddEffect(world);
    group->AddEffect(hidden);
    // Added last but expected first in the log, which shows that the order comes from the two
    // passes and not from the list.
    group->AddEffect(new LoggingEffect("local"));
    // The group's space seen 5 units in front of the camera.
    mlMatrix4x4 modelToCamera = mlMatrix4x4Identity;
    // Row 3 holds the translation. The two matrices differ on purpose, z = 5 here and x = 7 below,
    // so the final check can tell which one is left on the device.
    modelToCamera[3].z = 5.0f;
    mlMatrix4x4 worldToCamera = mlMatrix4x4Identity;
    worldToCamera[3].x = 7.0f;
    m_device.SetTransform(spRenderTransform_ModelToCamera, modelToCamera);
    m_device.SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
    // The group is rendered directly and not through m_display->Render(), so the current display
    // has to be set by hand first.
    g_currentSceneDisplay = m_display;
    group->Render();
    // In camera-node axes: X the viewing direction (view z), Y the view's -x, Z the view's y.
    EXPECT_EQ(Drawn(), (Log{"local render (0 0 1) (0 0 -5)", "world render (1 0 0) (-50 0 0)"}));
    // Entry 0 belongs to the local effect, the first one drawn. Its viewing direction is already
    // in the log line, so only the other two axes are checked here.
    const mlMatrix3x4& local = LoggingEffect::s_cameras[0];
    EXPECT_EQ(LoggingEffect::Row(local[1]), "(-1 0 0)");
    EXPECT_EQ(LoggingEffect::Row(local[2]), "(0 1 0)");
    mlMatrix4x4 left;
    m_device.GetTransform(spRenderTransform_ModelToCamera, &left);
    // The group's own matrix, with z = 5, is not put back. Code that draws after a group below the
    // root must set its model transform again.
    EXPECT_EQ(std::memcmp(&left, &worldToCamera, sizeof(left)), 0);
}

TEST_F(spxEffectGroupTest, TheTreeRoadUpdatesEffectsOnlyWhileTheManagerAllowsIt)
{
    spSceneNode* holder = new spSceneNode;
    holder->SetParent(m_scene);
    spxEffectGroup* group = AddGroup(holder);
    group->AddEffect(new LoggingEffect("local"));
    group->AddEffect(new LoggingEffect("world", true));
    m_scene->Update();
    // The group hangs below the root, yet only the world-space effect is updated as "below"; the
    // local one is updated as if at the root.
    EXPECT_EQ(Drawn(), (Log{"local update root", "world update below"}));
    // The log accumulates, so the lines of the first update must go before the second one can be
    // shown to add none.
    LoggingEffect::s_log.clear();
    spxEffectManager::SetAllowUpdateViaSceneTree(false);
    m_scene->Update();
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(spxEffectGroupTest, TheListKeepsItsCountThroughStrayRemovalsMovesAndDeletions)
{
    spxEffectGroup a;
    spxEffectGroup b;
    EXPECT_EQ(a.GetEffect(0), nullptr);
    auto* first = new LoggingEffect("first");
    auto* second = new LoggingEffect("second");
    a.AddEffect(first);
    a.AddEffect(second);
    // A negative index gives the first effect, while an index equal to the count, 2 here, gives
    // null.
    EXPECT_EQ(a.GetEffect(-3), first);
    EXPECT_EQ(a.GetEffect(1), second);
    EXPECT_EQ(a.GetEffect(2), nullptr);
    // Not held: nothing changes.
    LoggingEffect stray("stray");
    a.RemoveEffect(&stray);
    EXPECT_EQ(a.GetEffectCount(), 2);
    // Held by another group: it moves.
    b.AddEffect(first);
    // AddEffect takes the effect out of its former group, so an effect is not in two lists at once
    // and GetGroup names the new holder.
    EXPECT_EQ(a.GetEffectCount(), 1);
    EXPECT_EQ(a.GetEffect(0), second);
    EXPECT_EQ(b.GetEffect(0), first);
    EXPECT_EQ(first->GetGroup(), &b);
    // A deleted effect leaves its group.
    delete second;
    EXPECT_EQ(a.GetEffectCount(), 0);
    EXPECT_EQ(a.GetEffect(0), nullptr);
}

TEST_F(spxEffectGroupTest, OptimiseRebuildsTheVolumeFromTheEffectsWhenAskedOrUnset)
{
    struct Case
    {
        uint32_t options;
        float storedRadius;
        bool rebuilt;
    };
    // The stored radius 5 is a valid volume, and only the full rebuild replaces it. The
    // build-missing option acts on a negative or infinite radius, and with no option even a
    // negative radius stays as it is.
    const Case cases[] = {
        {spSceneOptimiserInfo::RebuildNodeVolume, 5.0f, true},
        {spSceneOptimiserInfo::BuildMissingNodeVolume, 5.0f, false},
        {spSceneOptimiserInfo::BuildMissingNodeVolume, -1.0f, true},
        {spSceneOptimiserInfo::BuildMissingNodeVolume, spBoundingVolume::c_infiniteRadius, true},
        {0, -1.0f, false},
    };
    for (const Case& c : cases)
    {
        spxEffectGroup group;
        group.SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), c.storedRadius));
        auto* a = new LoggingEffect("a");
        a->SetPosition(mlVector3D(10, 0, 0));
        // The sphere reaches from x = 8 to 12. The other effect keeps its default radius and must
        // reach -12 likewise, so the merged sphere has centre 0 and radius 12.
        a->SetRadius(1.0f); // a sphere of radius 2
        auto* b = new LoggingEffect("b");
        b->SetPosition(mlVector3D(-10, 0, 0));
        group.AddEffect(a);
        group.AddEffect(b);
        spSceneOptimiser::Optimise(&group, c.options);
        const spBoundingVolume& volume = group.GetBoundingVolume();
        if (c.rebuilt)
        {
            // Merging leaves a small margin.
            EXPECT_NEAR(volume.GetSphereRadius(), 12.0f, 0.02f) << c.options;
            EXPECT_NEAR(volume.GetSphereCentre().x, 0.0f, 0.02f);
        }
        else
            EXPECT_EQ(volume.GetSphereRadius(), c.storedRadius) << c.options;
    }
}

// A group holding an emitter and a logging effect, both with settings away from their defaults.
spxEffectGroup* MakeStoredGroup(const char* secondType = "TestEffect")
{
    auto* group = new spxEffectGroup;
    group->SetName("sparks");
    auto* emitter = new spxParticleEmitterBase(4, false);
    emitter->SetPosition(mlVector3D(1, 2, 3));
    emitter->SetRadius(0.5f);
    emitter->SetColor(spColor(1.0f, 0.5f, 0.25f, 0.75f));
    emitter->SetPixelBlend(spPixelBlendMode_Add);
    emitter->SetReleaseRate(20.0f);
    emitter->SetParticleLife(0.5f);
    emitter->SetReleaseVelocity(mlVector3D(0, 0, 4));
    emitter->SetRadiusDelta(2.0f);
    emitter->EnableRelease(false);
    emitter->UpdateInWorldSpace(false);
    emitter->SetRenderStyle(spxParticleEmitterBase::RenderStyle_Strip);
    emitter->SetColorFunction(spxParticleEmitterBase::ColorFunction_Rainbow);
    emitter->SetVertexFunction(spxParticleEmitterBase::VertexFunction_StripTiling);
    group->AddEffect(emitter);
    auto* effect = new LoggingEffect("logged");
    effect->m_type = secondType;
    effect->SetPosition(mlVector3D(-1, 0, 0));
    group->AddEffect(effect);
    return group;
}

TEST_F(spxEffectGroupTest, AGroupReadsBackItsEffectsAndTheirSettings)
{
    std::unique_ptr<spxEffectGroup> group(MakeStoredGroup());
    // Children are not stored with the group.
    (new spSceneNode)->SetParent(group.get());
    const std::string bytes = spTest::WriteNodeBytes(*group);
    // Leaving the child out of the bytes must not detach it from the group being written.
    EXPECT_EQ(group->GetChildCount(), 1);
    std::unique_ptr<spSceneNode> node(spTest::ReadNodeBytes(bytes));
    ASSERT_NE(node, nullptr);
    // Checked before the static_cast below, which would not notice a node of another type.
    ASSERT_EQ(node->GetTypeInformation(), spxEffectGroup::GetStaticTypeInformation());
    auto* read = static_cast<spxEffectGroup*>(node.get());
    EXPECT_EQ(read->GetChildCount(), 0);
    ASSERT_EQ(read->GetEffectCount(), 2);
    auto* emitter = static_cast<spxParticleEmitterBase*>(read->GetEffect(0));
    EXPECT_STREQ(emitter->GetEffectType(), "Emitter");
    EXPECT_EQ(emitter->GetPosition().z, 3.0f);
    EXPECT_EQ(emitter->GetColor().g, 0.5f);
    EXPECT_EQ(emitter->GetPixelBlend(), spPixelBlendMode_Add);
    EXPECT_EQ(emitter->GetTotalParticleCount(), 4);
    // The setters took a rate and a life, the getters give reciprocals: 1 / 20 = 0.05 seconds
    // between releases, and 1 / 0.5 = 2 for the age rate.
    EXPECT_FLOAT_EQ(emitter->GetReleaseInterval(), 0.05f);
    EXPECT_FLOAT_EQ(emitter->GetAgeRate(), 2.0f);
    EXPECT_FALSE(emitter->IsReleaseEnabled());
    EXPECT_FALSE(emitter->RenderInWorldSpace());
    EXPECT_EQ(emitter->GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Strip);
    // The stored radius code was never set: the function comes from the code.
    EXPECT_EQ(emitter->GetRadiusFunction(), spxParticleEmitterBase::RadiusFunction_Default);
    EXPECT_EQ(emitter->GetColorFunction(), spxParticleEmitterBase::ColorFunction_Rainbow);
    EXPECT_EQ(emitter->GetVertexFunction(), spxParticleEmitterBase::VertexFunction_StripTiling);
    EXPECT_EQ(read->GetEffect(1)->GetPosition().x, -1.0f);
    // Factory-made emitters join the update set.
    EXPECT_TRUE(spxEffectManager::IsInUpdateList(emitter));
    // Writing the copy again covers the stored settings that are not checked one by one above.
    EXPECT_EQ(spTest::WriteNodeBytes(*read), bytes);
}

TEST_F(spxEffectGroupTest, AnEffectOfAnUnknownTypeIsSkippedAndTheCountFollowsTheList)
{
    std::unique_ptr<spxEffectGroup> group(MakeStoredGroup("Nowhere"));
    std::string bytes = spTest::WriteNodeBytes(*group);
    std::unique_ptr<spSceneNode> node(spTest::ReadNodeBytes(bytes));
    ASSERT_NE(node, nullptr);
    auto* read = static_cast<spxEffectGroup*>(node.get());
    // The count is that of the effects actually created. The emitter in front of the unknown block
    // is unaffected.
    EXPECT_EQ(read->GetEffectCount(), 1);
    EXPECT_STREQ(read->GetEffect(0)->GetEffectType(), "Emitter");

    // A stored count far beyond the blocks present reads the blocks there are.
    std::unique_ptr<spxEffectGroup> two(MakeStoredGroup());
    bytes = spTest::WriteNodeBytes(*two);
    // The number 2 alone could match other bytes, so the search includes the first effect's tag,
    // which directly follows the count.
    const std::string count = hrTest::Int32(2) + "~Emitter";
    const size_t at = bytes.find(count);
    ASSERT_NE(at, std::string::npos);
    // Overwrites the count in place with the largest signed 32-bit value and moves no later byte,
    // so the two effect blocks stay readable.
    bytes.replace(at, 4, hrTest::Int32(0x7FFFFFFF));
    node.reset(spTest::ReadNodeBytes(bytes));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(static_cast<spxEffectGroup*>(node.get())->GetEffectCount(), 2);
}

TEST_F(spxEffectGroupTest, TheTextFormReadsAsTheBinaryOneWrites)
{
    // Holds the emitter of MakeStoredGroup and no second effect. The enum settings are plain
    // numbers, for example PixelBlend 4 for the additive blend, and the release rate is written as
    // the 20 that was set, not as the interval.
    const std::string text = "~EffectGroup \"sparks\"\n"
                             "{\n"
                             "\teffect count: 1\n"
                             "\t~Emitter\n"
                             "\t{\n"
                             "\t\tVersion\t2\n"
                             "\t\tPosition: (1 2 3 )\n"
                             "\t\tRadius: 0.5\n"
                             "\t\tColor: (1 0.5 0.25 0.75 )\n"
                             "\t\tPixelBlend      4\n"
                             "\t\tTexture\t\"\"\n"
                             "\t\tVersion\t2\n"
                             "\t\tParticle count: 4\n"
                             "\t\tRelease rate: 20\n"
                             "\t\tParticle life: 0.5\n"
                             "\t\tRelease velocity: (0 0 4 )\n"
                             "\t\tRadius delta: 2\n"
                             "\t\tRelease enabled: false\n"
                             "\t\t Update in world space: false\n"
                             "\t\t RenderStyle:    3\n"
                             "\t\tRadiusFunction: 0\n"
                             "\t\tColorFunction:  2\n"
                             "\t\tVertexFunction: 3\n"
                             "\t}\n" +
                             spTest::PlainNodeText() + "}\n";
    const std::unique_ptr<spSceneNode> node = ReadNodeText(text);
    ASSERT_NE(node, nullptr);
    std::unique_ptr<spxEffectGroup> expected(MakeStoredGroup());
    // Deleting the effect also takes it out of the group, which brings the expected count down to
    // the 1 given in the text.
    delete expected->GetEffect(1);
    EXPECT_EQ(spTest::WriteNodeBytes(*node), spTest::WriteNodeBytes(*expected));
}

TEST_F(spxEffectGroupTest, ClonesCopyTheEffectsThatHaveAFactory)
{
    std::unique_ptr<spxEffectGroup> group(MakeStoredGroup("Nowhere"));
    group->SetParent(m_scene);
    // The scene holds the group from here on, so the pointer must let go or the group would be
    // deleted while still attached.
    group.release();
    auto* source = static_cast<spxEffectGroup*>(m_scene->FindNode("sparks"));
    auto* emitter = static_cast<spxParticleEmitterBase*>(source->GetEffect(0));
    // Changes one live particle of the four, a value that MakeStoredGroup does not set, to show
    // that the clone takes over the running state and not just the settings.
    emitter->GetParticleArray()[2].m_age = 0.25f;
    spSceneNode* clone = source->Clone();
    ASSERT_NE(clone, nullptr);
    auto* copy = static_cast<spxEffectGroup*>(clone);
    // The "Nowhere" effect has no factory, so it is left out and the clone holds the emitter
    // alone.
    ASSERT_EQ(copy->GetEffectCount(), 1);
    auto* copied = static_cast<spxParticleEmitterBase*>(copy->GetEffect(0));
    // The values are equal but the arrays are separate, so running one emitter can't disturb the
    // other's particles.
    EXPECT_NE(copied->GetParticleArray(), emitter->GetParticleArray());
    EXPECT_EQ(copied->GetParticleArray()[2].m_age, 0.25f);
    EXPECT_EQ(copied->GetColorFunction(), spxParticleEmitterBase::ColorFunction_Rainbow);
    // The copied effect must point to the clone; a link to the source group would have it act on
    // the wrong list.
    EXPECT_EQ(copied->GetGroup(), copy);
}

} // namespace
