// The Zazadi's body on its figure built in code: its set-up with weapons, batteries and little
// Zazadis, the pulse's histories and what they do to its sprites, and its teardown that leaves the
// pools full for the next set-up.

#include "tests/game/bosses/zazadi/OV_ZazadiBed.h"

#include "render/extras/effects/SP_EffectBase.h"

#include <gtest/gtest.h>

namespace zazadiBodyTest
{

class ovActorZazadiTest : public ovTest::ZazadiBed
{
};

TEST_F(ovActorZazadiTest, InPlayItStandsInStageOneWithItsWeaponsPartsAndCollectedEffects)
{
    StartFightPools();
    Z& body = InPlay();
    EXPECT_EQ(body.GetStage(), &Z::StageOne);
    EXPECT_FLOAT_EQ(body.GetHealth(), 80.0f);
    EXPECT_FLOAT_EQ(body.GetScale(), 1.5f);
    for (int i = 0; i < Z::c_fireNodes; ++i)
        EXPECT_NE(body.GetBoltWeapon(i), nullptr);
    EXPECT_NE(body.GetAreaEffectWeapon(), nullptr);
    for (int i = 0; i < Z::c_batteries; ++i)
        EXPECT_EQ(body.GetBattery(i)->GetMode(), &ovActorZazadiBattery::HiddenMode);
    EXPECT_EQ(body.GetMainBattery()->GetMode(), &ovActorZazadiMainBattery::HiddenMode);
    for (int i = 0; i < Z::c_littleZazadis; ++i)
        EXPECT_FALSE(body.GetLittleZazadi(i)->IsShown());
    // Three sprites: reddish inner, bluish outer, and the tail's equal one outer.
    ASSERT_EQ(body.GetEffectCount(), 3);
    EXPECT_TRUE(body.IsInnerEffect(0));
    EXPECT_FALSE(body.IsInnerEffect(1));
    EXPECT_FALSE(body.IsInnerEffect(2));
    EXPECT_FLOAT_EQ(body.GetEffectDistance(0), 0.0f);
    EXPECT_FLOAT_EQ(body.GetEffectDistance(2), 2.0f);
    EXPECT_FLOAT_EQ(body.GetEffectHeight(0), 3.0f);
    EXPECT_FLOAT_EQ(body.GetEffectHeight(2), 1.0f);
    ASSERT_EQ(body.GetMeshCount(), 1);
    EXPECT_FLOAT_EQ(body.GetMeshHeight(0), 3.0f);
    // The chest is target 0 in stage one, the only one.
    EXPECT_EQ(body.GetTargetPositionCount(), 1);
    mlVector3D out;
    ASSERT_TRUE(body.GetTargetPosition(0, out));
    EXPECT_FLOAT_EQ(out.z, 3.0f);
    EXPECT_FALSE(body.GetTargetPosition(1, out));
}

TEST_F(ovActorZazadiTest, UninitialisedItGivesEveryWeaponBackSoASecondSetUpFindsFullPools)
{
    StartFightPools();
    Z& body = InPlay();
    Step();
    EXPECT_NE(body.GetGlowVoice(), 0u);
    body.Uninitialise();
    EXPECT_EQ(body.GetBattery(0), nullptr);
    EXPECT_EQ(body.GetLittleZazadi(0), nullptr);
    EXPECT_EQ(body.GetBoltWeapon(0), nullptr);
    body.Initialise(mlVector3DZero, mlQuaternionIdentity, &m_creature);
    for (int i = 0; i < Z::c_batteries; ++i)
        EXPECT_NE(body.GetBattery(i)->GetWeapon(), nullptr);
    EXPECT_NE(body.GetBoltWeapon(3), nullptr);
}

TEST_F(ovActorZazadiTest, WithoutChestOrFireNodeTheBodyStandsInAndTheBoltIsNotTaken)
{
    m_model = std::make_unique<ovTest::ZazadiModel>("Chest");
    StartFightPools();
    Z& body = InPlay();
    mlVector3D out;
    ASSERT_TRUE(body.GetTargetPosition(0, out));
    EXPECT_FLOAT_EQ(out.z, 0.0f);
    m_body.reset();
    m_model = std::make_unique<ovTest::ZazadiModel>("FIRE_T5");
    Z& other = InPlay();
    EXPECT_EQ(other.GetBoltWeapon(1), nullptr);
    EXPECT_NE(other.GetBoltWeapon(0), nullptr);
}

TEST_F(ovActorZazadiTest, TheHistoriesTakeOneEntryAThirtiethAndAHugeStepStaysWithinThem)
{
    const struct
    {
        const char* name;
        float dt;
        int steps;
        int minEntries;
        int maxEntries;
    } cases[] = {
        {"thirtieths", 1.0f / 30.0f, 30, 29, 30},
        {"no time", 0.0f, 30, 0, 0},
        // Two hundred and ten samples: the marker is pushed out, every entry is fresh.
        {"seven seconds", 7.0f, 1, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Z& body = InPlay();
        // A fade of 0 at the front marks how far the entries have moved.
        body.SetFade(0.0f);
        for (int i = 0; i < c.steps; ++i)
            body.CalculatePulse(c.dt);
        int moved = 0;
        for (int entry = 1; entry < Z::c_historyLength; ++entry)
            if (body.GetFade(entry) == 0.0f)
                moved = entry;
        EXPECT_GE(moved, std::min(c.minEntries, Z::c_historyLength - 1));
        EXPECT_LE(moved, c.maxEntries);
        EXPECT_EQ(body.GetOuterAmount(Z::c_historyLength - 1) != 0.0f, c.dt > 1.0f);
    }
}

TEST_F(ovActorZazadiTest, AFadeReachesHeightHAfterTwentyHEntriesAndColoursFollowTheHistories)
{
    Z& body = InPlay();
    ovTest::ZazadiModel::StepClips(*body.GetActor(), 0.0f);
    // The tail's sprite stands at height 1: twenty entries after the fade went to 0 it goes dark.
    body.SetFade(0.0f);
    for (int i = 0; i < 19; ++i)
    {
        body.CalculatePulse(Z::c_sampleTime * 1.001f);
        body.SetFade(1.0f);
    }
    body.ApplyPulse();
    EXPECT_GT(body.GetEffect(2)->GetColor().a, 0.0f);
    body.CalculatePulse(Z::c_sampleTime * 1.001f);
    body.ApplyPulse();
    EXPECT_FLOAT_EQ(body.GetEffect(2)->GetColor().a, 0.0f);
    // The chest's sprites at distance 0 take entry 0: inner red, outer blue, sized by the amounts.
    const spColor inner = body.GetEffect(0)->GetColor();
    EXPECT_GT(inner.r, 0.17f);
    EXPECT_FLOAT_EQ(inner.b, 0.0f);
    const spColor outer = body.GetEffect(1)->GetColor();
    EXPECT_GT(outer.b, 0.19f);
    EXPECT_FLOAT_EQ(outer.r, 0.0f);
    EXPECT_FLOAT_EQ(body.GetEffect(1)->GetRadius(),
                    (1.0f + 0.5f * body.GetOuterAmount(0)) * ovTest::ZazadiModel::c_sprite * 1.5f);
}

TEST_F(ovActorZazadiTest, EffectsPastTwoHundredFiftyAndMeshesPastTwoHundredKeepTheirLoadedLook)
{
    m_model = std::make_unique<ovTest::ZazadiModel>("", 260, 210);
    Z& body = InPlay();
    EXPECT_EQ(body.GetEffectCount(), Z::c_maxEffects);
    EXPECT_EQ(body.GetMeshCount(), Z::c_maxMeshes);
    Step();
    // The extra group's last sprite was never collected: its loaded colour and size stay.
    spSceneNode* extra = body.GetActor()->FindNode("EffectGroup_extra");
    ASSERT_NE(extra, nullptr);
    auto* group = static_cast<spxEffectGroup*>(extra);
    spxEffectBase* last = group->GetEffect(group->GetEffectCount() - 1);
    EXPECT_FLOAT_EQ(last->GetColor().b, 0.7f);
    EXPECT_FLOAT_EQ(last->GetRadius(), ovTest::ZazadiModel::c_sprite);
    EXPECT_NE(group->GetEffect(0)->GetRadius(), ovTest::ZazadiModel::c_sprite);
}

} // namespace zazadiBodyTest
