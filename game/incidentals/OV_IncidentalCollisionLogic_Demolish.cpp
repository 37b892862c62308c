/*
 * Breaks an object hit by a weapon into parts that fly under physics. Execute leads to Demolish,
 * which filters the event, draws one pre-broken scene and calls LaunchDestructoPart for its
 * children, or once for the whole object when the drawn scene is null. The hit object is
 * decommissioned last, because the parts take their placement, mass and culler from it. Parts run
 * on logics looked up by the name "Gib"; the Gib collision logic in this file drops itself at its
 * first contact.
 */
#include "game/incidentals/OV_IncidentalCollisionLogic_Demolish.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>

namespace
{

constexpr float c_partMaximumVelocity = 100.0f;
constexpr float c_gibRadius = 0.2f;
constexpr float c_gibTorqueAttenuation = 0.3f;
constexpr float c_gibSmokeChance = 0.25f;

shRandom& Random()
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    return *random;
}

// Drawn per axis in the order z, y, x.
mlVector3D DrawBetween(shRandom& random, const mlVector3D& low, const mlVector3D& high)
{
    // Separate statements fix the order of the draws; as constructor arguments their order would
    // be unspecified in C++.
    mlVector3D v;
    v.z = random.GetFloat(low.z, high.z);
    v.y = random.GetFloat(low.y, high.y);
    v.x = random.GetFloat(low.x, high.x);
    return v;
}

} // namespace

// One shared bit with the mask is enough: type 0x10 passes, 0x40 does not.
bool ovIncidentalIsWeaponHit(const plCollisionEvent& event)
{
    const plCollisionEntity* other = event.GetOtherEntity();
    return other != nullptr && (other->GetType() & c_ovIncidentalWeaponMask) != 0;
}

void ovIncidentalCollisionLogic_Demolish::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                  plCollisionEvent& event) const
{
    Demolish(object, scene, event);
}

// Both early returns come before any draw or change, so a rejected event leaves the object as it
// was. Past them the object is retired even when no part found a free slot.
void ovIncidentalCollisionLogic_Demolish::Demolish(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                   plCollisionEvent& event) const
{
    if (!ovIncidentalIsWeaponHit(event))
        return;
    const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex);
    if (prototype == nullptr)
        return;
    shRandom& random = Random();
    const int count = std::clamp(prototype->m_alternativeSceneCount, 0, ovIncidentalPrototype::c_maxAlternativeScenes);
    const uint32_t pick = random.GetIntegerBelow(static_cast<uint32_t>(count));
    spSceneNode* alternative = prototype->m_alternativeScenes[pick];
    // Each part gets the full mass, not a share: an object of mass 10 in four parts makes four of
    // mass 10.
    const float mass = object.m_body.GetMass();
    int launched = 0;
    // A null scene still breaks the object: one colliding part takes over its transform and
    // prototype.
    if (alternative == nullptr)
    {
        if (LaunchDestructoPart(object, scene, event, nullptr, object.m_transform, mass, true) != nullptr)
            ++launched;
    }
    else
    {
        // Selection sampling: exactly min(5, children) parts collide.
        uint32_t remaining = static_cast<uint32_t>(alternative->GetChildCount());
        uint32_t picks = c_collidingParts;
        for (spSceneNode* child = alternative->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        {
            bool collides = false;
            // With 8 children the first is taken when a draw below 8 is under 5, a chance of 5 in
            // 8; if it is passed over, the second has 5 in 7. Once no more children remain than
            // picks, the draw always succeeds, so with 3 children all three collide.
            if (picks > 0 && random.GetIntegerBelow(remaining) < picks)
            {
                collides = true;
                --picks;
            }
            mlTransform transform;
            mlCombineTransform(transform, child->GetLocalToParentTransformOrIdentity(), object.m_transform);
            if (LaunchDestructoPart(object, scene, event, child, transform, mass, collides) != nullptr)
                ++launched;
            // Counted down even when the launch failed, because the odds above hold only while
            // this matches the children still to visit.
            --remaining;
        }
    }
    const mlVector3D at = object.m_transform.GetTranslation();
    kswTraceOutput("ovIncidentalCollisionLogic_Demolish -- \"%s\" breaks into %d parts at (%.3f, %.3f, %.3f)\n",
                   prototype->GetName(), launched, at.x, at.y, at.z);
    // The event goes with the entity: nothing reads it from here on.
    ovIncidentalUtil::DecommissionObject(object, scene);
}

