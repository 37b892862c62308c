// Scrape, deflect and lead sparks: their Begin settings, the scrape's following of its object and its
// stop when the object leaves the active state, the deflect burst's countdown, backdate and kick (also
// from a zero direction), the lead sparks with and without their flash, and Occur without a
// behaviour or a stem.

#include "game/particles/behaviours/OV_StreakSparkBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_Sprite.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>
#include <cstring>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using E = ovGraphicsEventsManager;

class ovStreakSparkBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    // Copies the bytes of a float into an integer. A cast would convert the value instead: the
    // integer 10 stored in a float slot reads as a tiny denormal and would become 0.
    static int32_t Bits(float value)
    {
        int32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        return bits;
    }
};

} // namespace

TEST_F(ovStreakSparkBehavioursTest, BeginSettings)
{
    ovIncidentalObject object;
    object.m_state = 2;
    object.m_body.SetPosition(mlVector3D(3.0f, 4.0f, 5.0f));
    ovParticleEmitterBehaviour_ScrapeSparks scrape;
    ovParticleEmitterBehaviour_DeflectSparks deflect;
    ovParticleEmitterBehaviour_UnterminatedLeadSparks lead;
    // Zero until Begin sets the speed, which is checked as 5 further down.
    EXPECT_EQ(lead.m_speed, 0.0f);
    ovParticleEmitterStem& scrapeStem = Stem(scrape);
    scrape.Begin(scrapeStem, object);
    ovParticleEmitterStem& deflectStem = Stem(deflect);
    deflect.Begin(deflectStem, mlVector3D(3.0f, 4.0f, 5.0f), mlVector3D(0.0f, 1.0f, 0.0f));
    ovParticleEmitterStem& leadStem = Stem(lead);
    // Copied after the other two behaviours have begun and right before the lead sparks begin, so
    // the next three draws are the ones that Begin makes, in the order z, y, x.
    shRandomGenerator g = Copy();
    const float z = -1.0f + 2.0f * R(g), y = -1.0f + 2.0f * R(g), x = -1.0f + 2.0f * R(g);
    // The added 1.75 keeps z at 0.75 or more even for a draw of -1, so the direction always points
    // upwards and is never a zero vector when it is normalised.
    mlVector3D upward(x, y, z + 1.75f);
    upward.Normalise();
    lead.Begin(leadStem, mlVector3D(3.0f, 4.0f, 5.0f), false);

    const struct
    {
        const char* name;
        const ovParticleEmitterStem& stem;
        int type, count;
        // The scrape's 40 a second for 0.5 s just fill its 20 particles. The deflect sparks would
        // need 60 for endless release, but their countdown ends it before the 40 run out.
        float rate, life;
        // The scrape starts from rest and takes its velocity from the object at its first update.
        // The deflect burst scales its direction by 7, the lead sparks theirs by 5.
        mlVector3D velocity;
        float radius, delta;
        spColor colour;
        int blend;
        spxParticleEmitterBase::ColorFunction function;
        const char* texture;
    } rows[] = {
        {"scrape", scrapeStem, 0, 20, 40.0f, 0.5f, mlVector3D(0, 0, 0), 0.02f, -0.01f, spColor(1.0f, 0.7f, 0.45f, 1.0f),
         4, spxParticleEmitterBase::ColorFunction_FadeToBlack, "particle"},
        {"deflect", deflectStem, 7, 40, 60.0f, 1.0f, mlVector3D(0, 7, 0), 0.02f, -0.03f,
         spColor(0.9f, 0.95f, 0.6f, 1.0f), 10, ovParticleColorFunction_FadeComplementParabola, "spark"},
        {"lead", leadStem, 7, 40, 60.0f, 0.75f, upward * 5.0f, 0.055f, -0.03f, spColor(0.9f, 0.95f, 0.6f, 1.0f), 10,
         ovParticleColorFunction_FadeComplementParabola, "spark"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.stem.GetType(), row.type);
        EXPECT_EQ(row.stem.GetEnabledParticleCount(), row.count);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetReleaseInterval(), row.rate);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetAgeRate(), row.life);
        EXPECT_FLOAT_EQ(row.stem.GetReleaseVelocity().x, row.velocity.x);
        EXPECT_FLOAT_EQ(row.stem.GetReleaseVelocity().y, row.velocity.y);
        EXPECT_FLOAT_EQ(row.stem.GetReleaseVelocity().z, row.velocity.z);
        EXPECT_EQ(row.stem.GetRadius(), row.radius);
        EXPECT_EQ(row.stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(row.stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Streaks);
        EXPECT_EQ(row.stem.GetColor().r, row.colour.r);
        EXPECT_EQ(row.stem.GetColor().g, row.colour.g);
        EXPECT_EQ(row.stem.GetColor().b, row.colour.b);
        EXPECT_EQ(row.stem.GetColor().a, row.colour.a);
        EXPECT_EQ(row.stem.GetPixelBlend(), row.blend);
        EXPECT_EQ(row.stem.GetColorFunction(), row.function);
        EXPECT_EQ(TextureName(row.stem.GetTexture()), row.texture);
        EXPECT_EQ(row.stem.GetPosition().z, 5.0f);
        EXPECT_TRUE(row.stem.IsReleaseEnabled());
        EXPECT_FALSE(row.stem.IsDisabled());
    }
    EXPECT_EQ(scrape.m_object, &object);
    // Just the two type 7 stems; the scrape runs on a plain one without these parameters.
    for (const ovParticleEmitterStem* stem : {&deflectStem, &leadStem})
    {
        // 0.3 s backdated; the gemini stem's three parameters, the integer 10 as bits.
        EXPECT_FLOAT_EQ(stem->GetReleaseTimer(), -0.3f);
        EXPECT_EQ(stem->Parameter(0).x, 3.0f);
        EXPECT_EQ(Bits(stem->Parameter(1).x), 10);
        EXPECT_EQ(stem->Parameter(1).y, 0.0f);
        EXPECT_EQ(stem->Parameter(2).x, 0.4f);
        EXPECT_EQ(stem->Parameter(2).z, 0.7f);
        EXPECT_EQ(stem->Parameter(2).w, 0.6f);
    }
    EXPECT_EQ(deflect.m_framesLeft, 10);
    EXPECT_EQ(lead.m_speed, 5.0f);
    EXPECT_GT(upward.z, 0.0f);
    scrape.End();
    deflect.End();
    lead.End();
}

