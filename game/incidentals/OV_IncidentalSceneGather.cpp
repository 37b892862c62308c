// Gathering a level's objects from its database, writing them back, and the conversion path's naming of standins ("D_Chair_12", "D3_Chair"), the parameter records that
// describe prototypes and the gathering of prototypes from an authored scene.

#include "game/incidentals/OV_IncidentalScene.h"

#include "game/incidentals/OV_IncidentalObjectFactory.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/particles/OV_MeshSupport.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "files/DK_Database.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"
#include "support/KSW_Trace.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{

// Recurse, and the meshes rebuild their face sets and weld equal vertices.
constexpr uint32_t c_prototypeOptimiseOptions = 97;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether an element of the mesh draws with a texture named "refl..." (any case): the reflection map
// the materials give such a mesh needs its normals.
bool IsReflective(const spMeshSurface& mesh)
{
    // Only texture 0 of each element is looked at, and one match is enough for the whole mesh.
    // Four characters are compared, so "refl", "REFL_sky" and "Reflection" match while "sky_refl"
    // does not.
    for (int i = 0; i < mesh.GetElementCount(); ++i)
    {
        const spSurfaceProperties* properties = mesh.GetElement(i).GetSurfaceProperties();
        const spTexture* texture = properties != nullptr ? properties->GetTexture(0) : nullptr;
        if (texture != nullptr && strncasecmp(texture->GetName().c_str(), "refl", 4) == 0)
            return true;
    }
    return false;
}

// Copies at most size - 1 characters of [begin, begin + length) and ends the buffer.
void CopyCut(char* buffer, int size, const char* begin, size_t length)
{
    // Without this return a size of 0 would make size - 1 negative, and the cast to size_t below
    // would turn it into a huge limit for the copy.
    if (size <= 0)
        return;
    // With a size of 64, a length of 70 keeps 63 characters and puts the terminator at buffer[63];
    // a length of 5 keeps all 5.
    const size_t kept = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
    std::memcpy(buffer, begin, kept);
    buffer[kept] = '\0';
}

// The text up to the next '_' or the end.
size_t UpToUnderscore(const char* text)
{
    const char* underscore = std::strchr(text, '_');
    return underscore != nullptr ? static_cast<size_t>(underscore - text) : std::strlen(text);
}

// Same length and equal, case ignored.
bool SameName(const kswString& a, const char* b)
{
    return std::strlen(a.c_str()) == std::strlen(b) && strcasecmp(a.c_str(), b) == 0;
}

} // namespace

// The name is cut from the node name by its prefix: "D_Chair_12" and "D3_Chair" both give "Chair".
// False means the node is not a standin, and the buffer then holds an empty string. A bare "D_"
// still returns true, with an empty name. Longer names are cut to size - 1 characters without
// notice.
bool ovIncidentalScene::GetPrototypeName(const spSceneNode& node, char* buffer, int size)
{
    if (size > 0)
        buffer[0] = '\0';
    const char* name = node.GetName();
    // The characters are tested from left to right, so a short name such as "D" fails at its
    // terminator before anything past it is read. The 'D' must be a capital.
    if (name[0] != 'D')
        return false;
    const char* rest = nullptr;
    if (name[1] == '_')
        rest = name + 2;
    else if (IsDigit(name[1]) && name[2] == '_')
        rest = name + 3;
    else
        return false;
    // A name that itself begins with '_' is taken whole.
    const size_t length = rest[0] == '_' ? std::strlen(rest) : UpToUnderscore(rest);
    CopyCut(buffer, size, rest, length);
    return true;
}

