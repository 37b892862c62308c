// The Hermite-curve lob: the default flight to the origin, the end tangent across the reference axis,
// the steps of a flight, the facing along the tangent, a travel time of 0, and the record's keys.

#include "game/enemyweapons/OV_HermiteCurveProjectileLogic.h"

#include "tests/game/support/OV_WeaponRecordText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace hermitecurvetest
{

using ovHermiteCurveProjectileLogicTest = ovTest::WeaponRecordFolder;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The cubic Hermite position from (p0, t0) to (p1, t1) at s.
mlVector3D Hermite(const mlVector3D& p0, const mlVector3D& t0, const mlVector3D& p1, const mlVector3D& t1,
                   float s)
{
    const float s2 = s * s;
    const float s3 = s2 * s;
    return p0 * (2.0f * s3 - 3.0f * s2 + 1.0f) + t0 * (s3 - 2.0f * s2 + s) + p1 * (-2.0f * s3 + 3.0f * s2) +
           t1 * (s3 - s2);
}

TEST_F(ovHermiteCurveProjectileLogicTest, WithoutARecordItLobsToTheOriginIn075SecondsArrivingWithoutSpeed)
{
    ovHermiteCurveProjectileLogic logic;
    EXPECT_EQ(logic.GetTravelTime(), 1.0f);
    const mlVector3D start(6.0f, -3.0f, 4.0f);
    logic.Setup(start, mlQuaternionIdentity);
    EXPECT_EQ(logic.GetTravelTime(), 0.75f);
    // Launch tangent: the bias plus the whole chord; end tangent zero.
    const mlVector3D t0 = mlVector3D(0.0f, 0.0f, 8.0f) - start;
    const utHermiteBase::Point end = logic.GetCurve()(1.0f);
    ExpectNear(end.position, mlVector3DZero);
    ExpectNear(end.tangent, mlVector3DZero);
    ExpectNear(logic.GetCurve()(0.0f).tangent, t0);
    // Steps of 1/30: true 22 times, false at the 23rd, a little past the end.
    for (int i = 1; i <= 23; ++i)
    {
        SCOPED_TRACE(i);
        const bool flying = logic.Update(1.0f / 30.0f);
        EXPECT_EQ(flying, i < 23);
        const float s = logic.GetElapsedTime() / 0.75f;
        ExpectNear(logic.GetPosition(), Hermite(start, t0, mlVector3DZero, mlVector3DZero, s));
    }
    EXPECT_NEAR(logic.GetElapsedTime() / 0.75f, 1.0222f, 1e-3f);
}

TEST_F(ovHermiteCurveProjectileLogicTest, TheRecordSetsTheEndBiasAndTimeAndTheEndTangentLiesAcrossTheAxis)
{
    const struct
    {
        const char* name;
        mlVector3D start;
        mlVector3D end;
        mlVector3D endTangent;
    } cases[] = {
        // The axis points from the start to the origin, along -x: the end tangent is the chord's y part.
        {"across", {10.0f, 0.0f, 0.0f}, {2.0f, 5.0f, 0.0f}, {0.0f, 5.0f, 0.0f}},
        // An end on the line through the origin: no cross part, the lob arrives without speed.
        {"on the axis", {10.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovHermiteCurveProjectileLogicStaticData record;
        record.m_finalPosition = c.end;
        record.m_initialVelocityBias = mlVector3D(0.0f, 0.0f, 3.0f);
        record.m_travelTime = 0.5f;
        ovHermiteCurveProjectileLogic logic;
        logic.SetStaticData(&record);
        logic.Setup(c.start, mlQuaternionIdentity);
        EXPECT_EQ(logic.GetTravelTime(), 0.5f);
        const mlVector3D chord = c.end - c.start;
        ExpectNear(logic.GetCurve()(0.0f).tangent, mlVector3D(chord.x, 0.0f, 3.0f));
        ExpectNear(logic.GetCurve()(1.0f).tangent, c.endTangent);
        // Turned so that +x runs along the tangent.
        for (int i = 0; i < 3; ++i)
        {
            logic.Update(0.1f);
            mlVector3D tangent = logic.GetCurve()(logic.GetElapsedTime() / 0.5f).tangent;
            tangent.Normalise();
            ExpectNear(logic.GetOrientation().TransformVector(mlVectorX), tangent, 5e-3f);
        }
    }
}

TEST_F(ovHermiteCurveProjectileLogicTest, ATravelTimeOfZeroOrBelowEndsAtTheFirstStepAtTheEndPoint)
{
    for (const float travelTime : {0.0f, -1.0f})
    {
        SCOPED_TRACE(travelTime);
        ovHermiteCurveProjectileLogicStaticData record;
        record.m_finalPosition = mlVector3D(1.0f, 2.0f, 0.0f);
        record.m_travelTime = travelTime;
        ovHermiteCurveProjectileLogic logic;
        logic.SetStaticData(&record);
        logic.Setup(mlVector3D(5.0f, 5.0f, 5.0f), mlQuaternionIdentity);
        EXPECT_FALSE(logic.Update(1.0f / 30.0f));
        ExpectNear(logic.GetPosition(), record.m_finalPosition);
        EXPECT_TRUE(std::isfinite(logic.GetOrientation().w));
    }
}

TEST_F(ovHermiteCurveProjectileLogicTest, TheRecordsKeysHaveNoColonAndOneMissingFailsTheWhole)
{
    ovHermiteCurveProjectileLogic logic;
    std::unique_ptr<ovProjectileLogicStaticData> made(logic.GetStaticStruct());
    auto& record = static_cast<ovHermiteCurveProjectileLogicStaticData&>(*made);
    EXPECT_EQ(record.m_initialVelocityBias.z, 8.0f);
    EXPECT_EQ(record.m_travelTime, 0.75f);
    record.m_finalPosition = mlVector3D(1.5f, -2.0f, 0.25f);
    record.m_travelTime = 1.25f;
    const std::string text = WriteRecord(record);
    EXPECT_NE(text.find("HermiteCurveLogicBlock"), std::string::npos) << text;
    for (const char* key : {"InitialVelocityBias", "FinalPosition", "TravelTime"})
    {
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_NE(text[at + std::strlen(key)], ':') << key;
    }
    const std::string given = "~HermiteCurveLogicBlock\n{\n\tInitialVelocityBias \t( 0 1 8)\n"
                              "\tFinalPosition   \t( 1.5 -2 0.25)\n\tTravelTime      \t1.25\n}\n";
    ovHermiteCurveProjectileLogicStaticData read;
    ASSERT_TRUE(ReadRecord(read, given));
    EXPECT_EQ(read.m_initialVelocityBias.y, 1.0f);
    EXPECT_EQ(read.m_finalPosition.y, -2.0f);
    EXPECT_EQ(read.m_finalPosition.z, 0.25f);
    EXPECT_EQ(read.m_travelTime, 1.25f);

    // Without the travel time the whole record fails and takes its defaults.
    std::string cut = given;
    const size_t line = cut.find("\tTravelTime");
    cut.erase(line, cut.find('\n', line) + 1 - line);
    EXPECT_FALSE(ReadRecord(read, cut)) << cut;
    EXPECT_EQ(read.m_finalPosition.y, 0.0f);
    EXPECT_EQ(read.m_travelTime, 0.75f);
}

} // namespace hermitecurvetest
