#pragma once
// Channels that animate one effect of an effect group: "bkAnimationEffect" its position (added),
// radius (a factor), colour and visibility (differences from the rest values added);
// "bkAnimationEmitter" also a particle emitter's release velocity; "bkAnimationEmitterBallistic"
// also a ballistic emitter's velocity spread and acceleration, and its visibility switches the
// release of particles instead of hiding them. The bound node is the actor's copy of an effect group;
// the same group in the prototype holds the rest values.
//
// The visibility sum is kept in the channel: the resets of all controllers of an actor run before
// their applications, and actors are applied one after the other.
//
// Data (version 2):
//   effect: "effect Index: " int line end, then flag entries each followed by its spline block when
//     set: "has position spline: " (vector), "has radius spline: ", "has color spline: " (vector),
//     "has visibilty spline: "
//   emitter: the effect's, then "has release velocity spline: " (vector)
//   ballistic emitter: the effect's, then "has release velocity spline: " (vector),
//     "has release velocity spread spline: ", "has particle acceleration spline: " (vector)

#include "animation/BK_AnimationChannel.h"

class spxEffectBase;
class spxEffectGroup;

class bkAnimationEffect : public bkAnimationChannel
{
    SP_DECLARE_TYPE(bkAnimationEffect)

public:
    ~bkAnimationEffect() override;
    float GetLength() const override;
    void ApplyToNode(InstanceData* instance, float time, float weight) override;
    void ResetNode(InstanceData* instance) override;
    void TransformCoordinates(const mlTransform& transform) override;
    int GetMemorySize() const override { return 0; }
    const kswString& GetChannelType() const override;
    // An effect group holding an effect of the kind at the index, in the actor and in the prototype.
    bool VerifyNode(const bkAnimationActorNodeData* nodeData) const override;
    void CloneData(bkAnimationChannel* target) const override;
    // Position, radius and colour splines within their tolerances, visibility within 0.1; false.
    bool Reduce(const bkAnimationStream_ReductionParameters& parameters) override;
    void SerialiseData(hrSerialiser& s, int version) override;
    int GetCodeVersion() const override { return 2; }

    // Index 0 and no splines.
    void Initialise();
    // Nothing but linking the effect kinds in; called at the channels' start-up.
    static void Startup();

    void SetEffectIndex(int index) { m_effectIndex = index; }
    int GetEffectIndex() const { return m_effectIndex; }
    float GetVisibilitySum() const { return m_visibility; }
    // Each takes ownership, deleting the spline it replaces.
    void SetPositionSpline(bkAnimationSpline<mlVector3D>* spline);
    void SetRadiusSpline(bkAnimationSpline<float>* spline);
    void SetColorSpline(bkAnimationSpline<mlVector3D>* spline);
    void SetVisibilitySpline(bkAnimationSpline<float>* spline);
    bkAnimationSpline<mlVector3D>* GetPositionSpline() const { return m_positionSpline; }
    bkAnimationSpline<float>* GetVisibilitySpline() const { return m_visibilitySpline; }

protected:
    // Whether the effect is one the kind can drive: any effect here.
    virtual bool DrivesEffect(spxEffectBase* effect) const;
    // The effect at the index in the record's node, or in its prototype node.
    spxEffectBase* LiveEffect(const InstanceData* instance) const;
    spxEffectBase* RestEffect(const InstanceData* instance) const;
    // The effect's steps alone.
    void ApplyEffect(InstanceData* instance, float time, float weight);
    void SerialiseEffectData(hrSerialiser& s);

    int m_effectIndex = 0;
    float m_visibility = 0.0f;
    bkAnimationSpline<mlVector3D>* m_positionSpline = nullptr;
    bkAnimationSpline<float>* m_radiusSpline = nullptr;
    bkAnimationSpline<mlVector3D>* m_colorSpline = nullptr;
    bkAnimationSpline<float>* m_visibilitySpline = nullptr;
};

class bkAnimationEmitter : public bkAnimationEffect
{
    SP_DECLARE_TYPE(bkAnimationEmitter)

public:
    ~bkAnimationEmitter() override;
    float GetLength() const override;
    void ApplyToNode(InstanceData* instance, float time, float weight) override;
    void ResetNode(InstanceData* instance) override;
    void TransformCoordinates(const mlTransform& transform) override;
    const kswString& GetChannelType() const override;
    void CloneData(bkAnimationChannel* target) const override;
    // The release velocity within the translation tolerance; false.
    bool Reduce(const bkAnimationStream_ReductionParameters& parameters) override;
    void SerialiseData(hrSerialiser& s, int version) override;

    void SetReleaseVelocitySpline(bkAnimationSpline<mlVector3D>* spline);

protected:
    // Particle emitters.
    bool DrivesEffect(spxEffectBase* effect) const override;
    // The release velocity's weighted value, when its spline is present.
    void ApplyReleaseVelocity(InstanceData* instance, float time, float weight);

    bkAnimationSpline<mlVector3D>* m_releaseVelocitySpline = nullptr;
};

class bkAnimationEmitterBallistic : public bkAnimationEmitter
{
    SP_DECLARE_TYPE(bkAnimationEmitterBallistic)

public:
    ~bkAnimationEmitterBallistic() override;
    float GetLength() const override;
    void ApplyToNode(InstanceData* instance, float time, float weight) override;
    void ResetNode(InstanceData* instance) override;
    void TransformCoordinates(const mlTransform& transform) override;
    const kswString& GetChannelType() const override;
    void CloneData(bkAnimationChannel* target) const override;
    // Release velocity, acceleration and spread within the translation tolerance; false.
    bool Reduce(const bkAnimationStream_ReductionParameters& parameters) override;
    void SerialiseData(hrSerialiser& s, int version) override;

    void SetReleaseVelocitySpreadSpline(bkAnimationSpline<float>* spline);
    void SetAccelerationSpline(bkAnimationSpline<mlVector3D>* spline);

protected:
    // Ballistic emitters.
    bool DrivesEffect(spxEffectBase* effect) const override;

private:
    // Release on while the live effect is not hidden, and the effect shown.
    void SwitchRelease(InstanceData* instance);

    bkAnimationSpline<float>* m_releaseVelocitySpreadSpline = nullptr;
    bkAnimationSpline<mlVector3D>* m_accelerationSpline = nullptr;
};
