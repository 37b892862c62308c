/*
 * Breaks glass polygons into falling pieces, moves them and draws them until the pane's time is
 * up. Occur takes a free pane and Begin looks for a floor, then turns each polygon into a shard, a
 * splinter or, when it is large, six sectors that are cut further or become shards. Shards are
 * rigid bodies with a start delay, while splinters are three moving corners held together by
 * springs. The pieces come from two pools shared by all panes, so a pane must give back what it
 * holds when it ends, begins again or is destroyed. Update drives age, release and motion; Render
 * sets up blending and light before the two drawing methods run.
 */
#include "game/incidentals/OV_GlassShatter.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Material.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "shell/SH_Random.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <algorithm>
#include <cmath>

// Shared by all panes. When a pool has nothing to give, AddShard or AddSplinter drops the piece
// and the rest of the pane carries on.
ovFixedAllocator_NoInitialise<ovGlassShard> g_ovGlassShardAllocator(384);
ovFixedAllocator_NoInitialise<ovGlassSplinter> g_ovGlassSplinterAllocator(256);
// Zero stops the drawing only; the pieces still move, age and hold their pool entries.
uint8_t g_ovRenderShards = 1;
uint8_t g_ovRenderSplinters = 1;

namespace
{

constexpr float c_shardLife = 2.5f;
// A pane with at least one splinter lives this long; its shards still go at the shorter limit.
constexpr float c_splinterLife = 5.0f;
constexpr float c_splitArea = 0.125f;
constexpr float c_drag = 0.15f;
// Height used when no usable floor is known, far enough down to act as none.
constexpr float c_noFloor = -300.0f;
// Squared speed, about 0.27 units per second, below which all three corners must fall before a
// splinter stops for good.
constexpr float c_restingSpeedSquared = 0.075f;
constexpr float c_springStiffness = 400.0f;
// Sectors of a sector are cut again only so deep: a polygon whose sectors stop shrinking (far-off or
// degenerate coordinates) would otherwise cut for ever.
constexpr int c_maxSplitDepth = 8;

const mlVector3D c_gravity(0.0f, 0.0f, -9.8f);

// A vector whose z, y and x, drawn in that order, each lie in [-size, size].
mlVector3D Jitter(float size)
{
    // Separate statements fix the order of the draws; as constructor arguments they could be
    // evaluated in any order and the random sequence would differ between builds.
    const float z = ovGlassDraw(-size, size);
    const float y = ovGlassDraw(-size, size);
    const float x = ovGlassDraw(-size, size);
    return mlVector3D(x, y, z);
}

// The vertex's colour with red, green and blue doubled, clamped.
spColor GlassColour(uint32_t packed)
{
    // Bytes above 127 saturate: 96 becomes about 0.75, while 200 would be 1.57 and is clamped to
    // 1. Alpha is not doubled.
    spColor colour(static_cast<float>(packed >> 16 & 0xFFu) / 255.0f * 2.0f,
                   static_cast<float>(packed >> 8 & 0xFFu) / 255.0f * 2.0f,
                   static_cast<float>(packed & 0xFFu) / 255.0f * 2.0f, static_cast<float>(packed >> 24) / 255.0f);
    spColorClampToValidRange(colour);
    return colour;
}

mlVector3D Normal(const mlVector4D& plane)
{
    return mlVector3D(plane.x, plane.y, plane.z);
}

float Distance(const mlVector4D& plane, const mlVector3D& p)
{
    // Planes here hold n * p = w, so the result is positive on the normal's side. For the plane
    // (0, 0, 1, -300) a point at z 5 gives 305. It is a true distance only while the normal has
    // unit length.
    return plane.x * p.x + plane.y * p.y + plane.z * p.z - plane.w;
}

// 0.03 further from zero.
float PushApart(float value)
{
    return value < 0.0f ? value - 0.03f : value + 0.03f;
}

// The spring force on the edge's first end: towards its rest length, none for an edge of no length.
mlVector3D Spring(const mlVector3D& from, const mlVector3D& to, float rest)
{
    const mlVector3D edge = from - to;
    const float length = edge.Magnitude();
    if (!(length > 0.0f))
        return mlVector3DZero;
    // An edge stretched from 1 to 1.1 pulls its first end towards the second with a force of 40; a
    // shortened edge pushes it away. The caller applies the opposite force to the other end.
    return edge * (-c_springStiffness * (length - rest) / length);
}

// Shard vertices are stored relative to the body's centre and in its frame. The pose is passed in
// rather than read from the body, so that UpdateShards can also ask where a corner was before the
// tick.
mlVector3D ShardWorld(const ovGlassShard& shard, int k, const mlVector3D& position, const mlQuaternion& orientation)
{
    return orientation.TransformVector(ovVertexPosition(shard.m_vertices[k])) + position;
}

} // namespace

