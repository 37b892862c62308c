/*
 * Runs the fire effects at a throwing muzzle from one clock, one glow level and the speed at which
 * that level rises. Begin resets them and starts the glow particles, PrepareToFire gives the speed
 * a kick, and Update turns it into glow while feeding a ring of short-lived discs. Fire stamps the
 * clock and starts the one-off effects. Render draws from the stamps and levels alone, so Begin
 * has to come first, and the node it receives must stay alive for as long as Fire or Render may
 * use it.
 */
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileMuzzleControl.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/dezev/OV_DezevProjectileSupport.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_DezevCaronaFireyBehaviours.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"

#include <algorithm>

namespace
{

using E = ovGraphicsEventsManager;
using Flash = ovSpriteBehaviour_GenericFlash;

Flash MuzzleFlash(const spColor& colour, float from, float to)
{
    return Flash(ovEffectTexture("lensflare"), colour, colour, from, to, 0.5f, Flash::FadeType_Linear,
                 static_cast<ovSpriteType>(0), 0.0f);
}

uint32_t AlphaByte(float alpha)
{
    // Truncates rather than rounds, so 0.5 gives 127. The mask keeps the result to one byte for
    // the shift into the top of a colour, but it wraps instead of saturating, so callers keep
    // alpha within 0 to 1.
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * alpha)) & 0xFFu;
}

} // namespace

ovDezevFireyProjectileMuzzleControl::ovDezevFireyProjectileMuzzleControl()
    : m_spriteBlock(ovZazadiEffectBlock("jarracaronaprojectileimpact2", spPixelBlendMode_AddAlpha, true)),
      m_tongueBlock(ovZazadiEffectBlock("tongue", spPixelBlendMode_AddAlpha, true)),
      m_flashes{MuzzleFlash(spColor(1.0f, 0.75f, 0.75f, 0.25f), 3.0f, 0.35f),
                MuzzleFlash(spColor(1.0f, 1.0f, 1.0f, 0.25f), 1.0f, 0.1f)}
{
}

ovDezevFireyProjectileMuzzleControl::~ovDezevFireyProjectileMuzzleControl() = default;

ovScheduledObject* ovDezevFireyProjectileMuzzleControl::CreationMethod()
{
    return new ovDezevFireyProjectileMuzzleControl;
}

void ovDezevFireyProjectileMuzzleControl::Begin(spSceneNode& node)
{
    ovScheduledObject::Begin();
    m_node = &node;
    m_glowLevel = 0.0f;
    m_glowVelocity = 0.0f;
    m_time = 0.0f;
    // Far enough back that the first throw passes the smoke gap and no tongue shows before it, yet
    // small enough that subtracting it from the clock stays finite.
    m_lastFireTime = c_longAgo;
    m_lastSmokeTime = c_longAgo;
    m_discs.Clear();
    m_glow = ovStartBehaviour<ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow>(
        E::EventType_DezevFireyProjectileMuzzleGlow, node);
}

void ovDezevFireyProjectileMuzzleControl::PrepareToFire(float)
{
    m_glowVelocity = 0.3f;
}

void ovDezevFireyProjectileMuzzleControl::End()
{
    ovScheduledObject::End();
    // The glow belongs to the particle system and is only borrowed here. It is stopped only while
    // it still has a stem, and the pointer is dropped either way.
    if (m_glow != nullptr && m_glow->GetStem() != nullptr)
        ovZazadiStopTrail(m_glow);
    m_glow = nullptr;
}

bool ovDezevFireyProjectileMuzzleControl::MuzzleTransform(mlTransform& transform) const
{
    if (m_node == nullptr || m_node->GetScene() == nullptr)
        return false;
    spSceneUtil::BuildTransform(transform, m_node, m_node->GetScene());
    return true;
}

float ovDezevFireyProjectileMuzzleControl::DiscBrightness() const
{
    return std::clamp(10.0f * m_glowVelocity, 0.0f, 1.0f);
}

