/*
 * Draws a fan of additive streaks around a surface normal that flickers and fades out. Begin sets
 * the look and the base class's seeds, Update turns the age into a colour or ends the glow, and
 * Render rebuilds the same streaks from those seeds on every frame. No streak is stored, so only
 * the colour changes between frames.
 */
#include "game/enemyweapons/mutant/OV_MutantEyeBeamStreakyGlow.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/device/SP_ColorPacked.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <cmath>

ovMutantEyeBeamStreakyGlow::ovMutantEyeBeamStreakyGlow()
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture("mutanteyeraystreakyglow"), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true,
                       false);
    m_ownBlock.reset(builder.Build());
    // The base's pointer only borrows the block; m_ownBlock keeps it alive for as long as this
    // object exists, through every reuse from the pool.
    m_stateBlock = m_ownBlock.get();
}

ovMutantEyeBeamStreakyGlow::~ovMutantEyeBeamStreakyGlow() = default;

ovScheduledObject* ovMutantEyeBeamStreakyGlow::CreationMethod()
{
    return new ovMutantEyeBeamStreakyGlow;
}

void ovMutantEyeBeamStreakyGlow::Begin(const mlVector3D& centre, const mlVector3D& normal)
{
    // The base goes first, so the colour, lengths and width set below are the ones that stand.
    ovHemisphereStreakyGlow::Begin(centre, normal);
    m_age = 0.0f;
    m_duration = c_duration;
    m_baseColour = spColor(0.35f, 0.35f, 0.35f, 1.0f);
    m_colour = m_baseColour;
    SetLengths(c_shortestStreak, c_longestStreak);
    m_width = c_streakWidth;
}

void ovMutantEyeBeamStreakyGlow::Update()
{
    m_age += ovGame::GetStepTime();
    if (m_age > m_duration)
    {
        End();
        return;
    }
    const float u = m_age / m_duration;
    // The flicker scales the alpha by 0.5 to 1. Halfway through, at 0.125 s, u is 0.5 and the fade
    // is 0.75, so the alpha lies between 0.375 and 0.75.
    const float flicker = 0.5f + 0.5f * ovEnemyWeaponDraw(0.0f, 1.0f);
    m_colour = spColor(m_baseColour.r, m_baseColour.g, m_baseColour.b, m_baseColour.a * flicker * (1.0f - u * u));
}

mlVector3D ovMutantEyeBeamStreakyGlow::StreakDirection(const mlVector3D& normal, const mlVector3D& a,
                                                       const mlVector3D& b, float r)
{
    // A unit vector in the surface plus half the normal rises by atan(0.5), about 26.6 degrees,
    // whatever r is; r only picks the turn around the normal, 0.25 being a quarter turn. Both axes
    // must be unit length and at right angles to the normal for this to hold.
    mlVector3D direction = normal * 0.5f + utRotatedVectorOnBasisAxes(c_mlTwoPi * r, a, b);
    direction.NormaliseSafe();
    return direction;
}

void ovMutantEyeBeamStreakyGlow::Render()
{
    const uint32_t colour = spColorToPacked(m_colour);
    mlVector3D a;
    mlVector3D b;
    utCalculateBasisAxesOnPlane(GetFacing(), a, b);
    {
        ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld stream(m_stateBlock);
        // Fresh generators started from the stored seeds repeat the same sequence each frame.
        // Seeding them anew here would make the streaks jump about. Directions and lengths have a
        // generator each, so a change in how one is drawn leaves the other alone.
        shRandomGenerator directions(m_directionSeed);
        shRandomGenerator lengths(m_lengthSeed);
        for (int32_t i = 0; i < m_streakCount; ++i)
        {
            const mlVector3D direction = StreakDirection(GetFacing(), a, b, Uniform(directions.Get()));
            stream.Add(m_centre, direction, m_width, NextLength(lengths.Get()), colour);
        }
    }
    // Done after the inner scope has closed, when the stream has already been destroyed.
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}