ovGlassShard::ovGlassShard()
    : m_vertexCount(0), m_radius(0.0f), m_delay(0), m_texture(nullptr), m_colour(spColorWhite), m_landed(0)
{
}

ovGlassSplinter::ovGlassSplinter()
    : m_texture(nullptr), m_colour(spColorWhite), m_velocities{mlVector3DZero, mlVector3DZero, mlVector3DZero},
      m_springForces{mlVector3DZero, mlVector3DZero, mlVector3DZero}, m_restLengths{0.0f, 0.0f, 0.0f},
      m_resting(0)
{
}

ovShatteredPane::ovShatteredPane()
    : m_splinters{}, m_shards{}, m_splinterCount(0), m_shardCount(0), m_ground(mlVector4DZero), m_age(0.0f),
      m_pushDirection(mlVector3DZero), m_lightDirection(0.0f, 0.0f, -1.0f)
{
}

ovShatteredPane::~ovShatteredPane()
{
    ReleaseShards();
    ReleaseSplinters();
}

ovScheduledObject* ovShatteredPane::CreationMethod()
{
    return new ovShatteredPane;
}

void ovShatteredPane::Occur(const ovRealTimeProcessingPoly* polygons, int count, const spSurfaceProperties* surface,
                            const mlVector3D& point, const mlVector3D& velocity, float scatter, bool split)
{
    // With no free pane the whole shatter is skipped.
    if (ovShatteredPane* pane = ovScheduledObjectArchive_FindFreeObject<ovShatteredPane>())
        pane->Begin(polygons, count, surface, point, velocity, scatter, split);
}

