/*
 * Drives the weapon's animation slots and the visibility of its models. SetGun picks one of two
 * slot sets, hands the arm IK to one arm and shows just the nodes of the new pose. _Update then
 * works on the current set: it rewinds and plays a recoil, flips the slot for the next shot and
 * writes aim and fire node into the shared step data. The current slots only point into the two
 * owned sets, so deleting those two frees every wrapper.
 */
#include "game/player/controls/OV_PlayerAnimationGunControl.h"

#include "game/player/controls/OV_AnimationController.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationSource.h"
#include "render/scene/SP_SceneNode.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

using Gun = ovPlayerAnimationGunControl;

// By agent: Quin's two recoil slots share one animation, Wyck's are his two pistols.
const char* const c_plainNames[2][Gun::Slot_Count] = {
    {"Neutral", "ShortRecoil", "ShortRecoil", "PumpAction"},
    {"Neutral", "BiggerRecoil", "BiggerRecoil", "PumpAction"},
};
const char* const c_pistolNames[2][Gun::Slot_Count] = {
    {"PNeutral", "PShortRecoil", "PShortRecoil", "PumpAction"},
    {"PNeutral", "PRecoilRight", "PRecoilLeft", "PumpAction"},
};
const char* const c_gunModelNames[Gun::c_gunModelCount] = {"FatRifle_geo", "Gun2", "Gun3", "Gun4",
                                                            "Gun5",         "Gun6", "Gun7"};
const char* const c_gripNames[Gun::c_gunModelCount] = {"GRIP", "GRIP2", "GRIP3", "GRIP", "GRIP", "GRIP6", "GRIP7"};
// The fourth and fifth grips are the first one again: they are left as they are.
constexpr int c_ownGrips[] = {0, 1, 2, 5, 6};
const char* const c_handNames[2][Gun::Hand_Count] = {
    {"LHand_geo", "FatPistolHand_geo", "FatRifleHand_geo", "RFist_geo"},
    {"LHand_geo", "LPistolHand", "RPistolHand", "RPistolHand"},
};
// The gun model and grip each rifle pose shows.
struct Shown
{
    int model;
    int grip;
};
// Indexed by gun 0 to 3; each pair indexes c_gunModelNames and c_gripNames. Gun 1 holds {5, 0}, so
// SetGun shows "Gun6" with "GRIP" and hides the other models and grips.
constexpr Shown c_shown[4] = {{6, 6}, {5, 0}, {3, 0}, {4, 5}};

// Gives null when the actor or controller is missing or the source has another type. The
// static_cast checks nothing itself, so it depends on the type name compared here; callers test
// the result.
bkAnimationIKController* FindIK(bkAnimationActor* actor, const char* name)
{
    bkAnimationController* controller = actor != nullptr ? actor->GetController(kswString(name)) : nullptr;
    if (controller == nullptr || controller->GetSource() == nullptr ||
        controller->GetSource()->GetSourceType() != kswString("bkAnimationIK"))
        return nullptr;
    return static_cast<bkAnimationIKController*>(controller);
}

void Show(spSceneNode* node, bool visible)
{
    if (node != nullptr)
        node->SetAttribute(spSceneNodeAttribute_Visible, visible);
}

} // namespace

ovPlayerAnimationGunControl::ovPlayerAnimationGunControl(const InitData& data) : ovPlayerAnimationControl(data)
{
    const int agent = m_character == ovMetaGameCharacter_Wyck ? 1 : 0;
    for (int i = 0; i < Slot_Count; ++i)
    {
        m_plainSet[i] = new ovAnimationController(
            m_actor != nullptr ? m_actor->GetController(kswString(c_plainNames[agent][i])) : nullptr);
        m_pistolSet[i] = new ovAnimationController(
            m_actor != nullptr ? m_actor->GetController(kswString(c_pistolNames[agent][i])) : nullptr);
        m_current[i] = m_pistolSet[i];
    }
    m_leftArm = FindIK(m_actor, "leftArm");
    m_rightArm = FindIK(m_actor, "rightArm");
    for (bkAnimationIKController* arm : {m_leftArm, m_rightArm})
        if (arm != nullptr)
            arm->SetInverseUVC(true);
    if (m_actor != nullptr)
    {
        for (int i = 0; i < c_gunModelCount; ++i)
        {
            m_gunModels[i] = m_actor->FindNode(c_gunModelNames[i]);
            m_grips[i] = m_actor->FindNode(c_gripNames[i]);
        }
        m_pistols[0] = m_actor->FindNode("FatPistol");
        m_pistols[1] = m_pistols[0];
        for (int i = 0; i < Hand_Count; ++i)
            m_hands[i] = m_actor->FindNode(c_handNames[agent][i]);
    }
    SetWeight(1.0f);
    if (bkAnimationController* neutral = m_current[Slot_Neutral]->GetController())
    {
        neutral->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        neutral->SetPriority(0.1f);
    }
    for (int slot : {Slot_RecoilA, Slot_RecoilB})
    {
        if (bkAnimationController* recoil = m_current[slot]->GetController())
        {
            recoil->SetPlaybackType(bkAnimationPlaybackType::once);
            // Parked at its end, a recoil that plays once has nothing left to play, so the full
            // weight given below brings no kick until _Update rewinds it.
            recoil->SetTime(recoil->GetLength());
            recoil->SetPriority(0.75f);
        }
        m_current[slot]->SetWeight(1.0f);
    }
    if (bkAnimationController* pump = m_current[Slot_PumpAction]->GetController())
        pump->SetPlaybackType(bkAnimationPlaybackType::once);
    // Comes last because it uses the slots, IK controllers and nodes found above. From a
    // constructor it runs this class's own SetGun.
    SetGun(c_pistolGun);
}

