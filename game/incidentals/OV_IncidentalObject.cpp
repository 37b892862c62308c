/*
 * Implements the copying, moving and clearing of object records, and the prototypes that serve as
 * their models. Plain fields go through CopyFrom, while what may have only one holder (collision
 * model, entity, path, actor and voice) moves through TakeOwnedFrom, which empties the source.
 * Destroying, resetting or assigning over an object that still holds a collision model or entity
 * is fatal, so these must be released first.
 */
#include "game/incidentals/OV_IncidentalObject.h"

#include "support/KSW_Fatal.h"

#include <cstring>

const char* const ovEventName[c_ovIncidentalReactionKinds] = {"Collision", "Combustion", "MessageHandler"};

ovIncidentalObject::ovIncidentalObject() = default;

// The looping voice is not copied and stays 0, so the copy can't stop a sound that belongs to the
// source.
ovIncidentalObject::ovIncidentalObject(const ovIncidentalObject& other)
{
    CopyFrom(other);
    m_collisionModel = other.m_collisionModel;
    m_collisionEntity = other.m_collisionEntity;
    m_collisionModelPath = other.m_collisionModelPath;
    m_animationActor = other.m_animationActor;
}

// Being noexcept matters: a growing std::vector would otherwise copy its elements, and destroying
// the old ones with their collision models still set would be fatal.
ovIncidentalObject::ovIncidentalObject(ovIncidentalObject&& other) noexcept
{
    CopyFrom(other);
    TakeOwnedFrom(other);
}

ovIncidentalObject& ovIncidentalObject::operator=(ovIncidentalObject& other)
{
    // Without this test, self-assignment would clear the object's own pointers in TakeOwnedFrom.
    if (&other == this)
        return *this;
    if (m_collisionModel != nullptr)
        KSW_FATAL("ovIncidentalObject::operator=() -- Leaking collision model");
    if (m_collisionEntity != nullptr)
        KSW_FATAL("ovIncidentalObject::operator=() -- Leaking collision entity");
    CopyFrom(other);
    TakeOwnedFrom(other);
    return *this;
}

ovIncidentalObject& ovIncidentalObject::operator=(ovIncidentalObject&& other)
{
    // Goes to the assignment above, which takes from its source; the cast to an lvalue keeps this
    // overload from calling itself.
    return *this = static_cast<ovIncidentalObject&>(other);
}

ovIncidentalObject::~ovIncidentalObject()
{
    if (m_collisionModel != nullptr)
        KSW_FATAL("ovIncidentalObject::~ovIncidentalObject() -- Leaking collision model");
    if (m_collisionEntity != nullptr)
        KSW_FATAL("ovIncidentalObject::~ovIncidentalObject() -- Leaking collision entity");
}

void ovIncidentalObject::Reset()
{
    if (m_collisionModel != nullptr)
        KSW_FATAL("ovIncidentalObject::Reset() -- Leaking collision model");
    if (m_collisionEntity != nullptr)
        KSW_FATAL("ovIncidentalObject::Reset() -- Leaking collision entity");
    m_cullerIndex = -1;
    m_updaterIndex = -1;
    for (int32_t& index : m_reactorIndex)
        index = -1;
    m_state = State_Free;
    m_transform = mlTransform();
    m_prototypeIndex = -1;
    m_sceneNode = nullptr;
    // Only forgets the pointer, as does the voice below, so actor and loop must be ended before
    // the reset.
    m_animationActor = nullptr;
    m_body = plPhysicsDynamicBody();
    m_collisionModelPath = nullptr;
    m_lodIndex = 0;
    m_visibility = 0;
    m_updateCount = 0;
    m_priority = 0;
    m_messageType = -1;
    m_loopingVoice = 0;
    m_streamlinedClass.clear();
    m_prototypeIdentifier.clear();
}

