/*
 * Drives one effect of an actor's effect group from splines, in rounds of one reset followed by
 * applications. VerifyNode admits a node only when the actor's group and the prototype's both hold
 * a suitable effect, and LiveEffect and RestEffect then fetch that pair on each call. ResetNode
 * copies rest values to the live effect; ApplyToNode builds on what is there, so position, radius
 * and colour accumulate until the next reset. The emitter kinds reuse ApplyEffect and
 * SerialiseEffectData and add splines of their own.
 */
#include "animation/BK_AnimationEffect.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_ChannelHelpers.h"
#include "animation/BK_SplineReduction.h"
#include "animation/BK_SplineTransforms.h"

#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_ParticleEmitterBallistic.h"

using namespace bkChannelHelpers;

namespace
{

const kswString c_effectName("bkAnimationEffect");
const kswString c_emitterName("bkAnimationEmitter");
const kswString c_ballisticName("bkAnimationEmitterBallistic");

// Objects in one source file are initialised in order of definition, so the names above have to
// stay ahead of the factories constructed from them.
const bkAnimationChannelKindFactory<bkAnimationEffect> bkAnimationEffectFactoryInstance(c_effectName);
const bkAnimationChannelKindFactory<bkAnimationEmitter> bkAnimationEmitterFactoryInstance(c_emitterName);
const bkAnimationChannelKindFactory<bkAnimationEmitterBallistic>
    bkAnimationEmitterBallisticFactoryInstance(c_ballisticName);

// Null covers no node, a node that is not an effect group, and an index outside the group. With
// three effects, 0 to 2 are looked up while -1 and 3 give null.
spxEffectBase* EffectAt(const spSceneNode* node, int index)
{
    if (node == nullptr || !(node->GetTypeInformation() == spxEffectGroup::GetStaticTypeInformation()))
        return nullptr;
    const spxEffectGroup* group = static_cast<const spxEffectGroup*>(node);
    return index >= 0 && index < group->GetEffectCount() ? group->GetEffect(index) : nullptr;
}

// One spline of an effect kind: skipped when absent or when its tolerance switches it off.
template <typename T>
void ReduceOne(bkAnimationSpline<T>*& spline, float tolerance, bool linearOnly)
{
    if (spline == nullptr || tolerance <= 0.0f)
        return;
    if (linearOnly)
        ReduceToLinear(&spline, tolerance, c_bkReductionStep);
    else
        ReduceSpline(&spline, tolerance, c_bkReductionStep);
}

// The visibility is reduced within this whatever the parameters hold.
constexpr float c_visibilityTolerance = 0.1f;

mlVector3D Add(const mlVector3D& a, const mlVector3D& b)
{
    return mlVector3D(a.x + b.x, a.y + b.y, a.z + b.z);
}

} // namespace

// Effect.

void bkAnimationEffect::Startup() {}

bkAnimationEffect::~bkAnimationEffect()
{
    // Initialise is not virtual and touches only this class's members, so it can run here after
    // the derived destructors have deleted their own splines.
    Initialise();
}

// Deletes the four splines through Replace. m_visibility is left alone; ResetNode gives it a
// starting value whenever there is a visibility spline.
void bkAnimationEffect::Initialise()
{
    m_effectIndex = 0;
    Replace(m_positionSpline, static_cast<bkAnimationSpline<mlVector3D>*>(nullptr));
    Replace(m_radiusSpline, static_cast<bkAnimationSpline<float>*>(nullptr));
    Replace(m_colorSpline, static_cast<bkAnimationSpline<mlVector3D>*>(nullptr));
    Replace(m_visibilitySpline, static_cast<bkAnimationSpline<float>*>(nullptr));
}

void bkAnimationEffect::SetPositionSpline(bkAnimationSpline<mlVector3D>* spline)
{
    Replace(m_positionSpline, spline);
}

void bkAnimationEffect::SetRadiusSpline(bkAnimationSpline<float>* spline)
{
    Replace(m_radiusSpline, spline);
}

void bkAnimationEffect::SetColorSpline(bkAnimationSpline<mlVector3D>* spline)
{
    Replace(m_colorSpline, spline);
}

