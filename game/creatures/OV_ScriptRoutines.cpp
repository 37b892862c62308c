/*
 * Supplies stateless helpers to creature code: typed field reads, distances, yaw angles, turning
 * and sight tests. Field readers share one lookup and return the caller's default when it finds
 * nothing. The yaw of a point is found by bringing it into a node's or creature's frame and
 * handing it to AngleToLocalPosition. The sight searches check distance, and the cone where there
 * is one, before LineOfSight queries the collision scene and then the ground. The one cache, for
 * ground height, belongs to the caller.
 */
#include "game/creatures/OV_ScriptRoutines.h"

#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"

#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNode.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"

#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <cmath>

namespace
{

dkData* Field(const dkObject& object, const char* key)
{
    return object.GetData(kswString(key));
}

// The point a creature is seen at and sees from: its first target position, else its position.
mlVector3D SightPoint(const ovCreatureBase& creature)
{
    mlVector3D point;
    if (!creature.GetTargetPosition(0, point))
        point = creature.GetPosition();
    return point;
}

mlVector3D Raised(mlVector3D point, float height)
{
    point.z += height;
    return point;
}

// The creature's frame: its position and orientation.
mlTransform CreatureFrame(const ovCreatureBase& creature)
{
    return mlTransform(creature.GetOrientation(), creature.GetPosition(), 1.0f);
}

} // namespace

// This overload also catches string literals given as defaults, which would otherwise convert to
// bool and read the field as a flag.
const char* ovScriptRoutines::ovGetMarrowData(const dkObject& object, const char* key,
                                              const char* defaultValue)
{
    dkData* field = Field(object, key);
    return field != nullptr ? field->GetDataString().c_str() : defaultValue;
}

// A missing field hands back the caller's own default by reference, so a temporary passed as
// default is gone once the calling expression ends.
const kswString& ovScriptRoutines::ovGetMarrowData(const dkObject& object, const char* key,
                                                   const kswString& defaultValue)
{
    dkData* field = Field(object, key);
    return field != nullptr ? field->GetDataString() : defaultValue;
}

bool ovScriptRoutines::ovGetMarrowData(const dkObject& object, const char* key, bool defaultValue)
{
    dkData* field = Field(object, key);
    return field != nullptr ? field->GetDataBool() : defaultValue;
}

int ovScriptRoutines::ovGetMarrowData(const dkObject& object, const char* key, int defaultValue)
{
    dkData* field = Field(object, key);
    if (field == nullptr)
        return defaultValue;
    // Both integer kinds hold a number.
    return field->GetTypeCode() == dkData::Type_Enum ? field->GetDataEnum() : field->GetDataLong();
}

float ovScriptRoutines::ovGetMarrowData(const dkObject& object, const char* key, float defaultValue)
{
    dkData* field = Field(object, key);
    return field != nullptr ? field->GetDataFloat() : defaultValue;
}

const mlVector3D& ovScriptRoutines::ovGetMarrowData(const dkObject& object, const char* key,
                                                    const mlVector3D& defaultValue)
{
    dkData* field = Field(object, key);
    return field != nullptr ? field->GetDataVector() : defaultValue;
}

const mlQuaternion& ovScriptRoutines::ovGetMarrowData(const dkObject& object, const char* key,
                                                      const mlQuaternion& defaultValue)
{
    dkData* field = Field(object, key);
    return field != nullptr ? field->GetDataQuaternion() : defaultValue;
}

// Accepts a field with one link or with a counted list. Links without an object are skipped, so
// the count may be smaller than the field's and positions may shift: links A, null, B give 2, with
// B at index 1.
int ovScriptRoutines::CreateLinkArray(std::vector<int>& ids, const dkObject& object, const char* key)
{
    ids.clear();
    dkData* field = Field(object, key);
    if (field == nullptr)
        return 0;
    if (field->GetTypeCode() == dkData::Type_Link)
    {
        if (const dkObject* linked = field->GetDataLink())
            ids.push_back(linked->GetId());
        return static_cast<int>(ids.size());
    }
    const int count = field->GetDataCountN();
    for (int i = 0; i < count; ++i)
        if (const dkObject* linked = field->GetDataLinkN(i))
            ids.push_back(linked->GetId());
    return static_cast<int>(ids.size());
}

bool ovScriptRoutines::IsCommandNode(const dkObject& object)
{
    return object.GetData(ovCreatureDB::c_autoLinkOutName) != nullptr;
}

ovCreatureBase* ovScriptRoutines::GetPlayerAsCreatureBase()
{
    return ovPlayerManager::GetInstance()->GetFirstPlayer();
}

ovPlayerCreature* ovScriptRoutines::GetPlayer()
{
    // Only player creatures register with the player manager.
    return static_cast<ovPlayerCreature*>(GetPlayerAsCreatureBase());
}

