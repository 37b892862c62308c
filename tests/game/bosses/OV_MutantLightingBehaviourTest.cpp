// The Mutant's set-up and lighting: the health colours and the pulse, the red lights' sprites, the
// fatal reports of a missing box or weapon, and a body out of play and back in.

#include "tests/game/support/OV_MutantBed.h"

#include "game/bosses/mutant/OV_MutantLighting.h"
#include "game/effects/OV_BoilerExplosion.h"
#include "game/effects/OV_DrippingGloopAttachedSurfaceParticles.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "animation/BK_AnimationActor.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/scene/SP_SceneUtil.h"

#include <memory>

#include <gtest/gtest.h>

namespace mutantLightingTest
{

using M = ovActorMutant;

// Alpha comes first, in the order of the case table below, so a call written as r, g, b, a would
// check the wrong channels. The checks are EXPECTs, so one wrong channel does not hide the others.
void ExpectColour(const spColor& c, float a, float r, float g, float b)
{
    EXPECT_NEAR(c.a, a, 1e-4f);
    EXPECT_NEAR(c.r, r, 1e-4f);
    EXPECT_NEAR(c.g, g, 1e-4f);
    EXPECT_NEAR(c.b, b, 1e-4f);
}

TEST(ovMutantLightingBehaviourTest, TheDiffuseLightGoesFromGreenAtFullHealthThroughYellowToRed)
{
    // Each row is a health followed by its diffuse colour. At 1.0 green leads with 1.2 against
    // 0.8976 of red, at 0.5 red and green are equal and blue is gone, and at 0.0 red leads with
    // 1.2.
    const struct
    {
        float health;
        float a, r, g, b;
    } cases[] = {{1.0f, 0.24f, 0.8976f, 1.2f, 0.2712f},
                 {0.5f, 0.24f, 0.8976f, 0.8976f, 0.0f},
                 {0.0f, 0.24f, 1.2f, 0.2712f, 0.2712f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.health);
        // A new behaviour for each row, so that no pulse time or colour carries over from the
        // health before.
        ovMutantLightingBehaviour lighting;
        // One step of a thirtieth of a second is enough for the colours and the position to be
        // readable. The z of 3.0 given here is the one read back below; the ambient green at full
        // health is 1.2 / 30 = 0.04.
        lighting.SetHealthPerc(1.0f / 30.0f, mlVector3D(1.0f, 2.0f, 3.0f), c.health);
        ExpectColour(lighting.GetDiffuseColour(), c.a, c.r, c.g, c.b);
        // The ambient light is the same colour at a thirtieth of the diffuse brightness.
        EXPECT_NEAR(lighting.GetAmbientColour().g, c.g / 30.0f, 1e-4f);
        EXPECT_FLOAT_EQ(lighting.GetBackgroundPosition().z, 3.0f);
        lighting.EndLights();
    }
}

TEST(ovMutantLightingBehaviourTest, ThePulseRunsWithAPeriodOfOneToTwoSecondsAndTheGlowBetweenItsBounds)
{
    ovMutantLightingBehaviour lighting;
    float least = 10.0f;
    float most = 0.0f;
    // 3000 steps of a thirtieth make 100 seconds, which is at least fifty pulses even at the
    // longest period of 2 seconds.
    for (int i = 0; i < 3000; ++i)
    {
        lighting.SetHealthPerc(1.0f / 30.0f, mlVector3DZero, 1.0f);
        // The period is a function of the period time, which moves on with the steps, so it is
        // worked out again after each one. The bounds have a slack of 1e-3 for rounding.
        const float period = ovMutantLightingBehaviour::PulsePeriod(lighting.GetPeriodTime());
        EXPECT_GE(period, 1.0f - 1e-3f);
        EXPECT_LE(period, 2.0f + 1e-3f);
        EXPECT_LE(lighting.GetPeriodTime(), 10.0f);
        // The longest period is 2 seconds, so the time within a pulse may not pass that either.
        EXPECT_LE(lighting.GetPulseTime(), 2.0f);
        least = std::min(least, lighting.GetBackgroundRadius());
        most = std::max(most, lighting.GetBackgroundRadius());
    }
    // The glow swings over its whole radius range.
    EXPECT_NEAR(least, 10.0f, 0.05f);
    EXPECT_NEAR(most, 12.0f, 0.05f);
    lighting.EndLights();
}

// Adds nothing to the bed; it gives the tests below a suite name of their own.
class ovMutantSetUpTest : public ovTest::MutantBed
{
};

TEST_F(ovMutantSetUpTest, TenRedLightsHangInTheirGroupWithTheirCoronaSprites)
{
    M& body = InPlay();
    ASSERT_NE(body.GetEffectGroup(), nullptr);
    for (int i = 0; i < M::c_redLightCount; ++i)
    {
        ovMutantRedPointLight* light = body.GetRedLight(i);
        // An ASSERT, because the lines after it go through the pointer.
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->GetIndex(), i);
        spxSpriteCylinder* sprite = light->GetSprite();
        EXPECT_EQ(sprite->GetGroup(), body.GetEffectGroup());
        EXPECT_FLOAT_EQ(sprite->GetRadius(), 2.0f);
        EXPECT_FLOAT_EQ(sprite->GetAxis().z, 1.0f);
        EXPECT_EQ(sprite->GetPixelBlend(), 4);
        EXPECT_FLOAT_EQ(sprite->GetDepthBias(), 0.4f);
        EXPECT_FLOAT_EQ(sprite->GetColor().r, 0.25f);
    }
    // Hiding a light disables its sprite, and placing it has to enable the sprite again, which is
    // why the same light is hidden first.
    body.GetRedLight(3)->Hide();
    EXPECT_TRUE(body.GetRedLight(3)->GetSprite()->IsDisabled());
    // Without a stationary light set only the sprite moves.
    body.GetRedLight(3)->Place(mlVector3D(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(body.GetRedLight(3)->GetSprite()->IsDisabled());
    // An id of -1 means that the light has no entry among the lighting's red lights, so Place had
    // only the sprite to move.
    EXPECT_EQ(body.GetLighting()->GetRedLightId(3), -1);
    // The tunnel is lit through its own domain switcher, the body through the creature one.
    EXPECT_EQ(body.GetTunnelRoot()->GetFirstChild(), body.GetTunnelSwitcher());
    EXPECT_NE(body.GetLightingSwitcher(), nullptr);
}

TEST_F(ovMutantSetUpTest, OutOfPlayItGivesBackWeaponsAndModelsAndBackInItStartsAtTheReveal)
{
    // Leaving from a later stage with another health shows that the second start below goes back
    // to the reveal and does not resume where the body was.
    M& body = InStage(&M::StageTwo);
    body.SetHealth(300.0f);
    // Checked before the body goes out of play, so that the null found afterwards means a weapon
    // given back and not one that was missing from the start.
    EXPECT_NE(body.GetEyeRayWeapon(0), nullptr);
    body.Uninitialise();
    for (int eye = 0; eye < M::c_eyeCount; ++eye)
        EXPECT_EQ(body.GetEyeRayWeapon(eye), nullptr);
    EXPECT_EQ(body.GetSpitWeapon(), nullptr);
    for (int i = 0; i < M::c_sectionCount; ++i)
        EXPECT_EQ(body.GetSection(i), nullptr);
    EXPECT_EQ(body.GetArch(0), nullptr);
    EXPECT_EQ(body.GetTunnelRoot(), nullptr);
    EXPECT_EQ(body.GetLighting(), nullptr);
    EXPECT_EQ(body.GetRedLight(0), nullptr);
    EXPECT_EQ(body.GetTracer(0), nullptr);
    // Every model given back is a source the archive keeps, not a lost clone.
    EXPECT_GT(m_modelArchive->GetSourceCount(), 0);

    // The same object is brought in a second time, so whatever Uninitialise left behind would show
    // up here.
    body.Initialise(mlVector3D(30.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
    EXPECT_EQ(body.GetStage(), &M::RevealMode);
    EXPECT_NE(body.GetEyeRayWeapon(4), nullptr);
    EXPECT_NE(body.GetSection(10), nullptr);
    // The places along the tunnel refer to the sections by pointer, so they must point at the
    // newly made ones: place 1 holds section 0.
    EXPECT_EQ(body.GetPlace(1), body.GetSection(0));
    // No value is checked after this step; it runs the rebuilt body through an update.
    Step();
}

TEST_F(ovMutantSetUpTest, AMissingBoxOrWeaponIsFatalNamingIt)
{
    for (const char* box : {"CollGeo_Head", "CollGeo_RightTank"})
    {
        SCOPED_TRACE(box);
        // The statement runs in a child process, so the broken model and the body do not outlive
        // it in this one. The pattern is looked for in what the child writes to stderr, hence
        // FatalToStderr before anything else.
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                ovTest::MutantModel model(box);
                WriteTunnel(model);
                M body;
                body.Initialise(mlVector3D(30.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
            },
            "Failed to find collision node for actor");
    }
    // The weapons are restarted inside the child only, so the fixture's own set stays as it was.
    // The restart must come before InPlay, which is where the body asks for its weapons.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_weapons.Stop();
            m_weapons.Start({ovWeaponSystem::WeaponType_MutantEyeRay, ovWeaponSystem::WeaponType_MutantSpit}, 1, 100, 3);
            InPlay();
        },
        "Failed to get a weapon for a listed ATTACK for MutantEyeRay weapon type");
}

} // namespace mutantLightingTest

namespace mutantLightingTest
{

TEST_F(ovMutantSetUpTest, TheGloopDripsFromItsPoolAndABlownTankBurstsOutOfItsSide)
{
    for (int tank = 0; tank < 2; ++tank)
    {
        SCOPED_TRACE(tank);
        // One object of each kind is enough, and it makes the burst easy to detect: once the
        // single explosion is taken, no free one can be found.
        const ovScheduledObjectDistribution table[] = {
            {&ovBoilerExplosionSequence::CreationMethod, "ovBoilerExplosionSequence", 1, nullptr},
            {&ovDrippingGloopAttachedSurfaceParticles::CreationMethod, "ovDrippingGloopAttachedSurfaceParticles", 1,
             nullptr}};
        // Made before the body comes into play, so that there is a gloop for it to take.
        auto archive = std::make_unique<ovScheduledObjectArchive>(table, 2);
        M& body = InStage(&M::StageOne);
        ovDrippingGloopAttachedSurfaceParticles* gloop = body.GetGloop();
        ASSERT_NE(gloop, nullptr);
        EXPECT_EQ(gloop->GetNode(), body.GetActor());
        EXPECT_EQ(gloop->GetObjectKind(), ovSurfaceParticleTestManager::SurfaceParticleObject_Mutant);
        EXPECT_FLOAT_EQ(gloop->GetColour().g, 1.0f);
        EXPECT_FLOAT_EQ(gloop->GetColour().r, 0.2f);

        // The tank's section placed and blown: the burst leaves half a unit out of its side and up.
        body.SetPlayerSpeed(30.0f);
        // Moves the tunnel on until place 4 shows the section of this tank, left for 0 and the one
        // after it for 1. The limit of 2000 keeps a section that does not turn up from hanging the
        // test; the ASSERT below then reports it.
        for (int i = 0; i < 2000 && body.GetPlaceIndex(4) != M::c_leftTank + tank; ++i)
            body.HandleTunnel(1.0f);
        ASSERT_EQ(body.GetPlaceIndex(4), M::c_leftTank + tank);
        ASSERT_NE(ovScheduledObjectArchive_FindFreeObject<ovBoilerExplosionSequence>(), nullptr);
        // Box 1 belongs to tank 0 and box 2 to tank 1, the same index that is used for the box's
        // position below.
        Hit(1 + tank, 5.0f);
        EXPECT_TRUE(body.IsTankExploded(tank));
        EXPECT_EQ(ovScheduledObjectArchive_FindFreeObject<ovBoilerExplosionSequence>(), nullptr);
        const ovBoilerExplosionSequence* burst = ovScheduledObjectArchive_FindFirstObject<ovBoilerExplosionSequence>();
        ASSERT_NE(burst, nullptr);
        // Tank 0 bursts towards -y and tank 1 towards +y. For tank 0 the burst therefore stands at
        // the box's y - 0.5 and z + 0.5.
        const float side = tank == 0 ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(burst->GetDirection().y, side);
        const mlVector3D box = spSceneUtil::GetWorldSpacePosition(body.GetBox(1 + tank));
        EXPECT_NEAR(burst->GetPosition().y, box.y + 0.5f * side, 1e-4f);
        EXPECT_NEAR(burst->GetPosition().z, box.z + 0.5f, 1e-4f);
        // An ended gloop is let go, never killed later under its next user.
        gloop->Kill();
        // The body lets go of the killed gloop in its own update, so the pointer is checked only
        // after one.
        body.Update(c_step);
        EXPECT_EQ(body.GetGloop(), nullptr);
        // The body must go before the archive, which ends with this pass of the loop and owns the
        // objects the body took from it. The next tank then starts with a new body.
        m_body.reset();
    }
}

} // namespace mutantLightingTest