void bkAnimationEffect::SetVisibilitySpline(bkAnimationSpline<float>* spline)
{
    Replace(m_visibilitySpline, spline);
}

float bkAnimationEffect::GetLength() const
{
    float length = LongerOf(0.0f, m_positionSpline);
    length = LongerOf(length, m_radiusSpline);
    length = LongerOf(length, m_colorSpline);
    return LongerOf(length, m_visibilitySpline);
}

// Hook for the derived kinds, called by VerifyNode on the live and the rest effect. The emitter
// code later uses AsParticleEmitter and AsBallisticEmitter without testing for null, relying on
// what was admitted here.
bool bkAnimationEffect::DrivesEffect(spxEffectBase* effect) const
{
    return effect != nullptr;
}

bool bkAnimationEffect::VerifyNode(const bkAnimationActorNodeData* nodeData) const
{
    return nodeData != nullptr && DrivesEffect(EffectAt(nodeData->m_node, m_effectIndex)) &&
           DrivesEffect(EffectAt(nodeData->m_prototypeNode, m_effectIndex));
}

spxEffectBase* bkAnimationEffect::LiveEffect(const InstanceData* instance) const
{
    return EffectAt(instance->m_nodeData->m_node, m_effectIndex);
}

spxEffectBase* bkAnimationEffect::RestEffect(const InstanceData* instance) const
{
    return EffectAt(instance->m_nodeData->m_prototypeNode, m_effectIndex);
}

// Writes back only the properties that have a spline, leaving alone those the channel does not
// animate. Without a reset before each round the applications would pile up: a factor of 2 on a
// radius of 3 gives 6, then 12.
void bkAnimationEffect::ResetNode(InstanceData* instance)
{
    spxEffectBase* live = LiveEffect(instance);
    spxEffectBase* rest = RestEffect(instance);
    if (live == nullptr || rest == nullptr)
        return;
    if (m_positionSpline != nullptr)
        live->SetPosition(rest->GetPosition());
    if (m_radiusSpline != nullptr)
        live->SetRadius(rest->GetRadius());
    if (m_colorSpline != nullptr)
        live->SetColor(rest->GetColor());
    if (m_visibilitySpline != nullptr)
    {
        m_visibility = rest->IsDisabled() ? 0.0f : 1.0f;
        live->SetDisabled(rest->IsDisabled());
    }
}

void bkAnimationEffect::ApplyEffect(InstanceData* instance, float time, float weight)
{
    spxEffectBase* live = LiveEffect(instance);
    spxEffectBase* rest = RestEffect(instance);
    if (live == nullptr || rest == nullptr)
        return;
    if (m_positionSpline != nullptr)
    {
        mlVector3D p(0.0f, 0.0f, 0.0f);
        m_positionSpline->GetData(p, time, weight);
        live->SetPosition(Add(live->GetPosition(), p));
    }
    if (m_radiusSpline != nullptr)
    {
        float r = 0.0f;
        m_radiusSpline->GetData(r, time);
        // The weight fades the factor towards 1, not 0, so weight 0 leaves the radius unchanged. A
        // factor of 3 at weight 0.5 becomes 1 + 2 * 0.5 = 2.
        if (weight != 1.0f)
            r = 1.0f + (r - 1.0f) * weight;
        live->SetRadius(r * live->GetRadius());
    }
    if (m_colorSpline != nullptr)
    {
        mlVector3D c(0.0f, 0.0f, 0.0f);
        m_colorSpline->GetData(c, time);
        const spColor& was = live->GetColor();
        const spColor& base = rest->GetColor();
        // The spline holds an absolute colour, of which only the difference from the rest colour
        // is added. With rest 0.5 and two channels giving 0.7 and 0.6, a component goes from 0.5
        // to 0.7 to 0.8.
        live->SetColor(spColor(Unit(c.x - base.r + was.r), Unit(c.y - base.g + was.g),
                               Unit(c.z - base.b + was.b), 1.0f));
    }
    if (m_visibilitySpline != nullptr)
    {
        float v = 0.0f;
        m_visibilitySpline->GetData(v, time);
        // Summed as a number because the disabled flag holds only yes or no. For an effect shown
        // at rest, applying 0.7 twice gives 1 - 0.3 - 0.3 = 0.4 and hides it, though one
        // application alone would not. A sum of exactly 0.5 hides it too.
        m_visibility += v - (rest->IsDisabled() ? 0.0f : 1.0f);
        live->SetDisabled(m_visibility <= 0.5f);
    }
}

