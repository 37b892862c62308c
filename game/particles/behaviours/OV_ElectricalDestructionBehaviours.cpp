/*
 * Shows an electrical object blowing up as a burst of sparks with flashes, and as arms that trail
 * sparks behind a moving body. The burst starts everything in its Begin: particles, glow and flat
 * flashes. An arm launches its body in Begin, and its Update then steps the body and moves the
 * glow after it. Sprites and plaquards are optional extras, and the sparks run without them.
 */
#include "game/particles/behaviours/OV_ElectricalDestructionBehaviours.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_Sprite.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Scalar.h"

namespace
{

const mlVector3D c_electricalZero(0.0f, 0.0f, 0.0f);

// Starts the glow on a free sprite at the point; nothing without one.
bool StartElectricalGlow(ovSpriteBehaviour_GenericFlash& flash, const mlVector3D& point)
{
    // Neither the archive nor a free sprite is guaranteed. The callers here ignore the result, so
    // a failed start costs just the glow.
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr;
    if (sprite == nullptr)
        return false;
    flash.Begin(*sprite, point, 1.0f);
    return true;
}

// The game camera's x axis in the world (cameras look along x); the world's without a camera.
mlVector3D CameraXAxis()
{
    const mlVector3D x(1.0f, 0.0f, 0.0f);
    ovGame* game = ovGame::s_instance;
    // View 0 decides the direction even when there are several views.
    ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    spSceneNode* camera = view != nullptr ? view->GetCamera() : nullptr;
    return camera != nullptr ? spSceneUtil::GetWorldSpaceOrientation(camera).TransformVector(x) : x;
}

// The shared settings of the sparks' arms.
void SetSparksArm(ovParticleEmitterBehaviour_ExplosionArm& arm, float duration)
{
    // Takes the base arm type so that both constructors can use it; the duration is the one
    // setting that differs between them.
    arm.m_texture = ovEffectTexture("sparkhaloparticle");
    arm.m_duration = duration;
    arm.m_speedMin = 0.2f;
    arm.m_speedMax = 0.4f;
    arm.m_boxMin = mlVector3D(-0.06f, -0.06f, -0.06f);
    arm.m_boxMax = mlVector3D(0.06f, 0.06f, 0.06f);
    arm.m_airResistance = 0.0f;
    arm.m_sphericalSpread = true;
    arm.m_gravity = mlVector3D(0.0f, 0.0f, -3.0f);
    arm.m_damping = 0.0f;
}

} // namespace

// ElectricalDestructionSparks

ovParticleEmitterBehaviour_ElectricalDestructionSparks::ovParticleEmitterBehaviour_ElectricalDestructionSparks()
    : m_flash(ovEffectTexture("lensflare"), spColor(0.85f, 0.57f, 0.4f, 0.5f), spColor(0.85f, 0.57f, 0.4f, 0.0f), 3.0f,
              1.0f, 0.25f, ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f),
      m_plaquardTexture(ovEffectTexture("warptwirl2"))
{
    m_texture = ovEffectTexture("sparkhaloparticle");
    m_duration = 0.5f;
    m_speedMin = 3.5f;
    m_speedMax = 4.0f;
    m_boxMin = mlVector3D(-0.1f, -0.1f, -0.1f);
    m_boxMax = mlVector3D(0.1f, 0.1f, 0.1f);
    m_airResistance = 0.05f;
    m_sphericalSpread = true;
}

