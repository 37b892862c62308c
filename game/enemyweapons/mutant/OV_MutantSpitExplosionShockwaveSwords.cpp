/*
 * Lays a row of blades and flat crescents along a moving front, then lets them fade. Begin empties
 * the counts and starts two particle behaviours, the sparks and the orb; during the laying phase
 * Update moves both with the front and adds entries to two fixed arrays. Once laying is over the
 * behaviours are released and only the age advances until End. Entries store their birth time on
 * the object's own clock, and Render works out their size and alpha from it, so entries are never
 * updated or removed. A second pooled object, a fading ball of trail particles, shares the block
 * builder.
 */
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionShockwaveSwords.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SpitExplosionBehaviours.h"

#include "render/device/SP_RenderDevice.h"
#include "support/ML_Scalar.h"

namespace
{

// The builder's result is handed over to the caller, which here is in each case a member that owns
// it. The two closing flags stand for depth test on and depth write off.
ovGenericInterfaceReduced_RenderStateBlock* EffectBlock(const char* texture)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture(texture), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true,
                       false);
    return builder.Build();
}

// Alpha is the top byte of the packed colour and the other three are kept as they are. The product
// is cut down, not rounded: 0xFFFFFFFF with a factor of 0.5 gives 127.5, hence 0x7FFFFFFF. The
// factor must lie between 0 and 1, since a larger one can push the alpha out of its byte.
uint32_t WithAlpha(uint32_t colour, float factor)
{
    const auto alpha = static_cast<uint32_t>(static_cast<float>(colour >> 24) * factor);
    return (alpha << 24) | (colour & 0x00FFFFFFu);
}

} // namespace

// Shifts a whole cloud without changing its shape, by adding the same displacement to each enabled
// particle. The enabled ones are taken to be the first entries of the array.
void ovCarryParticleBall(ovParticleEmitterStem* stem, mlVector3D& centre, const mlVector3D& target)
{
    // Taken before the centre is overwritten, since it is the distance still to be covered.
    const mlVector3D d = target - centre;
    if (stem != nullptr)
    {
        spxParticleEmitterBase::ParticleBase* particles = stem->GetParticleArray();
        for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
            particles[i].m_position = mlVector3DPacked(mlVector3D(particles[i].m_position) + d);
    }
    // The centre moves even without a stem, so the next displacement is measured from here.
    centre = target;
}

ovMutantSpitExplosionShockwaveSwords::ovMutantSpitExplosionShockwaveSwords()
    : m_swordBlock(EffectBlock("mutantshockwavesword")), m_crescentBlock(EffectBlock("mutantspitboomerang"))
{
}

// Both helpers null their pointer, so this does nothing more if the behaviours were let go
// earlier.
ovMutantSpitExplosionShockwaveSwords::~ovMutantSpitExplosionShockwaveSwords()
{
    LetSparksGo();
    ResetOrb();
}

ovScheduledObject* ovMutantSpitExplosionShockwaveSwords::CreationMethod()
{
    return new ovMutantSpitExplosionShockwaveSwords;
}

void ovMutantSpitExplosionShockwaveSwords::Begin(const mlVector3D& start, const mlVector3D& velocity)
{
    ovScheduledObject::Begin();
    m_age = 0.0f;
    m_start = start;
    m_velocity = velocity;
    // Zero counts are enough to discard the entries of an earlier use; the arrays are overwritten
    // as new ones are laid.
    m_swordCount = 0;
    m_crescentCount = 0;
    using E = ovGraphicsEventsManager;
    m_sparks = ovStartBehaviour<ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks>(
        E::EventType_MutantSpitExplosionSwordsSparks, start);
    m_orb = ovStartBehaviour<ovParticleEmitterBehaviour_MutantSpitExplosionOrb>(E::EventType_MutantSpitExplosionOrb,
                                                                               start, 0.25f, 20);
    // The orb is optional: if the behaviour could not be started, the pointer stays null and the
    // later steps pass over it.
    if (m_orb != nullptr)
    {
        ovParticleEmitterStem* stem = m_orb->GetStem();
        stem->SetTexture(m_orb->m_texture);
        stem->SetPixelBlend(spPixelBlendMode_AddAlpha);
        stem->SetRadius(0.5f);
        m_orb->m_color = spColor(1.0f, 0.5f, 0.2f, 0.75f);
        stem->SetColor(m_orb->m_color);
        m_orb->m_elapsed = 0.0f;
        stem->SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
        stem->SetParameter(1, mlVector4D(c_mlTwoPi, 0.0f, 0.0f, 0.0f));
    }
}

