/*
 * Checks the weapon damage models from two sides: their records, read from and written to text
 * blocks, and the damage a model answers for a query made of a position and a creature. A model
 * works on a record set by pointer and answers 0 without one, so the tests keep each record alive
 * while its model uses it. Two models also depend on global time: the per-second kind on the
 * game's step time, the melee kind on the clock. The fixture therefore swaps in a virtual clock
 * that moves when a test advances it, and puts clock and step time back afterwards.
 */
#include "game/weapons/OV_DamageModels.h"

#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_WeaponRecordText.h"

#include "game/core/OV_Game.h"

#include "platform/host/HOST_Clock.h"
#include "support/KSW_Time.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

constexpr uint64_t c_secondCycles = 294912000;

class ovDamageModelsTest : public ovTest::WeaponRecordFolder
{
protected:
    void SetUp() override
    {
        ovTest::WeaponRecordFolder::SetUp();
        // The old values are saved before anything changes them. The timer is started after the
        // switch to the virtual clock, so it runs on that clock from its beginning.
        m_savedStep = ovGame::GetStepTime();
        m_savedClock = hostClock::Kind();
        hostClock::Reset(hostClockKind::Virtual);
        kswPS2TimerInternal::Start();
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        hostClock::Reset(m_savedClock);
        ovTest::WeaponRecordFolder::TearDown();
    }

    static void Advance(float seconds)
    {
        // The product is formed in double because a float holds 24 significant bits and would
        // round cycle counts this large. Half a second becomes 147,456,000 cycles.
        hostClock::Advance(static_cast<uint64_t>(static_cast<double>(seconds) * c_secondCycles));
    }

    float m_savedStep = 0.0f;
    hostClockKind m_savedClock = hostClockKind::Real;
    // Two separate creatures, so a melee test can change the body being hit.
    ovTest::RecordingCreature m_one;
    ovTest::RecordingCreature m_two;
};

TEST_F(ovDamageModelsTest, RecordsReadTheirBlocksAndTakeDefaultsOnAnyFailure)
{
    ovConstantDamageStaticData constant;
    EXPECT_EQ(constant.m_damage, 15.0f);
    EXPECT_TRUE(ReadRecord(constant, "~ConstantDamageBlock\n{\n\tConstantDamage:\t40\n}\n"));
    EXPECT_EQ(constant.m_damage, 40.0f);
    // The text stops after the key. The record holds 40 from the read before, so 15 afterwards
    // shows that a failed read resets it and doesn't leave the old value.
    EXPECT_FALSE(ReadRecord(constant, "~ConstantDamageBlock\n{\n\tConstantDamage:\t"));
    EXPECT_EQ(constant.m_damage, 15.0f) << "a truncated file gives the default";

    ovScalarDamageStaticData scalar;
    EXPECT_TRUE(ReadRecord(scalar, "~ScalarDamageBlock\n{\n\tScalarDamageMin:\t2\n\tScalarDamageMax:\t6\n}\n"));
    EXPECT_EQ(scalar.m_minimum, 2.0f);
    EXPECT_EQ(scalar.m_maximum, 6.0f);
    // The minimum of 2 could be read here and just the maximum is missing, yet both return to
    // their defaults. A record is taken whole or not at all.
    EXPECT_FALSE(ReadRecord(scalar, "~ScalarDamageBlock\n{\n\tScalarDamageMin:\t2\n\tScalarDamageMax:\t"));
    EXPECT_EQ(scalar.m_minimum, 0.01f);
    EXPECT_EQ(scalar.m_maximum, 1.0f);

    ovLinearFalloffDamageStaticData falloff;
    EXPECT_TRUE(ReadRecord(falloff, "~LinearFalloffDamageBlock\n{\n\tLinearFalloffCentreDamage:\t10\n"
                                    "\tLinearFalloffOutsideDamage:\t3\n}\n"));
    EXPECT_EQ(falloff.m_centreDamage, 10.0f);
    EXPECT_EQ(falloff.m_outsideDamage, 3.0f);

    ovPerSecondDamageStaticData perSecond;
    EXPECT_TRUE(ReadRecord(perSecond, "~PerSecondDamageBlock\n{\n\tPerSecondDamage:\t50\n}\n"));
    EXPECT_EQ(perSecond.m_damagePerSecond, 50.0f);

    // The continuous melee record: the melee record's value under its own block and key.
    ovMeleeWeaponDamageStaticData melee;
    ovSerialisableMeleeWeaponDamageStaticData continuous;
    EXPECT_TRUE(ReadRecord(melee, "~MeleeWeaponDamageBlock\n{\n\tMeleeDamage:\t7\n}\n"));
    EXPECT_TRUE(ReadRecord(continuous, "~MeleeWeaponDamage\n{\n\tDamagePerSecond:\t9\n}\n"));
    EXPECT_EQ(melee.m_damage, 7.0f);
    EXPECT_EQ(continuous.m_damage, 9.0f);
    // The continuous record doesn't accept the plain melee block. The 9 it held is replaced by its
    // default of 1.
    EXPECT_FALSE(ReadRecord(continuous, "~MeleeWeaponDamageBlock\n{\n\tMeleeDamage:\t7\n}\n"));
    EXPECT_EQ(continuous.m_damage, 1.0f);

    // Written back, they read as they were.
    melee.m_damage = 2.5f;
    ovMeleeWeaponDamageStaticData again;
    // 2.5 is exact in binary and short in decimal, so the trip through text can be compared for
    // equality.
    EXPECT_TRUE(ReadRecord(again, WriteRecord(melee)));
    EXPECT_EQ(again.m_damage, 2.5f);
}