void ovShatteredPane::Begin(const ovRealTimeProcessingPoly* polygons, int count, const spSurfaceProperties* surface,
                            const mlVector3D& point, const mlVector3D& velocity, float scatter, bool split)
{
    ovScheduledObject::Begin();
    // A pane begun again keeps nothing of its last life.
    ReleaseShards();
    ReleaseSplinters();
    m_splinterCount = 0;
    m_shardCount = 0;
    m_age = 0.0f;

    mlVector3D direction = velocity;
    direction.NormaliseSafe();
    // The ground is probed at two places along the flight direction. Only when both give the same
    // plane is it used; at a step or an edge the pieces get the far-down plane instead of a floor
    // that holds for just part of them.
    const mlVector4D g1 = ovCollisionManager::CalculateGroundPlane(point + direction * 0.15f);
    const mlVector4D g2 = ovCollisionManager::CalculateGroundPlane(point + direction * 0.35f);
    if (std::fabs(g1.x - g2.x) < 0.0001f && std::fabs(g1.y - g2.y) < 0.0001f && std::fabs(g1.z - g2.z) < 0.0001f &&
        std::fabs(g1.w - g2.w) < 0.0001f)
        m_ground = g1;
    else
        m_ground = mlVector4D(0.0f, 0.0f, 1.0f, c_noFloor);
    // Splinters need real ground to land on, so without it triangles become shards. The limit sits
    // one unit above the no-floor height, which keeps the comparison clear of rounding.
    const int budget = m_ground.w < -299.0f ? 0 : c_splinterOffers;

    m_pushDirection = mlVector3DZero;
    if (count > 0)
    {
        // The first polygon's normal, turned to point along the velocity and then swung 20 degrees
        // about the z axis. Shade uses it as a second light direction; it does not move any piece.
        m_pushDirection = -Normal(polygons[0].CalculatePlane());
        if (velocity * m_pushDirection < 0.0f)
            m_pushDirection = -m_pushDirection;
        m_pushDirection = mlQuaternion(mlAxis_Z, 0.34906584f).TransformVector(m_pushDirection);
        if (m_pushDirection.x != 0.0f || m_pushDirection.y != 0.0f || m_pushDirection.z != 0.0f)
            m_pushDirection.Normalise();
    }

    int offers = 0;
    for (int i = 0; i < count; ++i)
    {
        const ovRealTimeProcessingPoly& polygon = polygons[i];
        if (polygon.VertexCount() < 3)
            continue;
        // Large polygons are cut first when splitting is asked for. Otherwise a triangle becomes a
        // splinter while the budget lasts, and everything else, such as a small quad, becomes a
        // shard.
        if (split && polygon.CalculateArea() > c_splitArea)
        {
            ovRealTimeProcessingPoly copy(polygon);
            copy.RemoveDuplicates();
            SplitAndAddPoly(copy, point, velocity, scatter, surface, 0);
        }
        else if (polygon.VertexCount() == 3 && offers < budget)
        {
            // Counts offers, not successes: a triangle that AddSplinter drops still uses up
            // budget.
            ++offers;
            AddSplinter(polygon, point, velocity, scatter, surface);
        }
        else
            AddShard(polygon, point, velocity, scatter, surface);
    }
}

// Cuts the polygon into six sectors of 60 degrees round the average of its corners, by clipping it
// against pairs of planes. Small sectors become shards and large ones go through the same cut
// again, one level deeper.
void ovShatteredPane::SplitAndAddPoly(const ovRealTimeProcessingPoly& polygon, const mlVector3D& point,
                                      const mlVector3D& velocity, float scatter, const spSurfaceProperties* surface,
                                      int depth)
{
    const mlVector3D n = Normal(polygon.CalculatePlane());
    // Builds two unit axes in the polygon's plane, w being the projection of the z axis. For a
    // normal of (1, 0, 0), w is (0, 0, 1) and u is (0, -1, 0). When the pane lies nearly flat that
    // projection vanishes, so the x axis takes its place.
    mlVector3D u = mlVectorCross(n, mlVectorZ);
    if (u.MagnitudeSquared() < 0.0001f)
        u = mlVectorCross(n, mlVectorX);
    mlVector3D w = mlVectorCross(u, n);
    u = mlVectorCross(n, w);
    w.Normalise();
    u.Normalise();

    mlVector3D centre = mlVector3DZero;
    for (int i = 0; i < polygon.VertexCount(); ++i)
        centre += polygon.Position(i);
    if (polygon.VertexCount() > 0)
        centre *= 1.0f / static_cast<float>(polygon.VertexCount());

    // The centre and the sector corners lie in the polygon's plane, so a third point outside it is
    // needed to span a cutting plane. With the impact on the pane, the apex stands one unit off
    // it; where it stands tilts the cut but does not move its line across the polygon.
    const mlVector3D apex = point + n;
    mlVector3D prev = centre + w;
    ovRealTimeProcessingPoly half;
    ovRealTimeProcessingPoly sector;
    ovRealTimeProcessingPoly rest;
    for (int k = 1; k <= 6; ++k)
    {
        const float angle = c_mlTwoPi * static_cast<float>(k) / 6.0f;
        const mlVector3D cur = centre + w * std::cos(angle) + u * std::sin(angle);
        // Both planes are turned so that the sector ends up on the positive side of the plane
        // handed to Clip: h1 has the next corner in front, and h2, reversed at the call, has the
        // previous one in front.
        mlVector4D h1 = utPlaneIntersectingPoints(centre, prev, apex);
        if (Distance(h1, cur) < 0.0f)
            h1 = utReversePlane(h1);
        mlVector4D h2 = utPlaneIntersectingPoints(centre, cur, apex);
        if (Distance(h2, prev) > 0.0f)
            h2 = utReversePlane(h2);
        polygon.Clip(h1, half, rest);
        half.RemoveDuplicates();
        half.Clip(utReversePlane(h2), sector, rest);
        sector.RemoveDuplicates();
        if (sector.VertexCount() >= 3)
        {
            // An upright square of 4 by 4 gives sectors of about 2.3 and 2.8, which are all cut
            // again; one of 2 by 2 gives about 0.6 and 0.7, which become shards at once. The depth
            // limit ends the recursion whatever the area says.
            if (sector.CalculateArea() < 1.0f || depth >= c_maxSplitDepth)
                AddShard(sector, point, velocity, scatter, surface);
            else
                SplitAndAddPoly(sector, point, velocity, scatter, surface, depth + 1);
        }
        prev = cur;
    }
}