TEST_F(ovStreakSparkBehavioursTest, ScrapeSparksFollowTheirObjectWhileItIsActive)
{
    ovIncidentalObject object;
    object.m_state = 2;
    object.m_body.SetPosition(mlVector3D(1.0f, 2.0f, 0.0f));
    object.m_body.SetVelocity(mlVector3D(4.0f, 0.0f, 0.0f));
    ovParticleEmitterBehaviour_ScrapeSparks scrape;
    ovParticleEmitterStem& stem = Stem(scrape);
    scrape.Begin(stem, object);
    // Moved after Begin, so the position checked next can only come from the update and not from
    // Begin.
    object.m_body.SetPosition(mlVector3D(2.0f, 2.0f, 0.0f));
    stem.Update();
    EXPECT_EQ(stem.GetPosition().x, 2.0f);
    // Back against the motion and up.
    EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().x, -2.0f);
    // The release velocity is minus half the body's velocity plus 0.5 up: 4 along x turns into -2.
    EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().z, 0.5f);
    EXPECT_TRUE(stem.IsReleaseEnabled());

    // Release: velocity (x, y, up) drawn up first, then the position's z (an empty range), y, x.
    shRandomGenerator g = Copy();
    const float up = 5.0f * R(g), vy = -1.0f + 2.0f * R(g), vx = -1.0f + 2.0f * R(g);
    // The z draw is consumed although its range is empty. Without this line the y and x offsets
    // below would be matched with the wrong draws.
    R(g);
    const float py = -0.2f + 0.4f * R(g), px = -0.2f + 0.4f * R(g);
    Particle p{};
    scrape.Release(p, nullptr, 0);
    EXPECT_FLOAT_EQ(p.m_velocity.x, -2.0f + vx);
    EXPECT_FLOAT_EQ(p.m_velocity.y, vy);
    EXPECT_FLOAT_EQ(p.m_velocity.z, 0.5f + up);
    EXPECT_FLOAT_EQ(p.m_position.x, 2.0f + px);
    EXPECT_FLOAT_EQ(p.m_position.y, 2.0f + py);
    EXPECT_EQ(p.m_position.z, 0.0f);
    // Equal states prove that Release made exactly these six draws, no more and no fewer.
    EXPECT_EQ(State(), g.GetState());

    // Out of the active state: release stops and the object is let go; the sparks end with their
    // particles.
    object.m_state = 0;
    // Noted before the update that first sees the new state: that same update must already release
    // nothing.
    const int index = stem.GetReleaseIndex();
    stem.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_EQ(stem.GetReleaseIndex(), index);
    // A spark lives 0.5 s, about 15 updates, so 30 leave ample room and still end the loop if the
    // behaviour never finishes.
    for (int update = 0; update < 30 && scrape.CheckActive(); ++update)
        stem.Update();
    EXPECT_FALSE(scrape.CheckActive());
    EXPECT_EQ(scrape.m_object, nullptr);
}

