/*
 * Starts the pieces of a tentacle strike and the fire wall of the same arena, handing nearly all
 * the work to pooled objects and particle behaviours. Begin on the schedule runs once per strike
 * and keeps no state: it asks the archive for a free object, or starts a behaviour, and goes on
 * without a piece that is refused. The rings and spark balls it launches then live by themselves
 * through their own Update calls until they End and can be lent again, so their Begin has to
 * restore whatever an earlier use changed. A spark ball finishes by starting one more spray
 * through BurstSpray. The wall of fire uses none of these classes, just behaviours, ground glows
 * and one damage box.
 */
#include "game/effects/OV_QueenTentacleImpactSchedule.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/effects/OV_ElectricLightFlash.h"
#include "game/effects/OV_FlameJetHuggerQueenCarpetFireGroundGlow.h"
#include "game/effects/OV_GlowingSphere.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_QueenCarpetFireBehaviours.h"
#include "game/particles/behaviours/OV_QueenTentacleImpactBehaviours.h"

#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <algorithm>

namespace
{

using Events = ovGraphicsEventsManager;

constexpr int c_sprays = 5;
constexpr int c_fakeSparksPerSpray = 2;
constexpr int c_plaques = 8;
// This is 22.5°, used both as the smallest tilt of a spray from the vertical and as the width of
// the random range added to it.
constexpr float c_eighthPi = 0.39269908f;

// Build hands over a raw pointer and the unique_ptr takes ownership of it, so the object that
// stores the result must live as long as anything that draws with the block.
std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> AdditiveBlock(const char* texture)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture(texture), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true,
                       false);
    return std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock>(builder.Build());
}

// Along X turned by the camera of the game's first view; X itself without one.
mlVector3D ViewDirection()
{
    const ovGame* game = ovGame::s_instance;
    const ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    const ovCamera* camera = view != nullptr ? view->GetCamera() : nullptr;
    if (camera == nullptr)
        return mlVectorX;
    // An orientation turns the vector without moving it, so the result has length 1. Begin relies
    // on that length when it mixes random offsets of up to 1 per axis into it.
    return spSceneUtil::GetWorldSpaceOrientation(camera).TransformVector(mlVectorX);
}

// The spray of graphics event 201 from the point along the direction, thrown faster and thinner.
void BurstSpray(const mlVector3D& position, const mlVector3D& direction)
{
    // The direction has to be of unit length, because it is multiplied by 4.5 to give the release
    // velocity. Rate and velocity are set after the start so that they replace what the behaviour
    // chose for itself. When no behaviour can be started there is no spray and the caller is not
    // told.
    if (auto* spray = ovStartBehaviour<ovParticleEmitterBehaviour_QueenTentacleImpactSparks2>(
            Events::EventType_QueenTentacleImpactSparks2, position, direction))
    {
        spray->GetStem()->SetReleaseRate(250.0f);
        spray->GetStem()->SetReleaseVelocity(direction * 4.5f);
    }
}

} // namespace

// ovQueenTentacleImpactSchedule

ovQueenTentacleImpactSchedule::ovQueenTentacleImpactSchedule()
    : m_texture(ovRenderStateBlockArchive::GetEffectTexture("plasmaring"))
{
}

