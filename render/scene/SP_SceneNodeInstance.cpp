// Instance record in scene files (version 1; older data accepted), before the base node record:
//
//   "Version" int | "Prototype\t" string | line break | line break

#include "render/scene/SP_SceneNodeInstance.h"

#include "render/device/SP_SerialiseVersion.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneSerialise.h"

#include "files/HR_Directory.h"
#include "files/HR_Serialiser.h"
#include "files/HR_Stream.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Transform.h"

#include <algorithm>

// Reads, shares, culls and frees the prototype trees that instance nodes place in a scene. Reading
// an instance turns its prototype name into a key, looks the key up in the current archive and
// loads the file on a miss; Attach then takes a reference and installs the cull behaviour that
// draws the tree. The current archive and the list of keys being read are static, so a prototype
// that contains instances loads its own prototypes through the same state. Lifetime goes by
// reference count: SerialiseData takes one for the archive after a load, and Attach takes one per
// instance. An archive must exist before instances are read, or the read fails.
uint32_t spSceneNodePrototype::s_defaultOptimiserOptions = 0x203;
spPrototypeArchive* spPrototypeArchive::s_current = nullptr;
std::vector<kswString> spPrototypeArchive::s_loading;

namespace
{

// Options of the prototype tree optimised for an instance's volumes.
constexpr uint32_t c_instanceVolumeOptions = 0x4001;
// These two bits pass from the caller's options into the prototype's volume pass; its other bits
// are fixed.
constexpr uint32_t c_instanceVolumeCarried =
    spSceneOptimiserInfo::RebuildNodeVolume | spSceneOptimiserInfo::BuildMissingNodeVolume;

// Opens key + ".sbin", else key + ".stxt"; null when neither opens.
hrStream* OpenPrototypeFile(const kswString& key)
{
    // Binary is tried first, so it wins when both files exist. A stream that was created but is
    // not good is deleted before the next try; the caller owns the one returned.
    for (spSceneFileFormat format : {spSceneFileFormat_Binary, spSceneFileFormat_Text})
    {
        hrStream* stream = spInternal_CreateSpindleFileStream(key, format, true);
        if (stream != nullptr && stream->Good())
            return stream;
        delete stream;
    }
    return nullptr;
}

// Whether a prototype name stays inside the folder of the scene file that names it: no device or
// drive, no leading separator and no ".." step.
bool IsSafePrototypeName(const kswString& name)
{
    if (name.find(':') != kswString::npos || (!name.empty() && (name[0] == '/' || name[0] == '\\')))
        return false;
    // Compares whole path steps, split at either separator: "trees/../oak" yields "trees" and then
    // "..", which is refused, while "a..b" is one step and passes. An empty name passes too.
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == kswString::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

// spSceneNodePrototype

spSceneNodePrototype::spSceneNodePrototype(spSceneNode* root) : m_root(root)
{
    m_name = c_prototypeNamePrefix;
    if (root != nullptr)
        m_name += root->GetName();
}

spSceneNodePrototype::~spSceneNodePrototype()
{
    if (spPrototypeArchive* archive = spPrototypeArchive::GetCurrent())
    {
        // Only this prototype's own entry goes: another one may be filed under the same name.
        if (archive->Find(m_name) == this)
            archive->Remove(m_name);
    }
    // The tree may contain instances of other prototypes. Their destructors drop references here,
    // which can delete those prototypes and remove their archive entries as well.
    delete m_root;
}

void spReleasePrototype(spSceneNodePrototype* prototype)
{
    if (prototype != nullptr && prototype->RemoveReference() <= 0)
        delete prototype;
}

// spPrototypeArchive

spPrototypeArchive::spPrototypeArchive()
{
    s_current = this;
}

spPrototypeArchive::~spPrototypeArchive()
{
    // Must run while s_current still points here: the prototype destructors find their map entry
    // through it. With the pointer cleared first, deleted prototypes would stay in the map and the
    // second loop of UnloadPrototypes would delete them again.
    UnloadPrototypes();
    s_current = nullptr;
}

spSceneNodePrototype* spPrototypeArchive::Find(const kswString& key) const
{
    auto it = m_prototypes.find(key);
    return it != m_prototypes.end() ? it->second : nullptr;
}

spSceneNodePrototype* spPrototypeArchive::LoadPrototype(const kswString& key)
{
    // Stops endless recursion through nested instances. If A places B and B places A, the list
    // holds A and B when A is asked for again; the null makes B's read fail, and then A's, unless
    // damage is fatal.
    if (std::find(s_loading.begin(), s_loading.end(), key) != s_loading.end())
    {
        kswTraceOutput("spPrototypeArchive::LoadPrototype() -- prototype %s includes itself\n", key.c_str());
        return nullptr;
    }
    hrStream* stream = OpenPrototypeFile(key);
    if (stream == nullptr)
        return nullptr;

    // From here to pop_back there is no early return, so nested loads push and pop in matching
    // order and the last key is this call's own.
    s_loading.push_back(key);
    // A prototype is read whole, also while a stream connection reads the file that places it.
    bool inConnection = spSceneNodeSerialisationState::isSceneStreamConnectionInProgress;
    spSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;
    spSceneNode* root = nullptr;
    {
        // The inner scope ends the serialiser before its stream is deleted below.
        hrSerialiser s(stream);
        root = spInternal_CreateSceneNodeFromSerialiser(s);
        // A node may come back although the stream failed part way through; such a partial tree is
        // dropped rather than filed.
        if (root != nullptr && !s.Good())
        {
            delete root;
            root = nullptr;
        }
    }
    delete stream;
    spSceneNodeSerialisationState::isSceneStreamConnectionInProgress = inConnection;
    s_loading.pop_back();
    // The outermost load gives the list's storage back.
    if (s_loading.empty())
        std::vector<kswString>().swap(s_loading);
    if (root == nullptr)
        return nullptr;

    spSceneOptimiser::Optimise(root, spSceneNodePrototype::GetDefaultOptimisations());
    auto* prototype = new spSceneNodePrototype(root);
    m_prototypes.erase(prototype->GetName());
    m_prototypes[key] = prototype;
    // The name must equal the map key, since the destructor looks up its own entry by name. The
    // prototype is returned with no reference taken, so the caller adds the archive's.
    prototype->SetName(key);
    return prototype;
}

void spPrototypeArchive::UnloadPrototypes()
{
    // Releasing a prototype can erase entries from the map, its own and those of prototypes nested
    // in it, so the pointers are copied out first and no map iterator is held across a delete.
    std::vector<spSceneNodePrototype*> held;
    held.reserve(m_prototypes.size());
    for (const auto& entry : m_prototypes)
        held.push_back(entry.second);
    // The archive's own reference first; prototypes nothing else holds go with it.
    for (spSceneNodePrototype* prototype : held)
        spReleasePrototype(prototype);
    // Then the rest, whoever still holds them.
    while (!m_prototypes.empty())
    {
        // Starts again from the beginning each time, because the delete may remove further
        // entries.
        auto first = m_prototypes.begin();
        spSceneNodePrototype* prototype = first->second;
        m_prototypes.erase(first);
        delete prototype;
    }
}

// spSceneNodeInstanceCullBehaviour

spSceneNodeCullBehaviour::CullResult spSceneNodeInstanceCullBehaviour::PostCull(CullResult result)
{
    // Draw culls the shared tree and returns Skip, Skip returns Skip without touching the tree,
    // and Drop stays Drop.
    if (result == CullResult_Draw && m_prototype != nullptr && m_prototype->GetRoot() != nullptr)
        m_prototype->GetRoot()->Cull();
    return result == CullResult_Drop ? CullResult_Drop : CullResult_Skip;
}

// spSceneNodeInstance

spSceneNodeInstance::spSceneNodeInstance(spSceneNodePrototype* prototype, uint32_t)
{
    if (prototype != nullptr)
        m_prototypeName = prototype->GetName();
    Attach(prototype);
}

spSceneNodeInstance::~spSceneNodeInstance()
{
    // The behaviour holds a bare pointer to the prototype, so it goes before the release that may
    // delete the prototype.
    SetCullBehaviour(nullptr, spSceneNodeBehaviourUsage_Owned);
    spSceneNodePrototype* prototype = m_prototype;
    m_prototype = nullptr;
    spReleasePrototype(prototype);
}

// Does not release a prototype held before; CloneData does that itself. Null only clears the
// pointer and leaves any cull behaviour in place.
void spSceneNodeInstance::Attach(spSceneNodePrototype* prototype)
{
    m_prototype = prototype;
    if (prototype == nullptr)
        return;
    prototype->AddReference();
    SetCullBehaviour(new spSceneNodeInstanceCullBehaviour(prototype), spSceneNodeBehaviourUsage_Owned);
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

spSceneNode* spSceneNodeInstance::GetPrototypeRootOf(const spSceneNode* node)
{
    const spSceneNodeInstance* instance = node != nullptr ? node->AsSceneNodeInstance() : nullptr;
    if (instance == nullptr)
        return nullptr;
    // The prototype's tree is not among the instance's children, so the base optimiser pass uses
    // this to reach it.
    const spSceneNodePrototype* prototype = instance->m_prototype;
    return prototype != nullptr ? prototype->GetRoot() : nullptr;
}

kswString spSceneNodeInstance::GetPrototypeKey(const kswString& sceneFileName, const kswString& prototypeName)
{
    // The last character of the simplified name is dropped unseen, then all after the last slash.
    // If Simplify gives "levels/a.stxt/", prototype "oak" gets the key "levels//oak". Lookups and
    // loads both use keys built here, so they agree.
    kswString folder = hrDirectory::Simplify(sceneFileName);
    if (!folder.empty())
        folder.pop_back();
    size_t slash = folder.rfind('/');
    if (slash == kswString::npos)
        return prototypeName;
    return folder.substr(0, slash + 1) + "/" + prototypeName;
}

void spSceneNodeInstance::TransformCoordinates(const mlTransform& transform)
{
    spSceneNode::TransformCoordinates(transform);
}

void spSceneNodeInstance::Validate(spSceneValidationInfo& info)
{
    spSceneNode::Validate(info);
}

void spSceneNodeInstance::Optimise(spSceneOptimiserInfo& info)
{
    if ((info.m_options & spSceneOptimiserInfo::UpdateBoundingVolumeTree) != 0)
    {
        // Without a prototype there is nothing to measure, so a unit volume at the origin stands
        // in.
        if (m_prototype == nullptr)
        {
            spBoundingVolume unit(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
            SetBoundingVolume(unit);
            SetBoundingVolumeTree(unit);
        }
        else if (spSceneNode* root = m_prototype->GetRoot())
        {
            spSceneOptimiser::Optimise(root,
                                       c_instanceVolumeOptions | (info.m_options & c_instanceVolumeCarried));
            // The root's tree volume is in the root's own space; the root's local transform brings
            // it into the instance's space.
            spBoundingVolume volume = root->GetBoundingVolumeTree();
            volume.Transform(root->GetLocalToParentTransformOrIdentity());
            SetBoundingVolume(volume);
            SetBoundingVolumeTree(volume);
        }
    }
    // The rest of the pass without the volume bits; siblings still see the caller's options.
    spSceneOptimiserInfo rest;
    // Both bits must go together. The base pass would replace the volumes set above if the update
    // bit stayed, and it raises a fatal error when the rebuild bit comes without the update bit.
    rest.m_options = info.m_options & ~(spSceneOptimiserInfo::UpdateBoundingVolumeTree |
                                        spSceneOptimiserInfo::RebuildBoundingVolumeTree);
    rest.m_description = info.m_description;
    spSceneNode::Optimise(rest);
    info.m_description = rest.m_description;
}

void spSceneNodeInstance::SerialiseData(hrSerialiser& s)
{
    bool reading = s.Input();
    spSerialiseVersion(s, c_version, spVersionCompatibility_AtMost);
    s.TextFormatting("Prototype\t");
    s.StringData(m_prototypeName);
    s.TextNewLine();
    // After a first load the count is 2, one for the archive and one from Attach; a second
    // instance finds the entry and makes it 3.
    if (reading && s.Good())
    {
        kswString key;
        spSceneNodePrototype* prototype = nullptr;
        if (IsSafePrototypeName(m_prototypeName))
        {
            key = GetPrototypeKey(s.FileName(), m_prototypeName);
            if (spPrototypeArchive* archive = spPrototypeArchive::GetCurrent())
            {
                prototype = archive->Find(key);
                if (prototype == nullptr)
                {
                    prototype = archive->LoadPrototype(key);
                    // The archive's reference.
                    if (prototype != nullptr)
                        prototype->AddReference();
                }
            }
        }
        else
            key = m_prototypeName;
        if (prototype != nullptr)
        {
            m_prototypeName = prototype->GetName();
            Attach(prototype);
        }
        else if (kswDamageIsFatal())
            KSW_FATAL("Spindle - FATAL ERROR -- Failed to load prototype %s\n", key.c_str());
        else
            s.SetGood(false);
    }
    s.TextNewLine();
    // A failed read stops before the base node record.
    if (reading && !s.Good())
        return;
    spSceneNode::SerialiseData(s);
}

void spSceneNodeInstance::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    auto* copy = static_cast<spSceneNodeInstance*>(destination);
    spSceneNodePrototype* old = copy->m_prototype;
    copy->m_prototypeName = m_prototypeName;
    // Attach installs a behaviour only for a non-null prototype, so the old one is cleared here.
    // The copy shares the prototype instead of cloning its tree, and its former prototype is
    // released last, once nothing in the copy points to it.
    copy->SetCullBehaviour(nullptr, spSceneNodeBehaviourUsage_Owned);
    copy->Attach(m_prototype);
    spReleasePrototype(old);
}
