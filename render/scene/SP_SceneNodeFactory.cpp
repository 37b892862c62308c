/*
 * Maps class names to creation functions and types back to class names, and uses the first mapping
 * to build nodes from a serialised stream. Static registration records only queue their data;
 * Startup creates the tables and replays the queue into them, while RegisterSceneNodeTypes adds
 * the library's own classes directly and so has to run after Startup. Reading peeks at a block's
 * type, creates the matching node and lets it read its own block.
 */
#include "render/scene/SP_SceneNodeFactory.h"

#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_Light.h"
#include "render/scene/SP_MeshEnvelope.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_MeshVertexTween.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeInstance.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"

#include <cstring>
#include <map>
#include <vector>

// While this is false, a block of an unknown class is skipped and reading can go on.
bool spSceneNodeSerialisationState::fatalErrorOnUnknownNodeTypes = false;
kswString spSceneNodeSerialisationState::classNameForLastUnsupportedNode;
bool spSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;

namespace
{

// Compares the text of the names. The default order for const char* keys would compare addresses,
// and equal names stored in two places would count as different types.
struct TypeNameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

struct Tables
{
    std::map<kswString, spSceneNodeCreateFunction> names;
    // The keys are borrowed pointers to the type names, so those strings must outlive the tables.
    std::map<const char*, kswString, TypeNameLess> types;
};

Tables* s_tables = nullptr;

struct QueuedRegistration
{
    const char* className;
    const spTypeInformation* type;
    spSceneNodeCreateFunction create;
};

// A plain pointer with a constant initialiser is null before any static constructor runs, so
// records in other source files can queue themselves in whatever order they are constructed.
std::vector<QueuedRegistration>* s_queue = nullptr;
int s_liveRecords = 0;

} // namespace

void spSceneNodeFactory::Startup()
{
    // A repeated start discards the old tables. Queued classes come back through the loop below,
    // but classes registered directly must be registered again.
    delete s_tables;
    s_tables = new Tables;
    if (s_queue != nullptr)
        for (const QueuedRegistration& entry : *s_queue)
            RegisterClass(entry.className, *entry.type, entry.create);
}

void spSceneNodeFactory::Shutdown()
{
    delete s_tables;
    s_tables = nullptr;
}

bool spSceneNodeFactory::IsRunning()
{
    return s_tables != nullptr;
}

void spSceneNodeFactory::RegisterClass(const kswString& className, const spTypeInformation& type,
                                       spSceneNodeCreateFunction create)
{
    if (s_tables == nullptr)
        KSW_FATAL("spSceneNodeFactory::RegisterClass() -- the factory is not started (\"%s\")\n",
                  className.c_str());
    // Registering a name twice keeps the later function. Two names for one type both stay
    // creatable, but the reverse lookup then gives the later name.
    s_tables->names[className] = create;
    s_tables->types[type.m_name] = className;
}

spSceneNode* spSceneNodeFactory::CreateInstance(const kswString& className)
{
    if (s_tables == nullptr)
        return nullptr;
    auto found = s_tables->names.find(className);
    // An unregistered name and one registered with a null function both give null, as does a
    // factory that is not started.
    if (found == s_tables->names.end() || found->second == nullptr)
        return nullptr;
    return found->second();
}

kswString spSceneNodeFactory::FindTypeClassName(const spTypeInformation& type)
{
    if (s_tables == nullptr)
        return kswString();
    auto found = s_tables->types.find(type.m_name);
    return found != s_tables->types.end() ? found->second : kswString();
}

spSceneNodeClassRegistration::spSceneNodeClassRegistration(const char* className,
                                                           const spTypeInformation& type,
                                                           spSceneNodeCreateFunction create)
{
    if (s_queue == nullptr)
    {
        s_queue = new std::vector<QueuedRegistration>;
        s_queue->reserve(32);
    }
    // Only pointers are queued, and each Startup reads them again, so the name and the type must
    // still exist then.
    s_queue->push_back({className, &type, create});
    ++s_liveRecords;
}

spSceneNodeClassRegistration::~spSceneNodeClassRegistration()
{
    // A record does not remove its own entry; the whole queue goes with the last record. With
    // three records the count runs 2, 1, 0 and only the third destructor frees it.
    if (--s_liveRecords == 0)
    {
        delete s_queue;
        s_queue = nullptr;
    }
}

void RegisterSceneNodeTypes()
{
    // The library's other node classes join this list as they are built; classes of higher
    // libraries queue static registration records of their own.
    spInternal_RegisterSceneAndCameraTypes();
    // These strings are matched against the block types found in streams, so changing one makes
    // existing blocks of that class unknown.
    spSceneNodeFactory::RegisterClass("SceneNode", spSceneNode::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spSceneNode>::CreateInstance);
    spSceneNodeFactory::RegisterClass("Mesh", spMeshSurface::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spMeshSurface>::CreateInstance);
    spSceneNodeFactory::RegisterClass("Light", spLight::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spLight>::CreateInstance);
    spSceneNodeFactory::RegisterClass("InformationNode", spInformationNode::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spInformationNode>::CreateInstance);
    spSceneNodeFactory::RegisterClass("LightSoftImage", spLightSoftImage::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spLightSoftImage>::CreateInstance);
    spSceneNodeFactory::RegisterClass("Instance", spSceneNodeInstance::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spSceneNodeInstance>::CreateInstance);
    spSceneNodeFactory::RegisterClass("MeshEnvelope", spMeshEnvelope::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spMeshEnvelope>::CreateInstance);
    spSceneNodeFactory::RegisterClass("MeshVertexTween", spMeshVertexTween::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spMeshVertexTween>::CreateInstance);
    // This class is created through its own maker instead of the shared template.
    spSceneNodeFactory::RegisterClass("MeshVertexBlend", spMeshVertexBlend::GetStaticTypeInformation(),
                                      &spMeshVertexBlendMaker::CreateInstance);
}

spSceneNode* spInternal_CreateSceneNodeFromSerialiser(hrSerialiser& s)
{
    // Peeking leaves the block unopened, since the node's Serialise handles the whole block
    // itself.
    kswString className = s.PeekBlockType();
    if (!s.Good())
        return nullptr;
    if (className.empty())
    {
        if (kswDamageIsFatal())
            KSW_FATAL(
                "spInternal_CreateSceneNodeFromSerialiser() -- illegal scene node class (empty string)\n");
        // Marking the stream bad lets the caller tell damage from a skipped node, as both return
        // null.
        s.SetGood(false);
        return nullptr;
    }
    // Each open node block is one level: a hostile file cannot nest deeper than this.
    if (s.GetBlockDepth() >= c_spMaxSceneNodeDepth)
    {
        s.SetGood(false);
        return nullptr;
    }
    spSceneNode* node = spSceneNodeFactory::CreateInstance(className);
    if (node != nullptr)
    {
        // The node is returned even if reading it fails, so the caller has to check the stream's
        // state as well as the pointer.
        node->Serialise(s);
        return node;
    }
    if (spSceneNodeSerialisationState::fatalErrorOnUnknownNodeTypes)
        KSW_FATAL("unknown scene node class: \"%s\" -- %s.\n", className.c_str(), "fatal error");
    // Keeps just the latest unknown name; a later success does not clear it.
    spSceneNodeSerialisationState::classNameForLastUnsupportedNode = className;
    // Moves past the unknown block, including whatever is nested in it, so that the next sibling
    // can be read.
    s.SkipBlock();
    return nullptr;
}
