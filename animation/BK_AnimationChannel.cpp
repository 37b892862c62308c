/*
 * Implements the channels that drive a single node's translation, scale or visibility, and the
 * trigger channel that calls a handler at a set time. Factories link themselves into a list as
 * they are constructed, and GetNewChannel searches it by kind name, which Clone relies on.
 * CreateInstance binds a channel to a node of an actor and returns a record with the state of that
 * one use, so one channel can serve several actors. ResetNode restores the rest value and
 * ApplyToNode then works on top of it, so a reset has to precede each round of applies.
 */
#include "animation/BK_AnimationChannel.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationEffect.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationMaterial.h"
#include "animation/BK_AnimationRotation.h"
#include "animation/BK_AnimationShape.h"
#include "animation/BK_AnimationSplines.h"
#include "animation/BK_ChannelHelpers.h"
#include "animation/BK_SplineReduction.h"
#include "animation/BK_SplineTransforms.h"

#include "files/HR_Serialiser.h"
#include "support/ML_Transform.h"

#include <cmath>

// Set to null at compile time, before any constructor runs, so factories in other files can link
// themselves in whatever order the files are initialised.
bkAnimationChannelFactory* bkAnimationChannelFactory::s_firstFactory = nullptr;
bkAnimationTriggerHandlerRegistry* bkAnimationTrigger::s_handlerRegistry = nullptr;

namespace
{

const kswString c_translationName("bkAnimationTranslation");
const kswString c_scaleName("bkAnimationScale");
const kswString c_visibilityName("bkAnimationVisibility");
const kswString c_triggerName("bkAnimationTrigger");

using bkAnimationTranslationFactory = bkAnimationChannelKindFactory<bkAnimationTranslation>;
using bkAnimationScaleFactory = bkAnimationChannelKindFactory<bkAnimationScale>;
using bkAnimationVisibilityFactory = bkAnimationChannelKindFactory<bkAnimationVisibility>;
using bkAnimationTriggerFactory = bkAnimationChannelKindFactory<bkAnimationTrigger>;
// The name constants above have to stay ahead of these factories, since objects in one file are
// constructed in order of declaration.
const bkAnimationTranslationFactory bkAnimationTranslationFactoryInstance(c_translationName);
const bkAnimationScaleFactory bkAnimationScaleFactoryInstance(c_scaleName);
const bkAnimationVisibilityFactory bkAnimationVisibilityFactoryInstance(c_visibilityName);
const bkAnimationTriggerFactory bkAnimationTriggerFactoryInstance(c_triggerName);

int NameSize(const kswString& name)
{
    return static_cast<int>(name.size());
}

} // namespace

using namespace bkChannelHelpers;

// Pushes at the front, so the list runs from the newest factory to the oldest. If two share a kind
// name, GetNewChannel finds the one constructed last.
bkAnimationChannelFactory::bkAnimationChannelFactory() : m_next(s_firstFactory)
{
    s_firstFactory = this;
}

// Base.

void bkAnimationChannel::ResetNode(InstanceData*) {}

// A name of 5 characters gives 17. The overrides below do not call this version; they add the name
// size to a fixed part of their own.
int bkAnimationChannel::GetMemorySize() const
{
    return NameSize(m_name) + 12;
}

// Refusing null makes CreateInstance search for a node. A kind that accepts null is bound without
// one.
bool bkAnimationChannel::VerifyNode(const bkAnimationActorNodeData* nodeData) const
{
    return nodeData != nullptr;
}

void bkAnimationChannel::CloneData(bkAnimationChannel* target) const
{
    target->m_name = m_name;
    target->m_lodThreshold = m_lodThreshold;
}

bool bkAnimationChannel::Reduce(const bkAnimationStream_ReductionParameters&)
{
    return false;
}

// By default the current version is the sole one accepted; a kind that can still read older data
// has to override this and use the version passed to SerialiseData.
int bkAnimationChannel::GetOldestSupportedVersion() const
{
    return GetCodeVersion();
}

// Passing an existing record rebinds it instead of allocating. The key index is cleared because it
// belonged to the earlier use.
bkAnimationChannel::InstanceData* bkAnimationChannel::GetInstanceData(bkAnimationActorNodeData* nodeData,
                                                                      InstanceData* existing)
{
    InstanceData* record = existing != nullptr ? existing : new InstanceData;
    if (nodeData != nullptr)
        nodeData->m_channelFlags |= bkChannelFlag_Driven;
    record->m_nodeData = nodeData;
    record->m_keyIndexCache = 0;
    return record;
}