void ovQueenTentacleImpactSchedule::Begin(const mlVector3D& position, ImpactType type)
{
    if (type != ImpactType_World && type != ImpactType_Creature)
        return;
    // The visible pieces start 0.02 above the strike, while the two point lights at the end use
    // the position as given. Further lifts add to this one: the sprays and spark balls leave from
    // 0.27 above the strike and the plaques sit at 0.52.
    const mlVector3D f = position + mlVector3D(0.0f, 0.0f, 0.02f);
    const mlVector3D up = mlVectorZ;
    if (auto* sphere = ovScheduledObjectArchive_FindFreeObject<ovGlowingSphereFlash>())
        sphere->Begin(f, 1.4f, 0.45f);
    if (auto* corona = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyCarona>())
        corona->Begin(f, spColor(0.2f, 0.7f, 1.0f, 0.6f), spColor(0.2f, 0.7f, 1.0f, 0.0f), 0.6f, 4.5f, 0.4f, 0.05f,
                      0.05f, mlVector3DZero, 0.5f);
    if (auto* corona = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyCarona>())
        corona->Begin(f, spColor(0.2f, 0.7f, 1.0f, 0.1f), spColor(0.2f, 0.7f, 1.0f, 0.0f), 0.5f, 10.0f, 3.0f, 0.05f,
                      0.05f, mlVector3DZero, 0.5f);
    (void)ovStartBehaviour<ovParticleEmitterBehaviour_QueenTentacleImpactInitialExpel>(
        Events::EventType_QueenTentacleImpactInitialExpel, f);

    if (type == ImpactType_World)
    {
        if (auto* rings = ovScheduledObjectArchive_FindFreeObject<ovQueenTentacleImpact>())
            rings->Begin(f, up);
        const mlVector3D raised = f + up * 0.25f;
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_QueenTentacleImpactSparksCentre>(
            Events::EventType_QueenTentacleImpactSparksCentre, raised);
        // Five sprays with two spark balls apiece ask the archive for ten balls per world impact,
        // which matters when choosing the pool size, since strikes in quick succession share that
        // pool.
        for (int i = 0; i < c_sprays; ++i)
        {
            // A cone between 22.5° and 45° from the vertical.
            const float polar = c_eighthPi + c_eighthPi * ovBehaviourDraw();
            const float azimuth = c_mlTwoPi * ovBehaviourDraw();
            const mlVector3D d = utSphericalCoordinatesToCartesian(azimuth, polar, mlVector3DZero, 1.0f);
            (void)ovStartBehaviour<ovParticleEmitterBehaviour_QueenTentacleImpactSparks>(
                Events::EventType_QueenTentacleImpactSparks, raised, d);
            for (int j = 0; j < c_fakeSparksPerSpray; ++j)
            {
                // The draws go into named locals because C++ leaves the order of evaluation of
                // function arguments open, and the order decides which axis gets which random
                // number. They are also taken before the search for a free object, so a full pool
                // does not skip them; the speed draw below does depend on a spark being found.
                const float x = -0.1f + 0.2f * ovBehaviourDraw();
                const float y = -0.1f + 0.2f * ovBehaviourDraw();
                const float z = -0.1f + 0.2f * ovBehaviourDraw();
                // Up to 0.1 per axis is added to the direction of the spray, so both balls stay
                // close to it without flying along the same line. Normalising again keeps the
                // speed purely a matter of the factor below, from 5 to 9.
                mlVector3D n = d + mlVector3D(x, y, z);
                n.NormaliseSafe();
                if (auto* spark = ovScheduledObjectArchive_FindFreeObject<ovQueenTentacleImpactFakeSpark>())
                    spark->Begin(raised, n * (5.0f + 4.0f * ovBehaviourDraw()));
            }
        }
        const mlVector3D view = ViewDirection();
        for (int i = 0; i < c_plaques; ++i)
        {
            const float angle = c_mlTwoPi * ovBehaviourDraw();
            const float size = 2.0f + 2.5f * ovBehaviourDraw();
            const float x = -1.0f + 2.0f * ovBehaviourDraw();
            const float y = -1.0f + 2.0f * ovBehaviourDraw();
            const float z = -1.0f + 2.0f * ovBehaviourDraw();
            // The offset is as large as the view vector itself, so the plaques face widely
            // different ways. With a view of (1, 0, 0) and an offset of (-0.5, 0.5, 0) the sum is
            // (0.5, 0.5, 0), a normal 45° off the view.
            mlVector3D normal = view + mlVector3D(x, y, z);
            normal.NormaliseSafe();
            if (auto* plaque = ovScheduledObjectArchive_FindFreeObject<ovIndependentPlaquard>())
                plaque->Begin(f + up * 0.5f, normal, m_texture, 1.0f, size, angle, angle + c_mlTwoPi,
                              spColor(0.2f, 1.0f, 1.0f, 0.45f), spColor(0.2f, 1.0f, 1.0f, 0.0f),
                              utCommonEquation_Linear, 0.6f, ovSpriteType_Standard);
        }
    }

    if (auto* flash = ovScheduledObjectArchive_FindFreeObject<ovElectricLightFlash>())
        flash->Begin(f);
    // World and creature impacts both reach the lights. The two calls differ in their first
    // argument and in the alpha of the colour, 2.0 against 0.15.
    ovCreatePointLightSource(16, 0, position, spColor(0.4f, 0.4f, 0.5f, 2.0f), 15.0f, 0.1f, 0.2f, 0.4f);
    ovCreatePointLightSource(6, 0, position, spColor(0.4f, 0.4f, 0.5f, 0.15f), 15.0f, 0.1f, 0.2f, 0.4f);
}

// ovQueenTentacleImpact

ovQueenTentacleImpact::ovQueenTentacleImpact() : m_block(AdditiveBlock("queententacleimpact"))
{
    m_ringCount = 6;
    m_textureRepeat = mlVector2D(6.0f, 1.0f);
    m_segments = 20;
    // The base class gets a plain pointer to a block that m_block owns. Replacing m_block later
    // would leave this pointer dangling unless it is set again.
    m_renderStateBlock = m_block.get();
}