// The suffix keeps its underscore: "D_Chair_12" gives "_12", and "D_Chair" gives an empty string.
// The result is true in both cases, so a caller has to look at the buffer to learn whether there
// was a suffix.
bool ovIncidentalScene::GetPrototypeNumber(const spSceneNode& node, char* buffer, int size)
{
    if (size > 0)
        buffer[0] = '\0';
    const char* name = node.GetName();
    // The search below starts at the third character to step over the prefix; shorter names leave
    // here so that it cannot start past their end.
    if (std::strlen(name) < 3)
        return true;
    if (const char* underscore = std::strchr(name + 2, '_'))
        CopyCut(buffer, size, underscore, std::strlen(underscore));
    return true;
}

// Gives the single character after the first one: "D3_Chair" gives "3", while "D_Chair" and an
// empty name return false. The character is not checked to be a digit, and a one-letter name
// returns true with an empty buffer.
bool ovIncidentalScene::GetAlternativeIndexNumber(const spSceneNode& node, char* buffer, int size)
{
    if (size > 0)
        buffer[0] = '\0';
    const char* name = node.GetName();
    if (name[0] == '\0' || name[1] == '_')
        return false;
    CopyCut(buffer, size, name + 1, name[1] != '\0' ? 1 : 0);
    return true;
}

// Null covers two cases, a node that is not named as a standin and a standin whose prototype is
// not in the table. GatherAndRemoveRecurse tells them apart by asking GetPrototypeName again.
ovIncidentalPrototype* ovIncidentalScene::FindPrototypeForStandin(spSceneNode& standin)
{
    char name[64];
    if (!GetPrototypeName(standin, name, sizeof name))
        return nullptr;
    return m_prototypes.Find(name);
}

dkObject* ovIncidentalScene::FindParametersObjectForStandin(spSceneNode& standin)
{
    char name[64];
    // The null test belongs here because FindParametersObject uses m_parameters without checking
    // it.
    if (m_parameters == nullptr || !GetPrototypeName(standin, name, sizeof name))
        return nullptr;
    return FindParametersObject(name);
}

dkObject* ovIncidentalScene::FindDefaultParametersObject()
{
    // Names are compared without regard to case, so a record called "Default" is found as well.
    return m_parameters != nullptr ? FindParametersObject("default") : nullptr;
}

// A linear walk in which the first record with the name wins. The walk's position is kept by the
// database, not by this loop, so do not start another walk over m_parameters from inside it. A
// record without a "Name" key counts as having an empty name.
dkObject* ovIncidentalScene::FindParametersObject(const char* name)
{
    const kswString empty;
    for (dkObject* record = m_parameters->GetFirstObject(); record != nullptr; record = m_parameters->GetNextObject())
        if (SameName(utGather(*record, "Name", empty), name))
            return record;
    return nullptr;
}

// Records add up over several calls, since the database is made once and not emptied here. Call
// this before gathering prototypes: the parameter lookup happens while each prototype is built,
// and a record that arrives later does not change its template.
void ovIncidentalScene::GatherParameters(dkDatabase& database)
{
    if (m_parameters == nullptr)
        m_parameters = new dkDatabase;
    for (dkObject* record = database.GetFirstObject(); record != nullptr; record = database.GetNextObject())
        if (std::strcmp(record->GetTypeName().c_str(), "IncidentalParameters") == 0)
            RegisterParameters(*record);
}

void ovIncidentalScene::RegisterParameters(dkObject& record)
{
    if (m_parameters == nullptr)
        m_parameters = new dkDatabase;
    // A clone is stored, so the record passed in stays in the database it came from.
    m_parameters->AddObject(record.Clone(dkObject::c_cloneMerge));
}

void ovIncidentalScene::InitialisePrototypeTemplate(ovIncidentalObject& object, spSceneNode& node)
{
    InitialisePrototypeTemplate(object, node, FindParametersObjectForStandin(node));
}

