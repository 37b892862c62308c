/*
 * Passes a segment query on to the tree and rebuilds the answer as the collision library's own
 * type; a miss is copied in the same way.
 */
#include "render/extras/gbsp/SP_GBSPCollisionWorld.h"

#include "render/extras/gbsp/SP_GBSPTree.h"

// Only the address matters: it identifies the class in Cast.
const char spxGBSPCollisionWorld::s_classTag = 0;

plxGBSPIntersection spxGBSPCollisionWorld::FindIntersection(const mlVector3D& start, const mlVector3D& end,
                                                            float radius) const
{
    const spxGBSPIntersection found = m_tree.FindIntersection(start, end, radius);
    plxGBSPIntersection answer;
    for (int i = 0; i < 3; ++i)
    {
        answer.m_triangle[i] = found.m_triangle[i];
    }
    answer.m_point = found.m_point;
    answer.m_normal = found.m_normal;
    answer.m_leafIndex = found.m_leafIndex;
    answer.m_isHit = found.m_isHit;
    return answer;
}
