/*
 * Draws two timed arc effects that share the same bolt settings, phase clock and depth clean-up.
 * UpdateSparkle only advances the life clock and switches the sparkle off; the geometry is made in
 * Render, which does nothing until an update has been seen. The radial kind draws in its node's
 * own space. The creature kind swaps the device's model transform for the world one, walks the
 * target's tree to draw glows and gather points, then joins those points with bolts. Its strike
 * result is kept between renders, so the order of steps in that Render matters.
 */
#include "game/effects/OV_LightningSparkles.h"

#include "game/materials/OV_LightningPrimitive.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"

#include "physics/PL_CollisionScene.h"
#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr float c_widths[1] = {0.2f};
constexpr float c_tangentJitters[1] = {0.5f};
// Seconds of life per unit of phase: a life of 0.5 s spans about 1.9 units.
constexpr float c_phaseRate = 0.26666668f;

ovLightningPrimitive* MakeLightning()
{
    return new ovLightningPrimitive(1, c_widths, c_tangentJitters, 5, 0.0f, 0.1f, 0.0f, 0.01f);
}

void ResetDepthOptions()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}

// The draw's phase argument: 100 × a unit draw plus the life clock in phase units.
float PhaseValue(float lifeTime)
{
    shRandom* random = shRandom::GetInstance();
    const float u = random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
    // The random part is drawn afresh on each call, so the phase jumps between renders rather than
    // advancing smoothly. With u = 0.37 and a life of 0.4 s the result is 37 + 1.5 = 38.5.
    return 100.0f * u + lifeTime / c_phaseRate;
}

} // namespace

void ovRadialLightningRenderBehaviour::PostRender()
{
    ResetDepthOptions();
}

void ovCreatureLightningRenderBehaviour::PostRender()
{
    ResetDepthOptions();
}

// ovRadialLightning

ovRadialLightning::ovRadialLightning(ovSparkleManager* manager) : ovSparkleBase(manager), m_lightning(MakeLightning())
{
    for (mlVector3D& point : m_ringPoints)
        point = mlVector3DZero;
    SetRenderBehaviour(new ovRadialLightningRenderBehaviour, spSceneNodeBehaviourUsage_Owned);
}

ovRadialLightning::~ovRadialLightning()
{
    delete m_lightning;
}

void ovRadialLightning::Reset()
{
    ovSparkleBase::Reset();
    m_lifeTime = 0.0f;
}

void ovRadialLightning::UpdateSparkle(float dt)
{
    m_lifeTime += dt;
    m_updated = 1;
    // Written as a negation so that a zero or NaN duration also switches the sparkle off at its
    // first update.
    if (!(m_lifeTime < m_duration))
        SetActive(false);
}

void ovRadialLightning::SetActive(bool on)
{
    ovSparkleBase::SetActive(on);
    SetAttribute(c_drawsItself, on);
}

float ovRadialLightning::RingRadius() const
{
    // With radius 2, duration 0.5 and life 0.1 the ring stands at 0.4 while Brightness gives 0.8.
    return m_duration > 0.0f ? m_radius * m_lifeTime / m_duration : m_radius;
}

float ovRadialLightning::Brightness() const
{
    return m_duration > 0.0f ? 1.0f - m_lifeTime / m_duration : 0.0f;
}

void ovRadialLightning::Render()
{
    if (m_updated == 0)
        return;
    // One phase is drawn per render and shared by the whole star; only whole phase numbers reach
    // the primitive.
    const float phase = std::floor(PhaseValue(m_lifeTime));
    const float r = RingRadius();
    const float b = Brightness();
    for (int32_t i = 0; i < c_lightningAngularAmount; ++i)
    {
        float sine = 0.0f;
        float cosine = 0.0f;
        // The bolts stand 24 degrees apart, so i = 5 points to 120 degrees.
        mlSinCosFast(mlAngleNormalise(static_cast<float>(i) * 2.0f * c_mlPi / c_lightningAngularAmount), sine, cosine);
        m_ringPoints[i] = mlVector3D(r * cosine, r * sine, 0.0f);
        m_lightning->Render(mlVector3DZero, m_ringPoints[i], phase, b);
    }
}

