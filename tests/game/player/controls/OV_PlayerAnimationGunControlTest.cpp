// The gun control in the agent's body and alone on its model, and the arms' interpolation.

#include "game/player/controls/OV_PlayerAnimationGunControl.h"

#include "tests/game/support/OV_PlayerBodyFolder.h"

#include "game/player/controls/OV_AnimationController.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace gunControlTest
{

using Gun = ovPlayerAnimationGunControl;
// A step passes this one time to the controls and to the clips they drive, so the two stay
// together.
constexpr float c_step = 0.04f;

// Null becomes an empty string, so a missing fire node shows up as a failed comparison instead of
// a null dereference.
std::string NameOf(const spSceneNode* node)
{
    return node != nullptr ? node->GetName() : "";
}

// A node that isn't found counts as hidden: EXPECT_TRUE proves that it exists and is shown, while
// EXPECT_FALSE also passes on a model that lacks it. Just the node's own flag is read, not its
// parents'.
bool Visible(spSceneNode* root, const char* name)
{
    const spSceneNode* node = root->FindNode(name);
    return node != nullptr && (node->GetAttributes() & spSceneNodeAttribute_Visible) != 0;
}

class ovPlayerAnimationGunControlTest : public ovTest::PlayerBodyFolder
{
protected:
    void SetUp() override
    {
        ovTest::PlayerBodyFolder::SetUp();
        StartSounds();
        m_body = Pool().GetPlayerActorFromPool();
        ASSERT_NE(m_body, nullptr);
        m_body->Initialise();
        // The cast is unchecked and relies on c_gunControl naming the place of a gun control.
        m_gun = static_cast<Gun*>(m_body->GetControl(ovPlayerAnimationHandler::c_gunControl));
        ASSERT_NE(m_gun, nullptr);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed ASSERT in SetUp, so the body can still be
        // null here.
        if (m_body != nullptr)
            Pool().ReturnPlayerActorToPool(m_body);
        ovTest::PlayerBodyFolder::TearDown();
    }
    // The controls run first and choose the clips, then the actor plays them for the same time.
    void Step()
    {
        m_body->Update(c_step);
        m_body->GetActor()->UpdateAnimation(c_step);
    }
    static bool Plays(const ovAnimationController* slot)
    {
        return slot->GetController() != nullptr && slot->GetController()->IsPlaying();
    }

    ovPlayerAnimationHandler* m_body = nullptr;
    Gun* m_gun = nullptr;
};

TEST_F(ovPlayerAnimationGunControlTest, ShotsAlternateTheFireNodeAndWycksPistols)
{
    Step();
    // The body's shots: each recoils and the next leaves from the other pistol.
    const char* const nodes[] = {"PISTOLFIRE", "PISTOLFIRE2", "PISTOLFIRE", "PISTOLFIRE2"};
    for (const char* node : nodes)
    {
        EXPECT_EQ(NameOf(m_body->GetFireNode()), node);
        m_body->Shoot();
        Step();
        EXPECT_TRUE(Plays(m_gun->GetSlot(Gun::Slot_RecoilA)) || Plays(m_gun->GetSlot(Gun::Slot_RecoilB))) << node;
        // A recoil holds the aim for the controls after the gun's.
        EXPECT_TRUE(m_body->GetLastUpdateData().m_aiming);
    }

    // Wyck's two pistols recoil in turn, right first.
    ovPlayerAnimationControl::InitData init;
    init.m_actor = m_body->GetActor();
    init.m_character = ovMetaGameCharacter_Wyck;
    Gun wyck(init);
    const char* const recoils[] = {"PRecoilRight", "PRecoilLeft", "PRecoilRight"};
    for (const char* recoil : recoils)
    {
        ovPlayerAnimationControl::UpdateData data;
        data.m_dt = c_step;
        data.m_gun = ovPlayerAnimationControl::c_pistolGun;
        data.m_shoot = true;
        data.m_fire = true;
        // Read before the step: the shot flips the flag, so afterwards it would name the slot of
        // the next shot.
        const int slot = wyck.GetAlternate() ? Gun::Slot_RecoilB : Gun::Slot_RecoilA;
        wyck.PreUpdate(data);
        wyck.Update(data);
        const bkAnimationController* controller = wyck.GetSlot(slot)->GetController();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(std::string(controller->GetName().c_str()), recoil);
        EXPECT_TRUE(controller->IsPlaying());
        EXPECT_EQ(data.m_alternateFireNode, wyck.GetAlternate());
        // This loop doesn't play the actor's animations, so the recoil is stopped by hand. The
        // third round uses PRecoilRight again, and its IsPlaying check would mean nothing if the
        // clip were still running from the first.
        controller->GetActor()->GetController(kswString(recoil))->SetPlaying(false);
    }
}

TEST_F(ovPlayerAnimationGunControlTest, TheWeaponWithoutRecoilFlipsTheFireNodeOnly)
{
    ovPlayerWeaponTraits traits;
    traits.m_type = 4;
    traits.m_level = 0;
    m_body->SetWeaponTraits(traits);
    Step();
    // These two checks guard the setup: with a pistol in hand the shot would recoil and the test
    // would say nothing about this weapon.
    ASSERT_EQ(m_body->GetGun(), 0);
    ASSERT_FALSE(m_gun->IsPistolSet());
    const bool before = m_gun->GetAlternate();
    m_body->Shoot();
    Step();
    EXPECT_NE(m_gun->GetAlternate(), before);
    EXPECT_FALSE(Plays(m_gun->GetSlot(Gun::Slot_RecoilA)));
    EXPECT_FALSE(Plays(m_gun->GetSlot(Gun::Slot_RecoilB)));
}

TEST_F(ovPlayerAnimationGunControlTest, ARecoilGoesOnInTheOtherSetWhenTheGunChanges)
{
    Step();
    m_body->Shoot();
    Step();
    Step();
    // Fetched before the gun changes, because the same slot holds the rifle set's clip afterwards.
    const bkAnimationController* pistol = m_gun->GetSlot(Gun::Slot_RecoilA)->GetController();
    ASSERT_NE(pistol, nullptr);
    ASSERT_TRUE(pistol->IsPlaying());
    const float time = pistol->GetTime();
    // At time 0 a recoil that starts afresh would pass the time check below just as well as one
    // that goes on.
    ASSERT_GT(time, 0.0f);
    m_body->SetGun(1, true);
    // Update alone, not Step: playing the animations would move the rifle clip past the saved
    // time.
    m_body->Update(c_step);
    const bkAnimationController* rifle = m_gun->GetSlot(Gun::Slot_RecoilA)->GetController();
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(std::string(rifle->GetName().c_str()), "ShortRecoil");
    EXPECT_TRUE(rifle->IsPlaying());
    EXPECT_FLOAT_EQ(rifle->GetTime(), time);
    EXPECT_FALSE(pistol->IsPlaying());
}

TEST_F(ovPlayerAnimationGunControlTest, EachGunShowsItsModelsAndHands)
{
    // The demo agent holds the pistol in the right fist with the left pistol hand.
    Step();
    spSceneNode* root = m_body->GetActor();
    EXPECT_TRUE(Visible(root, "FatPistol"));
    EXPECT_TRUE(Visible(root, "RFist_geo"));
    EXPECT_TRUE(Visible(root, "FatPistolHand_geo"));
    EXPECT_FALSE(Visible(root, "LHand_geo"));

    // The rifle models on a model that has them all.
    bkAnimationActor* actor = m_body->GetActor();
    for (const char* name : {"FatRifle_geo", "Gun2", "Gun3", "Gun4", "Gun5", "Gun6", "Gun7", "GRIP", "GRIP2",
                             "GRIP3", "GRIP6", "GRIP7", "FatRifleHand_geo"})
    {
        auto* node = new spSceneNode;
        node->SetName(name);
        node->SetParent(actor);
    }
    ovPlayerAnimationControl::InitData init;
    init.m_actor = actor;
    Gun gun(init);
    // The model names don't follow the gun numbers: gun 0 shows Gun7, and guns 1 and 2 share GRIP.
    // FatRifle_geo, Gun2, Gun3, GRIP2 and GRIP3 belong to no case and must stay hidden throughout.
    const struct
    {
        int gun;
        const char* model;
        const char* grip;
    } cases[] = {{0, "Gun7", "GRIP7"}, {1, "Gun6", "GRIP"}, {2, "Gun4", "GRIP"}, {3, "Gun5", "GRIP6"}};
    for (const auto& c : cases)
    {
        // One control goes through all four guns, so each change must also hide what the gun
        // before it showed.
        gun.SetGun(c.gun);
        for (const char* name : {"FatRifle_geo", "Gun2", "Gun3", "Gun4", "Gun5", "Gun6", "Gun7"})
            EXPECT_EQ(Visible(root, name), std::string(name) == c.model) << c.gun << " " << name;
        for (const char* name : {"GRIP", "GRIP2", "GRIP3", "GRIP6", "GRIP7"})
            EXPECT_EQ(Visible(root, name), std::string(name) == c.grip) << c.gun << " " << name;
        EXPECT_FALSE(Visible(root, "FatPistol")) << c.gun;
        EXPECT_TRUE(Visible(root, "FatRifleHand_geo")) << c.gun;
        EXPECT_TRUE(Visible(root, "LHand_geo")) << c.gun;
        EXPECT_FALSE(Visible(root, "RFist_geo")) << c.gun;
    }
}

TEST(ovPlayerArmInterpolateTest, EightyPercentFromTheArcToTheLine)
{
    const struct
    {
        float t;
        mlVector3D a;
        mlVector3D b;
    } cases[] = {
        {0.5f, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 2.0f}},
        {0.25f, {2.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}},
        {0.0f, {1.0f, 1.0f, 1.0f}, {-1.0f, 0.5f, 0.0f}},
        {1.0f, {1.0f, 1.0f, 1.0f}, {-1.0f, 0.5f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        // The angles are subtracted without wrapping, which holds because each pair here lies less
        // than half a turn apart. A pair on either side of the negative x axis would go the long
        // way round.
        const float alpha = std::atan2(c.a.y, c.a.x);
        const float angle = alpha + c.t * (std::atan2(c.b.y, c.b.x) - alpha);
        const float ra = std::hypot(c.a.x, c.a.y);
        const float radius = ra + c.t * (std::hypot(c.b.x, c.b.y) - ra);
        const mlVector3D arc(radius * std::cos(angle), radius * std::sin(angle), c.a.z + c.t * (c.b.z - c.a.z));
        const mlVector3D line = c.a + (c.b - c.a) * c.t;
        // For the first case the arc gives (0.707, 0.707, 1) and the line (0.5, 0.5, 1), so the
        // result is about (0.541, 0.541, 1). At t 0 and 1 arc and line meet, which leaves the end
        // points themselves.
        const mlVector3D expected = arc + (line - arc) * 0.8f;
        const mlVector3D got = PlayerArmInterpolate(c.t, c.a, c.b);
        EXPECT_NEAR(got.x, expected.x, 2e-3f) << c.t;
        EXPECT_NEAR(got.y, expected.y, 2e-3f) << c.t;
        // Height is linear on both paths, so z gets a much tighter tolerance than the turned x and
        // y.
        EXPECT_NEAR(got.z, expected.z, 1e-5f) << c.t;
    }
    // Half way round a quarter turn the hand stays off the chord: further out than the straight line.
    const mlVector3D half = PlayerArmInterpolate(0.5f, mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f));
    // The blend lies about 0.766 from the axis and the chord's middle 0.707, so the margin of 0.05
    // fails a plain straight line.
    EXPECT_GT(std::hypot(half.x, half.y), std::hypot(0.5f, 0.5f) + 0.05f);
}

} // namespace gunControlTest
