/*
 * Simulates a railing as a net of sprung points, one above each post, that bends when a message
 * pushes the points away and throws off rails whose links have broken. The constructor sorts the
 * scene node's children into posts and rails, finds each one's nearest neighbours and links the
 * points. RecieveMessage moves points and clears m_settled; Update then integrates them, wears
 * down overloaded links, and poses posts and rails from the result until every point is at rest.
 * ThrowGib turns a loose rail into an ordinary incidental object, and Cull draws what is still
 * attached.
 */
#include "game/incidentals/OV_IncidentalObject_QueenRailing.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneTraversal.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{

// The largest finite float, so any ordinary squared distance is smaller and the first candidate is
// taken.
constexpr float c_railingSearchStart = 3.4028235e37f;
constexpr float c_railingGibMaximumVelocity = 100.0f;
constexpr float c_railingGibPush = 0.75f;
constexpr float c_railingGibLift = 100.0f;
constexpr float c_railingGibKick = 15.0f;
const mlVector3D c_railingUp(0.0f, 0.0f, 1.0f);

// The shared generator has to exist before a railing with linked posts is built, since the link
// strengths are drawn in the constructor.
shRandom& RailingRandom()
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    return *random;
}

mlVector3D RailingNormalised(mlVector3D v)
{
    v.NormaliseSafe();
    return v;
}

// The rotation carrying the world axes onto the rows.
mlQuaternion RailingRotation(const mlVector3D& x, const mlVector3D& y, const mlVector3D& z)
{
    return mlQuaternionFromRotationMatrix(mlMatrix3x3(x, y, z));
}

// The link of the point that leads to the other point.
int RailingLinkTo(const ovQueenRailingControlPoint& point, const ovQueenRailingControlPoint* other)
{
    return point.m_neighbour[0] == other ? 0 : 1;
}

} // namespace

ovIncidentalObjectStreamlined_QueenRailing::ovIncidentalObjectStreamlined_QueenRailing(const dkObject& record,
                                                                                       ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_state = 2;
    // Starts settled, so Update does no work until a message has moved a point.
    m_settled = true;
    // The order matters: the neighbour search compares types and body positions, and
    // BuildControlPoints links points through the nearest posts found by it.
    GatherElements();
    CalculateRailingTypes();
    for (ovQueenRailingElement* element : m_elements)
    {
        FindClosestElements(ovQueenRailingElement::RailingType_Post, *element, element->m_closestPost1,
                            element->m_closestPost2);
        FindClosestElements(ovQueenRailingElement::RailingType_Rail, *element, element->m_closestRail1,
                            element->m_closestRail2);
    }
    BuildControlPoints();
}

ovIncidentalObjectStreamlined_QueenRailing::~ovIncidentalObjectStreamlined_QueenRailing()
{
    // The elements and points are owned here; the scene nodes that the elements refer to are not
    // deleted.
    for (ovQueenRailingElement* element : m_elements)
        delete element;
    for (ovQueenRailingControlPoint* point : m_controlPoints)
        delete point;
}

void ovIncidentalObjectStreamlined_QueenRailing::GatherElements()
{
    if (m_sceneNode == nullptr)
        return;
    m_elements.reserve(static_cast<size_t>(m_sceneNode->GetChildCount()));
    for (spSceneNode* child = m_sceneNode->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        auto* element = new ovQueenRailingElement;
        element->m_node = child;
        mlTransform world;
        // Bodies are kept in world space: the child's own transform is combined with the
        // railing's. Distances, control points and message positions can then be compared
        // directly.
        mlCombineTransform(world, child->GetLocalToParentTransformOrIdentity(), m_transform);
        element->m_body.Initialise();
        element->m_body.SetPosition(world.GetTranslation());
        element->m_body.SetOrientation(world.GetRotation());
        m_elements.push_back(element);
    }
}

