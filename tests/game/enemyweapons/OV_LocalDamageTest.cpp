// Local damage: the pools of ten spheres and five boxes, a volume's life counted down by the steps,
// the damage of one step at each simulation rate, a box's corners on reuse, and what a character's
// collision handling finds on the volume's node.

#include "game/enemyweapons/OV_LocalDamage.h"

#include "game/core/OV_Game.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace localdamagetest
{

// Exercises timed damage volumes lent from two fixed pools, spheres and boxes. Occur lends a
// volume and enables its collision node, Update takes time off the active ones, and a volume that
// runs out is disabled, detached and free to be lent again. The pools and the game's step time are
// static state, so the fixture starts both pools afresh for each test, after the collision
// manager, and shuts them down in the reverse order.
class ovLocalDamageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ovGame::SetStepTime(1.0f / 30.0f);
        plCollisionManager::Startup(32, 64, 16, 8);
        ovLocalDamage::Startup(10, 5);
    }
    void TearDown() override
    {
        ovLocalDamage::Shutdown();
        plCollisionManager::Shutdown();
        // The step time outlives the fixture, and the rate test leaves it at 1/60, which later
        // tests in the process would inherit without this.
        ovGame::SetStepTime(1.0f / 30.0f);
    }
    // Radius 2.5 and a strength of 30 per second, so a step of 1/30 s deals 1. The result is null
    // when every sphere is lent.
    static ovLocalDamage* Sphere(float duration = 1.0f)
    {
        return ovLocalDamage::Occur(mlVector3D(1.0f, 2.0f, 3.0f), 2.5f, duration, 30.0f);
    }
    static ovLocalDamage* Box(const mlVector3D& a, const mlVector3D& b, float duration = 1.0f)
    {
        return ovLocalDamage::Occur(a, b, duration, 30.0f);
    }
};

TEST_F(ovLocalDamageTest, EachPoolLendsItsVolumesInOrderAndRefusesOneMoreWithoutChangingAny)
{
    EXPECT_EQ(ovLocalDamage::GetPoolSize(ovLocalDamage::ovLocalDamageType_Sphere), 10);
    EXPECT_EQ(ovLocalDamage::GetPoolSize(ovLocalDamage::ovLocalDamageType_Box), 5);
    const struct
    {
        const char* name;
        int count;
        // The lambdas below capture nothing, so they convert to this plain function pointer and
        // one loop serves both pools.
        ovLocalDamage* (*take)(float duration);
    } pools[] = {
        {"spheres", 10, [](float d) { return Sphere(d); }},
        {"boxes", 5, [](float d) { return Box(mlVector3DZero, mlVector3D(1.0f, 1.0f, 1.0f), d); }},
    };
    for (const auto& pool : pools)
    {
        SCOPED_TRACE(pool.name);
        std::vector<ovLocalDamage*> taken;
        for (int i = 0; i < pool.count; ++i)
        {
            // The lifetimes 1, 2, 3 and so on all differ, so the time left identifies each volume
            // in the check below.
            ovLocalDamage* volume = pool.take(1.0f + static_cast<float>(i));
            ASSERT_NE(volume, nullptr);
            EXPECT_TRUE(volume->IsActive());
            EXPECT_FALSE(volume->GetCollisionNode()->IsDisabled());
            for (ovLocalDamage* before : taken)
                EXPECT_NE(before, volume);
            taken.push_back(volume);
        }
        // No lent volume has a time of 50, so a refusal that still wrote to one would be caught by
        // the loop that follows.
        EXPECT_EQ(pool.take(50.0f), nullptr);
        for (int i = 0; i < pool.count; ++i)
            EXPECT_EQ(taken[i]->GetTimeLeft(), 1.0f + static_cast<float>(i));
        // The first to run out is the first lent again.
        ovLocalDamage::Update(1.5f);
        // Taking 1.5 off leaves the first at -0.5 and the second at 0.5, so this is the one volume
        // of its pool that is free for the next request.
        EXPECT_FALSE(taken[0]->IsActive());
        EXPECT_EQ(pool.take(1.0f), taken[0]);
    }
}

TEST_F(ovLocalDamageTest, AVolumeEndsAtTheUpdateThatTakesItsTimeBelowZero)
{
    // A volume is still active at exactly zero: 0.5 in steps of 0.25 goes to 0.25, 0 and -0.25, so
    // the third update ends it. Those fractions are exact in binary, so rounding cannot shift the
    // end by a step.
    const struct
    {
        float duration;
        float step;
        int activeUpdates; // updates after which it is still active
    } cases[] = {{0.0f, 1.0f / 30.0f, 0}, {0.5f, 0.25f, 2}, {0.5f, 0.5f, 1}, {1.0f, 0.25f, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.duration);
        SCOPED_TRACE(c.step);
        ovLocalDamage* volume = Sphere(c.duration);
        ASSERT_NE(volume, nullptr);
        for (int i = 0; i < c.activeUpdates; ++i)
        {
            ovLocalDamage::Update(c.step);
            ASSERT_TRUE(volume->IsActive()) << i;
        }
        ovLocalDamage::Update(c.step);
        EXPECT_FALSE(volume->IsActive());
        EXPECT_TRUE(volume->GetCollisionNode()->IsDisabled());
        EXPECT_EQ(volume->GetCollisionNode()->GetParent(), nullptr);
    }
}

