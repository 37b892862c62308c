#include "support/ML_Scalar.h"

float mlAngleInterpolate(float t, float a, float b)
{
    // Whole turns are counted rather than stepped, so far-apart angles cannot spin the loop; double
    // keeps a - b and the shifted angle exact.
    const double twoPi = c_mlTwoPi;
    const double pi = c_mlPi;
    double from = a;
    const double difference = from - b;
    if (difference > pi)
    {
        from -= std::ceil((difference - pi) / twoPi) * twoPi;
    }
    else if (difference < -pi)
    {
        from += std::ceil((-pi - difference) / twoPi) * twoPi;
    }
    return mlInternal::Saturate(from + t * (b - from));
}
