#pragma once
// Secondary cracks of strong glass. The least form: no crack set is pooled or drawn yet; each request
// is recorded (the last eight, and a count) so that the glass that asks can be seen asking.

#include "support/ML_Vector.h"

#include <cstdint>

class ovPolyBoundary;

class ovSecondaryCrackSet
{
public:
    static constexpr int c_recordedRequests = 8;

    struct Request
    {
        mlVector4D m_plane;
        mlVector3D m_start;
        mlVector3D m_target;
        int32_t m_boundaryPlanes;
    };

    // Records the request; no crack set is free yet, so the answer is null.
    static ovSecondaryCrackSet* Occur(const mlVector4D& plane, const mlVector3D& start, const ovPolyBoundary& boundary,
                                      const mlVector3D& target);

    // Requests since the last ResetRecord; the i-th of the last eight (0 the oldest kept).
    static int GetRequestCount() { return s_requestCount; }
    static const Request& GetRequest(int i);
    static void ResetRecord() { s_requestCount = 0; }

private:
    static Request s_requests[c_recordedRequests];
    static int32_t s_requestCount;
};