TEST_F(ovLocalDamageTest, TheDamageOfAStepIsThePerSecondStrengthOverTheStepsPerSecond)
{
    ovLocalDamage* volume = Sphere();
    ASSERT_NE(volume, nullptr);
    const ovWeaponDamageQuery query{mlVector3DZero, nullptr};
    const struct
    {
        float stepsPerSecond;
        float damage;
    } cases[] = {{30.0f, 1.0f}, {25.0f, 1.2f}, {60.0f, 0.5f}};
    for (const auto& c : cases)
    {
        // The volume was made at 30 steps per second and is not made again, so its strength has to
        // be turned into damage at the time of the call: 30 / 25 = 1.2.
        ovGame::SetStepTime(1.0f / c.stepsPerSecond);
        EXPECT_FLOAT_EQ(volume->GetDamage(query), c.damage) << c.stepsPerSecond;
    }
}

TEST_F(ovLocalDamageTest, ABoxTakesOnlyItsNewCornersInEitherOrder)
{
    // With a duration of 0 the single update below ends this box, which lets the next request get
    // the same volume back.
    ovLocalDamage* first = Box(mlVector3D(5.0f, -1.0f, 7.0f), mlVector3D(1.0f, 3.0f, 2.0f), 0.0f);
    ASSERT_NE(first, nullptr);
    ovLocalDamage::Update(0.1f);
    ovLocalDamage* again = Box(mlVector3D(10.0f, 10.0f, 10.0f), mlVector3D(11.0f, 12.0f, 13.0f));
    ASSERT_EQ(again, first);
    mlVector3D low;
    mlVector3D high;
    static_cast<const plCollisionModelBox*>(again->GetCollisionNode()->GetPrototype())
        ->GetMinMaxCorners(low, high);
    // The former box reached down to (1, -1, 2), below the new one on every axis, so extents
    // merely grown from the old ones would fail here.
    EXPECT_FLOAT_EQ(low.x, 10.0f);
    EXPECT_FLOAT_EQ(low.y, 10.0f);
    EXPECT_FLOAT_EQ(low.z, 10.0f);
    EXPECT_FLOAT_EQ(high.x, 11.0f);
    EXPECT_FLOAT_EQ(high.y, 12.0f);
    EXPECT_FLOAT_EQ(high.z, 13.0f);
    EXPECT_EQ(again->GetCollisionNode()->GetScale(), 1.0f);
    // Corners given the other way round make the same box.
    ovLocalDamage* swapped = Box(mlVector3D(5.0f, -1.0f, 7.0f), mlVector3D(1.0f, 3.0f, 2.0f));
    // The box before still has its full second, so this is another volume of the pool. The low
    // corner is taken axis by axis: min(5, 1) = 1, min(-1, 3) = -1, min(7, 2) = 2.
    ASSERT_NE(swapped, nullptr);
    static_cast<const plCollisionModelBox*>(swapped->GetCollisionNode()->GetPrototype())
        ->GetMinMaxCorners(low, high);
    EXPECT_FLOAT_EQ(low.x, 1.0f);
    EXPECT_FLOAT_EQ(low.y, -1.0f);
    EXPECT_FLOAT_EQ(low.z, 2.0f);
    EXPECT_FLOAT_EQ(high.x, 5.0f);
    EXPECT_FLOAT_EQ(high.y, 3.0f);
    EXPECT_FLOAT_EQ(high.z, 7.0f);
}

TEST_F(ovLocalDamageTest, TheNodeCarriesTheVolumeAsUserDataAndTheSharedWeaponOwnsIt)
{
    ovLocalDamage* volume = Sphere();
    ASSERT_NE(volume, nullptr);
    plxCollisionNode* node = volume->GetCollisionNode();
    // The user data is compared as the base pointer, because a base subobject may lie at another
    // address than the whole volume. Code that reads the user data has to cast it back to that
    // same base.
    EXPECT_EQ(node->GetUserData(), static_cast<ovWeaponDamageBase*>(volume));
    EXPECT_EQ(node->GetTypeName(), "AlienWeaponEntity");
    // A sphere's radius is carried as the scale of its node, whereas a box keeps scale 1 and has
    // its size in the model.
    EXPECT_EQ(node->GetScale(), 2.5f);
    EXPECT_EQ(node->GetPosition().y, 2.0f);
    EXPECT_NE(node->GetEntity(), nullptr);
    ovWeaponBase* owner = volume->GetOwnerWeapon();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner, ovLocalDamage::GetLocalDamageWeapon());
    EXPECT_EQ(owner->GetWeaponType(), ovWeaponSystem::WeaponType_LocalDamage);
    EXPECT_EQ(volume->GetStaticStruct(), nullptr);
}

} // namespace localdamagetest