bool bkAnimationChannel::Serialise(hrSerialiser& s)
{
    kswString type = GetChannelType();
    s.BeginBlock(type, &m_name);
    int version = GetCodeVersion();
    s.TextFormatting("Version\t");
    s.Serialise(version);
    s.TextNewLine();
    // With code version 3 and oldest version 2, data of version 2 or 3 is read, while 1 and 4 are
    // refused.
    bool accepted = version <= GetCodeVersion() && version >= GetOldestSupportedVersion();
    if (!accepted)
    {
        bkAnimationManager::FileLoadError(
            kswFormatString("Version mismatch in bkAnimationChannel: %s (data == %i, code == %i)",
                            m_name.c_str(), version, GetCodeVersion()));
        // Skips the unread data, so the EndBlock shared by both paths finds the end of this block
        // and the next channel can still be read.
        s.SeekBlockEnd();
    }
    else
    {
        SerialiseData(s, version);
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    return accepted;
}

// Creating the copy from its own kind name gives CloneData a target of the same kind, which the
// overrides need for their unchecked casts. The result is null when no factory has that name.
bkAnimationChannel* bkAnimationChannel::Clone() const
{
    bkAnimationChannel* copy = GetNewChannel(GetChannelType());
    if (copy != nullptr)
        CloneData(copy);
    return copy;
}

bkAnimationChannel::InstanceData* bkAnimationChannel::CreateInstance(bkAnimationActor* actor)
{
    // Channels that need no node are bound here, before any name is compared.
    if (VerifyNode(nullptr))
        return GetInstanceData(nullptr, nullptr);
    for (int i = 0; i < actor->GetNodeCount(); ++i)
    {
        bkAnimationActorNodeData* record = actor->GetNodeData(i);
        // A node with the right name that VerifyNode refuses does not end the search; a later node
        // of the same name can still match.
        if (record->m_node->GetName() == m_name && VerifyNode(record))
            return GetInstanceData(record, nullptr);
    }
    return nullptr;
}

bkAnimationChannel* bkAnimationChannel::GetNewChannel(const kswString& kindName)
{
    for (bkAnimationChannelFactory* f = bkAnimationChannelFactory::GetFirst(); f != nullptr; f = f->GetNext())
    {
        if (f->GetChannelName() == kindName)
            return f->GetInstance();
    }
    return nullptr;
}

void bkAnimationChannel::Startup()
{
    delete new bkAnimationTranslation;
    delete new bkAnimationRotation;
    delete new bkAnimationMaterial;
    delete new bkAnimationShape;
    bkAnimationEffect::Startup();
}

void bkAnimationChannel::Shutdown() {}

// Translation.

bkAnimationTranslation::~bkAnimationTranslation()
{
    delete m_spline;
}

// Takes ownership of the spline and deletes the one held before, so the argument must not be the
// spline already set.
void bkAnimationTranslation::SetSpline(bkAnimationSpline<mlVector3D>* spline)
{
    delete m_spline;
    m_spline = spline;
}

float bkAnimationTranslation::GetLength() const
{
    return m_spline != nullptr ? m_spline->GetLength() : 0.0f;
}

void bkAnimationTranslation::ApplyToNode(InstanceData* instance, float time, float weight)
{
    if (m_spline == nullptr)
        return;
    mlVector3D value(0.0f, 0.0f, 0.0f);
    // The spline is shared by all records of this channel, so each record's key index is put in
    // before the lookup and taken back after it. Otherwise one actor's playback position would
    // serve as the starting point for another's.
    m_spline->SetKeyIndexCache(instance->m_keyIndexCache);
    m_spline->GetData(value, time, weight);
    instance->m_keyIndexCache = m_spline->GetKeyIndexCache();
    spSceneNode* node = instance->m_nodeData->m_node;
    mlVector3D current = node->GetPosition();
    // Adds to the position, so several channels build up on one node: a rest x of 2 and a value of
    // 3 give 5. Without the reset the offset would pile up from frame to frame.
    node->SetPosition(mlVector3D(current.x + value.x, current.y + value.y, current.z + value.z));
}

void bkAnimationTranslation::ResetNode(InstanceData* instance)
{
    instance->m_nodeData->ResetTranslation();
}

void bkAnimationTranslation::TransformCoordinates(const mlTransform& transform)
{
    TransformTranslationSpline(m_spline, transform);
}

int bkAnimationTranslation::GetMemorySize() const
{
    return NameSize(m_name) + 16 + (m_spline != nullptr ? m_spline->GetMemorySize() : 0);
}

const kswString& bkAnimationTranslation::GetChannelType() const
{
    return c_translationName;
}

void bkAnimationTranslation::CloneData(bkAnimationChannel* target) const
{
    bkAnimationChannel::CloneData(target);
    // The target gets its own copy of the spline, because both channels delete theirs.
    static_cast<bkAnimationTranslation*>(target)->SetSpline(CloneOf(m_spline));
}

bool bkAnimationTranslation::Reduce(const bkAnimationStream_ReductionParameters& parameters)
{
    if (m_spline == nullptr)
        return false;
    const float tolerance = parameters.m_translationTolerance;
    // Tested before the tolerance, so a spline without any offset is reported even at zero
    // tolerance. True means the channel has no effect within the tolerance; false covers both a
    // reduced spline and an untouched one.
    if (m_spline->IsIdentity(mlVector3D(0.0f, 0.0f, 0.0f), tolerance))
        return true;
    if (tolerance <= 0.0f)
        return false;
    // The address of m_spline is passed so that the reduction can put another spline in its place.
    if (parameters.m_linearOnly)
        ReduceToLinear(&m_spline, tolerance, c_bkReductionStep);
    else
        ReduceSpline(&m_spline, tolerance, c_bkReductionStep);
    return false;
}

void bkAnimationTranslation::SerialiseData(hrSerialiser& s, int)
{
    SerialiseSpline(s, m_spline);
}

bkAnimationChannel::InstanceData* bkAnimationTranslation::GetInstanceData(bkAnimationActorNodeData* nodeData,
                                                                          InstanceData* existing)
{
    // The node is needed here, unlike in the base version, which accepts null.
    nodeData->m_channelFlags |= bkChannelFlag_Translation;
    return bkAnimationChannel::GetInstanceData(nodeData, existing);
}

// Scale.

bkAnimationScale::~bkAnimationScale()
{
    delete m_spline;
}

// Same ownership rule as for the translation spline.
void bkAnimationScale::SetSpline(bkAnimationSpline<float>* spline)
{
    delete m_spline;
    m_spline = spline;
}

float bkAnimationScale::GetLength() const
{
    return m_spline != nullptr ? m_spline->GetLength() : 0.0f;
}

void bkAnimationScale::ApplyToNode(InstanceData* instance, float time, float weight)
{
    if (m_spline == nullptr)
        return;
    float s = 0.0f;
    m_spline->GetData(s, time);
    if (weight != 1.0f)
        s = 1.0f + (s - 1.0f) * weight;
    spSceneNode* node = instance->m_nodeData->m_node;
    // Multiplies the current scale, so a node at 2 with a factor of 1.25 ends at 2.5, and channels
    // applied one after another combine.
    node->SetScale(s * node->GetScale());
}

void bkAnimationScale::ResetNode(InstanceData* instance)
{
    instance->m_nodeData->ResetScale();
}

int bkAnimationScale::GetMemorySize() const
{
    return NameSize(m_name) + 16 + (m_spline != nullptr ? m_spline->GetMemorySize() : 0);
}

const kswString& bkAnimationScale::GetChannelType() const
{
    return c_scaleName;
}

void bkAnimationScale::CloneData(bkAnimationChannel* target) const
{
    bkAnimationChannel::CloneData(target);
    static_cast<bkAnimationScale*>(target)->SetSpline(CloneOf(m_spline));
}

bool bkAnimationScale::Reduce(const bkAnimationStream_ReductionParameters& parameters)
{
    if (m_spline == nullptr)
        return false;
    const float tolerance = parameters.m_scaleTolerance;
    // The neutral value is 1, not 0, since the scale is a factor.
    if (m_spline->IsIdentity(1.0f, tolerance))
        return true;
    if (tolerance > 0.0f)
        ReduceSpline(&m_spline, tolerance, c_bkReductionStep);
    return false;
}

void bkAnimationScale::SerialiseData(hrSerialiser& s, int)
{
    SerialiseSpline(s, m_spline);
}

bkAnimationChannel::InstanceData* bkAnimationScale::GetInstanceData(bkAnimationActorNodeData* nodeData,
                                                                    InstanceData* existing)
{
    nodeData->m_channelFlags |= bkChannelFlag_Scale;
    return bkAnimationChannel::GetInstanceData(nodeData, existing);
}

// Visibility.

namespace
{

// Selects the attribute that both ApplyToNode and ResetNode use, so the bit that is driven is also
// the one restored.
uint32_t VisibilityBit(bool hideTree)
{
    return hideTree ? 0x2u : 0x1u;
}

} // namespace

bkAnimationVisibility::~bkAnimationVisibility()
{
    delete m_spline;
}

void bkAnimationVisibility::SetSpline(bkAnimationSpline<float>* spline)
{
    delete m_spline;
    m_spline = spline;
}

float bkAnimationVisibility::GetLength() const
{
    return m_spline != nullptr ? m_spline->GetLength() : 0.0f;
}

void bkAnimationVisibility::ApplyToNode(InstanceData* instance, float time, float)
{
    if (m_spline == nullptr)
        return;
    float v = 0.0f;
    m_spline->GetData(v, time);
    // Overwrites the attribute and ignores the weight, so the channel applied last decides. A
    // value of exactly 0.5 clears the bit.
    instance->m_nodeData->m_node->SetAttribute(VisibilityBit(m_hideTree), v > 0.5f);
}

void bkAnimationVisibility::ResetNode(InstanceData* instance)
{
    const spSceneNode* rest = instance->m_nodeData->m_prototypeNode;
    // The rest transform holds no attributes, so without a prototype node the last applied state
    // stays.
    if (rest == nullptr)
        return;
    uint32_t bit = VisibilityBit(m_hideTree);
    instance->m_nodeData->m_node->SetAttribute(bit, rest->HasAttribute(bit));
}

int bkAnimationVisibility::GetMemorySize() const
{
    return NameSize(m_name) + 20 + (m_spline != nullptr ? m_spline->GetMemorySize() : 0);
}

const kswString& bkAnimationVisibility::GetChannelType() const
{
    return c_visibilityName;
}

void bkAnimationVisibility::CloneData(bkAnimationChannel* target) const
{
    bkAnimationChannel::CloneData(target);
    bkAnimationVisibility* copy = static_cast<bkAnimationVisibility*>(target);
    copy->m_hideTree = m_hideTree;
    copy->SetSpline(CloneOf(m_spline));
}

// The flag precedes the spline in the data; changing the order would make existing data
// unreadable.
void bkAnimationVisibility::SerialiseData(hrSerialiser& s, int)
{
    s.TextFormatting("hide Tree:\t");
    s.Serialise(m_hideTree);
    s.TextNewLine();
    SerialiseSpline(s, m_spline);
}

// Trigger.

void bkAnimationTrigger::ApplyToNode(InstanceData* instance, float time, float)
{
    TriggerInstanceData* record = static_cast<TriggerInstanceData*>(instance);
    float t = m_triggerTime;
    // Fires when the trigger time lies between the last and the current time, in either direction.
    // With t = 1.0, going from 0.9 to 1.1 fires and passes 0.1. Landing on exactly 1.0 does not
    // count as past it, so the next step forward fires.
    if ((record->m_lastTime > t) != (time > t) && m_handler != nullptr)
        m_handler->Trigger(m_userData, std::fabs(time - t));
    // Stored even when no handler is set, so a handler added later is not called for a time
    // already passed.
    record->m_lastTime = time;
}

int bkAnimationTrigger::GetMemorySize() const
{
    return NameSize(m_name) + 36;
}

const kswString& bkAnimationTrigger::GetChannelType() const
{
    return c_triggerName;
}

void bkAnimationTrigger::CloneData(bkAnimationChannel* target) const
{
    bkAnimationChannel::CloneData(target);
    bkAnimationTrigger* copy = static_cast<bkAnimationTrigger*>(target);
    copy->m_triggerTime = m_triggerTime;
    // The handler is shared between the copies; the channel does not delete it.
    copy->m_handler = m_handler;
    copy->m_userData = m_userData;
}

void bkAnimationTrigger::SerialiseData(hrSerialiser& s, int)
{
    s.TextFormatting("trigger time:\t");
    s.Serialise(m_triggerTime);
    s.TextNewLine();
    kswString className;
    // Without a handler an empty class name is written.
    if (!s.Input() && m_handler != nullptr)
        className = m_handler->GetName();
    s.TextFormatting("trigger class name:\t");
    s.StringData(className);
    s.TextNewLine();
    // The handler is looked up by name while loading, so s_handlerRegistry has to be set before
    // that; otherwise the trigger is left without a handler.
    if (s.Input())
        m_handler = s_handlerRegistry != nullptr ? s_handlerRegistry->FindHandler(className) : nullptr;
    s.TextFormatting("user data:\t");
    s.Serialise(m_userData);
    s.TextNewLine();
}

// An existing record has to be a TriggerInstanceData, as the cast is unchecked. The node is
// ignored, so no channel bits are set.
bkAnimationChannel::InstanceData* bkAnimationTrigger::GetInstanceData(bkAnimationActorNodeData*,
                                                                      InstanceData* existing)
{
    TriggerInstanceData* record =
        existing != nullptr ? static_cast<TriggerInstanceData*>(existing) : new TriggerInstanceData;
    record->m_nodeData = nullptr;
    record->m_keyIndexCache = 0;
    // Starting at 0 lets a trigger at time 0 fire on the first step to a positive time.
    record->m_lastTime = 0.0f;
    return record;
}