// A parameter record fills the whole template, with a mass of 1 if it has no "Mass" key. Without a
// record the template gets the logics named "Default" and the same mass. The node is not read
// here; the overload above uses it to find the record.
void ovIncidentalScene::InitialisePrototypeTemplate(ovIncidentalObject& object, spSceneNode&, dkObject* parameters)
{
    if (parameters != nullptr)
    {
        GatherIncidentalObject(*parameters, object);
        object.m_body.SetMass(utGather(*parameters, "Mass", 1.0f));
        return;
    }
    ovIncidentalLogicSet& logics = LogicSet();
    object.m_cullerIndex = logics.FindCuller("Default");
    object.m_updaterIndex = logics.FindUpdater("Default");
    for (int kind = 0; kind < c_ovIncidentalReactionKinds; ++kind)
        object.m_reactorIndex[kind] = logics.FindReactor(static_cast<ovIncidentalEvent>(kind), "Default");
    object.m_body.SetMass(1.0f);
}

// Walks an authored scene and takes its standins out as prototype trees. A "D_" node becomes the
// main tree, a "D1_" to "D8_" node an alternative tree. The walk does not go below a node it
// takes, so a standin nested in another stays part of the outer tree.
void ovIncidentalScene::GatherPrototypes(spSceneNode& node)
{
    const char* name = node.GetName();
    char prototypeName[ovIncidentalPrototype::c_nameSize];
    if (name[0] == 'D' && name[1] == '_')
    {
        dkObject* parameters = FindParametersObjectForStandin(node);
        CopyCut(prototypeName, sizeof prototypeName, name + 2, UpToUnderscore(name + 2));
        // The prototype owns the tree from now on.
        node.SetParent(nullptr);
        ovIncidentalPrototype* prototype = m_prototypes.Find(prototypeName);
        if (prototype != nullptr)
        {
            InitialisePrototype(*prototype, node);
            InitialisePrototypeTemplate(prototype->m_template, node, parameters);
            // The pointers are compared first because the same node may be gathered again;
            // deleting it then would destroy the tree about to be stored.
            if (prototype->m_scene != &node)
                delete prototype->m_scene;
            prototype->m_scene = &node;
            return;
        }
        ovIncidentalPrototype added = BuildEmptyPrototype();
        InitialisePrototype(added, node);
        InitialisePrototypeTemplate(added.m_template, node, parameters);
        added.m_scene = &node;
        added.SetName(prototypeName);
        m_prototypes.Add(added);
        return;
    }
    // Only the digits 1 to 8 name a slot. "D0_Chair" and "D9_Chair" fail this test and are treated
    // like ordinary nodes, whose children are searched.
    if (name[0] == 'D' && name[1] >= '1' && name[1] <= '8' && name[2] == '_')
    {
        // The digit counts from 1 and the slot from 0: "D3_Chair" goes to slot 2.
        const int slot = name[1] - '1';
        CopyCut(prototypeName, sizeof prototypeName, name + 3, UpToUnderscore(name + 3));
        node.SetParent(nullptr);
        ovIncidentalPrototype* prototype = m_prototypes.Find(prototypeName);
        if (prototype == nullptr)
        {
            // An alternative may come before its main tree. The prototype is then added with a
            // name and no m_scene, and a later "D_" node of that name finds it and fills in the
            // rest.
            ovIncidentalPrototype added = BuildEmptyPrototype();
            added.SetName(prototypeName);
            m_prototypes.Add(added);
            // The pointer is taken from the table after Add, because the local copy ends with this
            // block.
            prototype = &m_prototypes[m_prototypes.GetCount() - 1];
        }
        // An empty slot holds null, for which delete does nothing.
        if (prototype->m_alternativeScenes[slot] != &node)
            delete prototype->m_alternativeScenes[slot];
        prototype->m_alternativeScenes[slot] = &node;
        // The count is the highest filled slot plus one, not the number of trees. With only
        // "D3_Chair" gathered it is 3 while slots 0 and 1 are null, so loops up to the count must
        // test each entry.
        int count = 0;
        for (int i = 0; i < ovIncidentalPrototype::c_maxAlternativeScenes; ++i)
            if (prototype->m_alternativeScenes[i] != nullptr)
                count = i + 1;
        prototype->m_alternativeSceneCount = count;
        return;
    }
    // Not a standin: its children, each taken before the one before it may leave.
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr;)
    {
        spSceneNode* next = child->GetNextSibling();
        GatherPrototypes(*child);
        child = next;
    }
}

