/*
 * Runs three pooled weapon effects, each started by Begin, aged by Update until it calls End, and
 * drawn by Render from its current state. The shell and the bolt move a simulated body and hand
 * its new position to a smoke trail borrowed from the graphics events manager, while the launch
 * flash stays in place and derives its look from its age. The helpers at the top supply random
 * draws, packed colours, textures and additive blocks. Trails are released through ovStopTrail and
 * never deleted here, whereas the blocks belong to the effect that built them.
 */
#include "game/effects/OV_MechBossWeaponEffects.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/behaviours/OV_AutoBlasterSmokeTrail.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SmokeTrailBehaviours.h"
#include "game/weapons/OV_MechAutoBlasterDraw.h"

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

namespace
{

float WeaponEffectDraw()
{
    shRandom* random = shRandom::GetInstance();
    // Without a random source each draw is 0, so a range such as -0.5 to 0.5 settles at its lower
    // end.
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

// The low eight bits of the integer part.
uint32_t WeaponEffectByte(float value)
{
    // Going through int32_t first matters, because converting a negative float straight to
    // unsigned is undefined. Values wrap instead of clamping: 256 gives 0 and -1 gives 255, so
    // callers must keep a channel within 0 to 255.
    return static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFu;
}

uint32_t WeaponEffectColour(float alpha, float red, float green, float blue)
{
    return WeaponEffectByte(alpha) << 24 | WeaponEffectByte(red) << 16 | WeaponEffectByte(green) << 8 |
           WeaponEffectByte(blue);
}

spTexture* WeaponEffectTexture(const char* name)
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(name) : nullptr;
}

// The caller owns the returned block and must delete it, as the destructors below do.
ovGenericInterfaceReduced_RenderStateBlock* AdditiveBlock(const char* texture)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(WeaponEffectTexture(texture), spMaterialDefault, spPixelBlendMode_AddAlpha,
                       spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true, false);
    return builder.Build();
}

} // namespace

void ovPushTrailVelocity(ovParticleEmitterBehaviour_GenericSmokeTrail* trail, const mlVector3D& position)
{
    if (trail != nullptr && trail->GetStem() != nullptr)
        trail->SetAttachedObjectPosition(position);
}

// Takes the pointer by reference so that the holder's own copy is cleared, even when the trail has
// no stem. A second call on the same holder then does nothing.
void ovStopTrail(ovParticleEmitterBehaviour_GenericSmokeTrail*& trail)
{
    if (trail == nullptr)
        return;
    if (ovParticleEmitterStem* stem = trail->GetStem())
    {
        stem->EnableRelease(false);
        stem->SetReleaseVelocity(mlVector3DZero);
    }
    trail = nullptr;
}

// ovSuperCannonEjection

ovSuperCannonEjection::ovSuperCannonEjection()
{
    m_figure.AddCorner(mlVector3DZero);
    m_texture = WeaponEffectTexture("lensflare");
}

ovScheduledObject* ovSuperCannonEjection::CreationMethod()
{
    return new ovSuperCannonEjection;
}

void ovSuperCannonEjection::Begin(const mlVector3D& position, const mlVector3D& direction)
{
    ovScheduledObject::Begin();
    m_figure.Initialise();
    m_figure.SetPosition(position + mlVector3D(0.0f, 0.0f, 0.1f));
    // The plane is taken from the position as given, not from the raised starting point.
    m_figure.SetCollisionPlane(ovCollisionManager::CalculateGroundPlane(position));
    const float speed = 3.0f + 5.5f * WeaponEffectDraw();
    const float z = -0.5f + WeaponEffectDraw();
    const float y = -0.5f + WeaponEffectDraw();
    const float x = -0.5f + WeaponEffectDraw();
    mlVector3D along = direction + mlVector3D(x, y, z);
    along.Normalise();
    // The upward 5 is added after the jittered direction is scaled, so it does not vary with the
    // speed. With direction (1, 0, 0) and each draw at 0.5, the jitter is zero, the speed is 3 +
    // 2.75 = 5.75 and the velocity is (5.75, 0, 5).
    m_figure.GetBody().SetVelocity(mlVector3D(0.0f, 0.0f, 5.0f) + along * speed);
    m_figure.SetRebound(0.65f);
    m_figure.SetAirResistance(0.05f);
    m_figure.SetCoefficientOfFriction(0.25f);
    m_duration = 1.5f;
    m_age = 0.0f;
    // The trail stays held without a stem too; the pushes and the stop then do nothing.
    auto* trail = static_cast<ovParticleEmitterBehaviour_SuperCannonEjectionTrail*>(
        ovGraphicsEventsManager::GetBehaviour(ovGraphicsEventsManager::EventType_SuperCannonEjectionTrail));
    if (trail != nullptr && ovParticleGroupArchive::s_instance != nullptr)
    {
        if (ovParticleEmitterStem* stem = ovParticleGroupArchive::s_instance->FindStem(trail->Request()))
            trail->Begin(*stem, position);
    }
    m_trail = trail;
}

