// The electrical destruction's sparks and sparking arms: their settings, the glow taken only with a
// free sprite, the flat flashes only with free plaquards, the arms' falls and the glow riding on an
// arm at a constant size while it fades.

#include "game/particles/behaviours/OV_ElectricalDestructionBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace
{

// The effects draw on two limited supplies, sprites for the glow and plaquards for the flat
// flashes. Each test decides which of them exist and how many are free.
class ovElectricalDestructionBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    // Both archives are destroyed before the base fixture's teardown, not later with the fixture
    // object.
    void TearDown() override
    {
        m_plaquards.reset();
        m_sprites.reset();
        BehaviourFixture::TearDown();
    }

    // Makes an archive that holds count plaquards and no other kind of object. The old archive is
    // reset first, as make_unique would otherwise build the new one while the old one still
    // exists.
    void Plaquards(int32_t count)
    {
        m_plaquards.reset();
        const ovScheduledObjectDistribution table[] = {
            {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", count, nullptr}};
        m_plaquards = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    // Collects the plaquards in use at the moment. Without an archive, or without a set for this
    // creation method, the result is empty, so callers need no check of their own.
    std::vector<ovIndependentPlaquard*> ActivePlaquards() const
    {
        std::vector<ovIndependentPlaquard*> active;
        if (m_plaquards == nullptr)
            return active;
        if (const ovScheduledObjectArchive::Set* set = m_plaquards->FindSet(&ovIndependentPlaquard::CreationMethod))
            for (ovScheduledObject* object : set->m_objects)
                if (object->IsActive())
                    active.push_back(static_cast<ovIndependentPlaquard*>(object));
        return active;
    }

    // Null unless a test makes an archive, which stands for a game without any sprites to lend.
    std::unique_ptr<ovSpriteArchive> m_sprites;
    // Made through Plaquards; null means that no flat flash can start.
    std::unique_ptr<ovScheduledObjectArchive> m_plaquards;
};

} // namespace

// The first part reads what the constructors set, before any Begin. The second part starts the
// sparks and one arm and reads the stems.
TEST_F(ovElectricalDestructionBehavioursTest, SettingsOfTheSparksAndTheArms)
{
    ovParticleEmitterBehaviour_ElectricalDestructionSparks sparks;
    ovParticleEmitterBehaviour_ElectricalDestructionSparksArm arm;
    ovParticleEmitterBehaviour_ElectricalDestructionSparksArm2 arm2;
    const struct
    {
        const char* name;
        ovParticleEmitterRequest request;
        int32_t count;
        float duration, speedMin, speedMax, box, resistance;
        const spTexture* texture;
    } rows[] = {
        {"sparks", sparks.Request(), 500, sparks.m_duration, sparks.m_speedMin, sparks.m_speedMax, sparks.m_boxMax.y,
         sparks.m_airResistance, sparks.m_texture},
        {"arm", arm.Request(), 200, arm.m_duration, arm.m_speedMin, arm.m_speedMax, arm.m_boxMax.y,
         arm.m_airResistance, arm.m_texture},
        {"arm2", arm2.Request(), 100, arm2.m_duration, arm2.m_speedMin, arm2.m_speedMax, arm2.m_boxMax.y,
         arm2.m_airResistance, arm2.m_texture},
    };
    // These arrays run parallel to the rows, in the order sparks, arm, arm2. A new row needs an
    // entry in each of them.
    const float durations[] = {0.5f, 1.5f, 1.0f};
    const float speeds[][2] = {{3.5f, 4.0f}, {0.2f, 0.4f}, {0.2f, 0.4f}};
    const float boxes[] = {0.1f, 0.06f, 0.06f};
    const float resistances[] = {0.05f, 0.0f, 0.0f};
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].request.m_wantedCount, rows[i].count);
        EXPECT_EQ(rows[i].request.m_minimumCount, rows[i].count);
        EXPECT_EQ(rows[i].duration, durations[i]);
        EXPECT_EQ(rows[i].speedMin, speeds[i][0]);
        EXPECT_EQ(rows[i].speedMax, speeds[i][1]);
        EXPECT_EQ(rows[i].box, boxes[i]);
        EXPECT_EQ(rows[i].resistance, resistances[i]);
        EXPECT_EQ(TextureName(rows[i].texture), "sparkhaloparticle");
    }
    EXPECT_TRUE(arm2.m_sphericalSpread);
    EXPECT_EQ(arm2.m_gravity.z, -3.0f);
    EXPECT_EQ(arm2.m_damping, 0.0f);
    EXPECT_EQ(TextureName(sparks.m_plaquardTexture), "warptwirl2");
    EXPECT_EQ(TextureName(sparks.m_flash.m_texture), "lensflare");
    EXPECT_EQ(sparks.m_flash.m_startRadius, 3.0f);
    EXPECT_EQ(sparks.m_flash.m_endRadius, 1.0f);
    EXPECT_EQ(sparks.m_flash.m_duration, 0.25f);
    EXPECT_EQ(sparks.m_flash.m_startColor.a, 0.5f);
    EXPECT_EQ(sparks.m_flash.m_startColor.r, 0.85f);
    EXPECT_EQ(sparks.m_flash.m_endColor.a, 0.0f);
    EXPECT_EQ(arm.m_flash.m_startColor.a, 0.125f);
    EXPECT_EQ(arm.m_flash.m_duration, 1.0f);

    // The sparks ask for 500 particles, so they get a stem of that size here. It is just enough:
    // 1000 a second for the duration of 0.5 s makes 500.
    ovParticleEmitterStem sparkStem(500);
    sparks.Begin(sparkStem, mlVector3D(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(1.0f / sparkStem.GetAgeRate(), 0.75f);
    EXPECT_FLOAT_EQ(1.0f / sparkStem.GetReleaseInterval(), 1000.0f);
    EXPECT_EQ(sparkStem.GetRadius(), 0.08f);
    EXPECT_EQ(sparkStem.GetRadiusDelta(), -0.08f);
    EXPECT_EQ(sparkStem.GetPosition().y, 2.0f);
    EXPECT_EQ(sparkStem.GetColor().a, 1.0f);
    EXPECT_EQ(sparkStem.GetPixelBlend(), 10);
    EXPECT_EQ(sparkStem.GetColorFunction(), spxParticleEmitterBase::ColorFunction_Default);
    ovParticleEmitterStem& armStem = Stem(arm);
    arm.Begin(armStem, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 2.0f, 4.0f));
    EXPECT_FLOAT_EQ(1.0f / armStem.GetAgeRate(), 1.0f);
    // At 200 a second and a life of 1 s, about 200 particles are alive at once, the number the arm
    // requests.
    EXPECT_FLOAT_EQ(1.0f / armStem.GetReleaseInterval(), 200.0f);
    EXPECT_EQ(armStem.GetRadius(), 0.06f);
    EXPECT_EQ(armStem.GetRadiusDelta(), -0.06f);
    EXPECT_EQ(armStem.GetColor().a, 0.5f);
    EXPECT_EQ(armStem.GetPixelBlend(), 10);
    // The velocity passed to Begin goes to the arm's falling body, which has 4 in z, while the
    // stem's release velocity is still zero in z at this point.
    EXPECT_EQ(armStem.GetReleaseVelocity().z, 0.0f);
    EXPECT_EQ(arm.m_velocityFactor, 0.25f);
    EXPECT_EQ(arm.m_body.GetVelocity().z, 4.0f);
    sparks.End();
    arm.End();
}

