#include "game/creatures/OV_ScriptRoutines.h"

#include "game/player/OV_PlayerManager.h"

#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <cmath>

#include "files/DK_Data.h"
#include "files/DK_Object.h"

#include <cmath>

namespace
{

dkData* Field(const dkObject& object, const char* key)
{
    return object.GetData(kswString(key));
}

} // namespace

const char* ovScriptRoutines::ovGetMarrowData(const dkObject& object, const char* key,
                                              const char* defaultValue)
{
    dkData* field = Field(object, key);
    return field != nullptr ? field->GetDataString().c_str() : defaultValue;
}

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

void ovScriptRoutines::ClampDegrees(float& angle)
{
    constexpr float c_pi = 3.14159265358979f;
    // A non-finite angle would never leave the loops, nor would a huge one that a turn no longer changes.
    if (!std::isfinite(angle))
        return;
    if (std::fabs(angle) > 64.0f * c_pi)
        angle = std::fmod(angle, 2.0f * c_pi);
    while (angle >= c_pi)
        angle -= 2.0f * c_pi;
    while (angle < -c_pi)
        angle += 2.0f * c_pi;
}

float ovScriptRoutines::DistPointsSquared2D(const mlVector3D& a, const mlVector3D& b)
{
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float ovScriptRoutines::GetHeightAboveGround(const mlVector3D& point, ovHeightMapResultHelper* cache)
{
    plHeightMapResult result{};
    cache->m_valid = plCollisionScene::GetHeightMapData(result, point, cache->m_searchHint);
    if (!cache->m_valid)
        return point.z - cache->m_groundHeight;
    cache->m_groundHeight = point.z - result.m_height;
    return result.m_height;
}

float ovScriptRoutines::AngleToWorldPosition(spSceneNode& node, const mlVector3D& target)
{
    mlTransform toWorld;
    spSceneUtil::BuildLocalToWorldTransform(toWorld, &node);
    const mlVector3D local = toWorld.TransformPointInverse(target);
    return local.x == 0.0f && local.y == 0.0f ? 0.0f : std::atan2(local.y, local.x);
}

ovCreatureBase* ovScriptRoutines::GetPlayerAsCreatureBase()
{
    return ovPlayerManager::GetInstance()->GetFirstPlayer();
}

void ovScriptRoutines::AddLocalOffsetToPosition(spSceneNode& node, const mlVector3D& offset)
{
    node.SetPosition(node.GetLocalToParentTransformOrIdentity().TransformPoint(offset));
}

float ovScriptRoutines::TurnTowardsWorldPosition2D(spSceneNode& node, const mlVector3D& target, float dt,
                                                   float rate, int direction)
{
    mlTransform toWorld;
    spSceneUtil::BuildLocalToWorldTransform(toWorld, &node);
    const mlVector3D local = toWorld.TransformPointInverse(target);
    float heading = local.x == 0.0f && local.y == 0.0f ? 0.0f : std::atan2(local.y, local.x);
    if (direction == 1 && heading < 0.0f)
        heading += 2.0f * c_mlPi;
    else if (direction == 2 && heading > 0.0f)
        heading -= 2.0f * c_mlPi;
    const float step = rate * dt;
    const float turn = heading > step ? step : (heading < -step ? -step : heading);
    if (turn != 0.0f)
        node.Rotate(spSceneNode::RotationType_Local, mlAxis_Z, turn);
    return heading - turn;
}