void bkAnimationEffect::ApplyToNode(InstanceData* instance, float time, float weight)
{
    ApplyEffect(instance, time, weight);
}

// Position is the only spline here tied to a coordinate system: radius is a factor, and colour and
// visibility have no direction.
void bkAnimationEffect::TransformCoordinates(const mlTransform& transform)
{
    TransformTranslationSpline(m_positionSpline, transform);
}

const kswString& bkAnimationEffect::GetChannelType() const
{
    return c_effectName;
}

// The target must already be of this kind, as the cast is unchecked. Splines are cloned, not
// shared, because each channel deletes its own. The visibility sum is working state and is not
// copied.
void bkAnimationEffect::CloneData(bkAnimationChannel* target) const
{
    bkAnimationChannel::CloneData(target);
    bkAnimationEffect* copy = static_cast<bkAnimationEffect*>(target);
    copy->m_effectIndex = m_effectIndex;
    copy->SetPositionSpline(CloneOf(m_positionSpline));
    copy->SetRadiusSpline(CloneOf(m_radiusSpline));
    copy->SetColorSpline(CloneOf(m_colorSpline));
    copy->SetVisibilitySpline(CloneOf(m_visibilitySpline));
}

// The radius goes by the scale tolerance because it is a factor. A tolerance of zero or less
// leaves its spline untouched; the visibility's constant is never that low.
bool bkAnimationEffect::Reduce(const bkAnimationStream_ReductionParameters& parameters)
{
    const bool linear = parameters.m_linearOnly;
    ReduceOne(m_positionSpline, parameters.m_translationTolerance, linear);
    ReduceOne(m_radiusSpline, parameters.m_scaleTolerance, linear);
    ReduceOne(m_colorSpline, parameters.m_colorTolerance, linear);
    ReduceOne(m_visibilitySpline, c_visibilityTolerance, linear);
    return false;
}

// The order and the labels, including the spelling "visibilty", make up the data layout, so
// changing either changes the format. The emitter kinds call this first and put their own entries
// after it.
void bkAnimationEffect::SerialiseEffectData(hrSerialiser& s)
{
    s.TextFormatting("effect Index: ");
    s.Serialise(m_effectIndex);
    s.TextNewLine();
    SerialiseFlaggedSpline(s, "has position spline: ", m_positionSpline);
    SerialiseFlaggedSpline(s, "has radius spline: ", m_radiusSpline);
    SerialiseFlaggedSpline(s, "has color spline: ", m_colorSpline);
    SerialiseFlaggedSpline(s, "has visibilty spline: ", m_visibilitySpline);
}

void bkAnimationEffect::SerialiseData(hrSerialiser& s, int)
{
    SerialiseEffectData(s);
}

// Emitter.

bkAnimationEmitter::~bkAnimationEmitter()
{
    delete m_releaseVelocitySpline;
}

void bkAnimationEmitter::SetReleaseVelocitySpline(bkAnimationSpline<mlVector3D>* spline)
{
    Replace(m_releaseVelocitySpline, spline);
}

bool bkAnimationEmitter::DrivesEffect(spxEffectBase* effect) const
{
    return effect != nullptr && effect->AsParticleEmitter() != nullptr;
}

float bkAnimationEmitter::GetLength() const
{
    return LongerOf(bkAnimationEffect::GetLength(), m_releaseVelocitySpline);
}

// Sets the velocity outright and keeps nothing of the previous value, so the last channel applied
// to an emitter decides it.
void bkAnimationEmitter::ApplyReleaseVelocity(InstanceData* instance, float time, float weight)
{
    spxEffectBase* live = LiveEffect(instance);
    if (m_releaseVelocitySpline == nullptr || live == nullptr)
        return;
    mlVector3D v(0.0f, 0.0f, 0.0f);
    m_releaseVelocitySpline->GetData(v, time, weight);
    live->AsParticleEmitter()->SetReleaseVelocity(v);
}