// Stops new sparks but does not reset the stem, unlike the orb, whose stem is reset.
void ovMutantSpitExplosionShockwaveSwords::LetSparksGo()
{
    if (m_sparks != nullptr && m_sparks->GetStem() != nullptr)
    {
        m_sparks->GetStem()->EnableRelease(false);
        m_sparks->GetStem()->SetReleaseVelocity(mlVector3DZero);
    }
    m_sparks = nullptr;
}

void ovMutantSpitExplosionShockwaveSwords::ResetOrb()
{
    if (m_orb != nullptr && m_orb->GetStem() != nullptr)
        m_orb->GetStem()->Reset();
    m_orb = nullptr;
}

void ovMutantSpitExplosionShockwaveSwords::Update()
{
    m_age += ovGame::GetStepTime();
    if (m_age > c_life)
    {
        End();
        return;
    }
    // The laying phase is 15 steps at 30 a second, whichever way the step times round.
    if (m_age >= c_layingTime + c_ageTolerance)
    {
        // This branch runs on each step from the end of laying to the end of life; after the first
        // time both calls find null pointers.
        LetSparksGo();
        ResetOrb();
        return;
    }
    const mlVector3D front = FrontPosition();
    if (m_sparks != nullptr)
        m_sparks->SetAttachedObjectPosition(front);
    // The orb's particles do not follow by themselves, so they are carried to a point 0.25 above
    // the front.
    if (m_orb != nullptr)
        ovCarryParticleBall(m_orb->GetStem(), m_orb->m_orbCentre, front + mlVector3D(0.0f, 0.0f, 0.25f));
    // Blades lean up and back against the travel: a velocity of (15, 0, 0) gives (-15, 0, 15), a
    // 45 degree tilt. A faster front lays them flatter.
    mlVector3D blade = mlVector3D(0.0f, 0.0f, 15.0f) - m_velocity;
    blade.NormaliseSafe();
    // The second condition keeps the writes inside the array; once it is full no more blades are
    // laid in this use.
    for (int32_t i = 0; i < c_swordsPerStep && m_swordCount < c_maximumSwords; ++i)
    {
        Sword& sword = m_swords[m_swordCount++];
        const float r1 = ovEnemyWeaponDraw(0.0f, 1.0f);
        const float r2 = ovEnemyWeaponDraw(0.0f, 1.0f);
        const float r3 = ovEnemyWeaponDraw(0.0f, 1.0f);
        const float r4 = ovEnemyWeaponDraw(0.0f, 1.0f);
        // Scatters the foot by up to 0.3 either way in x and y and sinks it 0.1 below the front.
        sword.m_start = front + mlVector3D(-0.3f + 0.6f * r1, -0.3f + 0.6f * r2, -0.1f);
        // Later blades are longer: at age 0 the length is 0.25 to 0.75, at age 0.5 it is 0.5 to
        // 1.5.
        sword.m_end = sword.m_start + blade * ((0.5f + m_age) * (0.5f + r3));
        sword.m_colour = c_swordColour;
        sword.m_width = 0.1f + 0.05f * r4;
        sword.m_birthTime = m_age;
    }
    if (m_crescentCount < c_maximumCrescents)
    {
        Crescent& crescent = m_crescents[m_crescentCount++];
        crescent.m_position = front;
        crescent.m_birthTime = m_age;
        crescent.m_size = 0.5f + 0.5f * ovEnemyWeaponDraw(0.0f, 1.0f);
    }
}

