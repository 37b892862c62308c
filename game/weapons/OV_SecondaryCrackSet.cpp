#include "game/weapons/OV_SecondaryCrackSet.h"

#include "game/incidentals/OV_GlassGeometry.h"

ovSecondaryCrackSet::Request ovSecondaryCrackSet::s_requests[c_recordedRequests];
int32_t ovSecondaryCrackSet::s_requestCount = 0;

ovSecondaryCrackSet* ovSecondaryCrackSet::Occur(const mlVector4D& plane, const mlVector3D& start,
                                                const ovPolyBoundary& boundary, const mlVector3D& target)
{
    Request& request = s_requests[s_requestCount % c_recordedRequests];
    request.m_plane = plane;
    request.m_start = start;
    request.m_target = target;
    request.m_boundaryPlanes = boundary.GetPlaneCount();
    ++s_requestCount;
    return nullptr;
}

const ovSecondaryCrackSet::Request& ovSecondaryCrackSet::GetRequest(int i)
{
    const int kept = s_requestCount < c_recordedRequests ? s_requestCount : c_recordedRequests;
    return s_requests[(s_requestCount - kept + i) % c_recordedRequests];
}