void ovParticleEmitterBehaviour_ElectricalDestructionSparks::Begin(ovParticleEmitterStem& stem,
                                                                  const mlVector3D& position)
{
    // The base start comes first so that the settings below are the ones that stand.
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    stem.SetParticleLife(0.75f);
    // 1000 a second for the 0.5 s duration makes 500 sparks, the number requested. Each lives 0.75
    // s, so the first are still alive when the release ends; raising the rate or the duration
    // calls for a larger request.
    stem.SetReleaseRate(1000.0f);
    stem.SetRadius(0.08f);
    // The change cancels the radius, so a spark shrinks to nothing: 0.08 - 0.08 = 0.
    stem.SetRadiusDelta(-0.08f);
    stem.SetPosition(position);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    StartElectricalGlow(m_flash, position);

    const mlVector3D x = CameraXAxis();
    for (int i = 0; i < c_flatFlashCount; ++i)
    {
        auto* plaquard = ovScheduledObjectArchive_FindFreeObject<ovIndependentPlaquard>();
        // A flash without a free plaquard is dropped before its random draws, so the number of
        // draws depends on how many were free.
        if (plaquard == nullptr)
            continue;
        const float a = c_mlTwoPi * ovBehaviourDraw();
        const float size = 2.0f + ovBehaviourDraw();
        mlVector3D normal = x + ovBehaviourDrawCube(1.0f);
        // The scatter can cancel the axis: (1, 0, 0) plus (-1, 0, 0) has no direction to
        // normalise, so the bare camera axis is used instead.
        if (!normal.NormaliseSafe())
            normal = x;
        // Grows from 0 to a size between 2 and 3 while turning a quarter turn from a random angle
        // and fading out, over 0.6 s.
        plaquard->Begin(position, normal, m_plaquardTexture, 0.0f, size, a, a + 0.5f * c_mlPi,
                        spColor(1.0f, 1.0f, 1.0f, 0.25f), spColor(1.0f, 1.0f, 1.0f, 0.0f), utCommonEquation_Square,
                        0.6f, ovSpriteType_Standard);
    }
}

// ElectricalDestructionSparksArm

ovParticleEmitterBehaviour_ElectricalDestructionSparksArm::ovParticleEmitterBehaviour_ElectricalDestructionSparksArm()
    : m_flash(ovEffectTexture("lensflare"), spColor(1.0f, 0.57f, 0.4f, 0.125f), spColor(1.0f, 0.57f, 0.4f, 0.0f), 1.5f,
              1.5f, 1.0f, ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f)
{
    SetSparksArm(*this, 1.5f);
}

void ovParticleEmitterBehaviour_ElectricalDestructionSparksArm::Update()
{
    // The body has to be stepped before its position is read, or the glow would trail one update
    // behind the sparks.
    ovParticleEmitterBehaviour_ExplosionArm::Update();
    m_flash.m_flashPosition = m_body.GetPosition();
}

void ovParticleEmitterBehaviour_ElectricalDestructionSparksArm::Begin(ovParticleEmitterStem& stem,
                                                                     const mlVector3D& position,
                                                                     const mlVector3D& launch)
{
    ovParticleEmitterBehaviour_GenericSmokeTrailSimple::Begin(stem, position);
    // The launch is applied as a force and integrated over 1.0 at once, so the body is already
    // moving before the first update.
    m_body.Initialise();
    m_body.SetPosition(position);
    m_body.ApplyForce(launch);
    m_body.Integrate(1.0f);
    stem.SetParticleLife(1.0f);
    // 200 a second living 1 s keeps about 200 sparks alive, which matches this arm's request.
    stem.SetReleaseRate(200.0f);
    stem.SetRadius(0.06f);
    stem.SetRadiusDelta(-0.06f);
    stem.SetPosition(position);
    stem.SetReleaseVelocity(c_electricalZero);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.5f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    m_velocityFactor = 0.25f;
    // The glow reads the body's position after that integration, whereas the stem was given the
    // start position itself.
    StartElectricalGlow(m_flash, m_body.GetPosition());
}

// ElectricalDestructionSparksArm2

ovParticleEmitterBehaviour_ElectricalDestructionSparksArm2::ovParticleEmitterBehaviour_ElectricalDestructionSparksArm2()
{
    // The base arm's constructor has already run with 1.5 s; this call overwrites the duration and
    // sets the rest to the same values again.
    SetSparksArm(*this, 1.0f);
}