void ovIncidentalObjectStreamlined_QueenRailing::CalculateRailingTypes()
{
    // Compares the first nine characters without regard to case, so "RailPostV03" is a post; a
    // child with any other beginning counts as a rail.
    for (ovQueenRailingElement* element : m_elements)
        element->m_type = strncasecmp(element->m_node->GetName(), "railpostv", 9) == 0
                              ? ovQueenRailingElement::RailingType_Post
                              : ovQueenRailingElement::RailingType_Rail;
}

// Finds the two nearest elements of one type in a single pass, leaving null where there are too
// few. The element itself is skipped, or it would be its own nearest at distance 0.
void ovIncidentalObjectStreamlined_QueenRailing::FindClosestElements(ovQueenRailingElement::RailingType type,
                                                                     const ovQueenRailingElement& element,
                                                                     ovQueenRailingElement*& nearest,
                                                                     ovQueenRailingElement*& second) const
{
    nearest = nullptr;
    second = nullptr;
    float best = c_railingSearchStart;
    float secondBest = c_railingSearchStart;
    for (ovQueenRailingElement* other : m_elements)
    {
        if (other == &element || other->m_type != type)
            continue;
        // Squared distances give the same order without a square root.
        const float d = (other->m_body.GetPosition() - element.m_body.GetPosition()).MagnitudeSquared();
        if (d < best)
        {
            // The former nearest moves down to second place. With squared distances 9, 4 and 6 in
            // turn, 9 leads, 4 pushes it to second, and 6 then replaces it there, leaving 4 and 6.
            second = nearest;
            secondBest = best;
            nearest = other;
            best = d;
        }
        else if (d < secondBest)
        {
            second = other;
            secondBest = d;
        }
    }
}

void ovIncidentalObjectStreamlined_QueenRailing::BuildControlPoints()
{
    m_controlPoints.reserve(m_elements.size());
    for (ovQueenRailingElement* element : m_elements)
    {
        if (element->m_type != ovQueenRailingElement::RailingType_Post)
            continue;
        auto* point = new ovQueenRailingControlPoint;
        point->m_element = element;
        point->m_position = element->m_body.GetPosition() + c_railingUp * c_pointHeight;
        point->m_nextPosition = mlVector3D(0.0f, 0.0f, 0.0f);
        point->m_velocity = mlVector3D(0.0f, 0.0f, 0.0f);
        point->m_height = (point->m_position - element->m_body.GetPosition()).Magnitude();
        element->m_controlPoint = point;
        m_controlPoints.push_back(point);
    }
    // A second pass, because a neighbour's point may not exist until the first pass has gone
    // through all posts. Rest lengths are the distances as built, so the links start without
    // tension.
    for (ovQueenRailingControlPoint* point : m_controlPoints)
    {
        const ovQueenRailingElement* post = point->m_element;
        const ovQueenRailingElement* neighbours[2] = {post->m_closestPost1, post->m_closestPost2};
        for (int i = 0; i < 2; ++i)
        {
            point->m_neighbour[i] = neighbours[i] != nullptr ? neighbours[i]->m_controlPoint : nullptr;
            point->m_restLength[i] =
                point->m_neighbour[i] != nullptr ? (point->m_position - point->m_neighbour[i]->m_position).Magnitude()
                                                 : 0.0f;
        }
    }
    for (ovQueenRailingControlPoint* point : m_controlPoints)
        for (int i = 0; i < 2; ++i)
        {
            ovQueenRailingControlPoint* neighbour = point->m_neighbour[i];
            // A strength of 0 here means not drawn yet. The draw below 15 plus 5 gives at most 19,
            // and it is written to both points so that the link does not depend on which end is
            // reached first.
            if (point->m_linkStrength[i] == 0 && neighbour != nullptr)
            {
                const int32_t strength = static_cast<int32_t>(RailingRandom().GetIntegerBelow(15)) + 5;
                point->m_linkStrength[i] = strength;
                neighbour->m_linkStrength[RailingLinkTo(*neighbour, point)] = strength;
            }
            point->m_linkStrengthNow[i] = point->m_linkStrength[i];
        }
}