// Turns a polygon into a rigid body at the average of its corners, with the kick of the impact
// already applied. A full pane, an empty pool or too many corners drop the polygon without notice;
// the count check also protects the division by it.
void ovShatteredPane::AddShard(const ovRealTimeProcessingPoly& polygon, const mlVector3D& point,
                               const mlVector3D& velocity, float scatter, const spSurfaceProperties* surface)
{
    const int count = polygon.VertexCount();
    if (m_shardCount >= c_maxShards || count > ovGlassShard::c_maxVertices || count < 1)
        return;
    ovGlassShard* shard = g_ovGlassShardAllocator.Allocate();
    if (shard == nullptr)
        return;
    shard->m_vertexCount = count;
    polygon.WriteStrip(shard->m_vertices);
    shard->m_texture = surface != nullptr ? surface->GetTexture(0) : nullptr;
    shard->m_colour = GlassColour(shard->m_vertices[0].colour);

    plPhysicsKinematicBody& body = shard->m_body;
    body.Initialise();
    mlVector3D centre = mlVector3DZero;
    for (int k = 0; k < count; ++k)
        centre += ovVertexPosition(shard->m_vertices[k]);
    centre *= 1.0f / static_cast<float>(count);
    const mlVector3D n = Normal(polygon.CalculatePlane());
    // The body's x axis is turned onto the polygon's normal, so the shard lies in its local y and
    // z. RenderShards relies on this when it takes the turned x axis as the normal.
    const mlQuaternion q = mlQuaternionFromVectorRotation(mlVectorX, n);
    // Negating w alone gives the negated conjugate, which is the same rotation as the inverse for
    // a unit quaternion.
    const mlQuaternion inverse(-q.w, q.x, q.y, q.z);
    body.SetPosition(centre);
    body.SetOrientation(q);

    const float step = ovGame::GetStepTime();
    float radiusSquared = 0.0f;
    float sum = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        // The world position is read before the vertex is overwritten with its local one, because
        // the distance and the kick below still need it.
        const mlVector3D p = ovVertexPosition(shard->m_vertices[k]);
        mlVector3D local = inverse.TransformVector(p - centre);
        radiusSquared = std::max(radiusSquared, local.MagnitudeSquared());
        // The outline grows by 0.03 along both local axes, after the radius was measured, so
        // m_radius describes the shard before it grew.
        local.y = PushApart(local.y);
        local.z = PushApart(local.z);
        ovSetVertexPosition(shard->m_vertices[k], local);

        const float d = (p - point).Magnitude();
        sum += d;
        // The kick weakens with distance: full up to 0.25, half at 0.5 and never below a tenth,
        // which is reached at 2.5. A corner exactly at the impact divides by zero, and the negated
        // test turns that, or a NaN, into 1.
        float f = 0.25f / d;
        if (!(f <= 1.0f))
            f = 1.0f;
        if (f < 0.1f)
            f = 0.1f;
        const mlVector3D impulse = velocity * f + Jitter(scatter);
        // Dividing by the step turns the impulse into a force that delivers it within one tick,
        // and dividing by the count averages the corners. Acting at four times the distance from
        // the centre makes the shard spin harder. A step of zero gives no kick.
        if (step > 0.0f)
            body.ApplyForceAt(impulse * (1.0f / step / static_cast<float>(count)), centre + (p - centre) * 4.0f);
    }
    const float mean = sum / static_cast<float>(count) / 2.5f;
    // Pieces further from the impact start later: an average distance of 1 waits 4 updates, 2.5
    // waits 30, and the wait is capped at 60. The cap and the NaN test come before the cast, since
    // converting a value outside the integer's range is undefined.
    const float delay = 30.0f * mean * mean;
    shard->m_delay = delay >= 60.0f || !(delay == delay) ? 60 : static_cast<int32_t>(delay);
    shard->m_radius = std::sqrt(radiusSquared);
    shard->m_landed = 0;
    m_shards[m_shardCount++] = shard;
}

