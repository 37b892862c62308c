/*
 * Turns a BSP world's answers to segment queries into scene collision results. Every query goes
 * through FindIntersection and then SetContact, which writes only contacts earlier than the one
 * already in the result. First collisions add a choice among corner sweeps and a possible veto by
 * the reaction, which puts the saved result back.
 */
#include "physics/PL_CollisionSceneGBSP.h"

#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionScene.h"

#include <cmath>

plxGBSPWorld::~plxGBSPWorld() = default;

plxCollisionSceneGBSPIntersectionReaction::~plxCollisionSceneGBSPIntersectionReaction() = default;

void plxCollisionSceneGBSPIntersectionReaction::Attach(plxCollisionSceneGBSP&, plxGBSPWorld&) {}

plxCollisionSceneGBSP::plxCollisionSceneGBSP(plxGBSPWorld& tree, plCollisionMaterial* material)
    : plCollisionSceneDatabase(material), m_tree(tree), m_reaction(nullptr)
{
}

plxCollisionSceneGBSP::~plxCollisionSceneGBSP() = default;

bool plxCollisionSceneGBSP::SetContact(plSceneIntersectionResult& result, const plxGBSPIntersection& answer,
                                       const mlVector3D& p0, const mlVector3D& p1, float radius) const
{
    const mlVector3D segment = p1 - p0;
    mlVector3D normal = answer.m_normal;
    // The product of two vectors is their dot product; a positive one means the normal points
    // along the motion, so it is flipped to face the start.
    if (segment * answer.m_normal > 0.0f)
    {
        normal = -normal;
    }
    // A segment of no length touches where it is: time 0, without dividing by its length.
    const float length2 = segment * segment;
    // Projects the point onto the segment as a fraction of its length. From (0,0,0) to (10,0,0)
    // with a point at (4,0,0) this is 40 / 100 = 0.4.
    const float time = length2 > 0.0f ? ((answer.m_point - p0) * segment) / length2 : 0.0f;
    if (!(time < result.m_time))
    {
        return false;
    }
    const float depth = std::fabs(radius + (answer.m_point - p1) * answer.m_normal);
    result.SetCollision(time, depth, normal, answer.m_point, static_cast<int>(plSurfaceType_Bsp), m_material);
    return true;
}

void plxCollisionSceneGBSP::TestRay(plSceneIntersectionResult& result, const mlVector3D& start,
                                    const mlVector3D& end)
{
    TestCylinder(result, start, end, 0.0f);
}

void plxCollisionSceneGBSP::TestCylinder(plSceneIntersectionResult& result, const mlVector3D& start,
                                         const mlVector3D& end, float radius)
{
    const plxGBSPIntersection answer = m_tree.FindIntersection(start, end, radius);
    if (answer.m_isHit)
    {
        SetContact(result, answer, start, end, radius);
    }
}

void plxCollisionSceneGBSP::GetFirstCollision(plSceneIntersectionResult& result,
                                              const plCollisionModelPath& path, plCollisionSceneCache*)
{
    const plCollisionModel* source = path.GetSourceModel();
    const plCollisionModel* m0 = path.GetModelT0();
    const plCollisionModel* m1 = path.GetModelT1();
    const plCollisionModel::plCollisionModelType kind = source->GetType();
    // Has to be copied before SetContact writes, since it is what a veto restores.
    const plSceneIntersectionResult before = result;
    plxGBSPIntersection used = m_tree.FindIntersection(m0->GetCenter(), m1->GetCenter(), source->GetRadius());
    if (!used.m_isHit)
    {
        return;
    }
    bool written;
    if (kind == plCollisionModel::plCollisionModelType_Box ||
        kind == plCollisionModel::plCollisionModelType_Polytope)
    {
        // Corners are paired by index, so only indices present in both models are swept.
        const int count =
            m0->GetPointCount() < m1->GetPointCount() ? m0->GetPointCount() : m1->GetPointCount();
        int best = -1;
        float bestDistance = 3.4028235e37f;
        for (int i = 0; i < count; ++i)
        {
            const plxGBSPIntersection answer =
                m_tree.FindIntersection(m0->GetPoint(i), m1->GetPoint(i), 0.0f);
            if (!answer.m_isHit)
            {
                continue;
            }
            // Squared distances order the corners just as true distances would, without a square
            // root. Each is measured from that corner's own start.
            const float distance = (answer.m_point - m0->GetPoint(i)).MagnitudeSquared();
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = i;
                used = answer;
            }
        }
        // The centre's sweep hit but no corner did: the result stays untouched and the reaction is
        // not asked.
        if (best < 0)
        {
            return;
        }
        written = SetContact(result, used, m0->GetPoint(best), m1->GetPoint(best), 0.0f);
    }
    else
    {
        written = SetContact(result, used, m0->GetCenter(), m1->GetCenter(), source->GetRadius());
    }
    // The reaction is asked only about a contact that was really written. It may change used, but
    // the result is already filled in and does not follow.
    if (written && m_reaction != nullptr && !m_reaction->React(path, used, kind, m_tree))
    {
        // A vetoed contact must not hide what the other databases found.
        result = before;
    }
}

void plxCollisionSceneGBSP::SetReaction(plxCollisionSceneGBSPIntersectionReaction* reaction)
{
    // Stored before Attach, so GetReaction already returns the new object there. A replaced
    // reaction is not told.
    m_reaction = reaction;
    if (reaction != nullptr)
    {
        reaction->Attach(*this, m_tree);
    }
}
