/*
 * Keeps a short list of world points, oldest at index 0 and newest last, and draws them as a
 * ribbon that can later burn away from the newest end. One clock, m_time, is compared with
 * m_burnUpTime: below it Render draws the whole ribbon, from it on both Update and Render work out
 * the same burning point through PointAt. Begin must run before each use, since the object is
 * pooled and may still hold the points and times of its last flight. The smoke emitter is held
 * from BeginBurnUp until LetSmokeGo, which Begin, End and a repeated BeginBurnUp all go through.
 */
#include "game/enemyweapons/dezev/OV_DezevGreenProjectileTrail.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_PrimitiveScreenSpaceRibbon.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_DezevGreenBehaviours.h"

#include "support/UT_Noise.h"

#include <algorithm>
#include <cmath>

namespace
{

float Clamp01(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

uint32_t Packed(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
{
    return alpha << 24 | red << 16 | green << 8 | blue;
}

} // namespace

ovDezevGreenProjectileTrail::ovDezevGreenProjectileTrail()
    : m_ribbonBlock(ovZazadiEffectBlock("jarragreenbolttrail", spPixelBlendMode_AddAlpha, true)),
      m_haloBlock(ovZazadiEffectBlock("haloparticle", spPixelBlendMode_AddAlpha, true))
{
}

ovDezevGreenProjectileTrail::~ovDezevGreenProjectileTrail() = default;

ovScheduledObject* ovDezevGreenProjectileTrail::CreationMethod()
{
    return new ovDezevGreenProjectileTrail;
}

// The pointer is cleared after the stop, so Update cannot go on moving an emitter this trail has
// given up.
void ovDezevGreenProjectileTrail::LetSmokeGo()
{
    ovZazadiStopTrail(m_burnUp);
    m_burnUp = nullptr;
}

void ovDezevGreenProjectileTrail::Begin()
{
    ovScheduledObject::Begin();
    m_points.Clear();
    m_time = 0.0f;
    // With the start time this far off, the comparisons in Update and Render stay on the
    // not-burning side until BeginBurnUp sets a real time.
    m_burnUpTime = c_never;
    m_flickerA = 1.0f;
    m_flickerB = 1.0f;
    LetSmokeGo();
}

void ovDezevGreenProjectileTrail::End()
{
    ovScheduledObject::End();
    LetSmokeGo();
}

void ovDezevGreenProjectileTrail::BeginBurnUp(float delay)
{
    // The delay only shifts when the ribbon starts to burn. The smoke below is started at once,
    // and Update does not move it until that time is reached.
    m_burnUpTime = m_time + delay;
    // A second call must drop the first emitter before the pointer is overwritten.
    LetSmokeGo();
    // Without a point there is no head to burn from: no smoke.
    if (m_points.GetCount() == 0)
        return;
    m_burnUp = ovStartBehaviour<ovParticleEmitterBehaviour_DezevGreenProjectileTrailBurnUp>(
        ovGraphicsEventsManager::EventType_DezevGreenProjectileTrailBurnUp, PointAt(0.0f));
}

mlVector3D ovDezevGreenProjectileTrail::PointAt(float s) const
{
    const int32_t n = m_points.GetCount();
    if (n == 0)
        return mlVector3D(0.0f, 0.0f, 0.0f);
    // At s = 1 the index n - 2 - k below would be -1, so the oldest point is returned here.
    if (n == 1 || s >= 1.0f)
        return m_points[0];
    // With nine points and s = 0.3, t is 2.4, so k is 2 and f is 0.4: the result lies 0.4 of the
    // way from m_points[6] to the older m_points[5].
    const float t = s * static_cast<float>(n - 1);
    const auto k = static_cast<int32_t>(std::floor(t));
    const float f = t - static_cast<float>(k);
    const mlVector3D& from = m_points[n - 1 - k];
    const mlVector3D& to = m_points[n - 2 - k];
    return from + (to - from) * f;
}

void ovDezevGreenProjectileTrail::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time >= m_burnUpTime)
    {
        const float e = (m_time - m_burnUpTime) / c_burnDuration;
        // Squaring makes the burn start slowly and speed up: 0.375 s in, e is 0.5 but only a
        // quarter of the trail is gone.
        const float s = e * e;
        if (s > 1.0f)
        {
            End();
        }
        else
        {
            // The upward drift eases in over the first 0.25 s. It grows with the index, so the
            // oldest point stays put and the newest of nine rises by 8/9 of 0.05 on an update at
            // full strength.
            const float d = Clamp01((m_time - m_burnUpTime) / 0.25f);
            const int32_t n = m_points.GetCount();
            for (int32_t i = 0; i < n; ++i)
                m_points[i].z += 0.05f * d * static_cast<float>(i) / static_cast<float>(n);
            if (m_burnUp != nullptr && n > 0)
                m_burnUp->SetAttachedObjectPosition(PointAt(s));
        }
    }
    m_flickerA = 0.25f + 0.75f * ovZazadiRandomUnit();
    m_flickerB = 0.25f + 0.75f * ovZazadiRandomUnit();
}