// Defined here because the class header just forward declares the block type, and destroying a
// unique_ptr needs the complete type.
ovQueenTentacleImpact::~ovQueenTentacleImpact() = default;

void ovQueenTentacleImpact::Begin(const mlVector3D& centre, const mlVector3D& axis)
{
    // A reused object still carries the table of its last run, faded and fully open, so all
    // entries are put back here. They hold until the first Update, which then sets band width and
    // tilt from its own formulas: the width goes from 0.3 to 1.0 and the tilt from 80° to 75° at
    // progress 0.
    ovConcentricRings::Begin(centre, axis);
    for (int i = 0; i < m_ringCount; ++i)
    {
        m_tilt[i] = 1.3962634f;
        m_bandWidth[i] = 0.3f;
        m_textureOffset[i] = mlVector2D(0.0f, 0.0f);
        m_colour[i] = 0xFFFFFFFFu;
        m_radius[i] = 0.01f;
    }
    m_elapsed = 0.0f;
    m_duration = c_duration;
}

void ovQueenTentacleImpact::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > m_duration)
    {
        // Returns without touching the table, so no ring is computed for an age past the duration.
        End();
        return;
    }
    const float n = static_cast<float>(m_ringCount);
    for (int i = 0; i < m_ringCount; ++i)
    {
        const float ring = static_cast<float>(i);
        // The windows overlap and the last one closes exactly at the duration. With six rings and
        // 0.65 s the divisor is 9: ring 0 opens from 0 to 0.289 s and ring 5 from 0.361 to 0.65 s.
        // Changing the 3 or the 4 alone would break that fit, because (5 + 4) / 9 has to be 1.
        const float start = m_duration * ring / (n + 3.0f);
        const float end = m_duration * (ring + 4.0f) / (n + 3.0f);
        // The clamp holds a ring closed before its window and fully open after it. It also keeps
        // the colour sums below within 0 to 255, which the conversion to bytes needs.
        const float s = mlClamp((m_elapsed - start) / (end - start), 0.0f, 1.0f);
        m_bandWidth[i] = 1.0f + 2.0f * s;
        // Later rings open wider: ring 0 ends at radius 1 and ring 5 at 1 + 3 · 5 / 6 = 3.5.
        // Subtracting 0.01 makes the end radius exact, since the start radius is already added.
        m_radius[i] = 0.01f + s * (1.0f + 3.0f * ring / n - 0.01f);
        const uint32_t alpha = static_cast<uint32_t>(static_cast<int32_t>(255.0f * (1.0f - s))) & 0xFFu;
        const uint32_t red = static_cast<uint32_t>(static_cast<int32_t>(255.0f - 128.0f * s)) & 0xFFu;
        // Green and blue stay at 255 while red falls from 255 to 128 or just below and alpha falls
        // to 0, so a ring turns from white to cyan as it fades.
        m_colour[i] = alpha << 24 | red << 16 | 0xFFFFu;
        m_textureOffset[i] = mlVector2D(0.5f * m_elapsed / m_duration + 0.3f * ring, 0.0f);
        // From 75° at the start to 90° when fully open.
        m_tilt[i] = 1.3089969f + s * 0.2617995f;
    }
}

// ovQueenTentacleImpactFakeSpark

ovQueenTentacleImpactFakeSpark::ovQueenTentacleImpactFakeSpark() : m_block(AdditiveBlock("queensparkhaloparticle"))
{
    m_simulation.AddCorner(mlVector3DZero);
    m_simulation.SetFullCollisions(true);
    m_simulation.SetCoefficientOfFriction(0.0f);
}

ovQueenTentacleImpactFakeSpark::~ovQueenTentacleImpactFakeSpark() = default;

void ovQueenTentacleImpactFakeSpark::Begin(const mlVector3D& position, const mlVector3D& velocity)
{
    ovScheduledObject::Begin();
    // Initialise comes before position, velocity and rebound, so that nothing it resets can undo
    // them. The corner, the collision mode and the friction are set once in the constructor and
    // must survive it, as they are not set again for a reused spark.
    m_simulation.Initialise();
    m_simulation.SetPosition(position);
    m_simulation.GetBody().SetVelocity(velocity);
    m_simulation.SetRebound(0.5f);
    m_age = 0.0f;
}