// ovCreatureLightning

ovCreatureLightning::ovCreatureLightning(ovSparkleManager* manager)
    : ovSparkleBase(manager), m_lightning(MakeLightning()), m_strikePoint(mlVector3DZero),
      m_points(new mlVector3D[100])
{
    // The texture stays null when there is no archive at construction; it is not looked up again
    // later.
    if (spTextureArchive* textures = spTextureArchive::GetInstance())
        m_texture = textures->GetTexture("Weapons/LaserCreatureImpact");
    SetRenderBehaviour(new ovCreatureLightningRenderBehaviour, spSceneNodeBehaviourUsage_Owned);
}

ovCreatureLightning::~ovCreatureLightning()
{
    delete m_lightning;
    delete[] m_points;
}

void ovCreatureLightning::Reset()
{
    ovSparkleBase::Reset();
    m_lifeTime = 0.0f;
}

void ovCreatureLightning::UpdateSparkle(float dt)
{
    m_lifeTime += dt;
    m_updated = 1;
    if (!(m_lifeTime < m_duration))
        SetActive(false);
}

void ovCreatureLightning::SetActive(bool on)
{
    ovSparkleBase::SetActive(on);
    SetAttribute(c_drawsItself, on);
}

void ovCreatureLightning::RenderSprite(const mlVector3D& position, float size, float fade)
{
    spRenderDeviceBase* device = spGetRenderDevice();
    device->SetTexture(0, m_texture);
    device->SetMaterial(spMaterialDefault);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AddAlpha);
    device->SetRenderState(spRenderState_TextureBlendMode, 2);
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    // Both axes are scaled by the size, so it is a half-width: the quad measures twice the size
    // across.
    const mlVector3D a = info->GetCameraUp() * size;
    const mlVector3D b = info->GetCameraLeft() * size;
    const uint32_t colour = (static_cast<uint32_t>(static_cast<int32_t>(255.0f * fade)) & 0xFFu) << 24 | 0xFFFFFFu;
    const spPrimitiveVertex quad[4] = {
        ovPrimitiveVertex(position - a + b, colour, 0.0f, 1.0f), ovPrimitiveVertex(position - a - b, colour, 0.0f, 0.0f),
        ovPrimitiveVertex(position + a + b, colour, 1.0f, 1.0f), ovPrimitiveVertex(position + a - b, colour, 1.0f, 0.0f)};
    {
        const ovPrimitiveRenderer renderer;
        renderer(spRenderPrimitive_TriangleStrip, quad, 4);
    }
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

