/*
 * Sets up and draws the sprite trails of three enemy projectiles and the grenade with its flare.
 * The trail constructors only choose texture, density and sizes, and leave the main strip to the
 * base class. The Brainoid trail adds a second strip, walking the same points itself with axes
 * stored at Setup, so Setup has to come before Render for the twirl to follow the projectile's
 * orientation. The grenade's flare block lives in static data that Construct fills and Render
 * reads.
 */
#include "game/enemyweapons/OV_EnemySpriteTrails.h"

#include "game/enemyweapons/OV_EnemyGunBolts.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/weapons/OV_ProjectileBase.h"

#include "support/ML_Scalar.h"
#include "support/UT_CatmullRomSpline1D.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

// The knots stay at 0.2 or below until the final pair, so a trail is faint except near its newest
// end.
constexpr float c_alphaKnots[10] = {0.0f, 0.0f, 0.05f, 0.1f, 0.1f, 0.15f, 0.2f, 0.2f, 1.0f, 1.0f};
constexpr utCatmullRomSpline1D c_alphaCurve{10, c_alphaKnots};
constexpr float c_twoPi = 6.2831853f;

ovGenericInterfaceReduced_RenderStateBlock* Block(const char* texture)
{
    return ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEnemyWeaponTexture(texture));
}

// The trail's look: its block, sprites a span and sizes.
void Dress(ovSpriteTrail& trail, const char* texture, int32_t subdivisions, float newSize, float endSize)
{
    trail.m_stateBlock = Block(texture);
    trail.m_subdivisions = subdivisions;
    trail.m_headSize = newSize;
    trail.m_tailSize = endSize;
}

} // namespace

float ovEnemyTrailAlpha(float freshness)
{
    return c_alphaCurve(freshness);
}

ovCreamCornTrail::ovCreamCornTrail() : ovSpriteTrail(c_capacity, c_maximumAge)
{
    Dress(*this, "CreamCorn_trail", 20, 0.2f, 0.1f);
}

ovZevodivivuGrenadeTrail::ovZevodivivuGrenadeTrail() : ovSpriteTrail(c_capacity, c_maximumAge)
{
    Dress(*this, "Zevodivivu_flare", 10, 0.2f, 0.1f);
}

// Brainoid.

ovBrainoidTrail::ovBrainoidTrail() : ovSpriteTrail(c_capacity, c_maximumAge)
{
    Dress(*this, "brainoid_headsprite", 20, 0.15f, 0.05f);
    m_secondStateBlock = Block("brainoid_trail2");
}

ovBrainoidTrail::~ovBrainoidTrail()
{
    delete m_secondStateBlock;
    m_secondStateBlock = nullptr;
}

// The axes are taken once, so later turns of the projectile do not affect the twirl. A null
// projectile gives the world axes.
void ovBrainoidTrail::Setup(ovProjectileBase* projectile)
{
    ovSpriteTrail::Setup(projectile);
    const mlQuaternion orientation = projectile != nullptr ? projectile->GetOrientation() : mlQuaternionIdentity;
    m_axisY = orientation.TransformVector(mlVectorY);
    m_axisZ = orientation.TransformVector(mlVectorZ);
}

void ovBrainoidTrail::Render()
{
    ovSpriteTrail::Render();
    // The sizes go in as end, then new: 5 * 0.05 = 0.25 and 5 * 0.15 = 0.75.
    RenderTwirlySection(m_secondStateBlock, c_twirlSubdivisions, m_maximumAge, 5.0f * m_tailSize, 5.0f * m_headSize);
}

void ovBrainoidTrail::TwirlAxes(float theta, const mlVector3D& y, const mlVector3D& z, mlVector3D& a, mlVector3D& b)
{
    float s = 0.0f;
    float c = 0.0f;
    mlSinCosFast(mlAngleNormalise(theta), s, c);
    a = y * c + z * s;
    b = y * s + z * c;
}

void ovBrainoidTrail::RenderTwirlySection(const ovGenericInterfaceReduced_RenderStateBlock* block,
                                          int32_t subdivisions, float lifetime, float endSize, float newSize)
{
    ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(block, 1.0f, 0.0f);
    const int32_t count = m_points.GetCount();
    // One point makes no span, and zero subdivisions would divide by zero below.
    if (count < 2 || subdivisions <= 0)
        return;
    const float steps = static_cast<float>(subdivisions);
    for (int32_t i = 0; i + 1 < count; ++i)
    {
        const ovProjectileTrailBasePoint& older = m_points[i];
        const ovProjectileTrailBasePoint& newer = m_points[i + 1];
        const mlVector3D& p0 = older.m_position;
        const mlVector3D& p1 = newer.m_position;
        // Equal points would pile all the span's sprites on one spot, where additive blending
        // makes them glare.
        if (p0.x == p1.x && p0.y == p1.y && p0.z == p1.z)
            continue;
        const mlVector3D step = (p1 - p0) * (1.0f / steps);
        const float ageStep = (newer.m_age - older.m_age) / steps;
        mlVector3D p = p0;
        float age = older.m_age;
        // Each span starts on its older point and stops one step short of the newer, so a shared
        // point is not drawn twice. Position and age advance in the loop header so that a skipped
        // step still moves on.
        for (int32_t k = 0; k < subdivisions; ++k, p += step, age += ageStep)
        {
            // Steps run from old to new, so later ones may still be young enough; hence continue
            // and not break.
            if (age > lifetime)
                continue;
            // At age 0.06 of 0.15, t is 0.6 and the size 0.25 + 0.6 * 0.5 = 0.55.
            const float t = lifetime > 0.0f ? 1.0f - age / lifetime : 1.0f;
            float alpha = CalculateAlpha(t);
            // A Catmull-Rom curve can overshoot its knots, and an alpha of 1.1 would give 280,
            // which loses its top bit in the shift and comes out as 24.
            alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
            const uint32_t colour = static_cast<uint32_t>(255.0f * alpha) << 24 | 0x00FFFFFFu;
            // The noise depends on place alone, so a spot keeps its turn from frame to frame.
            const float n = utNoise::GetNoise(mlVector3D(std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)));
            mlVector3D a;
            mlVector3D b;
            TwirlAxes(c_twoPi * n, m_axisY, m_axisZ, a, b);
            stream.Add(p, a, b, endSize + t * (newSize - endSize), colour);
        }
    }
}

// Zevodivivu grenade.

ovZevodivivuGrenadeVisualStaticData::~ovZevodivivuGrenadeVisualStaticData()
{
    delete m_flareStateBlock;
    m_flareStateBlock = nullptr;
}

void ovZevodivivuGrenadeVisualStaticData::Construct()
{
    ovProjectileModelVisualStaticData::Construct();
    // Frees the earlier block, so calling Construct again does not leak it.
    delete m_flareStateBlock;
    m_flareStateBlock = Block("zevodivivu_flare");
}

void ovZevodivivuGrenadeVisual::Render(const mlVector3D& position, const mlQuaternion& orientation) const
{
    // The cast relies on GetStaticStruct, which creates this derived type.
    const auto* data = static_cast<const ovZevodivivuGrenadeVisualStaticData*>(m_staticData);
    {
        // The inner scope ends the flare's stream before the depth options are reset and the model
        // is drawn.
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld flare(data->m_flareStateBlock, 1.0f, 0.0f);
        flare.AddRotated(position, 0.7f, ovBoltFlareTurn(position), 0x80FFFFFFu);
    }
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
    ovProjectileModelVisual::Render(position, orientation);
}
