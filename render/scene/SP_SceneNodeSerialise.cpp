// The scene-file frame of a node: its block, the base node record and its child blocks.
//
// Base node record:
//   version (int, 3; older data accepted) | transform record | attributes (unsigned, masked with
//   0xFFFF0800; data version 3 on) | node volume block | tree volume block (data version 2 on) |
//   child node blocks, each after a line break (not while a stream connection reads)

#include "render/scene/SP_SceneNode.h"

#include "render/device/SP_NameRegistry.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneSerialise.h"

#include "files/HR_Serialiser.h"
#include "support/ML_Transform.h"

namespace
{

constexpr int c_nodeVersion = 3;
constexpr uint32_t c_fileAttributes = 0xFFFF0800u;

} // namespace

void spSceneNode::Serialise(hrSerialiser& s)
{
    bool inConnection = spSceneNodeSerialisationState::isSceneStreamConnectionInProgress;
    kswString className = spSceneNodeFactory::FindTypeClassName(GetTypeInformation());
    if (s.Input())
    {
        kswString name;
        s.BeginBlock(className, &name);
        SetName(name.c_str());
        if (!s.Good())
            return;
    }
    else
    {
        kswString name = GetName();
        s.BeginBlock(className, &name);
    }
    SerialiseData(s);
    if (!inConnection)
        s.EndBlock(hrSerialiser::c_defaultComment);
}

void spSceneNode::SerialiseData(hrSerialiser& s)
{
    bool reading = s.Input();
    int version = spSerialiseVersion(s, c_nodeVersion, spVersionCompatibility_AtMost);

    mlTransform transform = GetLocalToParentTransformOrIdentity();
    spSerialiseTransform(s, transform);

    if (version >= 3)
    {
        unsigned attributes = m_attributes & c_fileAttributes;
        spSerialiseUnsignedInt(s, attributes, "attributes");
        if (reading)
            m_attributes = (m_attributes & ~c_fileAttributes) | (attributes & c_fileAttributes);
    }

    if ((spSceneManager::GetDefaultOptimisations() & spSceneManager::c_optionStripNames) != 0 &&
        !spNameRegistry::IsRegisteredName(spNameRegistry::Category_SceneNode, GetName()) &&
        !HasAttribute(spSceneNodeAttribute_KeepName))
        SetName(nullptr);
    SetLocalToParentTransform(transform);

    spBoundingVolume nodeVolume = m_nodeVolume;
    spBoundingVolume treeVolume = m_treeVolume;
    spSerialiseBoundingVolume(s, nodeVolume);
    if (version >= 2)
        spSerialiseBoundingVolume(s, treeVolume);
    m_nodeVolume = nodeVolume;
    m_treeVolume = treeVolume;

    // Nodes read are optimised by the scene manager's options; recursion and tree volumes wait for
    // the whole tree.
    uint32_t options =
        spSceneManager::GetDefaultOptimisations() &
        ~(spSceneOptimiserInfo::c_optionRecurse | spSceneOptimiserInfo::UpdateBoundingVolumeTree |
          spSceneOptimiserInfo::RebuildBoundingVolumeTree);
    if (reading && options != 0 && s.Good())
        spSceneOptimiser::Optimise(this, options);

    if (!reading)
    {
        for (spSceneNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        {
            s.TextNewLine();
            child->Serialise(s);
        }
        return;
    }
    if (spSceneNodeSerialisationState::isSceneStreamConnectionInProgress)
        return;
    // A stream that has failed reports the block ended, so the loop always stops.
    while (!s.BlockEnded())
    {
        s.TextNewLine();
        spSceneNode* child = spInternal_CreateSceneNodeFromSerialiser(s);
        if (child != nullptr)
            child->SetParent(this, c_last);
    }
}