void ovSuperCannonEjection::Update()
{
    m_figure.Update();
    m_age += ovGame::GetStepTime();
    // Pushed after the figure has moved, so the trail gets this step's position.
    ovPushTrailVelocity(m_trail, m_figure.GetBody().GetPosition());
    if (m_age > m_duration)
        End();
}

// The trail is stopped in the override, so a virtual call to End from elsewhere releases it just
// as the timeout in Update does.
void ovSuperCannonEjection::End()
{
    ovScheduledObject::End();
    ovStopTrail(m_trail);
}

float ovSuperCannonEjection::Fade() const
{
    // The square keeps the sprites bright early on: at 0.75 s of 1.5 s, x is 0.5 and the fade is
    // still 0.75.
    const float x = m_age / m_duration;
    return 1.0f - x * x;
}

uint32_t ovSuperCannonEjection::SpriteColour(float fade) const
{
    // At full fade the alpha lies between 51 and about 76. Each call draws again, so the stacked
    // sprites flicker independently, and each Render uses up numbers from the shared random
    // sequence.
    const float alpha = 255.0f * fade * (0.2f + 0.1f * WeaponEffectDraw());
    return WeaponEffectByte(alpha) << 24 | c_colour;
}

void ovSuperCannonEjection::Render()
{
    // The base state goes first; the texture and blend mode are then set on top of it.
    ovRenderStateManager::ApplyBaseState();
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        device->SetTexture(0, m_texture);
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AddAlpha);
    }
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    const float fade = Fade();
    const mlVector3D& position = m_figure.GetBody().GetPosition();
    {
        // The inner scope ends the stream while depth write is still off; the option is reset only
        // after that.
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(nullptr, 0.0f, 0.0f);
        for (float size : c_spriteSizes)
            stream.AddNativeColor(position, size, ovNativeColour(SpriteColour(fade)));
    }
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

// ovPlasmaLaunchExpandingCircle

ovPlasmaLaunchExpandingCircle::ovPlasmaLaunchExpandingCircle()
{
    m_discBlock = AdditiveBlock("atom");
    m_tongueBlock = AdditiveBlock("tongue");
    for (mlVector3D& tip : m_tips)
        tip = mlVector3DZero;
}

ovPlasmaLaunchExpandingCircle::~ovPlasmaLaunchExpandingCircle()
{
    delete m_discBlock;
    delete m_tongueBlock;
}

ovScheduledObject* ovPlasmaLaunchExpandingCircle::CreationMethod()
{
    return new ovPlasmaLaunchExpandingCircle;
}

void ovPlasmaLaunchExpandingCircle::Begin(const mlVector3D& position, const mlVector3D& normal, float size)
{
    ovScheduledObject::Begin();
    m_age = 0.0f;
    m_discDuration = 0.5f;
    m_tongueDuration = 0.35f;
    m_discSize = size;
    m_position = position;
    mlVector3D u;
    mlVector3D v;
    utCalculateBasisAxesOnPlane(normal, u, v);
    // The turn is 0 to 1 radian, and axis B is placed a quarter turn on from axis A in the same
    // plane.
    const float turn = WeaponEffectDraw();
    m_axisA = utRotatedVectorOnBasisAxes(turn, u, v);
    m_axisB = utRotatedVectorOnBasisAxes(turn + c_mlHalfPi, u, v);
    for (mlVector3D& tip : m_tips)
    {
        const float z = -0.175f + 0.35f * WeaponEffectDraw();
        const float y = -0.175f + 0.35f * WeaponEffectDraw();
        const float x = -0.175f + 0.35f * WeaponEffectDraw();
        // The normal is used at the length given, so a unit normal is needed for tongues of about
        // 2.5. For normal (0, 0, 1) a tip ends 2.06 to 2.94 above the position and up to 0.44
        // aside on x and y.
        tip = position + (normal + mlVector3D(x, y, z)) * c_tongueLength;
    }
}

void ovPlasmaLaunchExpandingCircle::Update()
{
    m_age += ovGame::GetStepTime();
    // The disc's 0.5 s decides the end; the tongues, at 0.35 s, have gone before that.
    if (m_age > m_discDuration)
        End();
}

void ovPlasmaLaunchExpandingCircle::DiscAxes(mlVector3D& a, mlVector3D& b) const
{
    // Turned from the stored axes by the whole age, not step by step, so no rounding error builds
    // up.
    a = utRotatedVectorOnBasisAxes(m_age, m_axisA, m_axisB);
    b = utRotatedVectorOnBasisAxes(m_age + c_mlHalfPi, m_axisA, m_axisB);
}

float ovPlasmaLaunchExpandingCircle::DiscSize() const
{
    // Grows from 0.2 to 2.3 times the size: with size 2 at 0.25 s it is 2 * (0.2 + 1.05) = 2.5.
    // Begin must have run, as the duration is 0 until then.
    return m_discSize * (0.2f + 2.1f * (m_age / m_discDuration));
}

