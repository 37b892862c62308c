#pragma once
// The sparkle kinds the sparkle manager preloads by count (each named after the class it makes;
// the last two are the generic explosion with its two explosion models).

#include <cstdint>

class ovSparkleBase
{
public:
    enum SparkleType : int32_t
    {
        SparkleType_BallExplosionSparkle = 0,
        SparkleType_ParticleRingSparkle = 1,
        SparkleType_SphereLineSparkle = 2,
        SparkleType_SphereStretchSpriteSparkle = 3,
        SparkleType_SphereSpriteSparkle = 4,
        SparkleType_HemiSphereStretchSpriteSparkle = 5,
        SparkleType_RadialLightning = 6,
        SparkleType_CreatureLightning = 7,
        SparkleType_GeometryCircleSparkle = 8,
        SparkleType_RandomMultipleGeometryCircleSparkle = 9,
        SparkleType_GeometryCircleSegmentSparkle = 10,
        SparkleType_RibbonCircleSparkle = 11,
        SparkleType_BlastWaveSparkle = 12,
        SparkleType_QuinZidoderImpactSparkle = 13,
        SparkleType_GenericExplosionSparkle = 14,
        SparkleType_GenericExplosionSparkle2 = 15,
    };
    static constexpr int32_t c_sparkleTypeCount = 16;
};