void bkAnimationEmitter::ApplyToNode(InstanceData* instance, float time, float weight)
{
    ApplyEffect(instance, time, weight);
    ApplyReleaseVelocity(instance, time, weight);
}

void bkAnimationEmitter::ResetNode(InstanceData* instance)
{
    bkAnimationEffect::ResetNode(instance);
    spxEffectBase* live = LiveEffect(instance);
    spxEffectBase* rest = RestEffect(instance);
    if (m_releaseVelocitySpline != nullptr && live != nullptr && rest != nullptr)
        live->AsParticleEmitter()->SetReleaseVelocity(rest->AsParticleEmitter()->GetReleaseVelocity());
}

void bkAnimationEmitter::TransformCoordinates(const mlTransform& transform)
{
    bkAnimationEffect::TransformCoordinates(transform);
    // A velocity is a direction with a size, not a place, hence the rotation helper where the
    // position uses the translation one.
    TransformRotationSpline(m_releaseVelocitySpline, transform);
}

const kswString& bkAnimationEmitter::GetChannelType() const
{
    return c_emitterName;
}

void bkAnimationEmitter::CloneData(bkAnimationChannel* target) const
{
    bkAnimationEffect::CloneData(target);
    static_cast<bkAnimationEmitter*>(target)->SetReleaseVelocitySpline(CloneOf(m_releaseVelocitySpline));
}

// Handles the emitter's own spline only; the base version is not called, so the inherited splines
// stay as they are.
bool bkAnimationEmitter::Reduce(const bkAnimationStream_ReductionParameters& parameters)
{
    ReduceOne(m_releaseVelocitySpline, parameters.m_translationTolerance, parameters.m_linearOnly);
    return false;
}

void bkAnimationEmitter::SerialiseData(hrSerialiser& s, int)
{
    SerialiseEffectData(s);
    SerialiseFlaggedSpline(s, "has release velocity spline: ", m_releaseVelocitySpline);
}

// Ballistic emitter.

bkAnimationEmitterBallistic::~bkAnimationEmitterBallistic()
{
    delete m_releaseVelocitySpreadSpline;
    delete m_accelerationSpline;
}

void bkAnimationEmitterBallistic::SetReleaseVelocitySpreadSpline(bkAnimationSpline<float>* spline)
{
    Replace(m_releaseVelocitySpreadSpline, spline);
}

void bkAnimationEmitterBallistic::SetAccelerationSpline(bkAnimationSpline<mlVector3D>* spline)
{
    Replace(m_accelerationSpline, spline);
}

// Asks only for a ballistic emitter, yet ApplyReleaseVelocity and SwitchRelease go through
// AsParticleEmitter, so an effect admitted here has to answer both.
bool bkAnimationEmitterBallistic::DrivesEffect(spxEffectBase* effect) const
{
    return effect != nullptr && effect->AsBallisticEmitter() != nullptr;
}

float bkAnimationEmitterBallistic::GetLength() const
{
    float length = bkAnimationEmitter::GetLength();
    length = LongerOf(length, m_releaseVelocitySpreadSpline);
    return LongerOf(length, m_accelerationSpline);
}

void bkAnimationEmitterBallistic::SwitchRelease(InstanceData* instance)
{
    spxEffectBase* live = LiveEffect(instance);
    if (live == nullptr)
        return;
    // The flag must be read before it is cleared, or release would be on every time. A hidden
    // effect thus ends up shown with its release off. Clearing the flag loses nothing for this
    // channel, as ApplyEffect works it out again from m_visibility.
    live->AsParticleEmitter()->EnableRelease(!live->IsDisabled());
    live->SetDisabled(false);
}