namespace
{

// An "IncidentalObject" record (the type compared exactly) with a "StreamlinedClass" key, and its class.
bool ObjectRecord(const dkObject& record, kswString& streamlinedClass)
{
    if (std::strcmp(record.GetTypeName().c_str(), "IncidentalObject") != 0)
        return false;
    // The key has to be present even when its value is empty: an empty class means a full object,
    // a missing key means the record is passed over.
    if (record.GetData("StreamlinedClass") == nullptr)
        return false;
    streamlinedClass = utGather(record, "StreamlinedClass", kswString());
    return true;
}

} // namespace

// The database is walked twice, first to count the records of each sort and then to create the
// objects, so that the room is reserved before the first one is made. Both walks use ObjectRecord,
// which keeps the count and the creation in step.
void ovIncidentalScene::Gather(dkDatabase& database)
{
    int full = 0;
    int streamlined = 0;
    kswString className;
    for (dkObject* record = database.GetFirstObject(); record != nullptr; record = database.GetNextObject())
        if (ObjectRecord(*record, className))
            ++(className.empty() ? full : streamlined);

    // Room for the objects still active, the records and the spare slots: the freed slots of a reset
    // are filled again before anything is appended.
    int active = 0;
    for (const ovIncidentalObject& object : m_objects)
        active += object.IsActive() ? 1 : 0;
    // With 10 objects still active and 5 full records, room for 15 is asked for.
    ReserveObjects(active + full);
    ReserveStreamlinedObjects(StreamlinedObjectCount() + streamlined);

    for (dkObject* record = database.GetFirstObject(); record != nullptr; record = database.GetNextObject())
    {
        if (!ObjectRecord(*record, className))
            continue;
        if (!className.empty())
        {
            // When the factory returns null the record is dropped and the loop goes on with the
            // next.
            if (ovIncidentalObjectStreamlined* object =
                    ovIncidentalObjectFactory::CreateInstance(className, record, *this))
                AddStreamlinedObject(*object);
            continue;
        }
        if (ovIncidentalObject* object = CreateObject(true))
        {
            GatherIncidentalObject(*record, *object);
            // The prototype and the collision logic are looked up for the trace line alone. Either
            // may be null and is then printed as an empty string.
            const ovIncidentalPrototype* prototype = Prototype(object->m_prototypeIndex);
            const ovIncidentalCollisionLogic* collision =
                m_logicSet->CollisionLogic(object->m_reactorIndex[ovIncidentalEvent_Collision]);
            const mlVector3D at = object->m_transform.GetTranslation();
            kswTraceOutput("ovIncidentalScene -- places \"%s\" at (%.3f, %.3f, %.3f), hit by \"%s\"\n",
                           prototype != nullptr ? prototype->GetName() : "", at.x, at.y, at.z,
                           collision != nullptr ? collision->GetName().c_str() : "");
        }
    }
}

// Saves by slot state: each slot of m_objects that is not free becomes one new record. The
// database is not emptied first, so writing twice into the same one adds the records twice.
void ovIncidentalScene::Write(dkDatabase& database) const
{
    for (const ovIncidentalObject& object : m_objects)
        if (object.m_state != ovIncidentalObject::State_Free)
            database.AddObject(CreateDatastore(object));
}

void ovStripNormals(spSceneNode& node)
{
    if (spMeshSurface* mesh = ovSceneNodeUtil::CastToMeshSurface(node))
    {
        spVertexSet* vertices = mesh->GetVertexSet();
        // Only the normal bit is cleared and the other attributes stay. Meshes without a vertex
        // set, without normals or with a reflection texture are left as they are.
        if (vertices != nullptr && (vertices->GetAttributes() & spVertexSet::Normal) != 0 && !IsReflective(*mesh))
            ovSetVertexFormat(*mesh, vertices->GetAttributes() & ~static_cast<uint32_t>(spVertexSet::Normal));
    }
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        ovStripNormals(*child);
}