void ovQueenTentacleImpactFakeSpark::Update()
{
    m_age += ovGame::GetStepTime();
    // A reference, not a copy: after the simulation step below it shows the new velocity, so a
    // burst at a bounce follows the rebound.
    const plPhysics& body = m_simulation.GetBody();
    if (m_age > c_latestBurst)
    {
        // The added 1.8 turns the spray upwards. A spark falling at (3, 0, -1) sprays along (3, 0,
        // 0.8) before normalising. The air burst further down leaves this out and follows the
        // flight.
        Burst(mlVectorZ * 1.8f + body.GetVelocity());
        return;
    }
    m_simulation.Update();
    if (m_simulation.HasCollidedThisFrame())
    {
        if (ovBehaviourDraw() < 0.5f)
            Burst(mlVectorZ * 1.8f + body.GetVelocity());
    }
    else if (m_age > c_earliestAirBurst && ovBehaviourDraw() < 0.025f)
    {
        Burst(body.GetVelocity());
    }
}

void ovQueenTentacleImpactFakeSpark::Burst(mlVector3D direction)
{
    // A spark at rest sprays straight up.
    if (!direction.NormaliseSafe())
        direction = mlVectorZ;
    // The position is read and the spray started before End gives the object back. The spark ends
    // even if the spray could not start, so callers must do nothing with it afterwards.
    BurstSpray(m_simulation.GetBody().GetPosition(), direction);
    End();
}

void ovQueenTentacleImpactFakeSpark::Render()
{
    if (m_block != nullptr)
        m_block->Apply();
    ovSimplePrimitives::DrawLargeSprite(m_simulation.GetBody().GetPosition(), 0.125f, 0xFFFFFFFFu);
}

// The wall of fire.

namespace
{

// The flames of graphics event 197 on one half of a carpet.
void StartCarpetHalf(const mlVector3D& from, const mlVector3D& to, float duration)
{
    constexpr float c_scale = 1.3f;
    (void)ovStartBehaviour<ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2>(
        Events::EventType_FlameJetHuggerQueenCarpetFire2, from, to, duration, c_scale);
}

// The small white sparks of graphics event 198 over one half of a carpet.
void StartSparkHalf(const mlVector3D& from, const mlVector3D& to, float duration)
{
    constexpr float c_scale = 1.3f;
    auto* sparks = ovStartBehaviour<ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire3>(
        Events::EventType_FlameJetHuggerQueenCarpetFire3, from, to, duration, c_scale);
    if (sparks == nullptr)
        return;
    // The stem is reached just after the null check above. The scaled values are taken from the
    // running behaviour: at a scale of 1.3 the radius is 0.39, the side jitter 0.52 and the speeds
    // 1.3 to 1.95.
    ovParticleEmitterStem& stem = *sparks->GetStem();
    stem.SetReleaseRate(200.0f);
    stem.SetParticleLife(0.5f);
    stem.SetRadius(0.3f * sparks->m_scale);
    stem.SetRadiusDelta(0.0f);
    stem.SetColor(spColorWhite);
    sparks->m_sideJitter = 0.4f * sparks->m_scale;
    sparks->m_speedLow = 1.0f * sparks->m_scale;
    sparks->m_speedHigh = 1.5f * sparks->m_scale;
}

} // namespace

void ovQueenStartWallOfFire(const mlVector3D& a, const mlVector3D& b, float duration)
{
    const mlVector3D middle = a + (b - a) * 0.5f;
    // The cross product with the vertical is level and at right angles to the line. For a = (0, 0,
    // 0) and b = (10, 0, 0) it gives (0, -1, 0) once normalised, so the carpets run at y = -1.5
    // and y = 1.5.
    mlVector3D side = mlVectorCross(b - a, mlVectorZ);
    // Points one above the other: no side direction, both carpets on the line.
    if (!side.NormaliseSafe())
        side = mlVector3DZero;
    for (const float sign : {1.5f, -1.5f})
    {
        const mlVector3D o = side * sign;
        StartCarpetHalf(a + o, middle + o, duration);
        StartCarpetHalf(middle + o, b + o, duration);
        StartSparkHalf(a + o, middle + o, duration);
        StartSparkHalf(middle + o, b + o, duration);
        if (auto* glow = ovScheduledObjectArchive_FindFreeObject<ovFlameJetHuggerQueenCarpetFireGroundGlow>())
            glow->Begin(a + o, middle + o, duration);
        if (auto* glow = ovScheduledObjectArchive_FindFreeObject<ovFlameJetHuggerQueenCarpetFireGroundGlow>())
            glow->Begin(middle + o, b + o, duration);
    }
    // The two points may come in either order, so the corners are sorted per axis first. The
    // margin of 2.25 reaches 0.75 beyond the carpets' offset of 1.5, and the box rises 4 above the
    // higher point. The example above gives x from -2.25 to 12.25, y from -2.25 to 2.25 and z from
    // 0 to 4.
    const mlVector3D low(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    const mlVector3D high(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    ovLocalDamage::Occur(low - mlVector3D(2.25f, 2.25f, 0.0f), high + mlVector3D(2.25f, 2.25f, 4.0f), duration, 1.0f);
}
