#pragma once
// A pooled explosion sparkle of one of the explosion kinds. Its class is not built yet: Occur asks
// the sparkle manager for one of the kind, which has no pool until the class is in, so nothing
// starts.

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericExplosionSparkle
{
public:
    // What the last request asked for.
    struct Request
    {
        int32_t m_type = -1;
        mlVector3D m_position = mlVector3DZero;
        mlQuaternion m_orientation = mlQuaternionIdentity;
        float m_scale = 0.0f;
        int32_t m_pixelBlendMode = -1;
    };

    ovGenericExplosionSparkle() = delete;

    // An explosion of the sparkle kind at the place, its effects drawn with the blend mode; nothing
    // when none is free.
    static void Occur(int32_t type, const mlVector3D& position, const mlQuaternion& orientation, float scale,
                      int32_t pixelBlendMode);

    static int32_t GetRequestCount() { return s_requestCount; }
    static const Request& GetLastRequest() { return s_lastRequest; }

private:
    static int32_t s_requestCount;
    static Request s_lastRequest;
};