void ovIncidentalObjectStreamlined_QueenRailing::RecieveMessage(const char* message, const char* argument)
{
    if (message == nullptr || strcasecmp(message, "DistortQueenRailing") != 0)
        return;
    // Four blank-separated numbers; a missing one reads as 0.
    float values[4] = {};
    const char* text = argument != nullptr ? argument : "";
    for (float& value : values)
    {
        // Neither loop runs past the terminating zero, so once the text is used up the remaining
        // values convert to 0. A missing radius therefore moves no point.
        while (*text == ' ' || *text == '\t')
            ++text;
        value = static_cast<float>(std::atof(text));
        while (*text != '\0' && *text != ' ' && *text != '\t')
            ++text;
    }
    const mlVector3D centre(values[0], values[1], values[2]);
    const float radius = values[3];
    for (ovQueenRailingControlPoint* point : m_controlPoints)
    {
        const mlVector3D away = point->m_position - centre;
        const float distance = away.Magnitude();
        // A point at the centre has no way out.
        if (!(distance < radius) || distance == 0.0f)
            continue;
        // Puts the point on the sphere's surface in the direction it already had: 2 units from the
        // centre with a radius of 5, it is scaled by 2.5 and ends 5 away. Its velocity is
        // untouched; the springs supply the motion from here.
        point->m_position = centre + away * (radius / distance);
        m_settled = false;
    }
}

