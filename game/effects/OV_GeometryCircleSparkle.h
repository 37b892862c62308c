#pragma once
// The ring-shaped impact sparkle. Its class is not built yet: Occur asks the sparkle manager for one
// of its kind, which has no pool until the class is in, so nothing starts.

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"
#include "support/UT_CatmullRomSpline1D.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class spSceneNode;

class ovGeometryCircleSparkle
{
public:
    ovGeometryCircleSparkle() = delete;

    // Starts a pooled ring at the place; nothing when none is free. The arguments are the ring's
    // two sizes, two heights, its life in seconds, its two packed colours, the segment count, the
    // radius profile (its knots must outlive the ring), a texture repeat and flags.
    static void Occur(const mlVector3D& position, const mlQuaternion& orientation,
                      ovGenericInterfaceReduced_RenderStateBlock* stateBlock, spSceneNode* parent, float firstSize,
                      float secondSize, float startHeight, float endHeight, float duration, uint32_t firstColour,
                      uint32_t secondColour, int32_t segments, const utCatmullRomSpline1D& profile,
                      float textureRepeat, int32_t flags);

    // Requests made so far (none of them finds a sparkle yet).
    static int32_t GetRequestCount() { return s_requestCount; }

private:
    static int32_t s_requestCount;
};