// Makes a splinter from the first three corners of the polygon, so the caller must pass at least
// that many. Nothing is added when the pane is full or the pool is empty.
void ovShatteredPane::AddSplinter(const ovRealTimeProcessingPoly& polygon, const mlVector3D& point,
                                  const mlVector3D& velocity, float scatter, const spSurfaceProperties* surface)
{
    if (m_splinterCount >= c_maxSplinters)
        return;
    ovGlassSplinter* splinter = g_ovGlassSplinterAllocator.Allocate();
    if (splinter == nullptr)
        return;
    for (int k = 0; k < 3; ++k)
        splinter->m_vertices[k] = polygon[k];
    splinter->m_colour = GlassColour(polygon[0].colour);
    splinter->m_texture = surface != nullptr ? surface->GetTexture(0) : nullptr;
    for (int k = 0; k < 3; ++k)
    {
        // Falls with the squared distance: 0.5 at a distance of 1 and 0 from about 1.41 on, where
        // only the random scatter is left.
        const float f = std::max(0.0f, 1.0f - (polygon.Position(k) - point).MagnitudeSquared() / 2.0f);
        splinter->m_velocities[k] = velocity * f + Jitter(scatter);
        splinter->m_springForces[k] = mlVector3DZero;
    }
    // The order of the edges, 0-1, 1-2 and 2-0, is the one the spring forces use in
    // UpdateSplinters.
    splinter->m_restLengths[0] = (polygon.Position(0) - polygon.Position(1)).Magnitude();
    splinter->m_restLengths[1] = (polygon.Position(1) - polygon.Position(2)).Magnitude();
    splinter->m_restLengths[2] = (polygon.Position(2) - polygon.Position(0)).Magnitude();
    splinter->m_resting = 0;
    m_splinters[m_splinterCount++] = splinter;
}

void ovShatteredPane::Update()
{
    // The splinter count is not lowered by a release, so the limit stays the same for the whole
    // life of the pane. The update after the age has passed it ends the pane.
    const float limit = m_splinterCount > 0 ? c_splinterLife : c_shardLife;
    if (m_age <= limit)
    {
        m_age += ovGame::GetStepTime();
        // Shards leave while splinters may still be moving. This runs on every later update too,
        // when the entries are already null.
        if (m_age > c_shardLife)
            ReleaseShards();
        UpdateSplinters();
        UpdateShards();
        return;
    }
    End();
}

void ovShatteredPane::End()
{
    ovScheduledObject::End();
    ReleaseSplinters();
    ReleaseShards();
}

void ovShatteredPane::ReleaseShards()
{
    // The count is kept and the entries turn null, so loops over the shards must skip null, and a
    // repeated release passes null to Free. As all entries are cleared together, a null first
    // entry tells Render that the shards are gone.
    for (int i = 0; i < m_shardCount; ++i)
    {
        g_ovGlassShardAllocator.Free(m_shards[i]);
        m_shards[i] = nullptr;
    }
}

void ovShatteredPane::ReleaseSplinters()
{
    for (int i = 0; i < m_splinterCount; ++i)
    {
        g_ovGlassSplinterAllocator.Free(m_splinters[i]);
        m_splinters[i] = nullptr;
    }
}