// Moves the standin's information node into the prototype's tree under a name of its own: for
// "D_Chair_12" it becomes "IncidentalInfo_12". BuildObjectFromStandin puts the same text into the
// object's m_prototypeIdentifier, so both must go on building it in the same way, including the
// 16-character buffer.
void ovIncidentalScene::FindAndAddInformationNodes(const ovIncidentalPrototype& prototype, spSceneNode& standin)
{
    spInformationNode* information = ovIncidentalUtil::FindInformationNode(standin);
    // Without a tree to take it the node stays with the standin, which deletes it.
    if (information == nullptr || prototype.m_scene == nullptr)
        return;
    char number[16];
    GetPrototypeNumber(standin, number, sizeof number);
    // The node has to leave the standin here, because GatherAndRemoveRecurse deletes the standin
    // afterwards.
    information->SetParent(nullptr);
    const std::string name = std::string("IncidentalInfo") + number;
    information->SetName(name.c_str());
    information->SetParent(prototype.m_scene, spSceneNode::c_first);
}

// Builds the shared tree from a clone, since the standin itself is deleted later. If the clone
// fails, m_scene stays null and the next standin of that name tries again.
void ovIncidentalScene::MakePrototypeTree(ovIncidentalPrototype& prototype, spSceneNode& standin)
{
    spSceneNode* tree = standin.CloneTree();
    if (tree == nullptr)
        return;
    tree->SetParent(nullptr);
    // The standin's placement belongs to the single object, which gets it in
    // BuildObjectFromStandin; left in the shared tree it would be applied to each object.
    tree->SetLocalToParentTransform(mlTransform());
    ovStripNormals(*tree);
    // Must be set before the next call, which does nothing for a prototype without a tree.
    prototype.m_scene = tree;
    FindAndAddInformationNodes(prototype, standin);
    spSceneOptimiser::Optimise(tree, c_prototypeOptimiseOptions);
}

// Only the children are tested, so the root is never taken for a standin or deleted, whatever its
// name.
void ovIncidentalScene::GatherAndRemove(const spSceneNode& root, std::vector<kswString>& missing)
{
    // The next sibling is taken first: a standin visited is deleted.
    for (spSceneNode* child = root.GetFirstChild(); child != nullptr;)
    {
        spSceneNode* next = child->GetNextSibling();
        GatherAndRemoveRecurse(*child, missing);
        child = next;
    }
}

// Turns one standin into an object and deletes it, or goes on to the children if the node has no
// prototype. The prototype is built at its first standin, from the parameter record of that name;
// later standins add only their information nodes.
void ovIncidentalScene::GatherAndRemoveRecurse(spSceneNode& node, std::vector<kswString>& missing)
{
    ovIncidentalPrototype* prototype = FindPrototypeForStandin(node);
    if (prototype == nullptr)
    {
        char name[ovIncidentalPrototype::c_nameSize];
        // The "default" record is not tried for a name missing from the table; such a standin is
        // reported instead.
        if (dkObject* parameters = FindParametersObjectForStandin(node))
        {
            ovIncidentalPrototype added = BuildEmptyPrototype();
            InitialisePrototype(added, node);
            InitialisePrototypeTemplate(added.m_template, node, parameters);
            MakePrototypeTree(added, node);
            GetPrototypeName(node, name, sizeof name);
            added.SetName(name);
            m_prototypes.Add(added);
            // Looked up again, because the object must refer to the entry in the table and not to
            // the local copy.
            prototype = FindPrototypeForStandin(node);
        }
        else if (GetPrototypeName(node, name, sizeof name))
        {
            char line[128];
            // The width of 30 pads short names but does not cut long ones; snprintf cuts the line
            // at 127 characters. Each standin without a prototype adds its own line, so a name can
            // appear repeatedly.
            std::snprintf(line, sizeof line, "PrototypeName: (%30s) Node (%30s)", name, node.GetName());
            missing.push_back(line);
        }
    }
    else if (prototype->m_scene == nullptr)
    {
        InitialisePrototype(*prototype, node);
        dkObject* parameters = FindParametersObjectForStandin(node);
        // The prototype's own record comes first, then "default". With neither, the template is
        // left as it stands.
        if (parameters == nullptr)
            parameters = FindDefaultParametersObject();
        if (parameters != nullptr)
            InitialisePrototypeTemplate(prototype->m_template, node, parameters);
        MakePrototypeTree(*prototype, node);
    }
    else
    {
        FindAndAddInformationNodes(*prototype, node);
    }

    if (prototype == nullptr)
    {
        // A standin reported as missing also comes through here: it stays in the scene and its
        // children are searched.
        GatherAndRemove(node, missing);
        return;
    }
    if (ovIncidentalObject* object = CreateObject(true))
        BuildObjectFromStandin(*object, node, *prototype);
    // Deleted last, since building the object reads its name, its parents and its transform. It
    // goes even when no object could be created.
    delete &node;
}