uint32_t ovPlasmaLaunchExpandingCircle::DiscColour() const
{
    const float s = m_age / m_discDuration;
    // Fades while its red rises: halfway through, alpha is 76 and red 63, with green 51 and blue
    // 255 unchanged.
    return WeaponEffectColour(255.0f * 0.6f * (1.0f - s), 255.0f * (0.1f + 0.3f * s), 255.0f * 0.2f, 255.0f);
}

uint32_t ovPlasmaLaunchExpandingCircle::TongueColour() const
{
    const float u = m_age / m_tongueDuration;
    // Valid only while HasTongues holds, since u past 1 makes the alpha negative and the byte
    // would wrap to a high value. Render checks that first.
    return WeaponEffectColour(255.0f * 0.65f * (1.0f - u), 255.0f * 0.25f, 255.0f * 0.2f, 255.0f);
}

void ovPlasmaLaunchExpandingCircle::Render()
{
    {
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(m_discBlock, 1.0f, 0.0f);
        mlVector3D a;
        mlVector3D b;
        DiscAxes(a, b);
        stream.Add(m_position, a, b, DiscSize(), DiscColour());
    }
    if (!HasTongues())
        return;
    // Each tongue is its own band through the tongue block, so no stream stays open around them.
    const uint32_t colour = TongueColour();
    for (const mlVector3D& tip : m_tips)
        ovSimplePrimitives::DrawCylinderSprite(m_position, tip, c_tongueWidth, colour, m_tongueBlock);
}

// ovBouncingMechAutoBlasterProjectile

ovBouncingMechAutoBlasterProjectile::ovBouncingMechAutoBlasterProjectile()
{
    m_stateBlock = AdditiveBlock("streakspark");
}

ovBouncingMechAutoBlasterProjectile::~ovBouncingMechAutoBlasterProjectile()
{
    delete m_stateBlock;
}

ovScheduledObject* ovBouncingMechAutoBlasterProjectile::CreationMethod()
{
    return new ovBouncingMechAutoBlasterProjectile;
}

void ovBouncingMechAutoBlasterProjectile::Begin(const mlVector3D& position, const mlQuaternion& orientation,
                                                const mlVector3D& velocity, const mlVector4D& plane)
{
    ovScheduledObject::Begin();
    m_particle.InitialiseBounceParticle(plane, c_gravityFactor, c_restitution);
    m_particle.SetPosition(position);
    m_particle.SetVelocity(velocity);
    m_orientation = orientation;
    // This is the turn for one update, not for one second, so the visible spin rate depends on the
    // step rate.
    m_spin = mlQuaternion(mlAxis_X, 5.0f * c_mlDegreesToRadians) * mlQuaternion(mlAxis_Z, 20.0f * c_mlDegreesToRadians);
    // Life is counted in updates: at 60 steps a second the bolt gets 120.
    m_updatesLeft = static_cast<int32_t>(2.0f * ovSimulationStepsPerSecond());
    m_age = 0.0f;
    m_trails[0] = nullptr;
    auto* trail = static_cast<ovParticleEmitterBehaviour_AutoBlasterSmokeTrail*>(
        ovGraphicsEventsManager::GetBehaviour(ovGraphicsEventsManager::EventType_AutoBlasterSmokeTrail));
    ovParticleGroupArchive* stems = ovParticleGroupArchive::s_instance;
    // Without a trail or stems the first slot stays null and the bolt runs on without smoke, since
    // the push and the stop both accept null.
    if (trail == nullptr || stems == nullptr)
        return;
    if (ovParticleEmitterStem* stem = stems->FindStem(trail->Request()))
    {
        trail->Begin(*stem, position);
        m_trails[0] = trail;
    }
}

void ovBouncingMechAutoBlasterProjectile::Update()
{
    const float dt = ovGame::GetStepTime();
    m_orientation = m_spin * m_orientation;
    m_particle.Tick(dt);
    if (m_particle.HasBounced())
        m_spin = mlQuaternion(mlAxis_Y, c_bounceTurn) * m_spin;
    for (ovParticleEmitterBehaviour_GenericSmokeTrail* trail : m_trails)
        ovPushTrailVelocity(trail, m_particle.GetPosition());
    m_age += dt;
    --m_updatesLeft;
    if (m_updatesLeft <= 0)
    {
        ovStopTrail(m_trails[0]);
        ovStopTrail(m_trails[1]);
        End();
    }
}

void ovBouncingMechAutoBlasterProjectile::Render()
{
    const mlVector3D d = m_orientation.TransformVector(mlVectorX);
    // Starts half a length behind the particle and spans the full 0.35, which centres the bolt on
    // it.
    ovDrawMechAutoBlasterProjectile(m_particle.GetPosition() - d * c_halfLength, d * (2.0f * c_halfLength), m_age,
                                    m_stateBlock);
}