void ovIncidentalObjectStreamlined_QueenRailing::Update()
{
    if (m_settled)
        return;
    const float dt = ovGame::GetStepTime();
    // This pass reads the present positions and strengths and writes the new ones aside; the next
    // pass takes them over. Moving points at once would make the result depend on their order in
    // the list.
    for (ovQueenRailingControlPoint* p : m_controlPoints)
    {
        mlVector3D force(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 2; ++i)
        {
            if (p->m_linkStrength[i] == 0 || p->m_neighbour[i] == nullptr)
                continue;
            const mlVector3D e = p->m_position - p->m_neighbour[i]->m_position;
            const float length = e.Magnitude();
            // Two points in one place pull neither way.
            if (length == 0.0f)
                continue;
            // A spring force along the link, proportional to the stretch. With length 12 and rest
            // length 10 the factor is 2/12, giving a pull of 2 times c_spring towards the
            // neighbour; a link shorter than at rest pushes instead.
            const mlVector3D link = e * ((length - p->m_restLength[i]) / length) * -c_spring;
            // Overload costs one unit of strength per update, so a link of strength 5 lasts five
            // overloaded updates. At 0 the check above skips it and it no longer pulls.
            if (link.MagnitudeSquared() > c_overloadSquared && p->m_linkStrengthNow[i] > 0)
                --p->m_linkStrengthNow[i];
            force += link;
        }
        // A second spring draws the point back to its place straight above the post's base, and
        // damping takes out speed so that the net can come to rest.
        const mlVector3D anchor = p->m_element->m_body.GetPosition() + c_railingUp * p->m_height;
        force += (p->m_position - anchor) * -c_spring;
        force += p->m_velocity * -c_damping;
        // Constant acceleration over the step with a mass of 1, hence force used directly. The
        // position has to be worked out before the velocity changes, as it needs the speed at the
        // start of the step.
        p->m_nextPosition = p->m_position + p->m_velocity * dt + force * (0.5f * dt * dt);
        p->m_velocity += force * dt;
    }
    bool allAtRest = true;
    for (ovQueenRailingControlPoint* p : m_controlPoints)
    {
        p->m_position = p->m_nextPosition;
        p->m_linkStrength[0] = p->m_linkStrengthNow[0];
        p->m_linkStrength[1] = p->m_linkStrengthNow[1];
        p->m_atRest = p->m_velocity.MagnitudeSquared() < c_restSpeedSquared;
        allAtRest = allAtRest && p->m_atRest;
    }
    // The poses below are still brought up to date this time; from the next call Update returns at
    // once, until a message moves a point again.
    if (allAtRest)
        m_settled = true;
    for (ovQueenRailingElement* element : m_elements)
    {
        plPhysicsDynamicBody& body = element->m_body;
        if (element->m_type == ovQueenRailingElement::RailingType_Post)
        {
            const ovQueenRailingControlPoint* point = element->m_controlPoint;
            if (point == nullptr || point->m_atRest)
                continue;
            // The post leans so that its z axis runs from its base to its point. The two cross
            // products rebuild the other axes at right angles, keeping x as near as possible to
            // its present direction so the post does not twist. An upright, unturned post comes
            // out unchanged.
            const mlVector3D z = RailingNormalised(point->m_position - body.GetPosition());
            const mlVector3D xNow = body.GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
            const mlVector3D y = RailingNormalised(mlVectorCross(z, xNow));
            const mlVector3D x = RailingNormalised(mlVectorCross(y, z));
            body.SetOrientation(RailingRotation(x, y, z));
            continue;
        }
        if (!element->m_attached || element->m_closestPost1 == nullptr)
            continue;
        const ovQueenRailingElement& post = *element->m_closestPost1;
        const ovQueenRailingControlPoint* point = post.m_controlPoint;
        // A rail hangs on its nearest post and comes off when both of that post's links are
        // broken. Clearing m_attached first means it is thrown once and no longer posed or drawn
        // by the railing.
        if (point->m_linkStrength[0] == 0 && point->m_linkStrength[1] == 0)
        {
            element->m_attached = false;
            ThrowGib(*element);
            continue;
        }
        // The rail follows the tip of the leaning post, c_pointHeight along the post's own up
        // axis.
        body.SetPosition(post.m_body.GetPosition() +
                         post.m_body.GetOrientation().TransformVector(c_railingUp * c_pointHeight));
        const int intact = point->m_linkStrength[0] != 0 ? 0 : 1;
        // With both links whole the rail keeps its orientation. With one broken, it is turned
        // towards the neighbour on the link that remains.
        if ((point->m_linkStrength[0] == 0) == (point->m_linkStrength[1] == 0))
            continue;
        const ovQueenRailingControlPoint* towards = point->m_neighbour[intact];
        if (towards == nullptr)
            continue;
        const mlVector3D d = RailingNormalised(towards->m_position - point->m_position);
        // Crossing with up twice removes the vertical part, so the rail turns but stays level: a
        // direction of (0.6, 0, 0.8) gives x as (1, 0, 0) and y as (0, 1, 0).
        const mlVector3D across = mlVectorCross(c_railingUp, d);
        const mlVector3D y = RailingNormalised(across);
        const mlVector3D x = RailingNormalised(mlVectorCross(across, c_railingUp));
        body.SetOrientation(RailingRotation(x, y, c_railingUp));
    }
}