// Fills a new object from its standin and the prototype's template. The standin must still hang in
// the scene, because both the LOD index and the placement come from its chain of parents.
void ovIncidentalScene::BuildObjectFromStandin(ovIncidentalObject& object, spSceneNode& standin,
                                               ovIncidentalPrototype& prototype)
{
    // The LOD group nearest the root wins; the root itself is not a group.
    int lod = 0;
    const spSceneNode* root = &standin;
    // The walk goes upward and each match overwrites the one before. With the standin under "L_2"
    // and that under "L1", the result is 1. One digit is read, and without a group the index stays
    // 0.
    for (const spSceneNode* node = &standin; node->GetParent() != nullptr; node = node->GetParent())
    {
        const char* name = node->GetName();
        if (name[0] == 'L' && name[1] == '_' && IsDigit(name[2]))
            lod = name[2] - '0';
        else if (name[0] == 'L' && IsDigit(name[1]))
            lod = name[1] - '0';
        root = node->GetParent();
    }

    mlTransform placement;
    spSceneUtil::BuildTransform(placement, &standin, root);
    object.m_transform = placement;
    object.m_transform.m_matrixValid = false;
    // The body gets the same position and rotation as the transform, so the two agree from the
    // start.
    object.m_body.SetPosition(placement.GetTranslation());
    object.m_body.SetOrientation(placement.GetRotation());

    // The index is found by address, so the prototype passed in must be the table's own element;
    // for a copy the index would stay -1.
    object.m_prototypeIndex = -1;
    for (int i = 0; i < m_prototypes.GetCount(); ++i)
        if (&m_prototypes[i] == &prototype)
            object.m_prototypeIndex = i;

    const ovIncidentalObject& model = prototype.m_template;
    object.m_messageType = model.m_messageType;
    ovIncidentalUtil::ApplyCullLogic(object, *this, model.m_cullerIndex, true);
    ovIncidentalUtil::ApplyUpdateLogic(object, *this, model.m_updaterIndex, true);
    for (int kind = 0; kind < c_ovIncidentalReactionKinds; ++kind)
        ovIncidentalUtil::ApplyReactionLogic(object, *this, static_cast<ovIncidentalEvent>(kind),
                                             model.m_reactorIndex[kind], true);
    object.m_streamlinedClass = model.m_streamlinedClass;
    object.m_priority = model.m_priority;
    object.m_lodIndex = lod;

    char number[16];
    // Must give the same suffix as in FindAndAddInformationNodes, or the object's identifier would
    // not match the name of its information node.
    GetPrototypeNumber(standin, number, sizeof number);
    object.m_prototypeIdentifier = kswString((std::string("IncidentalInfo") + number).c_str());
}