void ovCreatureLightning::AddGlowToCreature(const spSceneNode* node, mlTransform parentToWorld, float fade)
{
    mlTransform toWorld = parentToWorld;
    // The root arrives with its own local-to-world transform already built, so combining it again
    // would apply its local part twice. A visit count of 0 marks the root, which is why Render
    // must clear the count before the walk.
    if (m_visitCount != 0)
        mlCombineTransform(toWorld, node->GetLocalToParentTransformOrIdentity(), parentToWorld);
    const spBoundingVolume& volume = node->GetBoundingVolume();
    const float radius = volume.GetSphereRadius();
    // Nodes with an infinite or negative radius get no glow and no point, but they are still
    // counted and their children still visited.
    if (radius != spBoundingVolume::c_infiniteRadius && !(radius < 0.0f))
    {
        const mlVector3D centre = toWorld.TransformPoint(volume.GetSphereCentre());
        RenderSprite(centre, radius / 10.0f, fade);
        // With a stride of 10, visits 0, 10 and 20 are candidates; if visit 10 has no usable
        // bound, its turn is lost rather than passed to visit 11. The capacity must not exceed the
        // 100 entries allocated in the constructor.
        if (m_visitCount % m_pointStride == 0 && m_pointCount < m_pointCapacity)
            m_points[m_pointCount++] = centre;
    }
    // Has to be raised before the recursion, or the first child would be taken for the root.
    ++m_visitCount;
    for (const spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        AddGlowToCreature(child, toWorld, fade);
}

void ovCreatureLightning::Render()
{
    if (m_updated == 0)
        return;
    // Leaves before any device transform is touched, so nothing needs restoring on this path.
    if (m_target == nullptr || m_target->GetScene() == nullptr)
    {
        SetActive(false);
        return;
    }
    // Drawn once, since phase, brightness and the strike's seed must all come from the same value.
    const float x = PhaseValue(m_lifeTime);
    const float phase = std::floor(x);
    // Falls from 1 towards 0 within each phase unit: x = 38.25 gives 0.75.
    const float b = 1.0f - (x - phase);
    // True on the first render and every fourth one after it; stride and strike are chosen anew
    // only then.
    const bool strikeDraw = m_renderCount % 4 == 0;
    if (strikeDraw)
    {
        shRandom* random = shRandom::GetInstance();
        const uint32_t state = random != nullptr ? random->GetIntegerBelow(shRandom::s_maxPlusOne) : 0u;
        // Scales a 16-bit draw to 0 to 9 on top of 10: 32768 gives 5, hence a stride of 15.
        // Without a random generator the stride is 10.
        m_pointStride = 10 + static_cast<int32_t>((state * 10u) / 65536u);
    }

    // Everything here is in world space.
    spRenderDeviceBase* device = spGetRenderDevice();
    // Saved here and put back at the end, because the node's own model transform must be in force
    // again afterwards.
    mlMatrix4x4 modelToCamera;
    mlMatrix4x4 worldToCamera;
    device->GetTransform(spRenderTransform_ModelToCamera, &modelToCamera);
    device->GetTransform(spRenderTransform_WorldToCamera, &worldToCamera);
    device->SetTransform(spRenderTransform_ModelToCamera, worldToCamera);

    m_pointCount = 0;
    m_visitCount = 0;
    mlTransform toWorld;
    spSceneUtil::BuildLocalToWorldTransform(toWorld, m_target);
    AddGlowToCreature(m_target, toWorld, b);
    // Neighbouring points are joined, so n points give n - 1 bolts and a single point gives none.
    for (int32_t i = 0; i + 1 < m_pointCount; ++i)
        m_lightning->Render(m_points[i], m_points[i + 1], phase, b);

    if (strikeDraw)
    {
        // Cleared first, so a failed probe also stops the bolt for the renders up to the next
        // strike draw.
        m_strikeHit = false;
        if (m_pointCount > 0 && plCollisionScene::IsStarted())
        {
            // Seeded from x, so the same x yields the same probe direction.
            shRandomGenerator random(static_cast<uint32_t>(static_cast<int32_t>(60.0f * x)));
            const float first = static_cast<float>(random.Get()) / 65535.0f;
            const float second = static_cast<float>(random.Get()) / 65535.0f;
            const float third = static_cast<float>(random.Get()) / 65535.0f;
            const float span = 2.0f * c_offsetVectorAmplitude;
            // Each component lies within -2 to 2, for example -2 + 4 × 0.75 = 1. The offset fills
            // a box, so the probe can reach about 3.46 at a corner.
            const mlVector3D offset(-c_offsetVectorAmplitude + span * third, -c_offsetVectorAmplitude + span * second,
                                    -c_offsetVectorAmplitude + span * first);
            plSceneIntersectionResult result;
            if (plCollisionScene::GetIntersection(result, m_points[0], m_points[0] + offset, c_collisionTestRadius,
                                                  c_strikeSceneTypes))
            {
                m_strikeHit = true;
                m_strikePoint = result.m_position;
            }
        }
        if (m_strikeHit)
            m_lightning->Render(m_points[0], m_strikePoint, phase, b);
    }
    else if (m_strikeHit && m_pointCount > 0)
    {
        // Between strike draws the stored world point is reused while the bolt's start follows the
        // creature's first point.
        m_lightning->Render(m_points[0], m_strikePoint, phase, b);
    }
    device->SetTransform(spRenderTransform_ModelToCamera, modelToCamera);
    ++m_renderCount;
}