// SwitchRelease has to come last, because it turns the disabled flag that ApplyEffect has just set
// into the release state. The effects are fetched again here, as the calls before may have
// returned early without one.
void bkAnimationEmitterBallistic::ApplyToNode(InstanceData* instance, float time, float weight)
{
    ApplyEffect(instance, time, weight);
    ApplyReleaseVelocity(instance, time, weight);
    spxEffectBase* live = LiveEffect(instance);
    spxEffectBase* rest = RestEffect(instance);
    if (live == nullptr || rest == nullptr)
        return;
    spxParticleEmitterBallistic* emitter = live->AsBallisticEmitter();
    spxParticleEmitterBallistic* base = rest->AsBallisticEmitter();
    if (m_releaseVelocitySpreadSpline != nullptr)
    {
        float spread = 0.0f;
        m_releaseVelocitySpreadSpline->GetData(spread, time);
        // Adds the weighted difference from the rest spread to the live one: rest 2, live 2,
        // spline 4 and weight 0.5 give 3.
        emitter->SetReleaseVelocitySpread((spread - base->GetReleaseVelocitySpread()) * weight +
                                          emitter->GetReleaseVelocitySpread());
    }
    if (m_accelerationSpline != nullptr)
    {
        mlVector3D a(0.0f, 0.0f, 0.0f);
        m_accelerationSpline->GetData(a, time);
        const mlVector3D& was = emitter->GetAcceleration();
        const mlVector3D& restA = base->GetAcceleration();
        // The same scheme for each component: rest and live -10, spline -4 and weight 0.25 give
        // -10 + 6 * 0.25 = -8.5.
        emitter->SetAcceleration(mlVector3D(was.x + (a.x - restA.x) * weight,
                                            was.y + (a.y - restA.y) * weight,
                                            was.z + (a.z - restA.z) * weight));
    }
    SwitchRelease(instance);
}

// Starts from the plain effect's reset, not the emitter's, and so restores the release velocity
// itself. SwitchRelease follows because that reset may have set the disabled flag from the rest
// effect.
void bkAnimationEmitterBallistic::ResetNode(InstanceData* instance)
{
    bkAnimationEffect::ResetNode(instance);
    spxEffectBase* live = LiveEffect(instance);
    spxEffectBase* rest = RestEffect(instance);
    if (live == nullptr || rest == nullptr)
        return;
    spxParticleEmitterBallistic* emitter = live->AsBallisticEmitter();
    const spxParticleEmitterBallistic* base = rest->AsBallisticEmitter();
    if (m_releaseVelocitySpline != nullptr)
        emitter->SetReleaseVelocity(base->GetReleaseVelocity());
    if (m_releaseVelocitySpreadSpline != nullptr)
        emitter->SetReleaseVelocitySpread(base->GetReleaseVelocitySpread());
    if (m_accelerationSpline != nullptr)
        emitter->SetAcceleration(base->GetAcceleration());
    SwitchRelease(instance);
}

void bkAnimationEmitterBallistic::TransformCoordinates(const mlTransform& transform)
{
    bkAnimationEmitter::TransformCoordinates(transform);
    TransformRotationSpline(m_accelerationSpline, transform);
}

const kswString& bkAnimationEmitterBallistic::GetChannelType() const
{
    return c_ballisticName;
}

void bkAnimationEmitterBallistic::CloneData(bkAnimationChannel* target) const
{
    bkAnimationEmitter::CloneData(target);
    bkAnimationEmitterBallistic* copy = static_cast<bkAnimationEmitterBallistic*>(target);
    copy->SetReleaseVelocitySpreadSpline(CloneOf(m_releaseVelocitySpreadSpline));
    copy->SetAccelerationSpline(CloneOf(m_accelerationSpline));
}

// Reduces the inherited release velocity directly instead of calling the emitter's version. The
// spread is a speed, so it shares the translation tolerance.
bool bkAnimationEmitterBallistic::Reduce(const bkAnimationStream_ReductionParameters& parameters)
{
    const float tolerance = parameters.m_translationTolerance;
    const bool linear = parameters.m_linearOnly;
    ReduceOne(m_releaseVelocitySpline, tolerance, linear);
    ReduceOne(m_accelerationSpline, tolerance, linear);
    ReduceOne(m_releaseVelocitySpreadSpline, tolerance, linear);
    return false;
}

void bkAnimationEmitterBallistic::SerialiseData(hrSerialiser& s, int)
{
    SerialiseEffectData(s);
    SerialiseFlaggedSpline(s, "has release velocity spline: ", m_releaseVelocitySpline);
    SerialiseFlaggedSpline(s, "has release velocity spread spline: ", m_releaseVelocitySpreadSpline);
    SerialiseFlaggedSpline(s, "has particle acceleration spline: ", m_accelerationSpline);
}