TEST_F(ovDamageModelsTest, ConstantScalarAndFalloffDamage)
{
    const ovWeaponDamageQuery at{mlVector3D(2.0f, 0.0f, 0.0f), &m_one};
    ovConstantDamageStaticData constantRecord;
    ovConstantDamage constant;
    constant.SetStaticData(&constantRecord);
    EXPECT_EQ(constant.GetDamage(at), 15.0f);

    ovScalarDamageStaticData scalarRecord;
    ovScalarDamage scalar;
    scalar.SetStaticData(&scalarRecord);
    for (float s : {0.0f, 0.5f, 1.0f})
    {
        scalar.SetScalar(s);
        // The scalar runs linearly from the default minimum 0.01 to the maximum 1: at 0.5 the
        // damage is 0.01 + 0.495 = 0.505.
        EXPECT_FLOAT_EQ(scalar.GetDamage(at), 0.01f + s * 0.99f) << s;
    }

    ovLinearFalloffDamageStaticData falloffRecord;
    falloffRecord.m_centreDamage = 10.0f;
    falloffRecord.m_outsideDamage = 0.0f;
    ovLinearFalloffDamage falloff;
    falloff.SetStaticData(&falloffRecord);
    falloff.SetCentre(mlVector3D(0.0f, 0.0f, 0.0f));
    falloff.SetRadius(4.0f);
    // With centre 10, outside 0 and radius 4, the damage falls in a straight line: half way out,
    // at 2, it is 5. At 6 the same line would give -5, so the answer has to stop at the outside
    // value.
    const struct
    {
        float distance;
        float damage;
    } c_cases[] = {{0.0f, 10.0f}, {2.0f, 5.0f}, {4.0f, 0.0f}, {6.0f, 0.0f}};
    for (const auto& c : c_cases)
        EXPECT_FLOAT_EQ(falloff.GetDamage({mlVector3D(0.0f, c.distance, 0.0f), &m_one}), c.damage) << c.distance;
    // No radius: everywhere is outside.
    falloffRecord.m_outsideDamage = 3.0f;
    // The record was changed after it was set, and the model answers with the new outside value of
    // 3, so it reads the record at each query. The query lies exactly at the centre, where a
    // positive radius would give 10. A radius of 0 has no slope to work with.
    for (float radius : {0.0f, -1.0f})
    {
        falloff.SetRadius(radius);
        EXPECT_EQ(falloff.GetDamage({mlVector3D(0.0f, 0.0f, 0.0f), &m_one}), 3.0f) << radius;
    }
}