float ovScriptRoutines::DistPointsSquared2D(const mlVector3D& a, const mlVector3D& b)
{
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float ovScriptRoutines::DistPointsSquared(const mlVector3D& a, const mlVector3D& b)
{
    return (a - b).MagnitudeSquared();
}

float ovScriptRoutines::CreatureToCreatureDistSquared2D(const ovCreatureBase& a, const ovCreatureBase& b)
{
    return DistPointsSquared2D(a.GetPosition(), b.GetPosition());
}

float ovScriptRoutines::CreatureToCreatureDist2D(const ovCreatureBase& a, const ovCreatureBase& b)
{
    return mlSqrt(CreatureToCreatureDistSquared2D(a, b));
}

// Measured in the node's frame, so a scaled node scales the result. Without a player the value
// equals a distance of 1000, which a larger range would still accept.
float ovScriptRoutines::DistToPlayerSquared(const spSceneNode& node)
{
    const ovCreatureBase* player = GetPlayerAsCreatureBase();
    if (player == nullptr)
        return c_noPlayerDistanceSquared;
    return node.GetLocalToParentTransformOrIdentity().TransformPointInverse(player->GetPosition()).MagnitudeSquared();
}

float ovScriptRoutines::AngleToLocalPosition(const mlVector3D& local)
{
    mlVector3D flat(local.x, local.y, 0.0f);
    // A point straight above or below has no yaw, and a zero vector cannot be normalised; the X
    // axis stands in and yields 0.
    if (flat.x == 0.0f && flat.y == 0.0f)
        flat = mlVectorX;
    flat.Normalise();
    return mlEulerAnglesFromDirection(flat).z;
}

float ovScriptRoutines::AngleToWorldPosition(const spSceneNode& node, const mlVector3D& world)
{
    return AngleToLocalPosition(node.GetLocalToParentTransformOrIdentity().TransformPointInverse(world));
}

float ovScriptRoutines::AngleToCreature(const ovCreatureBase& creature, const mlVector3D& world)
{
    return AngleToLocalPosition(CreatureFrame(creature).TransformPointInverse(world));
}

float ovScriptRoutines::AngleToCreature(const ovCreatureBase& creature, const ovCreatureBase& other)
{
    return AngleToCreature(creature, other.GetPosition());
}

bool ovScriptRoutines::IsCreatureWithinAngle(const ovCreatureBase& creature, const ovCreatureBase& other,
                                             float halfAngle)
{
    // The floor lets a half angle of zero still accept a creature almost exactly ahead.
    return std::fabs(AngleToCreature(creature, other)) <= std::fmax(halfAngle, 0.001f);
}

float ovScriptRoutines::ExtractSafeAxisZ(const mlQuaternion& q)
{
    // For a turn about Z, q.z is the sine and q.w the cosine of half the angle. As q and -q are
    // the same rotation, a negative w flips the sign. A turn of 3pi/2 has z = 0.707 and w =
    // -0.707: twice the arcsine is pi/2, negated -pi/2, the same facing.
    float angle = 2.0f * mlArcSinFast(q.z);
    if (q.w < 0.0f)
        angle = -angle;
    ClampDegrees(angle);
    return angle;
}

void ovScriptRoutines::ClampDegrees(float& angle)
{
    constexpr float c_pi = 3.14159265358979f;
    // A non-finite angle would never leave the loops, nor would a huge one that a turn no longer changes.
    if (!std::isfinite(angle))
        return;
    // Takes off whole turns at once, so the loops below run about 32 times at most.
    if (std::fabs(angle) > 64.0f * c_pi)
        angle = std::fmod(angle, 2.0f * c_pi);
    // The ends differ: pi wraps to -pi, while -pi stays. 7.0 becomes about 0.717.
    while (angle >= c_pi)
        angle -= 2.0f * c_pi;
    while (angle < -c_pi)
        angle += 2.0f * c_pi;
}

mlQuaternion ovScriptRoutines::ConstrainFacingOrientation(const mlQuaternion& current, const mlQuaternion& desired,
                                                          float maxAngle)
{
    const mlVector3D a = current.TransformVector(mlVectorX);
    const mlVector3D b = desired.TransformVector(mlVectorX);
    if (mlVectorCross(a, b).MagnitudeSquared() < c_parallelEpsilon)
        return desired;
    // Rounding can push the product of two unit vectors just past 1, where the arccosine is
    // undefined.
    const float angle = mlArcCosFast(mlClamp(a * b, -1.0f, 1.0f));
    if (angle <= maxAngle)
        return desired;
    // The share is below 1, as the angle exceeds the limit here: an angle of 1.0 and a limit of
    // 0.25 give a quarter of the way.
    return mlQuaternionInterpolate(maxAngle / angle, current, desired, 0);
}

float ovScriptRoutines::TurnTowardsWorldPosition2D(spSceneNode& node, float dt, float rate, const mlVector3D& world,
                                                   int direction)
{
    const mlTransform& transform = node.GetLocalToParentTransformOrIdentity();
    mlVector3D target = world;
    // Levelled with the node, so the target's own height has no effect on the yaw.
    target.z = transform.GetTranslation().z;
    float yaw = AngleToLocalPosition(transform.TransformPointInverse(target));
    // Shifts the yaw by whole turns into (0, 2pi], so the node turns the positive way even when
    // that is longer: -pi/2 becomes 3pi/2. Direction 2 uses (-2pi, 0].
    if (direction == 1)
    {
        while (yaw <= 0.0f)
            yaw += 2.0f * c_mlPi;
    }
    else if (direction == 2)
    {
        while (yaw > 0.0f)
            yaw -= 2.0f * c_mlPi;
    }
    // The sign of the rate is ignored; the sign of the yaw decides the way. A yaw of 0.5 with rate
    // 2 and dt 0.1 turns the node by 0.2 and returns 0.3.
    const float limit = std::fabs(rate) * dt;
    const float step = mlClamp(yaw, -limit, limit);
    node.Rotate(spSceneNode::RotationType_Local, mlAxis_Z, step);
    return yaw - step;
}

void ovScriptRoutines::AddLocalOffsetToPosition(spSceneNode& node, const mlVector3D& offset)
{
    // The offset follows the node's own axes: an unscaled node at (5, 0, 0), turned +90 degrees
    // about Z, moves to (5, 1, 0) for an offset of (1, 0, 0).
    node.SetPosition(node.GetLocalToParentTransformOrIdentity().TransformPoint(offset));
}

bool ovScriptRoutines::LineOfSight(const mlVector3D& a, const mlVector3D& b, float radius)
{
    // Casts from both ends, and a hit either way blocks, so swapping a and b does not change the
    // collision answer. Only whether something was hit counts; the hit's details are not read.
    plSceneIntersectionResult hit;
    const bool blocked = radius > 0.0f
                             ? plCollisionScene::GetIntersection(hit, b, a, radius, c_lineOfSightTypes) ||
                                   plCollisionScene::GetIntersection(hit, a, b, radius, c_lineOfSightTypes)
                             : plCollisionScene::GetIntersection(hit, b, a, c_lineOfSightTypes) ||
                                   plCollisionScene::GetIntersection(hit, a, b, c_lineOfSightTypes);
    if (blocked)
        return false;
    const mlVector3D d = a - b;
    const float rise = std::fabs(d.z);
    if (rise < c_groundTestHeight)
        return true;
    // The ground under the higher point, then under the point of the line at that height above it.
    const mlVector3D& high = d.z < 0.0f ? b : a;
    // m_height is the queried point's height above the ground, not the ground's own height. Where
    // no ground is found the line counts as clear.
    plHeightMapResult ground{};
    if (!plCollisionScene::GetHeightMapData(ground, high, 0))
        return true;
    const float h = ground.m_height;
    // Below zero the higher point is itself under the ground; above rise, the ground beneath it
    // lies lower than the lower point. Both count as clear.
    if (h < 0.0f || h > rise)
        return true;
    const mlVector3D q = b + d * (h / rise);
    if (!plCollisionScene::GetHeightMapData(ground, q, 0))
        return true;
    return ground.m_height >= rise - h;
}

bool ovScriptRoutines::ConicLineOfSight(const mlVector3D& eye, const mlVector3D& facing, const mlVector3D& target,
                                        float maxDistanceSquared, float cosHalfAngle, float heightOffset, float radius)
{
    // Distance and cone use the points as given; heightOffset lifts only the final line. facing
    // must have unit length, because its product with the normalised direction is compared as a
    // cosine: 0.5 allows 60 degrees to either side.
    mlVector3D d = target - eye;
    const float distanceSquared = d.MagnitudeSquared();
    if (distanceSquared > maxDistanceSquared)
        return false;
    d.NormaliseSafe();
    if (facing * d < cosHalfAngle)
        return false;
    return LineOfSight(Raised(eye, heightOffset), Raised(target, heightOffset), radius);
}

bool ovScriptRoutines::CanSeeCreature(const ovCreatureBase& viewer, const ovCreatureBase& target, float range,
                                      float halfAngle, float heightOffset, float radius)
{
    const mlVector3D eye = SightPoint(viewer);
    const mlVector3D point = SightPoint(target);
    // The whole orientation turns the X axis, so a viewer pitched up or down tilts its cone too.
    const mlVector3D facing = viewer.GetOrientation().TransformVector(mlVectorX);
    const float cosHalfAngle = mlCosFast(mlAngleNormalise(halfAngle));
    mlVector3D d = point - eye;
    if (d.MagnitudeSquared() > range * range)
        return false;
    d.NormaliseSafe();
    if (facing * d < cosHalfAngle)
        return false;
    return LineOfSight(Raised(eye, heightOffset), Raised(point, heightOffset), radius);
}

ovPlayerCreature* ovScriptRoutines::FindClosestVisiblePlayer_Directional(const ovCreatureBase& creature, float range,
                                                                         float halfAngle, float heightOffset,
                                                                         float radius)
{
    // Range and cone are tested in 3D between sight points, but the winner is picked by horizontal
    // distance between positions, so a player high above can beat one nearer in a straight line.
    const mlVector3D eye = SightPoint(creature);
    const mlVector3D facing = creature.GetOrientation().TransformVector(mlVectorX);
    const float cosHalfAngle = mlCosFast(mlAngleNormalise(halfAngle));
    ovPlayerManager* players = ovPlayerManager::GetInstance();
    ovCreatureBase* best = nullptr;
    float bestDistance = c_largestDistance;
    // GetNextPlayer takes no argument, so the manager holds the place in the walk. Calling
    // GetFirstPlayer in the loop body, even through GetPlayer or DistToPlayerSquared, could
    // restart it.
    for (ovCreatureBase* player = players->GetFirstPlayer(); player != nullptr; player = players->GetNextPlayer())
    {
        if (!ConicLineOfSight(eye, facing, SightPoint(*player), range * range, cosHalfAngle, heightOffset, radius))
            continue;
        const float distance = CreatureToCreatureDistSquared2D(creature, *player);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = player;
        }
    }
    return static_cast<ovPlayerCreature*>(best);
}

