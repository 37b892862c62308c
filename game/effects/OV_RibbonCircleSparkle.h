#pragma once
// A ring of ribbons that eases from one size to another while it drifts. Its class is not built yet:
// Occur asks the sparkle manager for one of its kind, which has no pool until the class is in, so
// nothing starts.

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class spSceneNode;

class ovRibbonCircleSparkle
{
public:
    // What the last request asked for.
    struct Request
    {
        mlVector3D m_position = mlVector3DZero;
        mlQuaternion m_orientation = mlQuaternionIdentity;
        const ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
        spSceneNode* m_parent = nullptr;
        float m_startSize = 0.0f;
        float m_endSize = 0.0f;
        float m_duration = 0.0f;
        uint32_t m_colour = 0;
        int32_t m_count = 0;
        mlVector3D m_drift = mlVector3DZero;
        float m_width = 0.0f;
    };

    ovRibbonCircleSparkle() = delete;

    // Starts a pooled ring at the place, its size easing from the start to the end size over the
    // duration while it drifts by the velocity each update; nothing when none is free.
    static void Occur(const mlVector3D& position, const mlQuaternion& orientation,
                      ovGenericInterfaceReduced_RenderStateBlock* stateBlock, spSceneNode* parent, float startSize,
                      float endSize, float duration, uint32_t colour, int32_t count, const mlVector3D& drift,
                      float width);

    static int32_t GetRequestCount() { return s_requestCount; }
    static const Request& GetLastRequest() { return s_lastRequest; }

private:
    static int32_t s_requestCount;
    static Request s_lastRequest;
};