void ovDezevGreenProjectileTrail::Render()
{
    ovPrimitiveScreenSpaceRibbon<c_pointSlots> ribbon(m_ribbonBlock.get(), c_halfWidth);
    const int32_t n = m_points.GetCount();
    if (n == 0)
        return;
    // A lone point would otherwise divide by zero.
    const float u = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    if (m_time < m_burnUpTime)
    {
        for (int32_t i = 0; i < n; ++i)
            ribbon.Add(m_points[i], 0xFFFFFFFFu, static_cast<float>(i) * u);
    }
    else
    {
        const float b = Clamp01((m_time - m_burnUpTime) / c_burnDuration);
        const float s = b * b;
        // Whole segments already burnt, counted from the newest end.
        const auto k = static_cast<int32_t>(std::floor(s * static_cast<float>(n - 1)));
        const float alpha = static_cast<float>(static_cast<uint32_t>((1.0f - b) * 255.0f));
        // The noise gains weight as the burn proceeds: at s = 0 the factor is 1 for every point,
        // at s = 1 it is the noise itself. The floor at 0 keeps a negative value out of the
        // unsigned casts below.
        const auto fade = [s](float g) { return std::max(0.0f, 1.0f + s * (g - 1.0f)); };
        // At least the oldest point stays, so the ribbon still has something to join to the
        // burning point at the very end.
        const int32_t m = std::max(1, n - 2 - k);
        for (int32_t i = 0; i < m; ++i)
        {
            // The noise is sampled by place along the ribbon and not by time, so each point keeps
            // its own fade pattern from frame to frame.
            const float g = utNoise::GetNoise(mlVector3D(std::fabs(20.0f * static_cast<float>(i) * u), 0.0f, 0.0f));
            ribbon.Add(m_points[i], Packed(static_cast<uint32_t>(alpha * fade(g)), 255, 255, 255),
                       static_cast<float>(i) * u);
        }
        const mlVector3D h = PointAt(s);
        const float g = utNoise::GetNoise(mlVector3D(std::fabs(20.0f * s), 2.0f, 3.0f));
        ribbon.Add(h, Packed(static_cast<uint32_t>(alpha * fade(g)), 255, 255, 255), s);
        if (m_haloBlock != nullptr)
            m_haloBlock->Apply();
        // Both glows fade in over 0.3 s, up to alphas of 47 and 63 scaled by the flickers Update
        // drew.
        const float c = Clamp01((m_time - m_burnUpTime) / 0.3f);
        ovSimplePrimitives::DrawLargeSprite(h, 0.75f, Packed(static_cast<uint32_t>(c * m_flickerA * 47.0f), 47, 255, 47));
        ovSimplePrimitives::DrawLargeSprite(h, 0.3f, Packed(static_cast<uint32_t>(c * m_flickerB * 63.0f), 175, 255, 175));
    }
    ribbon.Render();
}
