/*
 * Tests the stack of regulations that decides how the depth options reach the device. A test sets,
 * resets, pushes or pops on the environment and compares the device calls returned by Take(),
 * which also empties the record, so a bare Take() discards set-up calls. In regulated mode,
 * monitors hold back a value that was already sent; in unregulated mode, repeats go through. The
 * switcher pairs a push before a subtree is rendered with a pop after it.
 */
#include "tests/game/materials/OV_RenderStateTestFixture.h"

#include "game/materials/OV_RegulatedRenderState.h"

#include <memory>

namespace
{

// Regulated, depth test on, no preference for depth write: the regulation of the effects subtrees.
constexpr ovRenderStateRegulations c_effects = {
    ovRenderStateRegulations::Mode_Regulated,
    {ovRenderStateRegulations::Preference_On, ovRenderStateRegulations::Preference_None}};

// ovRenderStateRegulationsSwitcherTest is an alias of this class, so the switcher tests get the
// same SetUp but are reported as a suite of their own.
class ovRegulatedRenderStateEnvironmentTest : public ovTest::RenderStateFixture
{
protected:
    void SetUp() override
    {
        ovTest::RenderStateFixture::SetUp();
        m_environment = StartManager().GetEnvironment();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test
        // continues with an environment other than the global instance.
        ASSERT_EQ(m_environment, ovRegulatedRenderStateEnvironment::GetInstance());
    }

    ovRegulatedRenderStateEnvironment* m_environment = nullptr;
};

using ovRenderStateRegulationsSwitcherTest = ovRegulatedRenderStateEnvironmentTest;

} // namespace

TEST_F(ovRegulatedRenderStateEnvironmentTest, RegulatedOptionsAreSentOnlyWhenTheyChange)
{
    ASSERT_TRUE(m_environment->PushRegulations(c_effects));
    Take();
    m_environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    m_environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    EXPECT_EQ(Take(), std::vector<std::string>{"SetRenderOption 7 0"});
    // Resets go back to the preference: none for depth write, on (already sent) for depth test.
    m_environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    m_environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    EXPECT_TRUE(Take().empty());
    // Depth write is still off, yet the next call sends it again: invalidating makes the
    // environment forget which values the device was last given.
    m_environment->InvalidateMonitors();
    m_environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    EXPECT_EQ(Take(), std::vector<std::string>{"SetRenderOption 7 0"});
    // Depth test goes to 0 and ResetAll brings it back to its preference, 1. Depth write has no
    // preference here, so option 7 does not appear.
    m_environment->SetRenderOption(ovRegulatedRenderOption_DepthTest, false);
    m_environment->ResetAll();
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetRenderOption 6 0", "SetRenderOption 6 1"}));
    // 2 is past the two regulated options and must be ignored, not used as an index.
    m_environment->SetRenderOption(static_cast<ovRegulatedRenderOption>(2), false);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ovRegulatedRenderStateEnvironmentTest, UnregulatedBothOptionsReachDepthWrite)
{
    ovRenderStateRegulations writeOff;
    writeOff.m_preference[ovRegulatedRenderOption_DepthWrite] = ovRenderStateRegulations::Preference_Off;
    ASSERT_TRUE(m_environment->PushRegulations(writeOff));
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(m_environment->IsRegulated());
    // Values for depth test land on option 7 as well, and repeats are not filtered: off, off, then
    // a reset to the default preference (on) gives 0, 0, 1.
    m_environment->SetRenderOption(ovRegulatedRenderOption_DepthTest, false);
    m_environment->SetRenderOption(ovRegulatedRenderOption_DepthTest, false);
    m_environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetRenderOption 7 0", "SetRenderOption 7 0",
                                                "SetRenderOption 7 1"}));
    // ResetAll leaves depth write's preference in force.
    m_environment->ResetAll();
    // Depth test's preference goes out first and depth write's second. Both reach option 7, so the
    // last call decides; the opposite order would leave depth write on.
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetRenderOption 7 1", "SetRenderOption 7 0"}));
}

TEST_F(ovRenderStateRegulationsSwitcherTest, EnteringSendsTheBaseStateThenDepthTestAndLeavingSendsNothing)
{
    ovRenderStateRegulationsSwitcher effects(c_effects);
    effects.PreRenderTree();
    std::vector<std::string> expected = BaseState();
    expected.push_back("SetRenderOption 6 1");
    EXPECT_EQ(Take(), expected);
    EXPECT_TRUE(m_environment->IsRegulated());
    // The base regulation counts as one entry, so a single push gives 2.
    EXPECT_EQ(m_environment->GetDepth(), 2);

    // Inside, a reduced block's depth test on is already known; depth write goes once.
    m_environment->SetRenderOption(ovRegulatedRenderOption_DepthTest, true);
    m_environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, true);
    EXPECT_EQ(Take(), std::vector<std::string>{"SetRenderOption 7 1"});

    effects.PostRenderTree();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(m_environment->IsRegulated());
    EXPECT_EQ(m_environment->GetDepth(), 1);
    // The monitors were invalidated on leaving.
    effects.PreRenderTree();
    EXPECT_EQ(Take(), expected);
    effects.PostRenderTree();
}

TEST_F(ovRenderStateRegulationsSwitcherTest, AnEighthNestedSwitcherIsRefusedAndItsPopSkipped)
{
    ovRenderStateRegulations unregulated;
    std::vector<std::unique_ptr<ovRenderStateRegulationsSwitcher>> switchers;
    for (int i = 0; i < ovRegulatedRenderStateEnvironment::c_stackSize; ++i)
        switchers.push_back(
            std::make_unique<ovRenderStateRegulationsSwitcher>(i == 6 ? c_effects : unregulated));
    for (int i = 0; i < 8; ++i)
    {
        // With the base as entry 1, switchers 0 to 6 raise the depth to 2 through 8. The stack is
        // then full, and the eighth push leaves it at 8.
        switchers[static_cast<size_t>(i)]->PreRenderTree();
        EXPECT_EQ(m_environment->GetDepth(), i < 7 ? i + 2 : 8) << i;
    }
    // The seventh (regulated) is still the one in force.
    EXPECT_TRUE(m_environment->IsRegulated());
    // The switcher must remember that its push was refused. Popping regardless would remove the
    // seventh's entry, leaving depth 7 and unregulated mode.
    switchers[7]->PostRenderTree();
    EXPECT_EQ(m_environment->GetDepth(), 8);
    EXPECT_TRUE(m_environment->IsRegulated());
    for (int i = 6; i >= 0; --i)
        switchers[static_cast<size_t>(i)]->PostRenderTree();
    EXPECT_EQ(m_environment->GetDepth(), 1);
    // The base regulation stays.
    EXPECT_FALSE(m_environment->PopRegulations());
    EXPECT_EQ(m_environment->GetDepth(), 1);
    EXPECT_EQ(m_environment->GetCurrentRegulations().m_mode, ovRenderStateRegulations::Mode_Unregulated);
}