void ovShatteredPane::UpdateShards()
{
    if (m_age >= c_shardLife)
        return;
    const mlVector3D groundNormal = Normal(m_ground);
    // Shards only know a horizontal floor, whose height is then the plane's distance. On sloping
    // ground they fall on towards the far-down height, whereas splinters use the plane itself.
    const bool level = std::fabs(m_ground.x) <= 0.001f && std::fabs(m_ground.y) <= 0.001f &&
                       std::fabs(m_ground.z - 1.0f) <= 0.001f;
    const float floor = level ? m_ground.w : c_noFloor;
    const float step = ovGame::GetStepTime();
    for (int i = 0; i < m_shardCount; ++i)
    {
        ovGlassShard* shard = m_shards[i];
        if (shard == nullptr)
            continue;
        // Counted in updates, not seconds. The body is not ticked meanwhile, so the shard hangs
        // where the pane was.
        if (shard->m_delay > 0)
        {
            --shard->m_delay;
            continue;
        }
        plPhysicsKinematicBody& body = shard->m_body;
        body.ApplyForce(c_gravity - body.GetVelocity() * c_drag);
        body.ApplyTorque(body.GetAngularVelocity() * -c_drag);
        // The pose before the tick is kept to tell a shard that crosses the floor now from one
        // that was already below it.
        const mlVector3D before = body.GetPosition();
        const mlQuaternion turnBefore = body.GetOrientation();
        body.Tick(step);
        // A shard reacts to the floor once; after that it only flies. The radius test cheaply
        // rules out shards that are still too high for any corner to reach.
        if (shard->m_landed == 1 || !(body.GetPosition().z < floor + shard->m_radius))
            continue;

        const mlVector3D position = body.GetPosition();
        const mlQuaternion orientation = body.GetOrientation();
        mlVector3D lowest = position;
        int lowestVertex = 0;
        for (int k = 0; k < shard->m_vertexCount; ++k)
        {
            const mlVector3D world = ShardWorld(*shard, k, position, orientation);
            if (world.z < lowest.z)
            {
                lowest = world;
                lowestVertex = k;
            }
        }
        // The corner that is lowest now must have been on or above the floor before the tick,
        // otherwise the shard is left alone.
        if (!(lowest.z < floor) || ShardWorld(*shard, lowestVertex, before, turnBefore).z < floor)
            continue;

        // Puts the lowest corner 0.002 above the floor: at floor 0 and a corner at -0.05, the
        // whole body rises by 0.052.
        const float lift = floor - lowest.z + 0.002f;
        body.SetPosition(position + mlVector3D(0.0f, 0.0f, lift));
        lowest.z += lift;
        // As with the first kick, the force acts four times further out than the corner, which
        // strengthens the tumble.
        const mlVector3D contact = body.GetPosition() + (lowest - body.GetPosition()) * 4.0f;
        const float impulse = body.GetBaseCollisionImpulse(contact, groundNormal);
        body.ApplyForceAt(groundNormal * (45.0f * impulse), contact);
        shard->m_landed = 1;
    }
}

