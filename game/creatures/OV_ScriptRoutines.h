#pragma once
// Routines every creature shares: typed reads of placement fields with defaults.

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class dkObject;
class ovCreatureBase;
class spSceneNode;

class ovScriptRoutines
{
public:
    ovScriptRoutines() = delete;

    // Wraps an angle in radians into [-pi, pi) in place, despite the name; leaves NaN and the
    // infinities alone.
    static void ClampDegrees(float& angle);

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

    // Turns the node about its own Z axis towards the target: the heading to the target in the
    // node's frame, flattened onto its X-Y plane (a target straight above is straight ahead), turned
    // by at most rate x dt. Direction 0 turns the short way, 1 always left (positive), 2 always
    // right. The heading left to turn, in radians.
    static float TurnTowardsWorldPosition2D(spSceneNode& node, const mlVector3D& target, float dt, float rate,
                                            int direction);

    // The signed heading of the target in the node's own frame, flattened onto its X-Y plane: 0
    // straight ahead along local X, positive towards local +Y.
    static float AngleToWorldPosition(spSceneNode& node, const mlVector3D& target);

    // Moves the node to where its own transform maps the offset (local X forwards, Z up).
    static void AddLocalOffsetToPosition(spSceneNode& node, const mlVector3D& offset);

    // The first player's creature; null when there is none.
    static ovCreatureBase* GetPlayerAsCreatureBase();

    // (a.x - b.x)^2 + (a.y - b.y)^2.
    static float DistPointsSquared2D(const mlVector3D& a, const mlVector3D& b);

    // The point's height above the ground of the collision scene's height maps. Records whether
    // ground was found and, when it was, its height; without ground the height above the ground
    // height kept in the cache.
    static float GetHeightAboveGround(const mlVector3D& point, ovHeightMapResultHelper* cache);
};