ovPlayerAnimationGunControl::~ovPlayerAnimationGunControl()
{
    for (int i = 0; i < Slot_Count; ++i)
    {
        delete m_plainSet[i];
        delete m_pistolSet[i];
    }
}

// Any value but c_pistolGun selects the plain set. One that is neither the pistol nor 0 to 3
// leaves every gun, grip and hand hidden.
void ovPlayerAnimationGunControl::SetGun(int32_t gun)
{
    const bool pistol = gun == c_pistolGun;
    SwapSlots(m_current, pistol ? m_pistolSet : m_plainSet, Slot_Count);
    if (m_leftArm != nullptr)
        m_leftArm->SetOverrideWeight(pistol ? 0.0f : 1.0f);
    if (m_rightArm != nullptr)
        m_rightArm->SetOverrideWeight(pistol ? 1.0f : 0.0f);

    const bool rifle = gun >= 0 && gun < 4;
    const Shown shown = rifle ? c_shown[gun] : Shown{-1, -1};
    for (int i = 0; i < c_gunModelCount; ++i)
        Show(m_gunModels[i], i == shown.model);
    // Entries 3 and 4 carry the same name as entry 0. Visiting them would hide that grip again
    // just after it was shown, for example for gun 1, whose grip is 0.
    for (int i : c_ownGrips)
        Show(m_grips[i], i == shown.grip);
    for (spSceneNode* node : m_pistols)
        Show(node, pistol);
    // Hiding comes first because Wyck's table names RPistolHand for both right hands: setting each
    // entry in turn could hide a node that another entry had just shown.
    for (spSceneNode* hand : m_hands)
        Show(hand, false);
    if (rifle)
    {
        Show(m_hands[Hand_RightRifle], true);
        Show(m_hands[Hand_LeftRifle], true);
    }
    else if (pistol)
    {
        Show(m_hands[Hand_RightPistol], true);
        Show(m_hands[Hand_LeftPistol], true);
    }
}

void ovPlayerAnimationGunControl::_Update(UpdateData& data)
{
    if (data.m_fire)
    {
        // Chosen before m_alternate flips below. If it is false, a step that both fires and shoots
        // plays RecoilA and leaves true for the next shot.
        ovAnimationController& recoil = *m_current[m_alternate ? Slot_RecoilB : Slot_RecoilA];
        if (recoil.GetController() != nullptr)
            recoil.GetController()->SetTime(0.0f);
        recoil.SetPlaying(true);
    }
    if (data.m_shoot)
        m_alternate = !m_alternate;
    const bkAnimationController* recoilA = m_current[Slot_RecoilA]->GetController();
    if (recoilA != nullptr && recoilA->IsPlaying())
        data.m_aiming = true;
    if (!m_neutralStarted)
    {
        m_current[Slot_Neutral]->StartTween(bkAnimationTweenType::linear, 1.0f, c_neutralFadeTime);
        m_neutralStarted = true;
    }
    data.m_alternateFireNode = m_alternate;
    for (ovAnimationController* slot : m_current)
    {
        slot->SetWeightScale(GetWeight());
        slot->Update(data.m_dt);
    }
}

// With a = (1, 0, 0), b = (0, 1, 0) and t = 0.5, the arc point is about (0.707, 0.707, 0) and the
// straight one (0.5, 0.5, 0); 0.8 of the way between them is about (0.541, 0.541, 0).
mlVector3D PlayerArmInterpolate(float t, const mlVector3D& a, const mlVector3D& b)
{
    constexpr float linearWeight = 0.8f;
    const float alpha = std::atan2(a.y, a.x);
    const float beta = std::atan2(b.y, b.x);
    // The angles are blended as plain numbers from -pi to pi, so a sweep from 170 to -170 degrees
    // goes by way of 0, the +X side.
    const float angle = mlAngleNormalise(alpha + t * (beta - alpha));
    const float ra = std::sqrt(a.x * a.x + a.y * a.y);
    const float rb = std::sqrt(b.x * b.x + b.y * b.y);
    const float radius = ra + t * (rb - ra);
    const mlVector3D arc(radius * mlCosFast(angle), radius * mlSinFast(angle), a.z + t * (b.z - a.z));
    return mlInterpolate(linearWeight, arc, mlInterpolate(t, a, b));
}