TEST_F(ovStreakSparkBehavioursTest, ScrapeSparksOfAnObjectAlreadyInactiveReleaseNothing)
{
    ovIncidentalObject object;
    object.m_state = 0;
    ovParticleEmitterBehaviour_ScrapeSparks scrape;
    ovParticleEmitterStem& stem = Stem(scrape);
    scrape.Begin(stem, object);
    // Releasing a spark draws random numbers, so an unchanged state shows that not even one was
    // released and died again. Begin itself accepts the inactive object; the first update is what
    // stops release.
    const uint32_t before = State();
    stem.Update();
    EXPECT_EQ(Alive(stem), 0);
    EXPECT_EQ(State(), before);
    // Nothing alive: ended at once.
    EXPECT_FALSE(scrape.CheckActive());
    EXPECT_FALSE(stem.InUse());
}

TEST_F(ovStreakSparkBehavioursTest, DeflectSparksReleaseNineUpdatesAndKickFromAZeroDirection)
{
    ovParticleEmitterBehaviour_DeflectSparks deflect;
    ovParticleEmitterStem& stem = Stem(deflect);
    // With a zero direction the release velocity is zero as well, which leaves the kick alone in
    // the particle's velocity.
    deflect.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    // Kicks from the zero direction: sideways a^3 and b^3, upwards 0.5 to 2.
    for (int i = 0; i < 32; ++i)
    {
        shRandomGenerator g = Copy();
        // Here the draws run x, y, z, unlike the scrape's. The cube keeps the sign but pulls small
        // values towards the middle: 0.5 becomes 0.125, so most sparks go nearly straight up.
        const float a = -1.0f + 2.0f * R(g), b = -1.0f + 2.0f * R(g), c = R(g);
        Particle p{};
        deflect.Release(p, nullptr, 0);
        EXPECT_FLOAT_EQ(p.m_velocity.x, a * a * a);
        EXPECT_FLOAT_EQ(p.m_velocity.y, b * b * b);
        EXPECT_FLOAT_EQ(p.m_velocity.z, 0.5f + 1.5f * c);
        EXPECT_GE(p.m_velocity.z, 0.5f);
        EXPECT_LE(p.m_velocity.z, 2.0f);
        EXPECT_GT(mlVector3D(p.m_velocity).MagnitudeSquared(), 0.0f);
    }
    // The first update releases the 0.3 s backdated and its own step at once; then 2 an update
    // until the tenth update.
    int releasingUpdates = 0, released = 0;
    for (int update = 0; update < 12; ++update)
    {
        const int before = stem.GetReleaseIndex();
        stem.Update();
        // The release index wraps at 40 particles: from 38 to 0 the difference is -38, and adding
        // 40 gives the 2 that were released. This holds as long as one update releases fewer than
        // 40.
        const int moved = (stem.GetReleaseIndex() - before + 40) % 40;
        if (update == 0)
        {
            // 0.3 s of backdate and a step of 1/30 s at 60 a second make 20 sparks.
            EXPECT_EQ(moved, 20);
        }
        releasingUpdates += moved != 0 ? 1 : 0;
        released += moved;
    }
    // The countdown starts at 10 and the tenth update brings it to 0, stopping release before that
    // update lets any spark go.
    EXPECT_EQ(releasingUpdates, 9);
    // 20 from the first update and 2 from each of the next eight. That stays below 40, so no
    // spark's slot is reused during the burst.
    EXPECT_EQ(released, 36);

    // The tick: gravity, then 15% off the velocity a call whatever the step.
    Particle p{};
    p.m_velocity = mlVector3DPacked(10.0f, 0.0f, 0.0f);
    // The position moves with the velocity from before the damping, hence the full 1.0 along x.
    // Because the 15% comes off per call, changing the update rate would change how far the sparks
    // fly.
    deflect.Tick(0.1f, 0, 0, 1.0f, &p);
    EXPECT_FLOAT_EQ(p.m_position.x, 1.0f);
    EXPECT_FLOAT_EQ(p.m_position.z, -0.5f * 9.8f * 0.01f);
    EXPECT_FLOAT_EQ(p.m_velocity.x, 8.5f);
    EXPECT_FLOAT_EQ(p.m_velocity.z, -0.98f * 0.85f);
    deflect.End();
}

