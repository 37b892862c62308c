/*
 * Runs a short impact flash whose size and opacity fall together from full to nothing. Occur is
 * the entry point: it takes a free object from the archive and fills in its fields, after which
 * Update ages it and Render rebuilds the sprite from the age. Both size and colour go through
 * Fraction, so they reach zero at the same moment.
 */
#include "game/effects/OV_LaserImpactFlash.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "support/ML_Quaternion.h"

ovScheduledObject* ovLaserImpactFlash::CreationMethod()
{
    return new ovLaserImpactFlash;
}

void ovLaserImpactFlash::Occur(ovGenericInterfaceReduced_RenderStateBlock* block, const mlVector3D& position,
                               const mlVector3D& normal, float size, float duration)
{
    ovLaserImpactFlash* flash = ovScheduledObjectArchive_FindFreeObject<ovLaserImpactFlash>();
    if (flash == nullptr)
        return;
    flash->Begin();
    flash->m_block = block;
    flash->m_age = 0.0f;
    flash->m_duration = duration;
    flash->m_position = position;
    flash->m_normal = normal;
    flash->m_size = size;
}

void ovLaserImpactFlash::Update()
{
    m_age += ovGame::GetStepTime();
    if (m_age > m_duration || !(m_duration > 0.0f))
        End();
}

float ovLaserImpactFlash::Fraction() const
{
    if (!(m_duration > 0.0f))
        return 1.0f;
    // Clamped, so neither size nor alpha can turn negative once the age has passed the duration.
    const float s = m_age / m_duration;
    return s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
}

void ovLaserImpactFlash::Axes(mlVector3D& a, mlVector3D& b) const
{
    // A zero normal has no plane of its own: the flash lies flat.
    if (m_normal.x == 0.0f && m_normal.y == 0.0f && m_normal.z == 0.0f)
    {
        a = mlVectorX;
        b = mlVectorY;
        return;
    }
    // Works on a copy, because the stored normal may have any length other than zero.
    mlVector3D normal = m_normal;
    normal.Normalise();
    const mlQuaternion q = mlQuaternionFromVectorRotation(normal, mlVectorZ);
    a = q.TransformVector(mlVectorX);
    b = q.TransformVector(mlVectorY);
}

float ovLaserImpactFlash::CurrentSize() const
{
    return m_size * (1.0f - Fraction());
}

uint32_t ovLaserImpactFlash::CurrentColour() const
{
    // A quarter of the way through, 255 × 0.75 = 191.25 is cut to alpha 191; the colour itself
    // stays white.
    const auto alpha = static_cast<uint32_t>(static_cast<int32_t>(255.0f * (1.0f - Fraction()))) & 0xFFu;
    return alpha << 24 | 0x00FFFFFFu;
}

void ovLaserImpactFlash::Render()
{
    {
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld sprites(m_block, 1.0f, 0.0f);
        mlVector3D a;
        mlVector3D b;
        Axes(a, b);
        sprites.Add(m_position, a, b, CurrentSize(), CurrentColour());
    }
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}
