#pragma once
// A full incidental object is a plain record: where it stands, which prototype it looks like, which
// logics drive it (indices into the scene's logic set) and the physics and collision state those
// logics keep on it. A prototype is the shared look of a kind of object (a scene tree, up to eight
// alternative trees, a bounding box) plus the template object new objects of that kind copy.

#include "game/incidentals/OV_IncidentalLogic.h"

#include "physics/PL_PhysicsDynamicBody.h"
#include "support/KSW_String.h"
#include "support/ML_Transform.h"
#include "support/SP_BoundingBox.h"

#include <cstdint>
#include <vector>

class bkAnimationActor;
class plCollisionEntity;
class plCollisionModel;
class plCollisionModelPath;
class spSceneNode;

// The labels of the reaction kinds, by ovIncidentalEvent: "Collision", "Combustion", "MessageHandler".
extern const char* const ovEventName[c_ovIncidentalReactionKinds];

class ovIncidentalObject
{
public:
    enum State : int32_t
    {
        State_Free = 0,
        State_Active = 2,
    };

    // A free slot: every index -1, identity placement, nothing attached.
    ovIncidentalObject();
    // Copies every field, the collision pointers included, the transform's matrix marked stale; only
    // for sources that hold no collision model or entity (prototype templates).
    ovIncidentalObject(const ovIncidentalObject& other);
    // Takes the source's collision model, entity, path and actor: growing an array moves objects.
    ovIncidentalObject(ovIncidentalObject&& other) noexcept;
    // Fatal when this still holds a collision model or entity; then copies every field and takes the
    // source's collision model, entity, path and actor, so ownership moves here.
    ovIncidentalObject& operator=(ovIncidentalObject& other);
    ovIncidentalObject& operator=(ovIncidentalObject&& other);
    // Fatal when the object still holds a collision model or entity: decommission objects first.
    ~ovIncidentalObject();

    bool IsActive() const { return m_state == State_Active; }
    // Back to a free slot's values in place, the strings' storage kept; fatal while it still holds a
    // collision model or entity.
    void Reset();

    int32_t m_cullerIndex = -1;
    int32_t m_updaterIndex = -1;
    int32_t m_reactorIndex[c_ovIncidentalReactionKinds] = {-1, -1, -1};
    int32_t m_state = State_Free;
    mlTransform m_transform;
    int32_t m_prototypeIndex = -1;
    // Drawn for an object without a prototype; set by logics, not owned.
    spSceneNode* m_sceneNode = nullptr;
    // Owned; made on demand by the utilities, deleted when the object is decommissioned.
    bkAnimationActor* m_animationActor = nullptr;
    plPhysicsDynamicBody m_body;
    // Made by the collision logic's AttachTo, released by its DetachFrom.
    plCollisionModel* m_collisionModel = nullptr;
    plCollisionEntity* m_collisionEntity = nullptr;
    plCollisionModelPath* m_collisionModelPath = nullptr;
    // Level 0 to 9 whose clip distance culls the object.
    int32_t m_lodIndex = 0;
    // The last cull: 0 not yet culled, 1 drawn, 2 culled away.
    int32_t m_visibility = 0;
    // Steps since the update logic last reset it.
    int32_t m_updateCount = 0;
    // Non-zero: offered to the player's targeting.
    int32_t m_priority = 0;
    // Index into the scene's message types, -1 for none.
    int32_t m_messageType = -1;
    // The looping voice an update logic started for the object and stops when detached; 0 for none.
    uint32_t m_loopingVoice = 0;
    kswString m_streamlinedClass;
    kswString m_prototypeIdentifier;

private:
    void CopyFrom(const ovIncidentalObject& other);
    void TakeOwnedFrom(ovIncidentalObject& other);
};

class ovIncidentalPrototype
{
public:
    static constexpr int c_nameSize = 32;
    static constexpr int c_maxAlternativeScenes = 8;

    // Empty name, no trees, the default template, the zero box.
    ovIncidentalPrototype();
    // Member by member, the template by copy construction.
    ovIncidentalPrototype(const ovIncidentalPrototype& other) = default;
    ovIncidentalPrototype& operator=(const ovIncidentalPrototype& other);
    // Only the template goes; the trees are the scene's to delete.
    ~ovIncidentalPrototype() = default;

    const char* GetName() const { return m_name; }
    // Stores at most 31 characters.
    void SetName(const char* name);

    char m_name[c_nameSize];
    spSceneNode* m_scene = nullptr;
    spSceneNode* m_alternativeScenes[c_maxAlternativeScenes] = {};
    int32_t m_alternativeSceneCount = 0;
    ovIncidentalObject m_template;
    spBoundingBox m_boundingBox;
};

// The scene's prototypes by value; objects refer to them by index since growth moves them.
class ovIncidentalPrototypeSet
{
public:
    static constexpr int c_reserved = 256;

    ovIncidentalPrototypeSet() { m_prototypes.reserve(c_reserved); }

    // The first prototype whose name has the sought one's length and equals it, case ignored; null if none.
    ovIncidentalPrototype* Find(const kswString& name);
    ovIncidentalPrototype* Find(const char* name);
    // Its index, or -1.
    int IndexOf(const char* name) const;

    int GetCount() const { return static_cast<int>(m_prototypes.size()); }
    ovIncidentalPrototype& operator[](int index) { return m_prototypes[static_cast<size_t>(index)]; }
    const ovIncidentalPrototype& operator[](int index) const { return m_prototypes[static_cast<size_t>(index)]; }
    void Add(const ovIncidentalPrototype& prototype) { m_prototypes.push_back(prototype); }

private:
    std::vector<ovIncidentalPrototype> m_prototypes;
};
