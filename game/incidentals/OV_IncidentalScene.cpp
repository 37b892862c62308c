/*
 * Runs a level's incidental objects: it makes them, steps them, culls them, passes them messages
 * and reports the visible ones as targets. Full objects are plain records in one array whose
 * behaviour comes from logics looked up by index in the shared logic set, while streamlined
 * objects are owned pointers that do their own work through virtual calls. Culling leaves a
 * visibility value in each active full object, and both its collision entity and the target search
 * rely on it. Free slots are reused before the array is extended, so an object's index stays the
 * same while the array may move when it grows.
 */
#include "game/incidentals/OV_IncidentalScene.h"

#include "game/incidentals/OV_IncidentalObjectStreamlined.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "files/DK_Database.h"
#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionModel.h"
#include "render/scene/SP_SceneTraversal.h"
#include "support/KSW_Fatal.h"

#include <algorithm>
#include <cstring>

bool g_ovUpdateIncidentalObjects = true;
bool g_ovUpdateStreamlinedIncidentalObjects = true;

ovIncidentalScene::ovIncidentalScene(bool createDummyLogics)
    : m_logicSet(new ovIncidentalLogicSet(createDummyLogics))
{
    m_logicSet->EnableResizing(false);
    // This first reservation lets CreateObject(false) append 32 objects before it has to refuse;
    // ReserveObjects can raise the limit later.
    m_objects.reserve(c_reservedObjects);
    m_streamlinedObjects.reserve(c_reservedObjects);
    m_messageTypes[0][0] = '\0';
    for (float& distance : m_lodClipDistances)
        distance = c_defaultClipDistance;
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovIncidentalScene::~ovIncidentalScene()
{
    // Objects and templates are decommissioned while the logic set still exists, because the call
    // is handed this scene; the set is deleted last.
    for (ovIncidentalObject& object : m_objects)
        ovIncidentalUtil::DecommissionObject(object, *this);
    for (ovIncidentalObjectStreamlined* object : m_streamlinedObjects)
        delete object;
    m_streamlinedObjects.clear();
    for (int i = 0; i < m_prototypes.GetCount(); ++i)
    {
        ovIncidentalUtil::DecommissionObject(m_prototypes[i].m_template, *this);
        DeletePrototypeTrees(m_prototypes[i]);
    }
    delete m_parameters;
    m_parameters = nullptr;
    m_objects.clear();
    delete m_logicSet;
    m_logicSet = nullptr;
}

void ovIncidentalScene::DeletePrototypeTrees(ovIncidentalPrototype& prototype)
{
    delete prototype.m_scene;
    prototype.m_scene = nullptr;
    // The loop variable is a reference to the pointer, so the null is written back into the array
    // and a second call deletes nothing twice.
    for (spSceneNode*& alternative : prototype.m_alternativeScenes)
    {
        delete alternative;
        alternative = nullptr;
    }
}

void ovIncidentalScene::Update()
{
    if (g_ovUpdateIncidentalObjects)
    {
        // Objects made during the loop wait for the next step.
        const int count = ObjectCount();
        for (int i = 0; i < count; ++i)
        {
            ovIncidentalObject& object = m_objects[static_cast<size_t>(i)];
            if (!object.IsActive())
                continue;
            // Only the entity's first event is handed on in a step, and an object without a
            // collision entity or a collision logic goes straight to its update logic.
            if (object.m_collisionEntity != nullptr)
                if (plCollisionEvent* event = object.m_collisionEntity->GetFirstEvent(-1))
                    if (const ovIncidentalCollisionLogic* logic =
                            m_logicSet->CollisionLogic(object.m_reactorIndex[ovIncidentalEvent_Collision]))
                        logic->Execute(object, *this, *event);
            // Tested again because the collision logic receives the object and may have ended it;
            // an ended object gets no update and its counter stands still.
            if (!object.IsActive())
                continue;
            if (const ovIncidentalUpdateLogic* logic = m_logicSet->UpdateLogic(object.m_updaterIndex))
                logic->Execute(object, *this);
            // Counts steps spent active, whether or not the object has an update logic.
            ++object.m_updateCount;
        }
    }
    // The loop walks the vector directly, so an Update called from here must not add or remove
    // streamlined objects: that would invalidate the iterators.
    if (g_ovUpdateStreamlinedIncidentalObjects)
        for (ovIncidentalObjectStreamlined* object : m_streamlinedObjects)
            if (object->IsActive())
                object->Update();
    // Child nodes are updated even when both gates are false.
    spSceneNode::Update();
}

void ovIncidentalScene::Cull()
{
    // Without a current traversal there is no frustum to test against, so nothing is culled,
    // children included, and the visibility values of the last pass remain.
    spSceneTraversalInfo* info = spSceneTraversalInfo::s_current_traversal_info;
    if (info == nullptr)
        return;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    info->m_frustum.GetClipRange(nearClip, farClip);

    // Every shared cull logic is told of the new frame once, before the first object uses it.
    for (int i = 0; i < m_logicSet->CullLogicCount(); ++i)
        m_logicSet->CullLogic(i)->BeginFrame();
    for (ovIncidentalObject& object : m_objects)
    {
        if (!object.IsActive())
            continue;
        // Without a cull logic the visibility becomes 2, not 1, so the object's collision entity
        // is switched off below and FindVisibleTargets passes it over.
        if (const ovIncidentalCullLogic* logic = m_logicSet->CullLogic(object.m_cullerIndex))
            logic->Execute(object, *this, farClip);
        else
            object.m_visibility = 2;
        // Only what is drawn this frame takes part in collisions.
        if (object.m_collisionEntity != nullptr)
            object.m_collisionEntity->SetVisible(object.m_visibility == 1);
    }
    for (ovIncidentalObjectStreamlined* object : m_streamlinedObjects)
        if (object->IsActive())
            object->Cull();

    // Cull logics and streamlined objects set the far clip to their LOD distances.
    info->m_frustum.SetFarClip(farClip);
    spSceneNode::Cull();
}

void ovIncidentalScene::SerialiseData(hrSerialiser&)
{
    KSW_FATAL("ovIncidentalScene::SerialiseData -- Unimplemented");
}

void ovIncidentalScene::CloneData(spSceneNode*) const
{
    KSW_FATAL("ovIncidentalScene::CloneData -- CloneData");
}

void ovIncidentalScene::RecieveMessage(const char* message)
{
    if (message == nullptr)
        return;
    // "open  door 3" gives the type "open" and the arguments "door 3"; "open" alone gives empty
    // arguments. A message that starts with a blank has an empty type.
    const char* blank = std::strchr(message, ' ');
    const size_t length = blank != nullptr ? static_cast<size_t>(blank - message) : std::strlen(message);
    char type[c_messageTypeSize];
    // A type of 70 characters is cut to 63, leaving room for the terminator; registered names are
    // cut to the same length.
    const size_t kept = std::min(length, static_cast<size_t>(c_messageTypeSize - 1));
    std::memcpy(type, message, kept);
    type[kept] = '\0';
    const char* arguments = "";
    if (blank != nullptr)
    {
        arguments = blank;
        while (*arguments == ' ')
            ++arguments;
    }

    // Each registered type is compared once per message, not once per object.
    bool matches[c_maxMessageTypes];
    // Only the first m_messageTypeCount entries are filled; the range test on m_messageType below
    // keeps the rest from being read.
    for (int i = 0; i < m_messageTypeCount; ++i)
        matches[i] = ovIncidentalNamesEqual(type, m_messageTypes[i]);

    // The count is taken once, so objects appended by a handler do not get the message that
    // created them.
    const int count = ObjectCount();
    for (int i = 0; i < count; ++i)
    {
        ovIncidentalObject& object = m_objects[static_cast<size_t>(i)];
        if (!object.IsActive() || object.m_messageType < 0 || object.m_messageType >= m_messageTypeCount ||
            !matches[object.m_messageType])
            continue;
        if (const ovIncidentalMessageHandlerLogic* logic =
                m_logicSet->MessageHandlerLogic(object.m_reactorIndex[ovIncidentalEvent_MessageHandler]))
            logic->Execute(object, *this, type, arguments);
    }
    // No match against the table is made here: each active streamlined object gets the type as
    // text and decides for itself.
    for (ovIncidentalObjectStreamlined* object : m_streamlinedObjects)
        if (object->IsActive())
            object->RecieveMessage(type, arguments);
}

int ovIncidentalScene::ReactToMessageType(const char* type)
{
    if (type == nullptr)
        return -1;
    for (int i = 0; i < m_messageTypeCount; ++i)
        if (ovIncidentalNamesEqual(type, m_messageTypes[i]))
            return i;
    // With 126 names held, 127 is below 128 and one more fits; with 127 held the test refuses.
    if (m_messageTypeCount + 1 >= c_maxMessageTypes)
        return -1;
    char* entry = m_messageTypes[m_messageTypeCount];
    std::strncpy(entry, type, c_messageTypeSize);
    // strncpy writes no terminator when the name has 64 characters or more, so the last byte is
    // set by hand.
    entry[c_messageTypeSize - 1] = '\0';
    return m_messageTypeCount++;
}

const char* ovIncidentalScene::MessageType(int index) const
{
    return index >= 0 && index < m_messageTypeCount ? m_messageTypes[index] : "";
}

namespace
{

// Shared by both paths of CreateObject, so a reused slot and an appended one start with the same
// state and body settings.
void Activate(ovIncidentalObject& object)
{
    object.m_state = ovIncidentalObject::State_Active;
    object.m_body.Initialise();
    object.m_body.SetMass(1.0f);
    object.m_body.SetMaximumVelocity(0.0f);
}

} // namespace

ovIncidentalObject* ovIncidentalScene::CreateObject(bool allowGrowth)
{
    // The lowest free slot is taken first, and Reset clears what its former object left before it
    // is activated.
    for (ovIncidentalObject& object : m_objects)
        if (object.m_state == ovIncidentalObject::State_Free)
        {
            object.Reset();
            Activate(object);
            return &object;
        }
    // Refusing at full capacity means the append below never reallocates without allowGrowth, so
    // references to other objects stay good. With growth allowed, every object may move and
    // pointers held elsewhere become stale.
    if (!allowGrowth && m_objects.size() == m_objects.capacity())
        return nullptr;
    m_objects.emplace_back();
    Activate(m_objects.back());
    return &m_objects.back();
}

void ovIncidentalScene::ReserveObjects(int count)
{
    // Negative counts are taken as 0. With a count of 100 and 20 spare slots, 120 are wanted; a
    // capacity of 32 is raised, one of 200 is left alone.
    const size_t wanted = static_cast<size_t>(std::max(0, count) + std::max(0, m_spareObjectCount));
    if (wanted > m_objects.capacity())
        m_objects.reserve(wanted);
    // Sized by the real capacity rather than the wanted count, since the vector may hold more room
    // than was asked for.
    m_collisionVolumes.Reserve(ObjectCapacity());
}

void ovIncidentalScene::AddStreamlinedObject(ovIncidentalObjectStreamlined& object)
{
    m_streamlinedObjects.push_back(&object);
}

void ovIncidentalScene::ReserveStreamlinedObjects(int count)
{
    if (count > 0 && static_cast<size_t>(count) > m_streamlinedObjects.capacity())
        m_streamlinedObjects.reserve(static_cast<size_t>(count));
}

void ovIncidentalScene::DestroyAllObjects()
{
    // The slots stay in the array, so the object count and the reserved room are unchanged and
    // CreateObject can fill them again.
    for (ovIncidentalObject& object : m_objects)
        ovIncidentalUtil::DecommissionObject(object, *this);
    for (ovIncidentalObjectStreamlined* object : m_streamlinedObjects)
    {
        ovIncidentalUtil::DecommissionObject(*object, *this);
        delete object;
    }
    m_streamlinedObjects.clear();
}

int ovIncidentalScene::FindVisibleTargets(ovIncidentalObjectTarget* targets, int maxCount) const
{
    if (targets == nullptr || maxCount <= 0)
        return 0;
    int count = 0;
    for (const ovIncidentalObject& object : m_objects)
    {
        // Visibility comes from the last Cull. Priority only admits or excludes an object: targets
        // are written in array order, not sorted by it.
        if (!object.IsActive() || object.m_visibility != 1 || object.m_priority == 0)
            continue;
        ovIncidentalObjectTarget& target = targets[count];
        target.m_position = object.m_transform.GetTranslation();
        target.m_radius = 1.0f;
        if (const ovIncidentalPrototype* prototype = Prototype(object.m_prototypeIndex))
        {
            const mlVector3D extent = prototype->m_boundingBox.m_max - prototype->m_boundingBox.m_min;
            // Half the longest side of the prototype's box, scaled: a box of 2 by 4 by 6 at scale
            // 2 gives 0.5 * 6 * 2 = 6.
            target.m_radius = 0.5f * std::max(extent.x, std::max(extent.y, extent.z)) * object.m_transform.GetScale();
            target.m_position = object.m_transform.TransformPoint(extent * 0.5f);
        }
        else if (object.m_collisionModel != nullptr)
            target.m_radius = object.m_collisionModel->GetRadius();
        if (++count == maxCount)
            return count;
    }
    // Streamlined objects get only the room the full objects left, and keep the fixed radius of 1.
    for (const ovIncidentalObjectStreamlined* object : m_streamlinedObjects)
    {
        if (!object->IsActive() || object->m_visibility != 1 || object->m_targetable == 0)
            continue;
        targets[count].m_position = object->m_transform.GetTranslation();
        targets[count].m_radius = 1.0f;
        if (++count == maxCount)
            return count;
    }
    return count;
}

void ovIncidentalScene::SetClipDistanceForLOD(int lod, float distance)
{
    if (lod >= 0 && lod < c_lodCount)
        m_lodClipDistances[lod] = distance;
}

float ovIncidentalScene::GetClipDistanceForLOD(int lod) const
{
    return m_lodClipDistances[lod >= 0 && lod < c_lodCount ? lod : 0];
}

// The pointer is good only until the object array reallocates; keep the index when it must outlast
// that.
ovIncidentalObject* ovIncidentalScene::Object(int index)
{
    return index >= 0 && index < ObjectCount() ? &m_objects[static_cast<size_t>(index)] : nullptr;
}

const ovIncidentalObject* ovIncidentalScene::Object(int index) const
{
    return index >= 0 && index < ObjectCount() ? &m_objects[static_cast<size_t>(index)] : nullptr;
}

ovIncidentalObjectStreamlined* ovIncidentalScene::StreamlinedObject(int index) const
{
    return index >= 0 && index < StreamlinedObjectCount() ? m_streamlinedObjects[static_cast<size_t>(index)]
                                                          : nullptr;
}

ovIncidentalPrototype* ovIncidentalScene::Prototype(int index)
{
    return index >= 0 && index < m_prototypes.GetCount() ? &m_prototypes[index] : nullptr;
}

const ovIncidentalPrototype* ovIncidentalScene::Prototype(int index) const
{
    return index >= 0 && index < m_prototypes.GetCount() ? &m_prototypes[index] : nullptr;
}