void ovDezevFireyProjectileMuzzleControl::Update()
{
    const float previous = m_time;
    m_time += ovGame::GetStepTime();
    // The fall is 0.5 a second, but the rise is added once per Update, whatever the step length.
    // From zero, right after PrepareToFire and with a step of 1/60 s, the level becomes 0.3 -
    // 0.0083 = 0.2917.
    m_glowLevel = m_glowLevel - 0.5f * ovGame::GetStepTime() + m_glowVelocity;
    // The kicks shrink geometrically, so one PrepareToFire adds at most 0.3 / 0.05 = 6 in total.
    // DiscBrightness stays at 1 until the speed drops below 0.1, which takes 22 updates.
    m_glowVelocity *= 0.95f;
    m_glowLevel = std::max(0.0f, m_glowLevel);
    for (int k = 0; k < 2; ++k)
    {
        SemiCircle disc;
        disc.m_angle = c_mlTwoPi * ovZazadiRandomUnit();
        const float z = -0.1f + 0.2f * ovZazadiRandomUnit();
        const float y = -0.1f + 0.2f * ovZazadiRandomUnit();
        const float x = -0.1f + 0.2f * ovZazadiRandomUnit();
        disc.m_offset = mlVector3D(x, y, z);
        // The first disc is dated to the start of the step and the second to its end, so ages
        // differ within a pair and the crown does not pulse in step with the updates.
        disc.m_birthTime = previous + static_cast<float>(k) * (m_time - previous);
        m_discs.Add(disc);
    }
    // Only the top byte is replaced, so the particles keep their own red, green and blue. The
    // alpha runs from 0.05 at rest to 0.5, and a level above 0.45 adds nothing more.
    if (m_glow != nullptr)
        m_glow->m_userColour = (m_glow->m_userColour & 0x00FFFFFFu) |
                               AlphaByte(std::clamp(0.05f + m_glowLevel, 0.0f, 0.5f)) << 24;
}

void ovDezevFireyProjectileMuzzleControl::Fire()
{
    m_glowLevel -= 0.05f;
    m_lastFireTime = m_time;
    mlTransform t;
    if (!MuzzleTransform(t))
        return;
    const mlVector3D p = t.GetTranslation();
    // The gap is measured from the last smoke, not the last throw. Throws at 0, 0.2 and 0.4 s
    // smoke at 0 and 0.4, so rapid throwing still smokes now and then.
    if (m_time - m_lastSmokeTime > c_smokeGap)
    {
        const mlVector3D f = t.TransformVector(mlVectorX);
        ovStartBehaviour<ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleSmoke>(
            E::EventType_DezevFireyProjectileMuzzleSmoke, p, f);
        m_lastSmokeTime = m_time;
    }
    for (Flash& flash : m_flashes)
        ovDezevBeginFlash(flash, p);
    ovCreatePointLightSource(16, 2, p, spColor(0.075f, 0.025f, 0.025f, 1.0f), 6.0f, 0.0f, 0.1f, 0.25f);
}

void ovDezevFireyProjectileMuzzleControl::Render()
{
    mlTransform t;
    if (!MuzzleTransform(t))
        return;
    const mlVector3D p = t.GetTranslation();
    const float sinceFire = m_time - m_lastFireTime;
    if (sinceFire < c_tongueTime)
    {
        const float f = sinceFire / c_tongueTime;
        const uint32_t colour = AlphaByte(0.5f * (1.0f - f)) << 24 | 0x00FFFFFFu;
        const mlVector3D l = t.TransformVector(mlVectorX) * 1.5f;
        mlVector3D w1 = t.TransformVector(mlVector3D(0.0f, 1.0f, 1.0f));
        mlVector3D w2 = t.TransformVector(mlVector3D(0.0f, -1.0f, 1.0f));
        w1.NormaliseSafe();
        w2.NormaliseSafe();
        // Three half-widths at 45 degree steps around the muzzle's X axis. Each quad runs 1.5
        // along that axis, so the crossed set shows some face from the side at any roll.
        const mlVector3D widths[3] = {t.TransformVector(mlVectorZ) * 0.4f, w1 * 0.4f, w2 * 0.4f};
        if (m_tongueBlock != nullptr)
            m_tongueBlock->Apply();
        const ovPrimitiveRenderer renderer;
        for (const mlVector3D& w : widths)
        {
            const mlVector3D q[4] = {p - w, p + w, p - w + l, p + w + l};
            const spPrimitiveVertex v[4] = {{q[0].x, q[0].y, q[0].z, colour, 0.0f, 0.0f},
                                            {q[1].x, q[1].y, q[1].z, colour, 0.0f, 1.0f},
                                            {q[2].x, q[2].y, q[2].z, colour, 1.0f, 0.0f},
                                            {q[3].x, q[3].y, q[3].z, colour, 1.0f, 1.0f}};
            renderer(spRenderPrimitive_TriangleStrip, v, 4);
        }
    }
    // Tested after the tongues, because Fire lowers the level and a throw must still show its
    // flames when the glow has run out.
    if (m_glowLevel <= 0.0f)
        return;
    const float g = DiscBrightness();
    ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(m_spriteBlock.get(), 1.0f, 0.0f);
    for (int32_t i = 0; i < m_discs.GetCount(); ++i)
    {
        const SemiCircle& disc = m_discs[i];
        const float age = m_time - disc.m_birthTime;
        if (age >= c_discLife)
            continue;
        // Size and alpha both fall with age while the disc turns by pi a second. At 0.25 s a disc
        // has half its size, an eighth of a turn added and an alpha of 0.2 times the brightness.
        const float s = age / c_discLife;
        stream.AddRotated(p + disc.m_offset, 1.0f - s, disc.m_angle + c_mlPi * age,
                          AlphaByte((1.0f - s) * 0.4f * g) << 24 | 0x00FFFFFFu);
    }
}
