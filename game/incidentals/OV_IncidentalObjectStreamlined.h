#pragma once
// The base of the scenery classes with behaviour of their own (doors, lifts, trains, a turret ...),
// built from a level record and owned by the incidental scene, which updates, culls and messages the
// active ones. A streamlined object shares its prototype's tree and draws it at its own placement.

#include "game/core/OV_TypeInfo.h"

#include "physics/PL_PhysicsDynamicBody.h"
#include "support/KSW_String.h"
#include "support/ML_Transform.h"

#include <cstdint>

class bkAnimationActor;
class dkObject;
class ovDynamicLightingDomainSwitcher;
class ovIncidentalScene;
class plCollisionEntity;
class spSceneNode;

class ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined)

    // From the record: the placement ("Position", "Rotation", "Scale"), the prototype by "Prototype"
    // (-1 when none has that name), "LodIndex", "PrototypeIdentifier"; the body at the placement with
    // mass 1; inactive.
    ovIncidentalObjectStreamlined(const dkObject& record, ovIncidentalScene& scene);
    // Deletes the collision node, the actor and its holder, the lighting switcher; destroys the entity.
    virtual ~ovIncidentalObjectStreamlined();
    ovIncidentalObjectStreamlined(const ovIncidentalObjectStreamlined&) = delete;
    ovIncidentalObjectStreamlined& operator=(const ovIncidentalObjectStreamlined&) = delete;

    // Moves the actor's holder to the placement.
    virtual void Update();
    // Draws the shared tree (or the actor) at the placement within the LOD distance; sets the
    // visibility 1 (drawn) or 2.
    virtual void Cull();
    virtual void CompileStateBlocks() {}
    // Every message reaches every active streamlined object; the base ignores it.
    virtual void RecieveMessage(const char*, const char*) {}

    bool IsActive() const { return m_state == 2; }

    spSceneNode* m_sceneNode = nullptr;
    int32_t m_state = 0;
    mlTransform m_transform;
    int32_t m_prototypeIndex = -1;
    kswString m_prototypeIdentifier;
    bkAnimationActor* m_animationActor = nullptr;
    spSceneNode* m_actorNode = nullptr;
    plPhysicsDynamicBody m_body;
    // Deleted through its virtual destructor.
    spSceneNode* m_collisionNode = nullptr;
    plCollisionEntity* m_collisionEntity = nullptr;
    int32_t m_lodIndex = 0;
    int32_t m_visibility = 0;
    int32_t m_targetable = 0;
    ovIncidentalScene* m_scene;
    ovDynamicLightingDomainSwitcher* m_lightingSwitcher = nullptr;
};
