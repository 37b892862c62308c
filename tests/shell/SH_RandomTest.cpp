/*
 * Checks the 16-bit generator and the shRandom object built on it, which fills its tables at
 * construction and then serves scaled draws. Expected values come from known states, from the
 * local Scaled formula, or from a copy of the generator advanced in step with the object. Loops of
 * 65536 draws cover a full period, so range limits are proved for every state and not just
 * sampled.
 */
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// Maps state 0 to min and state 65535 to max. The results are compared exactly, so the order of
// the float operations has to match the tested code: regrouping them could change the last bit.
float Scaled(float min, float max, uint32_t state)
{
    return min + shRandom::s_reciprocalMax * ((max - min) * static_cast<float>(state));
}

} // namespace

TEST(shRandomGeneratorTest, SequenceFromTheSeedRunsThroughEveryValue)
{
    // Get returns the state it moves to, not the one it leaves, so the seed itself is not the
    // first value.
    shRandomGenerator generator(1234);
    const uint32_t first[] = {23237, 59716, 17791, 58726, 53929, 59832, 54467, 45754};
    for (uint32_t expected : first)
        EXPECT_EQ(generator.Get(), expected);

    // 65536 draws that mark 65536 different entries mean that each value came exactly once, so the
    // period has full length.
    std::vector<bool> seen(65536, false);
    for (int i = 0; i < 65536; ++i)
        seen[generator.Get()] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 65536);
    EXPECT_EQ(generator.GetState(), 45754u); // back where the period started
}

TEST(shRandomTest, ConstructionDrawsTheTablesInOrder)
{
    shRandom random;
    EXPECT_EQ(shRandom::GetInstance(), &random);
    // 3 draws per vector and 1 per float.
    EXPECT_EQ(random.GetGenerator().GetState(), 42194u);
    const mlVector3D& first = random.GetVector(0);
    // The components are drawn as z, y, x: the first draw from seed 1234 goes to z. Swapping them
    // would change every table entry.
    EXPECT_EQ(first.z, Scaled(-1.0f, 1.0f, 23237));
    EXPECT_EQ(first.y, Scaled(-1.0f, 1.0f, 59716));
    EXPECT_EQ(first.x, Scaled(-1.0f, 1.0f, 17791));
    // The fourth draw of the sequence is 58726, so this value shows that the table floats do not
    // start directly after the first vector.
    EXPECT_EQ(random.GetTableFloat(0), Scaled(0.0f, 1.0f, 29381));
    for (int i = 0; i < shRandom::c_tableSize; ++i)
    {
        const mlVector3D& v = random.GetVector(i);
        ASSERT_TRUE(v.x >= -1.0f && v.x <= 1.0f && v.y >= -1.0f && v.y <= 1.0f && v.z >= -1.0f &&
                    v.z <= 1.0f);
        ASSERT_TRUE(random.GetTableFloat(i) >= 0.0f && random.GetTableFloat(i) <= 1.0f);
    }
}

TEST(shRandomTest, DrawsScaleTheNextState)
{
    shRandom random;
    // A copy taken after the tables are drawn. It advances by itself, so each draw from random
    // needs one matching Get here.
    shRandomGenerator shadow = random.GetGenerator();
    EXPECT_EQ(random.GetFloat(-3.0f, 5.0f), Scaled(-3.0f, 5.0f, shadow.Get()));
    // Scales instead of taking a remainder. State 32768 gives 50, and the highest state gives
    // 65535 * 100 / 65536 = 99, so the limit itself is not reached.
    EXPECT_EQ(random.GetIntegerBelow(100), shadow.Get() * 100 / 65536);
    uint32_t state = shadow.Get();
    mlVector3D vector = random.GetTableVector();
    // A table vector costs one draw, which picks the entry: dividing by 32 turns 0..65535 into
    // 0..2047, and state 23237, for example, would pick entry 726.
    EXPECT_EQ(vector.x, random.GetVector(static_cast<int>(state / 32)).x);
    EXPECT_EQ(vector.z, random.GetVector(static_cast<int>(state / 32)).z);
    EXPECT_EQ(random.GetGenerator().GetState(), shadow.GetState());
}

