// The control base and its animation slot on the agent's own clips.

#include "game/player/controls/OV_PlayerAnimationControl.h"

#include "tests/game/support/OV_PlayerBodyFolder.h"

#include "game/player/controls/OV_AnimationController.h"

#include "animation/BK_AnimationActor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A control of one slot: "Run" in the rifle set, "PRun" in the pistol set; it records its guns and
// asks for its transition time each step.
class OneSlotControl : public ovPlayerAnimationControl
{
public:
    OneSlotControl(const InitData& data, float transition)
        : ovPlayerAnimationControl(data), m_rifle(data.m_actor->GetController(kswString("Run"))),
          m_pistol(data.m_actor->GetController(kswString("PRun"))), m_transition(transition)
    {
    }

    void SetGun(int32_t gun) override
    {
        m_guns.push_back(gun);
        ovAnimationController* next = gun == c_pistolGun ? &m_pistol : &m_rifle;
        SwapSlots(&m_current, &next, 1);
    }

    ovAnimationController m_rifle;
    ovAnimationController m_pistol;
    ovAnimationController* m_current = &m_pistol;
    std::vector<int32_t> m_guns;
    float m_transition;
    float m_seen = 0.0f;

private:
    void _Update(UpdateData&) override
    {
        SetTransitionTime(m_transition);
        m_seen = GetTransitionTime();
    }
};

class ovPlayerAnimationControlTest : public ovTest::PlayerBodyFolder
{
protected:
    void SetUp() override
    {
        ovTest::PlayerBodyFolder::SetUp();
        m_body = Pool().GetPlayerActorFromPool();
        ASSERT_NE(m_body, nullptr);
        m_data.m_actor = m_body->GetActor();
        m_data.m_handler = m_body;
    }
    void TearDown() override
    {
        Pool().ReturnPlayerActorToPool(m_body);
        ovTest::PlayerBodyFolder::TearDown();
    }

    bkAnimationController* Clip(const char* name) const { return m_data.m_actor->GetController(kswString(name)); }

    ovPlayerAnimationHandler* m_body = nullptr;
    ovPlayerAnimationControl::InitData m_data;
};

TEST_F(ovPlayerAnimationControlTest, TweensEaseAsTheSquareAndAnEndAtZeroKeepsTheWeight)
{
    ovAnimationController slot(Clip("Run"));
    slot.SetWeight(0.0f);
    slot.StartTween(bkAnimationTweenType::eased, 1.0f, 1.0f);
    slot.Update(0.5f);
    EXPECT_FLOAT_EQ(slot.GetWeight(), 0.25f);
    EXPECT_FLOAT_EQ(Clip("Run")->GetWeight(), 0.25f);
    slot.Update(0.5f);
    EXPECT_FLOAT_EQ(slot.GetWeight(), 1.0f);
    EXPECT_FALSE(slot.IsTweening());

    // Linear down to 0: the clip stops, the stored weight stays at its last value above 0.
    slot.StartTween(bkAnimationTweenType::linear, 0.0f, 1.0f);
    slot.Update(0.75f);
    EXPECT_FLOAT_EQ(slot.GetWeight(), 0.25f);
    slot.Update(0.25f);
    EXPECT_FALSE(Clip("Run")->IsPlaying());
    EXPECT_FLOAT_EQ(slot.GetWeight(), 0.25f);
    // The next tween starts from it; the control's weight scales what the clip gets.
    slot.SetWeightScale(0.5f);
    slot.StartTween(bkAnimationTweenType::linear, 1.0f, 1.0f);
    EXPECT_TRUE(Clip("Run")->IsPlaying());
    slot.Update(0.5f);
    EXPECT_FLOAT_EQ(slot.GetWeight(), 0.625f);
    EXPECT_FLOAT_EQ(Clip("Run")->GetWeight(), 0.3125f);
    // A tween of no time (or less) reaches its end at the next update.
    for (float duration : {0.0f, -1.0f})
    {
        slot.StartTween(bkAnimationTweenType::eased, 0.4f, duration);
        slot.Update(0.0f);
        EXPECT_FLOAT_EQ(slot.GetWeight(), 0.4f) << duration;
    }

    // A slot without a clip does nothing.
    ovAnimationController empty(nullptr);
    empty.StartTween(bkAnimationTweenType::linear, 1.0f, 1.0f);
    empty.Update(1.0f);
    EXPECT_EQ(empty.GetWeight(), 0.0f);
    EXPECT_EQ(empty.GetLength(), 0.0f);
}

TEST_F(ovPlayerAnimationControlTest, TheFirstStepSetsTheGunAndASwapCarriesTheClipOver)
{
    OneSlotControl control(m_data, 0.5f);
    control.m_pistol.SetPlaying(true);
    control.m_pistol.SetWeight(0.7f);
    Clip("PRun")->SetTime(0.3f);

    ovPlayerAnimationControl::UpdateData data;
    data.m_gun = 4;
    control.PreUpdate(data);
    control.Update(data);
    // The first step calls SetGun even with the gun the control starts with; the same slots match
    // nothing.
    EXPECT_EQ(control.m_guns, std::vector<int32_t>{4});
    EXPECT_FLOAT_EQ(Clip("PRun")->GetTime(), 0.3f);
    control.PreUpdate(data);
    EXPECT_EQ(control.m_guns.size(), 1u);

    // A rifle: the running pistol clip hands its time, weight and playing over and stops.
    data.m_gun = 2;
    control.PreUpdate(data);
    EXPECT_EQ(control.m_guns, (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(control.m_current, &control.m_rifle);
    EXPECT_TRUE(Clip("Run")->IsPlaying());
    EXPECT_FALSE(Clip("PRun")->IsPlaying());
    EXPECT_FLOAT_EQ(Clip("Run")->GetTime(), 0.3f);
    EXPECT_FLOAT_EQ(control.m_rifle.GetWeight(), 0.7f);
}

TEST_F(ovPlayerAnimationControlTest, TheFirstTransitionTimeOfAStepWinsAndTheWeightTweens)
{
    OneSlotControl first(m_data, 0.2f);
    OneSlotControl second(m_data, 0.9f);
    ovPlayerAnimationControl::UpdateData data;
    data.m_dt = 0.25f;
    for (int step = 0; step < 2; ++step)
    {
        first.PreUpdate(data);
        second.PreUpdate(data);
        first.Update(data);
        second.Update(data);
        EXPECT_FLOAT_EQ(first.m_seen, 0.2f);
        EXPECT_FLOAT_EQ(second.m_seen, 0.2f);
    }
    // The control's own weight: linear, the target at the end.
    first.TweenIn(1.0f);
    first.Update(data);
    EXPECT_FLOAT_EQ(first.GetWeight(), 0.25f);
    data.m_dt = 1.0f;
    first.Update(data);
    EXPECT_FLOAT_EQ(first.GetWeight(), 1.0f);
    first.TweenOut(0.0f);
    data.m_dt = 0.0f;
    first.Update(data);
    EXPECT_FLOAT_EQ(first.GetWeight(), 0.0f);
    EXPECT_EQ(first.GetPreviousData().m_dt, 0.0f);
}

} // namespace