void ovIncidentalObjectStreamlined_QueenRailing::ThrowGib(ovQueenRailingElement& element)
{
    ovIncidentalScene& scene = *m_scene;
    ovIncidentalObject* gib = scene.CreateObject(false);
    // With no object to be had, the rail just disappears, since the caller has already marked it
    // as detached.
    if (gib == nullptr)
        return;
    const plPhysicsDynamicBody& from = element.m_body;
    plPhysicsDynamicBody& body = gib->m_body;
    body.Initialise();
    body.SetOrientation(from.GetOrientation());
    body.SetPosition(from.GetPosition());
    body.SetMass(from.GetMass());
    body.SetMaximumVelocity(c_railingGibMaximumVelocity);
    body.SetVelocity(from.GetVelocity());
    body.SetAngularVelocity(from.GetAngularVelocity());
    gib->m_transform = mlTransform(from.GetOrientation(), from.GetPosition(), 1.0f);
    gib->m_lodIndex = m_lodIndex;
    // The piece shows the rail's own node, not a copy, so that node has to outlast the piece.
    gib->m_sceneNode = element.m_node;
    ovIncidentalLogicSet& logics = scene.LogicSet();
    ovIncidentalUtil::ApplyUpdateLogic(*gib, scene, logics.FindUpdater("Gib"), true);
    ovIncidentalUtil::ApplyReactionLogic(*gib, scene, ovIncidentalEvent_Collision,
                                         logics.FindReactor(ovIncidentalEvent_Collision, "Gib"), true);
    ovIncidentalUtil::ApplyCullLogic(*gib, scene, logics.FindCuller("Normal"), true);

    const float dt = ovGame::GetStepTime();
    // Dividing by the step turns a speed into the force that yields it within one step. With mass
    // 10 and a step of 0.05, k is 150; a point moving at 2 pushes with 300, which adds 1.5, or
    // 0.75 of its speed. A zero step gives no push instead of a division by zero.
    const float k = dt > 0.0f ? c_railingGibPush * body.GetMass() / dt : 0.0f;
    const ovQueenRailingElement* post = element.m_closestPost1;
    const ovQueenRailingElement* pushers[3] = {post, post != nullptr ? post->m_closestPost1 : nullptr,
                                               post != nullptr ? post->m_closestPost2 : nullptr};
    // Only the points that exist push.
    for (const ovQueenRailingElement* pusher : pushers)
        if (pusher != nullptr && pusher->m_controlPoint != nullptr)
            body.ApplyForceAt(pusher->m_controlPoint->m_velocity * k, pusher->m_controlPoint->m_position);
    body.ApplyForce(c_railingUp * c_railingGibLift);
    shRandom& random = RailingRandom();
    float u[6];
    for (float& draw : u)
        draw = random.GetFloat(0.0f, 1.0f);
    // Each axis of the offset lies within 0.25 of the centre and each axis of the kick within 0.5,
    // so up to 7.5 after scaling. Applying it off centre makes the piece tumble.
    const mlVector3D offset(-0.25f + 0.5f * u[2], -0.25f + 0.5f * u[1], -0.25f + 0.5f * u[0]);
    const mlVector3D kick(-0.5f + u[5], -0.5f + u[4], -0.5f + u[3]);
    body.ApplyForceAt(kick * c_railingGibKick, from.GetPosition() + offset);
    // Steps the body once with the same dt that scaled the push, so the forces act for the time
    // they were worked out for.
    body.Integrate(dt);
}

void ovIncidentalObjectStreamlined_QueenRailing::Cull()
{
    m_visibility = 2;
    spSceneTraversalInfo* info = spSceneTraversalInfo::s_current_traversal_info;
    if (info == nullptr)
        return;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    info->m_frustum.GetClipRange(nearClip, farClip);
    // The far clip is shortened to this LOD's distance while the railing is culled. The frustum
    // belongs to the shared traversal, so it is restored at the end, or whatever is culled next
    // would be cut off too.
    info->m_frustum.SetFarClip(m_scene->GetClipDistanceForLOD(m_lodIndex));
    spDisplayList* first = info->GetDisplayList(0);
    for (ovQueenRailingElement* element : m_elements)
    {
        if (!element->m_attached)
        {
            element->m_drawState = 2;
            continue;
        }
        spSceneNode& node = *element->m_node;
        // The body's world pose stands in for the node's local transform during the cull and is
        // then taken back, leaving the node as it was.
        const mlTransform saved = node.GetLocalToParentTransformOrIdentity();
        node.SetLocalToParentTransform(
            mlTransform(element->m_body.GetOrientation(), element->m_body.GetPosition(), 1.0f));
        // Whether the element is visible is read from the display list: if its node count changed
        // across the cull, something was added. One such element is enough to mark the whole
        // railing as visible.
        const int before = first != nullptr ? first->GetNodeCount() : 0;
        node.Cull();
        const int after = first != nullptr ? first->GetNodeCount() : 0;
        node.SetLocalToParentTransform(saved);
        element->m_drawState = after != before ? 1 : 2;
        if (after != before)
            m_visibility = 1;
    }
    info->m_frustum.SetFarClip(farClip);
}