TEST(shRandomTest, RangesOverAWholePeriod)
{
    shRandom random;
    // Each minimum starts at the top of the range and each maximum at the bottom, so the limits
    // checked at the end must come from real draws.
    float upLow = 1.0f, upHigh = 0.0f, downLow = 1.0f, downHigh = 0.0f;
    std::vector<int> hits(100, 0);
    for (int i = 0; i < 65536; ++i)
    {
        float up = random.GetFloat(0.0f, 1.0f);
        upLow = std::min(upLow, up);
        upHigh = std::max(upHigh, up);
    }
    for (int i = 0; i < 65536; ++i)
    {
        // A reversed range is allowed: the difference is negative, so state 0 gives 1 and state
        // 65535 gives 0.
        float down = random.GetFloat(1.0f, 0.0f);
        downLow = std::min(downLow, down);
        downHigh = std::max(downHigh, down);
    }
    // With equal ends the difference is zero, so any state must give exactly that number.
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(random.GetFloat(5.0f, 5.0f), 5.0f);
    for (int i = 0; i < 65536; ++i)
    {
        uint32_t value = random.GetIntegerBelow(100);
        ASSERT_LT(value, 100u);
        ++hits[value];
    }
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(random.GetIntegerBelow(1), 0u);
    // Both ends are reached, whichever way the range runs.
    EXPECT_EQ(upLow, 0.0f);
    EXPECT_EQ(upHigh, 1.0f);
    EXPECT_EQ(downLow, 0.0f);
    EXPECT_EQ(downHigh, 1.0f);
    // No value below 100 may be left out. Over a full period each one is hit 655 or 656 times.
    EXPECT_EQ(std::count(hits.begin(), hits.end(), 0), 0);
}

TEST(shRandomTest, SingletonFollowsTheObject)
{
    {
        shRandom random;
        EXPECT_EQ(shRandom::s_instance, &random);
    }
    EXPECT_EQ(shRandom::s_instance, nullptr);
}

TEST(shRandomTest, ASeededSequenceRepeats)
{
    shRandom random;
    // What a fresh game draws after start-up, of every kind of draw.
    auto draws = [&random] {
        // Each round takes three draws, one of each kind, so a change in the cost of any kind
        // shifts all later values.
        std::vector<float> values;
        for (int i = 0; i < 50; ++i)
        {
            values.push_back(random.GetFloat(-2.0f, 3.0f));
            values.push_back(static_cast<float>(random.GetIntegerBelow(7)));
            values.push_back(random.GetTableVector().y);
        }
        return values;
    };
    const std::vector<float> fresh = draws();
    random.Seed(42194); // the state construction leaves
    EXPECT_EQ(draws(), fresh);
    random.Seed(77);
    const std::vector<float> seeded = draws();
    EXPECT_NE(seeded, fresh);
    random.Seed(77);
    EXPECT_EQ(draws(), seeded);
    // The tables stay as construction drew them.
    EXPECT_EQ(random.GetVector(0).z, Scaled(-1.0f, 1.0f, 23237));
}

TEST(shRandomGeneratorTest, StateBeforeGivesTheNextValue)
{
    shRandomGenerator generator(1234);
    // StateBefore is the inverse of one step: the first value after seed 1234 is 23237, so it must
    // lead back to 1234. The loop below tests the other direction, including both ends of the
    // range.
    EXPECT_EQ(shRandomGenerator::StateBefore(generator.Get()), 1234u);
    for (uint32_t value : {0u, 1u, 13867u, 23237u, 65535u})
    {
        generator.Seed(shRandomGenerator::StateBefore(value));
        EXPECT_EQ(generator.Get(), value);
    }
    // Only the low 16 bits of a seed count.
    generator.Seed(0x10000u + 1234u);
    EXPECT_EQ(generator.GetState(), 1234u);
    EXPECT_EQ(generator.Get(), 23237u);
}
