/*
 * Checks that an enabler switches a fixed set of effects in and out of the effect manager's update
 * list. The set is taken from the groups of a tree when the enabler is built, and holds the
 * effects that were updating at that moment. Still effects and ones added later must keep their
 * state through every switch. Resets are counted to show that they happen on the change to off and
 * at no other step.
 */
#include "game/particles/OV_EffectEnabler.h"

#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

namespace
{

class CountingEffect : public spxEffectBase
{
public:
    void Render(const mlMatrix3x4&) override {}
    void Reset() override { ++m_resets; }

    int m_resets = 0;
};

class ovEffectEnablerTest : public ::testing::Test
{
protected:
    void SetUp() override { spxEffectManager::Startup(); }
    void TearDown() override { spxEffectManager::Startup(); }

    static CountingEffect* Add(spxEffectGroup& group, bool updating)
    {
        // The effect is handed to its group; the pointer returned is for looking at it, not for
        // deleting it.
        auto* effect = new CountingEffect;
        group.AddEffect(effect);
        if (updating)
            spxEffectManager::AddToUpdateList(effect);
        return effect;
    }
};

} // namespace

TEST_F(ovEffectEnablerTest, SwitchesOnlyTheEffectsThatWereUpdatingWhenBuilt)
{
    // Two groups, one of them deeper in the tree, each with an updating and a still effect.
    spSceneNode root;
    auto* near = new spxEffectGroup;
    near->SetParent(&root);
    auto* holder = new spSceneNode;
    holder->SetParent(&root);
    auto* deep = new spxEffectGroup;
    deep->SetParent(holder);
    CountingEffect* a = Add(*near, true);
    CountingEffect* still = Add(*near, false);
    CountingEffect* b = Add(*deep, true);
    CountingEffect* stillDeep = Add(*deep, false);

    ovEffectEnabler enabler(root);
    // Added after the enabler was built: never recorded.
    CountingEffect* late = Add(*near, true);
    EXPECT_TRUE(enabler.IsEnabled());
    // Four effects are in the tree at the time of building, two of them updating. The size is
    // asserted because the next lines index the list.
    ASSERT_EQ(enabler.GetEffects().size(), 2u);
    EXPECT_EQ(enabler.GetEffects()[0], a);
    EXPECT_EQ(enabler.GetEffects()[1], b);

    struct Step
    {
        bool on;
        bool updating;
        int resets;
    };
    // On while on changes nothing; off twice resets once; on again puts them back without a reset.
    const Step c_steps[] = {{true, true, 0}, {false, false, 1}, {false, false, 1}, {true, true, 1}};
    // One enabler goes through all steps, so the reset numbers are running totals: 0, 1, 1, 1.
    for (const Step& step : c_steps)
    {
        enabler.Enable(step.on);
        EXPECT_EQ(enabler.IsEnabled(), step.on);
        for (CountingEffect* effect : {a, b})
        {
            EXPECT_EQ(spxEffectManager::IsInUpdateList(effect), step.updating);
            EXPECT_EQ(effect->m_resets, step.resets);
        }
        // Switching on must not start effects that were still before, and switching off must leave
        // the late one running.
        EXPECT_FALSE(spxEffectManager::IsInUpdateList(still));
        EXPECT_FALSE(spxEffectManager::IsInUpdateList(stillDeep));
        EXPECT_TRUE(spxEffectManager::IsInUpdateList(late));
        // The counters start at 0 and never go down, so a sum of 0 shows that none of the three
        // was reset.
        EXPECT_EQ(still->m_resets + stillDeep->m_resets + late->m_resets, 0);
    }
}

TEST_F(ovEffectEnablerTest, ATreeWithoutGroupsRecordsNothing)
{
    spSceneNode root;
    (new spSceneNode)->SetParent(&root);
    ovEffectEnabler enabler(root);
    EXPECT_TRUE(enabler.GetEffects().empty());
    // With nothing recorded, the enabled flag must still follow the call.
    enabler.Enable(false);
    EXPECT_FALSE(enabler.IsEnabled());
}