void ovMutantSpitExplosionShockwaveSwords::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // Point filtering applies to the blades only; the default is set again after their stream has
    // been destroyed.
    if (device != nullptr)
        device->SetRenderState(spRenderState_TextureFilterMode, spTextureFilterMode_Point);
    {
        ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld blades(m_swordBlock.get());
        for (int32_t i = 0; i < m_swordCount; ++i)
        {
            const Sword& sword = m_swords[i];
            const float a = m_age - sword.m_birthTime;
            // Expired blades stay in the array and are just passed over, which also keeps u below
            // 1 and the factors below positive.
            if (a >= c_swordLife)
                continue;
            // The blade shoots out to its length over the first quarter second, while the decay
            // curves run over its whole life. At u = 0.5 the width factor is 0.875, the decay part
            // of the length 0.9375 and the alpha 0.75, so it fades sooner than it shrinks.
            const float grow = a < 0.25f ? a / 0.25f : 1.0f;
            const float u = a / c_swordLife;
            const float u2 = u * u;
            blades.Add(sword.m_start, sword.m_end - sword.m_start, sword.m_width * (1.0f - u2 * u),
                       grow * (1.0f - u2 * u2), WithAlpha(sword.m_colour, 1.0f - u2));
        }
    }
    if (device != nullptr)
        device->SetRenderState(spRenderState_TextureFilterMode, ovRenderStateDefault::TextureFilterMode);
    // Dropping z makes the crescents lie flat whatever the slope of the velocity. The two axes are
    // the horizontal travel direction and its perpendicular, and a purely vertical velocity leaves
    // both zero.
    mlVector3D first(m_velocity.x, m_velocity.y, 0.0f);
    mlVector3D second = mlVectorCross(first, mlVectorZ);
    first.NormaliseSafe();
    second.NormaliseSafe();
    ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld crescents(m_crescentBlock.get());
    for (int32_t i = 0; i < m_crescentCount; ++i)
    {
        const Crescent& crescent = m_crescents[i];
        const float a = m_age - crescent.m_birthTime;
        if (a >= c_crescentLife)
            continue;
        const float t = a / c_crescentLife;
        // The small lift raises the crescent just off the point where it was laid. It grows from
        // half its size to one and a half times while fading: at t = 0.5 it has its own size and
        // an alpha of 127.
        crescents.Add(crescent.m_position + mlVector3D(0.0f, 0.0f, 0.01f), first, second,
                      crescent.m_size * (0.5f + t), WithAlpha(0xFFFFFFFFu, 1.0f - t));
    }
}

void ovMutantSpitExplosionShockwaveSwords::End()
{
    ovScheduledObject::End();
    // Covers an End that comes while blades are still being laid; otherwise the pointer is already
    // null and this has no effect.
    LetSparksGo();
}

ovMutantSpitSubExplosionSphericalParticles::ovMutantSpitSubExplosionSphericalParticles()
    : ovSphericalTrailParticles(c_particleCount), m_ownBlock(EffectBlock("mutantswirlingenergy"))
{
    // The base is given a plain pointer; ownership stays with m_ownBlock.
    SetStateBlock(m_ownBlock.get());
}

ovMutantSpitSubExplosionSphericalParticles::~ovMutantSpitSubExplosionSphericalParticles() = default;

ovScheduledObject* ovMutantSpitSubExplosionSphericalParticles::CreationMethod()
{
    return new ovMutantSpitSubExplosionSphericalParticles;
}

void ovMutantSpitSubExplosionSphericalParticles::Update()
{
    // The base goes first so that the elapsed time read next already includes this step.
    ovSphericalTrailParticles::Update();
    const float a = GetElapsedTime();
    if (a > c_life)
    {
        End();
        return;
    }
    // Alpha falls in a straight line from 0.5 to 0, being 0.25 at half the life; the return above
    // keeps it from going negative.
    SetColour(spColor(1.0f, 1.0f, 1.0f, 0.5f * (1.0f - a / c_life)));
}