ovPlayerCreature* ovScriptRoutines::FindClosestVisiblePlayer_NonDirectional(const ovCreatureBase& creature,
                                                                            float range, float heightOffset,
                                                                            float radius)
{
    ovPlayerManager* players = ovPlayerManager::GetInstance();
    ovCreatureBase* best = nullptr;
    float bestDistance = c_largestDistance;
    for (ovCreatureBase* player = players->GetFirstPlayer(); player != nullptr; player = players->GetNextPlayer())
    {
        const float distance = CreatureToCreatureDistSquared2D(creature, *player);
        // The range is horizontal here: a player 3 across and 40 up passes a range of 5, unlike in
        // the directional search.
        if (distance > range * range)
            continue;
        if (!LineOfSight(Raised(SightPoint(creature), heightOffset), Raised(SightPoint(*player), heightOffset), radius))
            continue;
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = player;
        }
    }
    return static_cast<ovPlayerCreature*>(best);
}

ovCreatureBase* ovScriptRoutines::GetClosestActiveCreatureWithinSphere(const mlVector3D& centre,
                                                                       float maxDistanceSquared,
                                                                       float minDistanceSquared,
                                                                       float maxHeightDifference)
{
    // The squared distance then serves as a plain height limit: for 100, a radius of 10, it is
    // 100, so the sphere alone decides.
    if (maxHeightDifference < 0.0f)
        maxHeightDifference = maxDistanceSquared;
    ovCreatureBase* best = nullptr;
    // Also caps the search at about 3162 units, however large maxDistanceSquared is.
    float bestDistance = c_creatureSearchDistanceSquared;
    for (ovCreatureBase* c = ovCreatureSystem::GetFirstActiveCreature(); c != nullptr; c = c->GetNextActive())
    {
        if (!c->ValidTarget())
            continue;
        const mlVector3D d = c->GetPosition() - centre;
        const float distance = d.MagnitudeSquared();
        // A minimum above zero keeps out a creature standing at the centre, such as one searching
        // from its own position.
        if (distance <= maxDistanceSquared && distance >= minDistanceSquared && distance < bestDistance &&
            std::fabs(d.z) <= maxHeightDifference)
        {
            bestDistance = distance;
            best = c;
        }
    }
    return best;
}

// The cache must not be null. At z = 12 a result of 2 stores a ground height of 10; if the next
// query, at z = 13, finds no ground, the stored 10 gives 3 and m_valid turns false. With a fresh
// cache and no ground the result is the point's own z.
float ovScriptRoutines::GetHeightAboveGround(const mlVector3D& point, ovHeightMapResultHelper* cache)
{
    plHeightMapResult result{};
    cache->m_valid = plCollisionScene::GetHeightMapData(result, point, cache->m_searchHint);
    if (!cache->m_valid)
        return point.z - cache->m_groundHeight;
    cache->m_groundHeight = point.z - result.m_height;
    return result.m_height;
}