TEST_F(ovStreakSparkBehavioursTest, LeadSparksFlashOnlyWithTheFlagAndAFreeSprite)
{
    // Declared before the lead sparks, so it outlives the flash that may hold one of its sprites.
    ovSpriteArchive sprites(2);
    ovParticleEmitterBehaviour_UnterminatedLeadSparks lead;
    EXPECT_EQ(TextureName(lead.m_flash.m_texture), "particle");
    const mlVector3D at(1.0f, 1.0f, 1.0f);
    struct Case
    {
        const char* name;
        bool flag;
        int busySprites;
        bool flash;
    };
    const Case cases[] = {
        {"flag and a sprite", true, 0, true}, {"no flag", false, 0, false}, {"every sprite busy", true, 2, false}};
    mlVector3D firstVelocity;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovSprite* busy[2] = {};
        for (int i = 0; i < c.busySprites; ++i)
            busy[i] = sprites.CaptureSprite();
        // Seeded again for each row, so Begin draws the same direction each time. A flash that
        // drew random numbers ahead of the direction would show up as a different velocity.
        m_random.Seed(c_seed);
        ovParticleEmitterStem& stem = Stem(lead);
        lead.Begin(stem, at, c.flag);
        // Otherwise alike: the same direction, life and radius.
        if (&c == &cases[0])
            firstVelocity = stem.GetReleaseVelocity();
        EXPECT_EQ(stem.GetReleaseVelocity().x, firstVelocity.x);
        EXPECT_EQ(stem.GetReleaseVelocity().z, firstVelocity.z);
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 0.75f);
        EXPECT_EQ(stem.GetRadius(), 0.055f);
        // Without the flag or without a free sprite the flash holds null, so its sprite may only
        // be read in the rows that expect one.
        EXPECT_EQ(lead.m_flash.GetSprite() != nullptr, c.flash);
        if (c.flash)
        {
            const ovSprite& sprite = *lead.m_flash.GetSprite();
            EXPECT_EQ(sprite.GetRadius(), 0.5f);
            EXPECT_EQ(sprite.GetColor().a, 0.5f);
            EXPECT_EQ(sprite.GetColor().r, 0.55f);
            EXPECT_EQ(sprite.GetColor().b, 1.0f);
            EXPECT_EQ(sprite.GetPixelBlend(), 10);
            EXPECT_EQ(sprite.GetPosition().z, 1.0f);
            EXPECT_EQ(TextureName(sprite.GetTexture()), "particle");
            EXPECT_EQ(lead.m_flash.m_framesLeft, 7);
            // The flash has its own End, called apart from the sparks' so that it isn't left
            // running into the next row.
            lead.m_flash.End();
        }
        lead.End();
        for (ovSprite* sprite : busy)
            sprites.ReleaseSprite(sprite);
    }
}

