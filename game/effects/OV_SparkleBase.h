#pragma once
// A sparkle: a short, self-contained impact or explosion effect living in the scene graph as a node
// of its own. The sparkle manager builds every sparkle when the level starts and lends them out; a
// lent sparkle is attached under its user's node (or the Sparkle partition), runs its clock while
// active and switches itself off when its time is up, which parks it again (detached, not drawn).

#include "render/scene/SP_SceneNode.h"

#include <cstdint>

class ovEffectEnabler;
class ovSparkleManager;

class ovSparkleBase : public spSceneNode
{
    SP_DECLARE_TYPE(ovSparkleBase)

public:
    // The kinds, in the order of the manager's pools (each named after the class it makes; the last
    // two are the generic explosion over its two explosion models).
    enum SparkleType : int32_t
    {
        SparkleType_BallExplosionSparkle = 0,
        SparkleType_ParticleRingSparkle = 1,
        SparkleType_SphereLineSparkle = 2,
        SparkleType_SphereStretchSpriteSparkle = 3,
        SparkleType_SphereSpriteSparkle = 4,
        SparkleType_HemiSphereStretchSpriteSparkle = 5,
        SparkleType_RadialLightning = 6,
        SparkleType_CreatureLightning = 7,
        SparkleType_GeometryCircleSparkle = 8,
        SparkleType_RandomMultipleGeometryCircleSparkle = 9,
        SparkleType_GeometryCircleSegmentSparkle = 10,
        SparkleType_RibbonCircleSparkle = 11,
        SparkleType_BlastWaveSparkle = 12,
        SparkleType_QuinZidoderImpactSparkle = 13,
        SparkleType_GenericExplosionSparkle = 14,
        SparkleType_GenericExplosionSparkle2 = 15,
    };
    static constexpr int32_t c_sparkleTypeCount = 16;

    // Scene-node attribute bits: the node's Render runs in the render pass; the node takes part in
    // the traversals at all.
    static constexpr uint32_t c_drawsItself = 0x1;
    static constexpr uint32_t c_enabled = 0x2;

    // Parked: unattached, switched off, clock at 0, left out of the traversals.
    explicit ovSparkleBase(ovSparkleManager* manager);
    // Deletes the enabler; the node goes with its children.
    ~ovSparkleBase() override;

    // Detaches the node, clears the updated flag and the clock.
    virtual void Reset();
    // Advances the clock, marks the sparkle updated and drawing itself.
    virtual void UpdateSparkle(float dt);
    // On: updated, enabled. Off: Reset, disabled. The subtree's effects follow when an enabler exists.
    virtual void SetActive(bool on);

    // A new enabler over the effects of the node's tree, switched off.
    void FindUpdateListEffects();

    ovSparkleManager* GetManager() const { return m_manager; }
    bool IsUpdated() const { return m_updated != 0; }
    void ClearUpdated() { m_updated = 0; }
    bool IsActive() const { return m_active != 0; }
    float GetTime() const { return m_time; }
    void SetTime(float time) { m_time = time; }
    ovEffectEnabler* GetEffectEnabler() const { return m_effectEnabler; }

protected:
    ovSparkleManager* m_manager;
    uint8_t m_updated = 0;
    float m_time = 0.0f;
    ovEffectEnabler* m_effectEnabler = nullptr;
    uint8_t m_active = 0;
};