TEST_F(ovDamageModelsTest, PerSecondModelsAnswerOneStepsShare)
{
    ovPerSecondDamageStaticData record;
    record.m_damagePerSecond = 50.0f;
    ovPerSecondDamage perSecond;
    perSecond.SetStaticData(&record);
    ovSerialisableMeleeWeaponDamageStaticData continuousRecord;
    continuousRecord.m_damage = 50.0f;
    ovContinuousMeleeWeaponDamage continuous;
    continuous.SetStaticData(&continuousRecord);
    const struct
    {
        float rate;
        float damage;
    } c_cases[] = {{25.0f, 2.0f}, {30.0f, 1.6666667f}, {60.0f, 0.8333333f}};
    for (const auto& c : c_cases)
    {
        SCOPED_TRACE(c.rate);
        // The share is the damage per second times the step time: 50 at 30 steps a second gives 50
        // / 30, about 1.667. The step must be set before the query, which reads it.
        ovGame::SetStepTime(1.0f / c.rate);
        EXPECT_FLOAT_EQ(perSecond.GetDamage({mlVector3DZero, &m_one}), c.damage);
        // Every contact step of a continuous melee weapon damages, the same body too.
        for (int step = 0; step < 3; ++step)
        {
            // The clock moves far less than a second between these contacts with one body. A plain
            // melee model would answer 0 from the second contact on, while this one damages at
            // each step.
            EXPECT_FLOAT_EQ(continuous.GetDamage({mlVector3DZero, &m_one}), c.damage);
            Advance(1.0f / c.rate);
        }
        // The last body is still noted, even though it doesn't hold back damage here.
        EXPECT_EQ(continuous.GetLastHit(), &m_one);
    }
}

TEST_F(ovDamageModelsTest, AMeleeWeaponHitsABodyOnceUntilItsContactPausesForASecond)
{
    ovMeleeWeaponDamageStaticData record;
    record.m_damage = 4.0f;
    ovMeleeWeaponDamage melee;
    melee.SetStaticData(&record);
    // Held against one body for three seconds of steps: one hit.
    float total = 0.0f;
    for (int step = 0; step < 90; ++step)
    {
        // The 90 steps last three seconds, but each contact comes a thirtieth of a second after
        // the one before. The pause is thus counted from the latest contact, not from the last
        // hit; otherwise the total would be more than one hit's 4.
        total += melee.GetDamage({mlVector3DZero, &m_one});
        Advance(1.0f / 30.0f);
    }
    EXPECT_EQ(total, 4.0f);
    // Another body at once.
    EXPECT_EQ(melee.GetDamage({mlVector3DZero, &m_two}), 4.0f);
    // The first again, soon after: a hit, for it is no longer the last one hit.
    Advance(0.1f);
    // Just the last body hit is remembered. Hitting m_two replaced m_one, so m_one can be hit
    // again after a tenth of a second.
    EXPECT_EQ(melee.GetDamage({mlVector3DZero, &m_one}), 4.0f);
    // After a pause just short of a second nothing; after a full second a hit.
    Advance(0.9f);
    // This contact does no damage, yet it starts the pause anew.
    EXPECT_EQ(melee.GetDamage({mlVector3DZero, &m_one}), 0.0f);
    // Slightly over a second, so that rounding to whole cycles can't leave the pause short.
    Advance(1.01f);
    EXPECT_EQ(melee.GetDamage({mlVector3DZero, &m_one}), 4.0f);
}

TEST_F(ovDamageModelsTest, AModelWithoutRecordAnswersNothing)
{
    ovConstantDamage constant;
    ovScalarDamage scalar;
    ovLinearFalloffDamage falloff;
    ovPerSecondDamage perSecond;
    ovMeleeWeaponDamage melee;
    ovContinuousMeleeWeaponDamage continuous;
    // The models are reached through their common base, so one loop covers the whole family. A new
    // model has to be added here to be checked.
    ovWeaponDamageBase* const models[] = {&constant, &scalar, &falloff, &perSecond, &melee, &continuous};
    for (ovWeaponDamageBase* model : models)
        EXPECT_EQ(model->GetDamage({mlVector3DZero, &m_one}), 0.0f);
    // Each makes a fresh record of its own class, at its defaults.
    for (ovWeaponDamageBase* model : models)
    {
        ovWeaponDamageStaticData* record = model->GetStaticStruct();
        ASSERT_NE(record, nullptr);
        model->SetStaticData(record);
        // The falloff model without a radius answers its outside damage, 0 by default.
        if (model != &falloff)
        {
            // m_two is used because m_one was already asked about above, and a melee model that
            // had noted it could answer 0. For the two per-second models a positive answer also
            // needs the game's step time to be above 0, as this test doesn't set it.
            EXPECT_GT(model->GetDamage({mlVector3DZero, &m_two}), 0.0f);
        }
        else
        {
            EXPECT_EQ(model->GetDamage({mlVector3DZero, &m_two}), 0.0f);
        }
        // The record belongs to the test. The model lets go of it first, so it isn't left pointing
        // at deleted memory.
        model->SetStaticData(nullptr);
        delete record;
    }
}

} // namespace