TEST_F(ovStreakSparkBehavioursTest, OccurWithoutABehaviourOrAStemStartsNothing)
{
    const mlVector3D at(0.0f, 0.0f, 0.0f);
    // No manager.
    uint32_t before = State();
    // Occur is static and has to look up a behaviour first; with no manager started it must return
    // without drawing anything.
    ovParticleEmitterBehaviour_DeflectSparks::Occur(at, mlVector3D(1.0f, 0.0f, 0.0f));
    ovParticleEmitterBehaviour_UnterminatedLeadSparks::Occur(at, true);
    EXPECT_EQ(State(), before);

    ovDependancyManager::Startup();
    // The reservations come before the events manager starts, since its pools are made to these
    // lengths. One of each is enough to tell a used behaviour from a free one.
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_DeflectSparks, 1);
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_UnterminatedLeadSparks, 1);
    E::Startup();
    {
        // Both pools have a behaviour, but no stem of type 7 is free.
        ovParticleEmitterStem* held[2] = {m_stems->GetStem(ovParticleEmitterType_Gemini, 0),
                                          m_stems->GetStem(ovParticleEmitterType_Gemini, 1)};
        // These live in the inner block, so they are gone before the second half, which needs both
        // stems again.
        ovParticleEmitterBehaviour_DeflectSparks holders[2];
        for (int i = 0; i < 2; ++i)
            holders[i].Begin(*held[i], at, at);
        // Taken after the holders have begun, so that only the two Occur calls below can change
        // it.
        before = State();
        ovParticleEmitterBehaviour_DeflectSparks::Occur(at, mlVector3D(1.0f, 0.0f, 0.0f));
        ovParticleEmitterBehaviour_UnterminatedLeadSparks::Occur(at, true);
        EXPECT_EQ(State(), before);
        // The pool's only behaviour is still on offer, so a start that failed for want of a stem
        // hasn't used it up.
        EXPECT_NE(E::GetBehaviour(E::EventType_DeflectSparks), nullptr);
        EXPECT_NE(E::GetBehaviour(E::EventType_UnterminatedLeadSparks), nullptr);
    }
    // With a stem both start: the lead sparks draw their direction.
    ovParticleEmitterBehaviour* deflect = E::GetBehaviour(E::EventType_DeflectSparks);
    // Both pointers are fetched before Occur, because a pool of one has no free behaviour to hand
    // out once it is running.
    ovParticleEmitterBehaviour* lead = E::GetBehaviour(E::EventType_UnterminatedLeadSparks);
    ovParticleEmitterBehaviour_DeflectSparks::Occur(at, mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(deflect->CheckActive());
    before = State();
    ovParticleEmitterBehaviour_UnterminatedLeadSparks::Occur(at, false);
    EXPECT_TRUE(lead->CheckActive());
    EXPECT_EQ(lead->GetStem()->GetType(), ovParticleEmitterType_Gemini);
    // The draw for the direction shows that Begin really ran; with the flag off, no flash is
    // involved.
    EXPECT_NE(State(), before);
    // Shut down in the reverse order of the start: the events manager first, then the manager
    // holding its reservations.
    E::Shutdown();
    ovDependancyManager::Shutdown();
}
