#pragma once
// Routines every creature, enemy, boss and actor command shares: typed reads of placement fields
// with defaults, the two ways of reaching the player, distances and yaw angles (Z up, a creature
// faces along its local X axis, radians, 2D = x and y), turning and moving scene nodes, and line of
// sight against the collision scene and its ground height map.

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <vector>

class dkObject;
class ovCreatureBase;
class ovPlayerCreature;
class spSceneNode;

class ovScriptRoutines
{
public:
    ovScriptRoutines() = delete;

    // The player searches start from this distance.
    static constexpr float c_largestDistance = 3.4028235e37f;
    // The creature search's starting squared distance.
    static constexpr float c_creatureSearchDistanceSquared = 1.0e7f;
    // The squared distance to a player that does not exist.
    static constexpr float c_noPlayerDistanceSquared = 1.0e6f;
    // Below this height difference a line of sight needs no ground test.
    static constexpr float c_groundTestHeight = 0.5f;
    // Below this squared cross product two facings count as parallel.
    static constexpr float c_parallelEpsilon = 1e-7f;
    // The collision-scene kinds a line of sight is tested against.
    static constexpr uint32_t c_lineOfSightTypes = 0x07000000;

    // What a caller keeps between ground queries near one place.
    struct ovHeightMapResultHelper
    {
        float m_groundHeight = 0.0f; // world Z of the ground last found
        int32_t m_searchHint = 0;    // handed to the height-map query
        bool m_valid = false;        // the last query found ground
    };

    // The placement field of the key, or the default when the object has no such field. A field of
    // another type is the field's own fatal type mismatch (an int reads "Integer" and "Enum" fields).
    static const char* ovGetMarrowData(const dkObject& object, const char* key, const char* defaultValue);
    static const kswString& ovGetMarrowData(const dkObject& object, const char* key,
                                            const kswString& defaultValue);
    static bool ovGetMarrowData(const dkObject& object, const char* key, bool defaultValue);
    static int ovGetMarrowData(const dkObject& object, const char* key, int defaultValue);
    static float ovGetMarrowData(const dkObject& object, const char* key, float defaultValue);
    static const mlVector3D& ovGetMarrowData(const dkObject& object, const char* key,
                                             const mlVector3D& defaultValue);
    static const mlQuaternion& ovGetMarrowData(const dkObject& object, const char* key,
                                               const mlQuaternion& defaultValue);
    // Empties the list, then the placement IDs of the link field's objects in link order; their count.
    static int CreateLinkArray(std::vector<int>& ids, const dkObject& object, const char* key);
    // Whether the object takes part in the command-node graph ("AutoLinkOut").
    static bool IsCommandNode(const dkObject& object);

    // The first registered player, or null.
    static ovPlayerCreature* GetPlayer();
    static ovCreatureBase* GetPlayerAsCreatureBase();

    static float DistPointsSquared2D(const mlVector3D& a, const mlVector3D& b);
    static float DistPointsSquared(const mlVector3D& a, const mlVector3D& b);
    static float CreatureToCreatureDistSquared2D(const ovCreatureBase& a, const ovCreatureBase& b);
    static float CreatureToCreatureDist2D(const ovCreatureBase& a, const ovCreatureBase& b);
    // The squared length of the first player's position in the node's frame; 1.0e6 without a player.
    static float DistToPlayerSquared(const spSceneNode& node);
    // atan2(y, x) of the point; 0 for a point on the Z axis.
    static float AngleToLocalPosition(const mlVector3D& local);
    static float AngleToWorldPosition(const spSceneNode& node, const mlVector3D& world);
    // The yaw of the point, or the other creature's position, in the creature's frame.
    static float AngleToCreature(const ovCreatureBase& creature, const mlVector3D& world);
    static float AngleToCreature(const ovCreatureBase& creature, const ovCreatureBase& other);
    // |AngleToCreature| within the half angle, which is at least 0.001.
    static bool IsCreatureWithinAngle(const ovCreatureBase& creature, const ovCreatureBase& other, float halfAngle);
    // The yaw of an orientation that turns about Z only, in [-pi, pi).
    static float ExtractSafeAxisZ(const mlQuaternion& q);
    // Wraps an angle in radians into [-pi, pi) in place, despite the name; leaves NaN and the
    // infinities alone.
    static void ClampDegrees(float& angle);
    // The desired orientation, or as far towards it from the current one as the angle allows.
    static mlQuaternion ConstrainFacingOrientation(const mlQuaternion& current, const mlQuaternion& desired,
                                                   float maxAngle);

    // Turns the node about Z towards the point, at most |rate| x dt: direction 1 the positive way,
    // 2 the negative way, else the short way. The angle left to turn.
    static float TurnTowardsWorldPosition2D(spSceneNode& node, float dt, float rate, const mlVector3D& world,
                                            int direction);
    // Moves the node to the offset taken through its own transform.
    static void AddLocalOffsetToPosition(spSceneNode& node, const mlVector3D& offset);

    // No collision geometry between the points (both ways), and the ground does not rise between them.
    static bool LineOfSight(const mlVector3D& a, const mlVector3D& b, float radius);
    // Within the squared distance (compared as given), inside the cone, and a line of sight between
    // the raised points.
    static bool ConicLineOfSight(const mlVector3D& eye, const mlVector3D& facing, const mlVector3D& target,
                                 float maxDistanceSquared, float cosHalfAngle, float heightOffset, float radius);
    static bool CanSeeCreature(const ovCreatureBase& viewer, const ovCreatureBase& target, float range,
                               float halfAngle, float heightOffset, float radius);
    static ovPlayerCreature* FindClosestVisiblePlayer_Directional(const ovCreatureBase& creature, float range,
                                                                  float halfAngle, float heightOffset, float radius);
    static ovPlayerCreature* FindClosestVisiblePlayer_NonDirectional(const ovCreatureBase& creature, float range,
                                                                     float heightOffset, float radius);
    // The closest valid target of the active list within the squared distances and the height
    // difference (negative: the max squared distance).
    static ovCreatureBase* GetClosestActiveCreatureWithinSphere(const mlVector3D& centre, float maxDistanceSquared,
                                                                float minDistanceSquared, float maxHeightDifference);
    // The point's height above the ground of the collision scene's height maps. Records whether
    // ground was found and, when it was, its height; without ground the height above the ground
    // height kept in the cache.
    static float GetHeightAboveGround(const mlVector3D& point, ovHeightMapResultHelper* cache);
};
