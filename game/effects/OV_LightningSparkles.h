#pragma once
// Sparkles of electric arcs drawn with the lightning primitive from inside the render pass. The radial
// lightning is a star of bolts from its centre to a ring that grows to its radius while the bolts
// fade; the creature lightning puts a glow sprite on every bounded node of a creature's tree, a bolt
// chain through every n-th of them and now and then a bolt to a world surface near the first. Both
// keep a life clock of their own and switch off after their duration. Their render behaviours put the
// depth options back after the node has drawn.

#include "game/effects/OV_SparkleBase.h"

#include "render/scene/SP_SceneNodeBehaviour.h"
#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovLightningPrimitive;
class spTexture;

class ov32BitRenderBehaviour : public spSceneNodeRenderBehaviour
{
    SP_DECLARE_TYPE(ov32BitRenderBehaviour)
};

// Resets depth write, then depth test, after the node has drawn.
class ovRadialLightningRenderBehaviour : public ov32BitRenderBehaviour
{
    SP_DECLARE_TYPE(ovRadialLightningRenderBehaviour)

public:
    void PostRender() override;
};

class ovCreatureLightningRenderBehaviour : public ov32BitRenderBehaviour
{
    SP_DECLARE_TYPE(ovCreatureLightningRenderBehaviour)

public:
    void PostRender() override;
};

class ovRadialLightning : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovRadialLightning)

public:
    static constexpr int32_t c_lightningAngularAmount = 15;

    explicit ovRadialLightning(ovSparkleManager* manager);
    ~ovRadialLightning() override;

    ovRadialLightning(const ovRadialLightning&) = delete;
    ovRadialLightning& operator=(const ovRadialLightning&) = delete;

    // The base reset and the life clock back to 0.
    void Reset() override;
    // Advances the life clock only; off once it is no longer below the duration.
    void UpdateSparkle(float dt) override;
    // The base, then the draws-itself bit follows on.
    void SetActive(bool on) override;
    void Render() override;

    // The ring's radius and the bolts' brightness at the life clock.
    float RingRadius() const;
    float Brightness() const;

    float m_lifeTime = 0.0f;
    float m_duration = 0.5f;
    float m_radius = 1.0f;
    mlVector3D m_ringPoints[c_lightningAngularAmount];
    ovLightningPrimitive* m_lightning;
};

class ovCreatureLightning : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovCreatureLightning)

public:
    static constexpr float c_offsetVectorAmplitude = 2.0f;
    static constexpr float c_collisionTestRadius = 1.0f;
    static constexpr int32_t c_strikeSceneTypes = 0x7000000;

    explicit ovCreatureLightning(ovSparkleManager* manager);
    ~ovCreatureLightning() override;

    ovCreatureLightning(const ovCreatureLightning&) = delete;
    ovCreatureLightning& operator=(const ovCreatureLightning&) = delete;

    void Reset() override;
    void UpdateSparkle(float dt) override;
    // The base, then the draws-itself bit follows on (the node is drawn at all only so).
    void SetActive(bool on) override;
    // In world space: off at once when the target has left its scene.
    void Render() override;

    // One camera-facing glow quad at the world position.
    void RenderSprite(const mlVector3D& position, float size, float fade);
    // Depth first: a glow on every bounded node, every stride-th of them a chain point.
    void AddGlowToCreature(const spSceneNode* node, mlTransform parentToWorld, float fade);

    float m_lifeTime = 0.0f;
    float m_duration = 0.5f;
    spSceneNode* m_target = nullptr;
    ovLightningPrimitive* m_lightning;
    spTexture* m_texture = nullptr;
    int32_t m_visitCount = 0;
    int32_t m_renderCount = 0;
    bool m_strikeHit = false;
    mlVector3D m_strikePoint;
    int32_t m_pointCapacity = 100;
    mlVector3D* m_points;
    int32_t m_pointCount = 0;
    int32_t m_pointStride = 10;
};
