// The little Zazadi and its melee weapon on the figure built in code: hidden until released, its fade
// in and out, its flight, the ten hits its weapon takes and the contacts that blow it up at once.

#include "tests/game/bosses/zazadi/OV_ZazadiBed.h"

#include "physics/nodes/PL_CollisionNode.h"

#include <gtest/gtest.h>

namespace littleZazadiTest
{

using L = ovActorLittleZazadi;

// Drives a little Zazadi by hand and reads back its fade, collision node and melee weapon. Each
// step moves the figure's clips first and the actor second, so the actor's update sees the fade at
// its new time. Release starts the flight and the fade-in; Recall or a contact ends it. The weapon
// cases below build on the same steps and feed contacts straight to the weapon, which comes from a
// pool that StartMelee fills beforehand.
class ovActorLittleZazadiTest : public ovTest::ZazadiBed
{
protected:
    void Step(L& little, float dt = c_step)
    {
        ovTest::ZazadiModel::StepClips(*little.GetActor(), dt);
        little.Update(dt);
    }
    // The null check comes first, so an actor without a node counts as untouchable instead of
    // crashing the test.
    static bool Touchable(L& little)
    {
        return little.GetCollisionNode() != nullptr && !little.GetCollisionNode()->IsDisabled();
    }
};

TEST_F(ovActorLittleZazadiTest, ItStartsHiddenFadedOutUntouchableAndIsNeverOfferedAsATarget)
{
    StartMelee(2);
    L little(nullptr);
    EXPECT_FALSE(little.IsShown());
    EXPECT_FALSE(Touchable(little));
    bkAnimationController* fade = little.GetClip(L::Clip_Fade);
    ASSERT_NE(fade, nullptr);
    // The fade clip runs forwards to fade out, so resting at its full length means fully faded
    // out. The fade-in is the same clip played in reverse.
    EXPECT_FLOAT_EQ(fade->GetTime(), fade->GetLength());
    EXPECT_TRUE(little.GetClip(L::Clip_Idle)->IsPlaying());
    EXPECT_EQ(little.GetTargetPositionCount(), 1);
    mlVector3D out;
    // The indices -1, 0 and 1 cover one below, the single valid one and one past the end. Index 0
    // must fail too, although the count is 1.
    for (int i = -1; i < 2; ++i)
        EXPECT_FALSE(little.GetTargetPosition(i, out));
    EXPECT_FALSE(little.GetFirstTargetPosition(out));
    EXPECT_FLOAT_EQ(little.GetMaxHealth(), 10.0f);
    ASSERT_NE(little.GetMeleeWeapon(), nullptr);
    EXPECT_EQ(little.GetMeleeWeapon()->GetAttachedActor(), &little);
}

TEST_F(ovActorLittleZazadiTest, ReleasedItFliesStraightAndFadesInFromTheEndEvenWhileFadingOut)
{
    L little(nullptr);
    little.Release(mlVector3D(0.0f, 0.0f, 1.25f), mlVector3D(-5.0f, 1.0f, 0.0f));
    // Half way out when it is recalled, it still comes back from the fade's end.
    little.Recall();
    Step(little, 0.5f);
    little.Release(mlVector3D(0.0f, 0.0f, 1.25f), mlVector3D(-5.0f, 1.0f, 0.0f));
    bkAnimationController* fade = little.GetClip(L::Clip_Fade);
    // After half a second of fading out the clip is somewhere in its middle. Release must jump to
    // the end rather than turn round from there.
    EXPECT_FLOAT_EQ(fade->GetTime(), fade->GetLength());
    EXPECT_TRUE(fade->GetPlayReverse());
    EXPECT_TRUE(little.IsShown());
    EXPECT_TRUE(Touchable(little));
    // The fade-in runs out and never hides it; it flies on at its speed.
    for (int i = 0; i < 60; ++i)
        Step(little);
    EXPECT_TRUE(little.IsShown());
    // The flight starts again from the second release. Sixty steps are two seconds, so x is 2 * -5
    // = -10 and y is 2 * 1 = 2, while z keeps its 1.25.
    EXPECT_NEAR(little.GetPosition().x, -10.0f, 1e-3f);
    EXPECT_NEAR(little.GetPosition().y, 2.0f, 1e-3f);
    EXPECT_NEAR(little.GetPosition().z, 1.25f, 1e-3f);
}

TEST_F(ovActorLittleZazadiTest, AFadeContactOrARecallFadesItOutAndHidesItWhenTheFadeEnds)
{
    for (bool contact : {true, false})
    {
        SCOPED_TRACE(contact ? "contact" : "recall");
        L little(nullptr);
        little.Release(mlVector3DZero, mlVector3DZero);
        if (contact)
        {
            // The braces zero the fields that are not set here, so the handler sees only the type.
            // The same struct serves for both contacts.
            plxCollisionNode::ObjectCollisionData other{};
            other.m_otherType = 0x1;
            little.HandleObjectCollision(little.GetCollisionNode(), &other);
            // Type 0x1 must leave the body as it is. Only the 0x2 contact that follows starts the
            // fade.
            EXPECT_TRUE(Touchable(little));
            other.m_otherType = 0x2;
            little.HandleObjectCollision(little.GetCollisionNode(), &other);
        }
        else
            little.Recall();
        EXPECT_FALSE(Touchable(little));
        // Collision goes off at once, but the figure stays visible until the fade has run.
        EXPECT_TRUE(little.IsShown());
        // The fade lasts about a second, or thirty steps. Checking after 28 and again after 31
        // keeps rounding in the summed step time from deciding the result.
        for (int i = 0; i < 28; ++i)
            Step(little);
        EXPECT_TRUE(little.IsShown());
        for (int i = 0; i < 3; ++i)
            Step(little);
        EXPECT_FALSE(little.IsShown());
    }
}

class ovLilZazadiMeleeWeaponTest : public ovActorLittleZazadiTest
{
protected:
    // Only the collision type differs between contacts. The fixed x of 2 is what the flash
    // position is compared with later.
    static ovImpactEffectBase::ImpactEvent Touch(uint32_t type)
    {
        ovImpactEffectBase::ImpactEvent event = Contact(mlVector3D(2.0f, 0.0f, 1.0f), mlVectorZ);
        event.m_collisionType = type;
        return event;
    }
};

TEST_F(ovLilZazadiMeleeWeaponTest, WeaponContactsWearItDownTheTenthExplodesACharacterExplodesItAtOnce)
{
    // Nine and ten contacts bracket the limit. The reset row makes 18 contacts in all and survives
    // only because the second Release clears the first nine.
    const struct
    {
        const char* name;
        uint32_t type;
        int contacts;
        bool reset;
        bool exploded;
    } cases[] = {
        {"nine player shots", 0x8, 9, false, false},
        {"ten player shots", 0x8, 10, false, true},
        {"ten alien shots", 0x10, 10, false, true},
        {"one player touch", 0x1, 1, false, true},
        {"nine shots, reset, nine more", 0x8, 9, true, false},
    };
    StartMelee(1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        L little(nullptr);
        little.Release(mlVector3DZero, mlVector3DZero);
        ovLilZazadiMeleeWeapon* weapon = little.GetMeleeWeapon();
        ASSERT_NE(weapon, nullptr);
        for (int round = 0; round < (c.reset ? 2 : 1); ++round)
        {
            // Released again while still in flight, which must bring back the full ten hits.
            if (round == 1)
                little.Release(mlVector3DZero, mlVector3DZero);
            for (int i = 0; i < c.contacts; ++i)
                weapon->TriggerCreatureImpactEffect(Touch(c.type));
        }
        // An explosion hides the body in the same call. No step is run here, so a body that merely
        // began to fade would still be shown and fail.
        EXPECT_EQ(!little.IsShown(), c.exploded);
        EXPECT_EQ(!Touchable(little), c.exploded);
        EXPECT_EQ(weapon->GetCreatureFlash(0).GetSprite() != nullptr, c.exploded);
        if (c.exploded)
        {
            EXPECT_EQ(weapon->GetCreatureFlash(0).m_flashPosition.x, 2.0f);
        }
        little.Uninitialise();
        // The weapon belongs to the pool, so the pointer can still be read after the actor has
        // given it up.
        EXPECT_EQ(weapon->GetAttachedActor(), nullptr);
        m_sprites = std::make_unique<ovSpriteArchive>(4);
    }
}

TEST_F(ovLilZazadiMeleeWeaponTest, AWorldContactExplodesAQuarterUnitOffTheSurfaceWithOrWithoutAnActor)
{
    for (bool attached : {true, false})
    {
        SCOPED_TRACE(attached ? "attached" : "alone");
        // Declared before the actor, so it is destroyed after it and outlives the body it may be
        // attached to.
        ovLilZazadiMeleeWeapon weapon;
        L little(nullptr);
        little.Release(mlVector3DZero, mlVector3DZero);
        if (attached)
            weapon.SetAttachedActor(&little);
        weapon.TriggerWorldImpactEffect(Contact(mlVector3D(20.0f, 0.0f, 5.0f), mlVector3D(-1.0f, 0.0f, 0.0f)));
        // The explosion hides only an actor that is attached. In the second round the little
        // Zazadi is left alone, yet the flash and glow must still appear.
        EXPECT_EQ(little.IsShown(), !attached);
        ASSERT_NE(weapon.GetWorldFlash().GetSprite(), nullptr);
        // The flash moves a quarter unit along the surface normal: 20 + 0.25 * -1 = 19.75.
        EXPECT_FLOAT_EQ(weapon.GetWorldFlash().m_flashPosition.x, 19.75f);
        EXPECT_FLOAT_EQ(weapon.GetWorldFlash().m_duration, 0.35f);
        auto glows = ActiveObjects<ovGenericStreakyGlow>(Pool_Glow);
        ASSERT_EQ(glows.size(), 1u);
        EXPECT_FLOAT_EQ(glows[0]->GetDuration(), 0.35f);
        // The glow is ended by hand because the next round again expects exactly one active glow.
        glows[0]->End();
        weapon.GetWorldFlash().End();
    }
}

TEST_F(ovLilZazadiMeleeWeaponTest, ItsNodeMeetsCharactersAndPlayerShotsAndLetsTheBodyGoWhenReturned)
{
    // With a single weapon in the pool, getting the same pointer back at the end proves that it
    // was returned.
    ovWeaponManagerBase* pool = StartMelee(1);
    L little(nullptr);
    ovLilZazadiMeleeWeapon* weapon = little.GetMeleeWeapon();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(little.GetCollisionNode()->GetTypeName(), ovCollisionEntity::c_strAlienWeaponVsPlayerWeapon);
    EXPECT_TRUE(weapon->GetCollisionHandler()->GetReactToPlayerWeapons());
    little.Uninitialise();
    EXPECT_EQ(weapon->GetCollisionNode(), nullptr);
    EXPECT_FALSE(weapon->GetActive());
    // The pool is full again for the next little Zazadi.
    EXPECT_EQ(pool->GetWeapon(nullptr, 0, nullptr), weapon);
}

} // namespace littleZazadiTest
