#include "game/incidentals/OV_IncidentalDebrisLogics.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "physics/PL_CollisionScene.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr float c_gravity = -9.8f;
constexpr float c_restSpeed = 1.0f;

// Whether the object has lived more than the seconds: its counter above trunc(seconds × step rate).
bool OlderThan(const ovIncidentalObject& object, float seconds)
{
    const float dt = ovGame::GetStepTime();
    const int rate = dt > 0.0f ? static_cast<int>(std::lround(1.0f / dt)) : 0;
    return object.m_updateCount > static_cast<int>(seconds * static_cast<float>(rate));
}

void Gravity(plPhysicsDynamicBody& body, float g = c_gravity)
{
    body.ApplyForce(mlVector3D(0.0f, 0.0f, g * body.GetMass()));
}

void Drag(plPhysicsDynamicBody& body, float k)
{
    body.ApplyForce(body.GetVelocity() * k);
}

void Step(ovIncidentalObject& object)
{
    object.m_body.Tick(ovGame::GetStepTime());
}

void PoseCopy(ovIncidentalObject& object)
{
    object.m_transform = mlTransform(object.m_body.GetOrientation(), object.m_body.GetPosition(),
                                     object.m_transform.GetScale());
    object.m_transform.m_matrixValid = false;
}

void DropCollision(ovIncidentalObject& object, ovIncidentalScene& scene)
{
    if (object.m_collisionEntity != nullptr)
        ovIncidentalUtil::ApplyReactionLogic(object, scene, ovIncidentalEvent_Collision, -1, true);
}

void Limits(plPhysicsDynamicBody& body, float angular, float linear)
{
    body.SetMaximumAngularVelocity(angular);
    body.SetMaximumVelocity(linear);
}

} // namespace

void ovIncidentalUpdateLogic_Physics::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    if (const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex))
    {
        const plPhysicsDynamicBody& model = prototype->m_template.m_body;
        object.m_body.SetMass(model.GetMass());
        object.m_body.SetCenterOfMassOffset(model.GetMatrix().TransformPointByTranspose(model.GetPosition()));
    }
    object.m_body.SetPosition(object.m_transform.GetTranslation());
    object.m_body.SetOrientation(object.m_transform.GetRotation());
}

void ovIncidentalUpdateLogic_Physics::Execute(ovIncidentalObject& object, ovIncidentalScene&) const
{
    Step(object);
    PoseCopy(object);
}

void ovIncidentalUpdateLogic_Gib::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    Limits(object.m_body, 3.0f, 100.0f);
    object.m_body.SetAngularMass(10.0f);
}

void ovIncidentalUpdateLogic_Gib::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    if (object.m_visibility == 2 || OlderThan(object, 15.0f))
    {
        ovIncidentalUtil::DecommissionObject(object, scene);
        return;
    }
    Gravity(object.m_body);
    Drag(object.m_body, -0.0025f);
    Step(object);
    PoseCopy(object);
    if (object.m_body.GetSpeed() < c_restSpeed || OlderThan(object, 6.0f))
        DropCollision(object, scene);
}

void ovIncidentalUpdateLogic_GibLongLife::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    if (object.m_visibility == 2)
    {
        ovIncidentalUtil::DecommissionObject(object, scene);
        return;
    }
    Gravity(object.m_body);
    Drag(object.m_body, -1.0f);
    Step(object);
    PoseCopy(object);
    if (object.m_body.GetSpeed() < c_restSpeed && OlderThan(object, 6.0f))
        DropCollision(object, scene);
}

void ovIncidentalUpdateLogic_TimedGib::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    if (OlderThan(object, 6.0f))
    {
        ovIncidentalUtil::DecommissionObject(object, scene);
        return;
    }
    Gravity(object.m_body);
    Drag(object.m_body, -1.0f);
    Step(object);
    PoseCopy(object);
    if (object.m_body.GetSpeed() < c_restSpeed)
        ovIncidentalUtil::DecommissionObject(object, scene);
}

void ovIncidentalUpdateLogic_CrumbleGib::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    Limits(object.m_body, 3.0f, 100.0f);
}

void ovIncidentalUpdateLogic_CrumbleGib::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    if (object.m_visibility == 2)
    {
        ovIncidentalUtil::DecommissionObject(object, scene);
        return;
    }
    Gravity(object.m_body);
    Drag(object.m_body, -0.005f);
    PoseCopy(object);
    Step(object);
    if (OlderThan(object, 30.0f))
        DropCollision(object, scene);
}

void ovIncidentalUpdateLogic_Skeeter::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    object.m_body.SetMaximumVelocity(30.0f);
}

void ovIncidentalUpdateLogic_Skeeter::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    if (object.m_visibility == 2)
    {
        ovIncidentalUtil::DecommissionObject(object, scene);
        return;
    }
    plPhysicsDynamicBody& body = object.m_body;
    Gravity(body);
    const mlVector3D velocity = body.GetVelocity();
    if (velocity.z > 3.0f)
        body.SetVelocity(mlVector3D(velocity.x, velocity.y, 3.0f));
    Drag(body, -0.01f);
    body.ApplyTorque(mlVector3D(0.0f, 0.0f, 600.0f));
    Step(object);
    PoseCopy(object);
}

void ovIncidentalUpdateLogic_TimedSkeeter::AttachTo(ovIncidentalObject& object, ovIncidentalScene&) const
{
    object.m_body.SetMaximumVelocity(30.0f);
}

void ovIncidentalUpdateLogic_TimedSkeeter::Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    if (OlderThan(object, 3.0f))
    {
        ovIncidentalUtil::DecommissionObject(object, scene);
        return;
    }
    plPhysicsDynamicBody& body = object.m_body;
    Gravity(body, -5.8f);
    Drag(body, -0.01f);
    body.ApplyTorque(mlVector3D(0.0f, 0.0f, 600.0f));
    Step(object);
    PoseCopy(object);
}

void ovIncidentalUpdateLogic_PaperFloat::Execute(ovIncidentalObject& object, ovIncidentalScene&) const
{
    plPhysicsDynamicBody& body = object.m_body;
    plHeightMapResult ground{};
    if (!plCollisionScene::GetHeightMapData(ground, object.m_transform.GetTranslation(), 0) || ground.m_height < 0.1f)
    {
        mlVector3D position = body.GetPosition();
        position.z = 0.01f;
        body.SetPosition(position);
        return;
    }
    Gravity(body);
    const float t = static_cast<float>(object.m_updateCount) * ovGame::GetStepTime();
    body.SetAngularMomentum(body.GetAngularMomentum() * (1.0f / (1.0f + t)));
    if (body.GetDirection().z < 0.0f)
    {
        body.SetOrientation(mlQuaternionIdentity);
        mlVector3D position = body.GetPosition();
        position.y += 0.3f * mlSinFast(mlAngleNormalise(3.0f * t));
        body.SetPosition(position);
        body.ApplyForce(mlVector3D(0.0f, 0.0f, 9.7f * body.GetMass()));
    }
    Step(object);
    PoseCopy(object);
}
