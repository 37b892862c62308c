#pragma once
// The one place where an incidental object's logics are switched, so that the old logic's DetachFrom
// always runs before the new one's AttachTo; where objects are decommissioned back to free slots;
// and where animation actors, collision entities and information nodes are found or made for full
// and streamlined objects. Stateless. Also the one out-of-line copy of the scheduled-object lookup
// of the glowing-sphere flash.

#include "game/effects/OV_GlowingSphere.h"
#include "game/incidentals/OV_IncidentalLogic.h"

#include "physics/nodes/PL_CollisionNode.h"

class ovIncidentalObject;
class ovIncidentalObjectStreamlined;
class ovIncidentalScene;
class plCollisionEntity;
class plCollisionMaterial;
class plCollisionModelPath;
class plPhysicsKinematicParticle;
class spInformationNode;
class spSceneNode;

class ovIncidentalUtil
{
public:
    // Longest logic name or message type a message-handler value keeps.
    static constexpr int c_maxValueLength = 127;

    // Switch the object's logic of the kind to the index: nothing when it is the current one; else
    // the current logic's DetachFrom, the index stored, and with attach the new logic's AttachTo.
    // -1 removes the logic.
    static void ApplyCullLogic(ovIncidentalObject& object, ovIncidentalScene& scene, int index, bool attach);
    static void ApplyUpdateLogic(ovIncidentalObject& object, ovIncidentalScene& scene, int index, bool attach);
    static void ApplyReactionLogic(ovIncidentalObject& object, ovIncidentalScene& scene, ovIncidentalEvent kind,
                                   int index, bool attach);
    // The same by name. For the message-handler kind the value is the logic's name, blanks and the
    // message type (each cut to 127 characters); the type is registered with the scene and stored in
    // the object whether or not the logic changed.
    static void ApplyCullLogic(ovIncidentalObject& object, ovIncidentalScene& scene, const char* name, bool attach);
    static void ApplyUpdateLogic(ovIncidentalObject& object, ovIncidentalScene& scene, const char* name,
                                 bool attach);
    static void ApplyReactionLogic(ovIncidentalObject& object, ovIncidentalScene& scene, ovIncidentalEvent kind,
                                   const char* name, bool attach);

    // Detaches the reaction logics (collision, combustion, message handler), then the cull and the
    // update logic, deletes the actor and resets the slot to a free default object.
    static void DecommissionObject(ovIncidentalObject& object, ovIncidentalScene& scene);
    // A trace line: `who -- "NAME" at (x, y, z) what`, NAME the object's prototype's.
    static void TraceObject(const char* who, const ovIncidentalObject& object, const ovIncidentalScene& scene,
                            const char* what);
    // Streamlined objects are deleted by their owner; nothing to do.
    static void DecommissionObject(ovIncidentalObjectStreamlined&, ovIncidentalScene&) {}

    // An actor from the first animation prototype and source set of the prototype's tree
    // (alternative -1) or of that alternative tree; nothing when the object has one or either is missing.
    static void CreateAnimationActor(ovIncidentalObject& object, const ovIncidentalScene& scene, int alternative);

    // An actor from the object's own tree, hung under a holder node (made once, under the scene tree's
    // non-rendering partition) that the object's update moves; nothing when it has one or either part
    // is missing.
    static void CreateAnimationActor(ovIncidentalObjectStreamlined& object, const ovIncidentalScene& scene);

    // A stationary box node over the prototype's bounding box, type "IncidentalBackground", under the
    // non-rendering partition at the object's placement, readied as below; a box of zero size
    // without a prototype.
    static plxCollisionNode* CreateCollisionNode(ovIncidentalObjectStreamlined& object,
                                                 plxCollisionNode::CollisionHandler* handler,
                                                 const ovIncidentalScene& scene);
    // Type, handler, the object as user data, the material registered; shown (flags 0x1 and 0x2)
    // only when the collision scene view is on; enabled and teleported to its place.
    static void InitialiseBackgroundCollisionNode(ovIncidentalObjectStreamlined& object, plxCollisionNode& node,
                                                  plxCollisionNode::CollisionHandler* handler);

    // An entity for the object's body and collision model, set stationary; null when the manager makes none.
    static plCollisionEntity* CreateCollisionEntity(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                    plCollisionMaterial* material);
    static plCollisionEntity* CreateCollisionEntity(plPhysicsKinematicParticle& particle, plCollisionModelPath& path,
                                                    ovIncidentalScene& scene, plCollisionMaterial* material);

    // The first direct child that is an information node not named "ExporterInfo", or null.
    static spInformationNode* FindInformationNode(spSceneNode& node);
    // The node of the object's prototype tree named by its prototype identifier, or null.
    static spSceneNode* FindStreamlinedInformationNode(ovIncidentalObjectStreamlined& object,
                                                       const ovIncidentalScene& scene);
};

// A free flash from the scheduled-object archive, or null when all are busy or there is no archive.
extern template ovGlowingSphereFlash* ovScheduledObjectArchive_FindFreeObject<ovGlowingSphereFlash>();