// Moves each splinter as three points joined by springs. The spring forces were worked out in the
// previous step and are renewed at the end of this one.
void ovShatteredPane::UpdateSplinters()
{
    const float t = ovGame::GetStepTime();
    const mlVector3D n = Normal(m_ground);
    for (int i = 0; i < m_splinterCount; ++i)
    {
        ovGlassSplinter* splinter = m_splinters[i];
        if (splinter == nullptr || splinter->m_resting != 0)
            continue;
        mlVector3D p[3];
        mlVector3D* v = splinter->m_velocities;
        mlVector3D* f = splinter->m_springForces;
        const float* rest = splinter->m_restLengths;
        for (int k = 0; k < 3; ++k)
            p[k] = ovVertexPosition(splinter->m_vertices[k]);
        // Each spring acts on its first end and, reversed, on its second: f[0] pulls corner 0
        // towards 1 and corner 1 back towards 0.
        mlVector3D a[3] = {c_gravity + f[0] - f[2] - v[0] * c_drag, c_gravity - f[0] + f[1] - v[1] * c_drag,
                           c_gravity - f[1] + f[2] - v[2] * c_drag};
        mlVector3D q[3];
        for (int k = 0; k < 3; ++k)
            q[k] = p[k] + v[k] * t + a[k] * (0.5f * t * t);
        mlVector3D toOne = q[1] - q[0];
        toOne.Normalise();
        mlVector3D toTwo = q[2] - q[0];
        toTwo.Normalise();
        // Corner 0 stays, and the other two are set to their rest lengths from it, so the splinter
        // cannot stretch along those edges. The edge between 1 and 2 is left to its spring.
        mlVector3D r[3] = {q[0], q[0] + toOne * rest[0], q[0] + toTwo * rest[2]};

        float deepest = 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            const float dp = Distance(m_ground, p[k]);
            const float dr = Distance(m_ground, r[k]);
            if (!(dp > 0.0f && dr < 0.0f))
                continue;
            // Only a corner that goes from above to below the ground in this step counts. With
            // 0.03 above before and 0.01 below after, it crosses at three quarters of the way and
            // asks for a lift of 0.012.
            const mlVector3D crossing = p[k] + (r[k] - p[k]) * (dp / (dp - dr));
            deepest = std::max(deepest, (crossing - r[k]) * n + 0.002f);
            const mlVector3D normalPart = n * (v[k] * n);
            // Braking on contact, strong along the normal and weak along the ground: a step of
            // 0.02 takes 40 percent of the first and 1.8 percent of the second. The positions are
            // already worked out, so it only changes the velocities.
            a[k] += normalPart * -20.0f;
            a[k] += (v[k] - normalPart) * -0.9f;
        }
        // All corners rise by the largest lift, which keeps the shape.
        for (int k = 0; k < 3; ++k)
            r[k] += n * deepest;

        // Taken from the positions before the lengths were corrected; afterwards edges 0-1 and 2-0
        // have their rest lengths and their springs would give nothing.
        f[0] = Spring(q[0], q[1], rest[0]);
        f[1] = Spring(q[1], q[2], rest[1]);
        f[2] = Spring(q[2], q[0], rest[2]);
        bool slow = true;
        for (int k = 0; k < 3; ++k)
        {
            ovSetVertexPosition(splinter->m_vertices[k], r[k]);
            v[k] += a[k] * t;
            slow = slow && v[k].MagnitudeSquared() < c_restingSpeedSquared;
        }
        // From now on the splinter is skipped here, but it is drawn until the pane ends.
        if (slow)
            splinter->m_resting = 1;
    }
}

uint32_t ovShatteredPane::Shade(const mlVector3D& normal, const spColor& colour, uint32_t alpha) const
{
    mlVector3D push = -m_pushDirection;
    push.NormaliseSafe();
    // Sums how far the normal faces against the light and against the push direction. The fourth
    // power drops the sign, so both sides of a piece look alike. A sum of 0.9 gives an intensity
    // of about 167; 0.8 or less ends at the lower limit of 127.5.
    const float facing = normal * (-m_lightDirection) + normal * push;
    const float squared = facing * facing;
    const float intensity = 255.0f * mlClamp(squared * squared, 0.5f, 1.0f);
    const auto channel = [intensity](float c) { return ovColourByte(intensity * c); };
    return alpha << 24 | channel(colour.r) << 16 | channel(colour.g) << 8 | channel(colour.b);
}

