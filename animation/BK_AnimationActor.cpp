/*
 * Builds a private copy of a prototype's model for each actor and poses that copy through the
 * actor's controllers. CreateFromPrototype clones the tree and makes one record per node;
 * RegisterAnimation then asks sources for controllers, which look up those records, so the model
 * has to come first. Cull raises m_lod when the actor is seen, and UpdateAnimation applies the
 * controllers and sets it back to -1, so the two meet through that one field. Actors read from a
 * scene hold just names until BuildEmbedded turns these into a model and controllers. A static
 * stack of prototypes stops builds that would recurse without end.
 */
#include "animation/BK_AnimationActor.h"

#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSource.h"
#include "animation/BK_AnimationSourceSet.h"

#include "files/HR_Serialiser.h"
#include "render/extras/mesh/SP_MeshPrimitives.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Matrix.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <cstring>

namespace
{

// Baking these into the model would move the rest pose the animation is keyed against.
constexpr uint32_t c_bakeOptions = 0x4 | 0x400000 | 0x800000;
// Passes that leave the actor's tree volume up to date.
constexpr uint32_t c_volumeOptions = 0x184008;
constexpr float c_degreesToRadians = 0.017453292f;

// Clears the bits in a copy, so the caller's own options stay as they were; the Optimise methods
// hand back just m_description.
spSceneOptimiserInfo WithoutBaking(const spSceneOptimiserInfo& info)
{
    spSceneOptimiserInfo copy = info;
    copy.m_options &= ~c_bakeOptions;
    return copy;
}

} // namespace

// Entries below s_buildDepth are live, the rest are stale. The stack is shared by all actors and
// has no lock, so builds have to stay on one thread.
const bkAnimationPrototype* bkAnimationActor::s_building[bkAnimationActor::c_maxBuildDepth];
int bkAnimationActor::s_buildDepth = 0;

// Prototype.

bkAnimationPrototype::~bkAnimationPrototype()
{
    bkAnimationManager::RemovePrototype(this);
}

void bkAnimationPrototype::Optimise(spSceneOptimiserInfo& info)
{
    spSceneOptimiserInfo copy = WithoutBaking(info);
    spSceneNode::Optimise(copy);
    info.m_description = copy.m_description;
}

// BuildEmbedded casts the returned node back to bkAnimationPrototype, so the object made here has
// to stay of that type.
spSceneNode* bkAnimationPrototypeMaker::CreateInstance()
{
    bkAnimationPrototype* prototype = new bkAnimationPrototype;
    prototype->SetAttribute(0x2, false);
    prototype->SetAttribute(spSceneNodeAttribute_KeepName, true);
    bkAnimationManager::AddPrototype(prototype);
    return prototype;
}

// Node records.

void bkAnimationActorNodeData::ResetScale()
{
    // The rest value is read from the prototype at each reset, not from a stored pose, so the
    // prototype's tree has to outlive the records that point into it.
    if (m_prototypeNode != nullptr)
        m_node->SetScale(m_prototypeNode->GetScale());
    else if (m_restTransform != nullptr)
        m_node->SetScale(m_restTransform->GetScale());
}

void bkAnimationActorNodeData::ResetRotation()
{
    if (m_prototypeNode != nullptr)
        m_node->SetOrientation(m_prototypeNode->GetOrientation());
    else if (m_restTransform != nullptr)
        m_node->SetOrientation(m_restTransform->GetRotation());
}

void bkAnimationActorNodeData::ResetTranslation()
{
    if (m_prototypeNode != nullptr)
        m_node->SetPosition(m_prototypeNode->GetPosition());
    else if (m_restTransform != nullptr)
        m_node->SetPosition(m_restTransform->GetTranslation());
}

// Actor.

bkAnimationActor::bkAnimationActor()
{
    Initialise();
}

bkAnimationActor::bkAnimationActor(const bkAnimationPrototype* prototype)
{
    Initialise();
    CreateFromPrototype(prototype);
}

bkAnimationActor::~bkAnimationActor()
{
    // Unregistered before anything is torn down, so the manager does not keep an actor whose
    // members are already gone.
    bkAnimationManager::RemoveActor(this);
    delete m_embedData;
    // Controllers keep pointers to node records and nodes, so they go before the model.
    DeleteControllers();
    DeleteModel();
}