ovIncidentalObject* ovIncidentalCollisionLogic_Demolish::LaunchDestructoPart(
    ovIncidentalObject& object, ovIncidentalScene& scene, const plCollisionEvent& event, spSceneNode* partNode,
    const mlTransform& transform, float mass, bool collides) const
{
    // Without a free slot the caller just does not count this part and goes on with the next
    // child.
    ovIncidentalObject* part = scene.CreateObject(false);
    if (part == nullptr)
        return nullptr;
    part->m_transform = transform;
    plPhysicsDynamicBody& body = part->m_body;
    body.Initialise();
    body.SetOrientation(transform.GetRotation());
    body.SetPosition(transform.GetTranslation());
    body.SetMass(mass);
    body.SetMaximumVelocity(c_partMaximumVelocity);
    part->m_lodIndex = object.m_lodIndex;
    if (partNode != nullptr)
        part->m_sceneNode = partNode;
    else
        part->m_prototypeIndex = object.m_prototypeIndex;

    // A weak hit still throws: an impulse of 0.2 counts as 1, while 3 triples both ends of the
    // launch range. The lift force is not scaled.
    const float strength = std::max(event.GetImpulse(), 1.0f);
    ovIncidentalLogicSet& logics = scene.LogicSet();
    ovIncidentalUtil::ApplyUpdateLogic(*part, scene, logics.FindUpdater("Gib"), true);
    if (collides)
        ovIncidentalUtil::ApplyReactionLogic(*part, scene, ovIncidentalEvent_Collision,
                                             logics.FindReactor(ovIncidentalEvent_Collision, "Gib"), true);

    const ovDestructoTweakers& tweakers = g_destructoTweakers;
    body.ApplyForce(tweakers.m_liftForce);
    shRandom& random = Random();
    const mlVector3D force =
        DrawBetween(random, tweakers.m_launchForceMin * strength, tweakers.m_launchForceMax * strength);
    // The point is taken on the part, not in the world.
    const mlVector3D point = DrawBetween(random, tweakers.m_launchPointMin, tweakers.m_launchPointMax);
    // The offset is added without turning it by the part's orientation. A force away from the
    // centre also sets the part spinning.
    body.ApplyForceAt(force, body.GetPosition() + point);
    // Must follow both forces, which this step turns into motion.
    body.Integrate(ovGame::GetStepTime());

    ovIncidentalUtil::ApplyCullLogic(*part, scene, object.m_cullerIndex, true);
    return part;
}

template <ovSoundList::soundIDlist c_sound>
void ovIncidentalCollisionLogic_DemolishSounding<c_sound>::Execute(ovIncidentalObject& object,
                                                                   ovIncidentalScene& scene,
                                                                   plCollisionEvent& event) const
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    // Played before Demolish, which may retire the object whose position is read here.
    ovOneShotSoundPlayer::s_instance->PlayVoice(c_sound, object.m_transform.GetTranslation(), 5);
    Demolish(object, scene, event);
}

// Execute of the template is defined in this file, so each sound that a subclass uses needs its
// instantiation here; without it the program does not link.
template class ovIncidentalCollisionLogic_DemolishSounding<ovSoundList::Breaking_Metal>;
template class ovIncidentalCollisionLogic_DemolishSounding<ovSoundList::Breaking_Wood>;
template class ovIncidentalCollisionLogic_DemolishSounding<ovSoundList::Boxes_Explode_Cardboard>;

void ovIncidentalCollisionLogic_Gib::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    scene.CollisionVolumes().LendSphere(object, mlVector3D(0.0f, 0.0f, 0.0f), c_gibRadius);
    plCollisionMaterial* material = plCollisionManager::GetMaterial(ovCollisionEntity::c_strIncidentalGib);
    plCollisionEntity* entity =
        ovIncidentalUtil::CreateCollisionEntity(object.m_body, *object.m_collisionModelPath, scene, material);
    // Stored before the test, so a failed creation leaves null on the object and not an older
    // entity.
    object.m_collisionEntity = entity;
    if (entity == nullptr)
        return;
    entity->SetTorqueAttenuation(c_gibTorqueAttenuation);
    entity->SetVisible(true);
    // The box logic leaves its entity stationary; a flying part needs this changed.
    entity->SetStationary(false);
    entity->m_flags &= ~plCollisionEntity::Flag_Invisible;
    entity->SetVisibleToEntities(true);
}

void ovIncidentalCollisionLogic_Gib::DetachFrom(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    scene.CollisionVolumes().Release(object);
}

// Runs once per attachment: the last call replaces the collision logic with none (index -1),
// whether or not the draw gave smoke. The part itself lives on under its updater.
void ovIncidentalCollisionLogic_Gib::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                             plCollisionEvent& event) const
{
    if (Random().GetFloat(0.0f, 1.0f) < c_gibSmokeChance)
        ovStartBehaviour<ovParticleEmitterBehaviour_SmallCircleSmoke>(
            ovGraphicsEventsManager::EventType_SmallCircleSmoke, event.GetPosition(), event.GetNormal());
    // Drops the entity and its events: the event is not read after this.
    ovIncidentalUtil::ApplyReactionLogic(object, scene, ovIncidentalEvent_Collision, -1, true);
}