void ovShatteredPane::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    const bool shards = g_ovRenderShards != 0 && m_shardCount > 0 && m_shards[0] != nullptr && m_age < c_shardLife;
    const bool splinters = g_ovRenderSplinters != 0 && m_splinterCount > 0 && m_splinters[0] != nullptr;
    // Nothing left to draw changes no state either.
    if (device == nullptr || (!shards && !splinters))
        return;
    device->SetTexture(0, nullptr);
    device->SetMaterial(spMaterialDefault);
    device->SetRenderState(spRenderState_PixelBlendMode, 2);
    device->SetRenderState(spRenderState_TextureBlendMode, 2);
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    // Light from straight above is the fallback when there is no scene or environment. Of the
    // values fetched below, only the direction is used, by Shade.
    m_lightDirection = mlVector3D(0.0f, 0.0f, -1.0f);
    if (spScene* scene = spGetScene(); scene != nullptr && scene->GetEnvironment() != nullptr)
    {
        spColor colour;
        float ambient = 0.0f;
        float second = 0.0f;
        scene->GetEnvironment()->GetLighting()->GetLightState(m_lightDirection, colour, ambient, second);
    }
    RenderSplinters();
    RenderShards();
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

void ovShatteredPane::RenderShards()
{
    // Tested again because Render also gets here when only splinters are left. The device is not
    // tested, as Render has already done so.
    if (g_ovRenderShards == 0 || m_shardCount == 0 || m_shards[0] == nullptr || m_age >= c_shardLife)
        return;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // All shards fade together: opaque up to an age of 2, half at 2.25 and gone at 2.5, just as
    // they are released.
    const uint32_t alpha = ovColourByte(255.0f * mlClamp(1.0f - (m_age - 2.0f) / 0.5f, 0.0f, 1.0f));
    const spTexture* texture = m_shards[0]->m_texture;
    device->SetTexture(0, texture);
    const ovPrimitiveRenderer draw;
    spPrimitiveVertex vertices[ovGlassShard::c_maxVertices];
    for (int i = 0; i < m_shardCount; ++i)
    {
        const ovGlassShard* shard = m_shards[i];
        if (shard == nullptr)
            continue;
        if (shard->m_texture != texture)
        {
            texture = shard->m_texture;
            device->SetTexture(0, texture);
        }
        const mlVector3D position = shard->m_body.GetPosition();
        const mlQuaternion& orientation = shard->m_body.GetOrientation();
        const uint32_t colour = Shade(orientation.TransformVector(mlVectorX), shard->m_colour, alpha);
        for (int k = 0; k < shard->m_vertexCount; ++k)
        {
            // World positions and colour go into a local copy, since the stored vertices must stay
            // in the body's frame.
            vertices[k] = shard->m_vertices[k];
            ovSetVertexPosition(vertices[k], ShardWorld(*shard, k, position, orientation));
            vertices[k].colour = colour;
        }
        draw(spRenderPrimitive_TriangleStrip, vertices, shard->m_vertexCount);
    }
}

void ovShatteredPane::RenderSplinters()
{
    if (g_ovRenderSplinters == 0 || m_splinterCount == 0 || m_splinters[0] == nullptr)
        return;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    const spTexture* texture = m_splinters[0]->m_texture;
    device->SetTexture(0, texture);
    const ovPrimitiveRenderer draw;
    for (int i = 0; i < m_splinterCount; ++i)
    {
        ovGlassSplinter* splinter = m_splinters[i];
        if (splinter == nullptr)
            continue;
        if (splinter->m_texture != texture)
        {
            texture = splinter->m_texture;
            device->SetTexture(0, texture);
        }
        const mlVector3D p0 = ovVertexPosition(splinter->m_vertices[0]);
        // A splinter has no orientation of its own, so its normal comes from where its corners are
        // now.
        mlVector3D normal =
            mlVectorCross(ovVertexPosition(splinter->m_vertices[1]) - p0, ovVertexPosition(splinter->m_vertices[2]) - p0);
        normal.NormaliseSafe();
        const uint32_t colour = Shade(normal, splinter->m_colour, 255u);
        // Overwriting the stored vertices is harmless to later frames, because the shade starts
        // from m_colour each time. Splinters stay opaque and disappear when the pane ends.
        for (spPrimitiveVertex& vertex : splinter->m_vertices)
            vertex.colour = colour;
        draw(spRenderPrimitive_TriangleStrip, splinter->m_vertices, 3);
    }
}