// Glow and flat flashes are taken independently: the second row has flashes without a glow. A
// shortage of either must not stop the sparks.
TEST_F(ovElectricalDestructionBehavioursTest, GlowsNeedAFreeSpriteAndFlatFlashesAFreePlaquard)
{
    // For sprites and plaquards -1 means no archive. Zero sprites means an archive whose one
    // sprite is already lent. The last row offers 12 plaquards but expects 10 flashes, the most
    // that one start uses.
    const struct
    {
        int sprites;
        int32_t plaquards;
        bool glow;
        int flashes;
    } rows[] = {{-1, -1, false, 0}, {0, 4, false, 4}, {1, 10, true, 10}, {2, 12, true, 10}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.plaquards);
        m_sprites.reset();
        m_plaquards.reset();
        if (row.sprites >= 0)
            m_sprites = std::make_unique<ovSpriteArchive>(std::max(row.sprites, 1));
        if (row.sprites == 0)
            m_sprites->CaptureSprite();
        if (row.plaquards >= 0)
            Plaquards(row.plaquards);
        ovParticleEmitterStem stem(500);
        ovParticleEmitterBehaviour_ElectricalDestructionSparks sparks;
        // Saved before Begin so that the number of random draws can be checked afterwards.
        const uint32_t before = State();
        sparks.Begin(stem, mlVector3D(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(sparks.m_flash.GetSprite() != nullptr, row.glow);
        const std::vector<ovIndependentPlaquard*> flashes = ActivePlaquards();
        EXPECT_EQ(static_cast<int>(flashes.size()), row.flashes);
        for (const ovIndependentPlaquard* flash : flashes)
            EXPECT_EQ(flash->GetPosition().z, 1.0f);
        // Five draws for each flat flash started, none for one skipped.
        shRandomGenerator g(before);
        // Ten flashes make 50 draws, four make 20 and none makes 0. The rows with a glow must fit
        // the same count, so taking the glow may not draw at all.
        for (int draw = 0; draw < 5 * row.flashes; ++draw)
            g.Get();
        EXPECT_EQ(State(), g.GetState());
        // The sparks run either way.
        stem.Update();
        EXPECT_GT(Alive(stem), 0);
        sparks.End();
        // The glow may still hold its sprite after the sparks have ended. It is ended here, before
        // the next row or TearDown destroys the archive the sprite belongs to.
        if (sparks.m_flash.GetSprite() != nullptr)
            sparks.m_flash.End();
    }
}

// Follows the arm's glow for 20 steps, two thirds of its one second, and then past its end while
// the arm is still releasing.
TEST_F(ovElectricalDestructionBehavioursTest, TheArmsGlowKeepsItsSizeAndOnlyFades)
{
    m_sprites = std::make_unique<ovSpriteArchive>(2);
    ovParticleEmitterBehaviour_ElectricalDestructionSparksArm arm;
    ovParticleEmitterStem& stem = Stem(arm);
    arm.Begin(stem, mlVector3D(0.0f, 0.0f, 2.0f), mlVector3D(2.0f, 0.0f, 3.0f));
    ASSERT_TRUE(arm.m_flash.GetSprite() != nullptr);
    // The arm is expected to get the archive's first sprite. The assertion on its behaviour
    // confirms that before the sprite is used.
    ovSprite* glow = &m_sprites->GetSprite(0);
    ASSERT_EQ(glow->GetBehaviour(), &arm.m_flash);
    float alpha = glow->GetColor().a;
    EXPECT_EQ(alpha, 0.125f);
    for (int step = 0; step < 20; ++step)
    {
        // The whole effect manager is updated, not the stem alone, so that the glow's sprite
        // advances together with the arm.
        spxEffectManager::Update(c_step);
        EXPECT_FLOAT_EQ(glow->GetRadius(), 1.5f) << step;
        // The alpha is compared with the previous step, so a glow that merely holds its brightness
        // for one step fails.
        EXPECT_LT(glow->GetColor().a, alpha) << step;
        alpha = glow->GetColor().a;
        // The glow rides on the falling body.
        EXPECT_EQ(arm.m_flash.m_flashPosition.x, arm.m_body.GetPosition().x) << step;
        EXPECT_EQ(arm.m_flash.m_flashPosition.z, arm.m_body.GetPosition().z) << step;
    }
    // A third of gravity, no damping.
    EXPECT_FLOAT_EQ(arm.m_body.GetVelocity().x, 2.0f);
    // Twenty steps are two thirds of a second, so a pull of 3 takes the speed from 3 to 1.
    EXPECT_NEAR(arm.m_body.GetVelocity().z, 3.0f - 3.0f * 20.0f * c_step, 1e-4f);
    // The glow ends after one second; the arm releases for 1.5 s.
    for (int step = 20; step < 32; ++step)
        spxEffectManager::Update(c_step);
    // By now 32 steps have run, about 1.07 s: past the glow's one second and well short of the
    // arm's 1.5 s.
    EXPECT_FALSE(arm.m_flash.GetSprite() != nullptr);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    arm.End();
}

// No sprite archive is made here, so Begin has to cope with finding none. The release must then
// last its full time as if the glow were there.
TEST_F(ovElectricalDestructionBehavioursTest, ArmsWithoutASpriteRunWithoutTheirGlow)
{
    ovParticleEmitterBehaviour_ElectricalDestructionSparksArm2 arm;
    ovParticleEmitterStem& stem = Stem(arm);
    arm.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(arm.m_flash.GetSprite() != nullptr);
    int releasing = 0;
    // Forty-five updates are 1.5 s, half a second more than the release lasts, so its end is sure
    // to fall within the loop.
    for (int step = 0; step < 45; ++step)
    {
        stem.Update();
        releasing += stem.IsReleaseEnabled() ? 1 : 0;
    }
    // One second of release, then the release velocity goes to zero.
    EXPECT_GE(releasing, 29);
    EXPECT_LE(releasing, 30);
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_EQ(stem.GetReleaseVelocity().y, 0.0f);
    arm.End();
}