// Overwrites the pointers without freeing them and registers the actor, so it suits a newly
// constructed actor, not one that is already built.
void bkAnimationActor::Initialise()
{
    m_prototype = nullptr;
    m_root = nullptr;
    m_controllerCount = 0;
    m_controllers = nullptr;
    m_controllerMapping = nullptr;
    m_nodeCount = 0;
    m_nodeData = nullptr;
    m_embedData = nullptr;
    // Starting at 1 instead of -1 makes the first UpdateAnimation apply a pose even when no cull
    // has run yet.
    m_lod = 1.0f;
    m_suspended = false;
    m_alwaysApply = false;
    bkAnimationManager::AddActor(this);
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

// Leaves null pointers and a zero count, so calling it again, as a rebuild followed by destruction
// does, is harmless.
void bkAnimationActor::DeleteControllers()
{
    for (int i = 0; i < m_controllerCount; ++i)
        delete m_controllers[i];
    delete[] m_controllers;
    delete[] m_controllerMapping;
    m_controllers = nullptr;
    m_controllerMapping = nullptr;
    m_controllerCount = 0;
}

void bkAnimationActor::DeleteModel()
{
    // The rest transforms belong to the records. The nodes go with m_root below, and the prototype
    // nodes stay with the prototype.
    for (int i = 0; i < m_nodeCount; ++i)
        delete m_nodeData[i].m_restTransform;
    delete[] m_nodeData;
    m_nodeData = nullptr;
    m_nodeCount = 0;
    delete m_root;
    m_root = nullptr;
}

// Re-entered for actors inside the model, because cloning them builds their own trees. A null
// prototype leaves the actor without model, nodes or controllers and keeps its name.
void bkAnimationActor::CreateFromPrototype(const bkAnimationPrototype* prototype)
{
    // A second build replaces the first: its controllers were bound to the old nodes.
    DeleteControllers();
    DeleteModel();
    m_prototype = prototype;
    if (prototype == nullptr)
        return;
    spSceneNode* model = prototype->GetFirstChild();
    // A model may hold actors, whose copies build their own models: a prototype already being
    // copied further up, or nesting past the limit, would never end.
    bool nested = s_buildDepth == c_maxBuildDepth;
    // If A holds an actor of B and B holds an actor of A, the first call pushes A, the second
    // pushes B, and the third finds A at index 0 and stops. At depth 8 the push below is skipped,
    // so s_building is not written past its end.
    for (int i = 0; i < s_buildDepth && !nested; ++i)
        nested = s_building[i] == prototype;
    if (nested)
    {
        bkAnimationManager::FileLoadError(
            kswFormatString("Actor %s cannot be built inside prototype %s", GetName(), prototype->GetName()));
        // A refused actor still receives its name and tree volume further down; it just has no
        // nodes.
        model = nullptr;
    }
    if (model != nullptr)
    {
        s_building[s_buildDepth++] = prototype;
        m_root = model->CloneTree();
        // Popped as soon as the copy is made, so two sibling actors of the same prototype are not
        // taken for nesting.
        --s_buildDepth;
        if (m_root != nullptr)
            m_root->SetParent(this, c_first);
    }

    if (m_root != nullptr)
    {
        for (spSceneNode* n = m_root; n != nullptr; n = spSceneUtil::GetNextInTreeTraversal(m_root, n))
            ++m_nodeCount;
        // The trailing parentheses zero the records. DeleteModel deletes m_restTransform
        // unconditionally and the resets test the pointers, so they must not start out undefined.
        m_nodeData = new bkAnimationActorNodeData[m_nodeCount]();
        int i = 0;
        for (spSceneNode* n = m_root; n != nullptr; n = spSceneUtil::GetNextInTreeTraversal(m_root, n))
            m_nodeData[i++].m_node = n;
        i = 0;
        // Both trees are walked in the same order, so record i pairs the i-th copied node with the
        // i-th original. The bound stops a longer model from running past the records; with a
        // shorter one, the records left over keep a null m_prototypeNode.
        for (spSceneNode* n = model; n != nullptr && i < m_nodeCount;
             n = spSceneUtil::GetNextInTreeTraversal(model, n))
            m_nodeData[i++].m_prototypeNode = n;
    }

    // The records already hold node pointers here, so a pass enabled in these options must not
    // delete or replace nodes.
    spSceneOptimiser::Optimise(this, spSceneOptimiserInfo::c_optionRecurse);

    const char* name = prototype->GetName();
    const char* underscore = std::strchr(name, '_');
    // "AnimProto_Big_Guard" has its first underscore at offset 9 after the exact prefix, so the
    // actor becomes "Big_Guard". "Animation_Guard" also has it at 9 but fails the comparison and
    // is kept whole.
    if (underscore != nullptr && underscore - name == 9 && std::strncmp(name, "AnimProto", 9) == 0)
        SetName(underscore + 1);
    else
        SetName(name);
    SetBoundingVolumeTree(prototype->GetBoundingVolumeTree());
}

// Going from 3 controllers to 5 leaves slots 3 and 4 null. Sorting, updating and lookup by name
// dereference each slot unchecked, so the caller has to fill them first.
void bkAnimationActor::ResizeControllerArray(int n)
{
    if (n < 0)
        n = 0;
    bkAnimationController** controllers = new bkAnimationController*[n]();
    for (int i = 0; i < m_controllerCount; ++i)
    {
        if (i < n)
            controllers[i] = m_controllers[i];
        else
            delete m_controllers[i];
    }
    delete[] m_controllers;
    delete[] m_controllerMapping;
    m_controllers = controllers;
    m_controllerCount = n;
    // Any earlier priority order is lost here, which is why both RegisterAnimation methods sort
    // again afterwards.
    m_controllerMapping = new int[n];
    for (int i = 0; i < n; ++i)
        m_controllerMapping[i] = i;
}

void bkAnimationActor::RegisterAnimation(bkAnimationSourceSet* set)
{
    if (set == nullptr)
        return;
    // The new controllers are made before the array grows, so no sort ever meets an empty slot.
    int count = set->GetAnimationSourceCount();
    bkAnimationController** made = new bkAnimationController*[count];
    int madeCount = 0;
    for (int i = 0; i < count; ++i)
    {
        bkAnimationSource* source = set->GetAnimationSource(i);
        bkAnimationController* controller = source != nullptr ? source->GetController(this) : nullptr;
        if (controller != nullptr)
            made[madeCount++] = controller;
    }
    // Read before the resize, which changes m_controllerCount; the new controllers start at this
    // index.
    int c = m_controllerCount;
    ResizeControllerArray(c + madeCount);
    for (int i = 0; i < madeCount; ++i)
        m_controllers[c + i] = made[i];
    delete[] made;
    SortControllerMapping();
}

bkAnimationController* bkAnimationActor::RegisterAnimation(bkAnimationSource* source)
{
    bkAnimationController* controller = source != nullptr ? source->GetController(this) : nullptr;
    if (controller == nullptr)
        return nullptr;
    // The slot is filled between the resize and the sort because the sort reads the priority of
    // each controller.
    ResizeControllerArray(m_controllerCount + 1);
    m_controllers[m_controllerCount - 1] = controller;
    SortControllerMapping();
    return controller;
}

bkAnimationController* bkAnimationActor::GetController(kswString name) const
{
    for (int i = 0; i < m_controllerCount; ++i)
    {
        if (m_controllers[i]->GetName() == name)
            return m_controllers[i];
    }
    return nullptr;
}

bkAnimationController* bkAnimationActor::GetController(int index) const
{
    return index >= 0 && index < m_controllerCount ? m_controllers[index] : nullptr;
}

// Bubble sort on the mapping alone; m_controllers keeps its registration order. Priorities 2, 1, 1
// turn the mapping 0, 1, 2 into 1, 0, 2 and then 1, 2, 0. The strict comparison leaves equal
// priorities in their current order.
void bkAnimationActor::SortControllerMapping()
{
    for (int pass = 0; pass < m_controllerCount - 1; ++pass)
    {
        for (int i = 0; i + 1 < m_controllerCount; ++i)
        {
            int& a = m_controllerMapping[i];
            int& b = m_controllerMapping[i + 1];
            if (m_controllers[a]->GetPriority() > m_controllers[b]->GetPriority())
            {
                int t = a;
                a = b;
                b = t;
            }
        }
    }
}

namespace
{

bool HasName(const bkAnimationActorNodeData& record, const kswString& name)
{
    const char* own = record.m_node->GetName();
    // Comparing lengths first keeps "Arm" from matching "Arm_L" and bounds the memcmp to both
    // strings.
    return std::strlen(own) == name.size() && std::memcmp(own, name.data(), name.size()) == 0;
}

} // namespace

// The returned record lives in m_nodeData, so the pointer is valid until the model is rebuilt or
// deleted.
bkAnimationActorNodeData* bkAnimationActor::GetNodeData(const kswString& name) const
{
    for (int i = 0; i < m_nodeCount; ++i)
    {
        if (HasName(m_nodeData[i], name))
            return &m_nodeData[i];
    }
    return nullptr;
}

// With the name at indices 2 and 7, this gives record 7 where GetNodeData gives record 2.
bkAnimationActorNodeData* bkAnimationActor::GetLastNodeData(const kswString& name) const
{
    for (int i = m_nodeCount - 1; i >= 0; --i)
    {
        if (HasName(m_nodeData[i], name))
            return &m_nodeData[i];
    }
    return nullptr;
}

bkAnimationActorNodeData* bkAnimationActor::GetNodeData(int index) const
{
    return index >= 0 && index < m_nodeCount ? &m_nodeData[index] : nullptr;
}

spSceneNode* bkAnimationActor::GetNode(int index) const
{
    return index >= 0 && index < m_nodeCount ? m_nodeData[index].m_node : nullptr;
}

void bkAnimationActor::UpdateAnimation(float dt)
{
    if (m_suspended)
        return;
    // All resets are finished before the first Apply below. Controllers add to the pose they find,
    // so a reset between two applies would wipe the work of the earlier one. Time advances here
    // even for an actor that is not seen.
    for (int i = 0; i < m_controllerCount; ++i)
    {
        bkAnimationController* controller = m_controllers[m_controllerMapping[i]];
        controller->Update(dt);
        controller->Reset();
    }
    if (m_alwaysApply)
        m_lod = 1.0f;
    if (m_lod == -1.0f)
        return;
    for (int i = 0; i < m_controllerCount; ++i)
        m_controllers[m_controllerMapping[i]]->Apply();
    // Marks the actor as not seen until a later cull raises the value again.
    m_lod = -1.0f;
}

void bkAnimationActor::BuildEmbedded()
{
    // The record is deleted at the end, so a second call stops here.
    if (m_embedData == nullptr)
        return;
    const EmbedData& embed = *m_embedData;
    const bkAnimationPrototype* prototype = bkAnimationManager::FindPrototype(embed.m_prototypeName);
    if (prototype == nullptr)
    {
        bkAnimationManager::FileLoadError(kswFormatString("Embedded actor %s could not find prototype %s\n",
                                                          GetName(), embed.m_prototypeName.c_str()));
        // The placeholder stands in for the missing model; a later actor of that name finds it.
        spSceneNode* placeholder = bkAnimationPrototypeMaker::CreateInstance();
        placeholder->SetName(embed.m_prototypeName.c_str());
        // A unit cube shows where the model should be.
        if (spMeshSurface* cube = spxMeshPrimitives::CreateCube(1.0f, 69))
            cube->SetParent(placeholder);
        // The static type is the base node, but the maker creates a bkAnimationPrototype, which
        // makes the cast valid.
        prototype = static_cast<bkAnimationPrototype*>(placeholder);
    }
    // Has to come before registration: it deletes existing controllers, and new ones look up their
    // nodes when they are created.
    CreateFromPrototype(prototype);

    bkAnimationSourceSet* set = bkAnimationManager::FindSourceSet(embed.m_sourceSetName);
    if (set != nullptr)
        RegisterAnimation(set);
    else
        bkAnimationManager::FileLoadError(kswFormatString("Embedded actor %s could not find source set %s\n",
                                                          GetName(), embed.m_sourceSetName.c_str()));

    // The build left no controllers, so a missing source set also ends in the missing source
    // report below.
    bkAnimationController* controller = GetController(embed.m_sourceName);
    if (controller != nullptr)
    {
        controller->SetPlaying(true);
        controller->SetTime(embed.m_startTime);
    }
    else
    {
        bkAnimationManager::FileLoadError(kswFormatString("Embedded actor %s could not find source %s\n",
                                                          GetName(), embed.m_sourceName.c_str()));
    }
    delete m_embedData;
    m_embedData = nullptr;
}

void bkAnimationActor::Cull()
{
    spSceneTraversalInfo* info = spSceneTraversalInfo::GetTraversalInfo();
    if (info == nullptr)
        return;
    const spDisplayList* list = info->GetDisplayList(0);
    // The base cull gives no result, so growth of the first list is what tells that the actor or
    // something below it was listed.
    int before = list != nullptr ? list->GetNodeCount() : 0;
    spSceneNode::Cull();
    if (list == nullptr || list->GetNodeCount() == before)
        return;
    // The top of the stack maps the actor's parent space to the camera.
    mlVector3D p = (info->m_matrixStackTop - 1)->TransformPoint(GetPosition());
    // The actor's origin lies at or behind the camera plane although part of it was listed. Full
    // detail is taken, and the division below does not see a zero or negative depth.
    if (p.z <= 0.0f)
    {
        m_lod = 1.0f;
        return;
    }
    // The camera of the display being rendered; a walk outside a display uses its own camera.
    const spSceneDisplay* display = spGetSceneDisplay();
    const spCamera* camera =
        display != nullptr && display->GetCamera() != nullptr ? display->GetCamera() : info->m_camera;
    // Half the height or width of the view at the actor's depth. With a 90 degree field of view
    // and depth 10 it is 10, so a radius of 2 gives a level of 0.2.
    float halfExtent = p.z * std::tan(0.5f * camera->GetFieldOfView() * c_degreesToRadians);
    float lod = GetBoundingVolumeTree().GetSphereRadius() / halfExtent;
    // Keeps the largest value over several views: from -1, views giving 0.2 and then 0.1 leave
    // 0.2.
    if (lod > m_lod)
        m_lod = lod;
}

void bkAnimationActor::Optimise(spSceneOptimiserInfo& info)
{
    // Bits 0x400000 and 0x800000 are cleared just when 0x4 is set too; without 0x4 the options
    // pass unchanged.
    spSceneOptimiserInfo copy = (info.m_options & 0x4) != 0 ? WithoutBaking(info) : info;
    spSceneNode::Optimise(copy);
    // No volume bit is among the cleared bits, so testing the copy gives the same answer as
    // testing the caller's info.
    if ((copy.m_options & c_volumeOptions) != 0)
        SetBoundingVolume(GetBoundingVolumeTree());
    info.m_description = copy.m_description;
}

int bkAnimationActor::GetCodeVersion() const
{
    return c_codeVersion;
}

void bkAnimationActor::SerialiseData(hrSerialiser& s)
{
    bool reading = s.Input();
    int version = GetCodeVersion();
    s.TextFormatting("Version\t");
    s.Serialise(version);
    s.TextNewLine();
    // Older versions are let through and read with the same layout. A refused block leaves
    // m_embedData as it was.
    if (reading && version > GetCodeVersion())
    {
        bkAnimationManager::FileLoadError(
            kswFormatString("Version mismatch in bkAnimationActor: %s (data == %i, code == %i)", GetName(),
                            version, GetCodeVersion()));
        s.SeekBlockEnd();
        return;
    }

    // Writing an actor without a record writes a stand-in and leaves the actor as it was.
    EmbedData written;
    written.m_prototypeName = "No embed Data";
    EmbedData* embed = m_embedData;
    if (reading)
    {
        // Reading just replaces the record. No model is built here; that waits for BuildEmbedded.
        delete m_embedData;
        m_embedData = new EmbedData;
        embed = m_embedData;
    }
    else if (embed == nullptr)
    {
        embed = &written;
    }
    s.TextFormatting("Prototype Name\t");
    s.StringData(embed->m_prototypeName);
    s.TextNewLine();
    s.TextFormatting("SourceSet Name\t");
    s.StringData(embed->m_sourceSetName);
    s.TextNewLine();
    s.TextFormatting("Source Name\t");
    s.StringData(embed->m_sourceName);
    s.TextNewLine();
    s.TextFormatting("Source Name\t");
    s.Serialise(embed->m_startTime);
    s.TextNewLine();

    // The copied model is not part of the file: the node's own data is handled without it and
    // without the other children, which go back in their order afterwards.
    spSceneNode* root = m_root;
    if (root != nullptr)
        root->SetParent(nullptr);
    spSceneNode* holder = new spSceneNode;
    // Taking the first child and appending it to the holder keeps the order, and the loop after
    // the base call restores it the same way.
    while (GetFirstChild() != nullptr)
        GetFirstChild()->SetParent(holder, c_last);
    spSceneNode::SerialiseData(s);
    while (holder->GetFirstChild() != nullptr)
        holder->GetFirstChild()->SetParent(this, c_last);
    // The holder is empty by now, so no child goes with it.
    delete holder;
    // Back in first place, where CreateFromPrototype put it.
    if (root != nullptr)
        root->SetParent(this, c_first);
}

void bkAnimationActor::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    // The destination has to be a bkAnimationActor; the cast does not check.
    bkAnimationActor* target = static_cast<bkAnimationActor*>(destination);
    // The build also sets the target's name and tree volume from the prototype, replacing what the
    // base step left there.
    if (m_prototype != nullptr)
        target->CreateFromPrototype(m_prototype);
    if (m_embedData != nullptr)
    {
        delete target->m_embedData;
        target->m_embedData = new EmbedData(*m_embedData);
    }
    target->m_lod = m_lod;
    target->m_suspended = m_suspended;
}

spSceneNode* bkAnimationActorMaker::CreateInstance()
{
    return new bkAnimationActor;
}