// Leaves out the owned pointers and the voice, which the callers treat differently. A new plain
// field has to be added here and in Reset.
void ovIncidentalObject::CopyFrom(const ovIncidentalObject& other)
{
    m_cullerIndex = other.m_cullerIndex;
    m_updaterIndex = other.m_updaterIndex;
    for (int i = 0; i < c_ovIncidentalReactionKinds; ++i)
        m_reactorIndex[i] = other.m_reactorIndex[i];
    m_state = other.m_state;
    m_transform = mlTransform(other.m_transform.GetRotation(), other.m_transform.GetTranslation(),
                              other.m_transform.GetScale());
    m_prototypeIndex = other.m_prototypeIndex;
    m_sceneNode = other.m_sceneNode;
    m_body = other.m_body;
    m_lodIndex = other.m_lodIndex;
    m_visibility = other.m_visibility;
    m_updateCount = other.m_updateCount;
    m_priority = other.m_priority;
    m_messageType = other.m_messageType;
    m_streamlinedClass = other.m_streamlinedClass;
    m_prototypeIdentifier = other.m_prototypeIdentifier;
}

void ovIncidentalObject::TakeOwnedFrom(ovIncidentalObject& other)
{
    m_collisionModel = other.m_collisionModel;
    m_collisionEntity = other.m_collisionEntity;
    m_collisionModelPath = other.m_collisionModelPath;
    m_animationActor = other.m_animationActor;
    m_loopingVoice = other.m_loopingVoice;
    // The source is emptied so that only one object stops the voice and the source can be
    // destroyed without a fatal error.
    other.m_loopingVoice = 0;
    other.m_collisionModel = nullptr;
    other.m_collisionEntity = nullptr;
    other.m_collisionModelPath = nullptr;
    other.m_animationActor = nullptr;
}

// The empty initialiser fills the name with zeros, so it is a valid empty string from the start.
ovIncidentalPrototype::ovIncidentalPrototype() : m_name(), m_boundingBox(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0)) {}

ovIncidentalPrototype& ovIncidentalPrototype::operator=(const ovIncidentalPrototype& other)
{
    if (&other == this)
        return *this;
    std::memcpy(m_name, other.m_name, sizeof(m_name));
    m_scene = other.m_scene;
    for (int i = 0; i < c_maxAlternativeScenes; ++i)
        m_alternativeScenes[i] = other.m_alternativeScenes[i];
    m_alternativeSceneCount = other.m_alternativeSceneCount;
    // Assigning an object empties its source, which a const prototype can't allow, so a temporary
    // copy is made and emptied instead.
    ovIncidentalObject copy(other.m_template);
    m_template = copy;
    m_boundingBox = other.m_boundingBox;
    return *this;
}

void ovIncidentalPrototype::SetName(const char* name)
{
    // strncpy writes no terminator when the name fills the space, hence the next line. A name of
    // 40 characters keeps its first 31.
    std::strncpy(m_name, name != nullptr ? name : "", c_nameSize - 1);
    m_name[c_nameSize - 1] = '\0';
}

ovIncidentalPrototype* ovIncidentalPrototypeSet::Find(const kswString& name)
{
    for (ovIncidentalPrototype& prototype : m_prototypes)
        if (std::strlen(prototype.m_name) == name.size() && ovIncidentalNamesEqual(prototype.m_name, name.c_str()))
            return &prototype;
    return nullptr;
}

ovIncidentalPrototype* ovIncidentalPrototypeSet::Find(const char* name)
{
    const int index = IndexOf(name);
    // The pointer is good only until the list reallocates; keep the index for longer use.
    return index < 0 ? nullptr : &m_prototypes[static_cast<size_t>(index)];
}

int ovIncidentalPrototypeSet::IndexOf(const char* name) const
{
    // Null is treated as the empty name, which matches a prototype that has not been named. Of
    // several equal names, the first added wins.
    const char* sought = name != nullptr ? name : "";
    for (size_t i = 0; i < m_prototypes.size(); ++i)
        if (ovIncidentalNamesEqual(m_prototypes[i].m_name, sought))
            return static_cast<int>(i);
    return -1;
}
