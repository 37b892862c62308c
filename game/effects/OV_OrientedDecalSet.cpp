/*
 * Marks sit in a fixed array that AddDecal fills from the front and, once full, overwrites at one
 * or two slots past the last written. Ages are measured on the set's own clock, which Update
 * advances, so the burn, splat and footprint methods stamp births from GetTime before storing.
 * Drawing fades the marks by age and then drops the run of faded entries at the end of the array,
 * so the used count can shrink with each draw. The slime set can also grow an existing mark
 * instead of adding one, finding it through a second array that mirrors the centres' x.
 */
#include "game/effects/OV_OrientedDecalSet.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"
#include "support/SP_Color.h"
#include "support/UT_Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace
{

constexpr float c_halfPi = 1.5707963f;
constexpr ovSoundList::soundPriority c_splatPriority = 6;

// Four entries' values, which the compiler keeps in the target's vector registers.
typedef float DecalLanes __attribute__((vector_size(16)));
// A vector comparison fills a lane with all ones (-1) where it holds and with 0 elsewhere.
typedef int32_t DecalLaneMask __attribute__((vector_size(16)));

// Bit n set when lane n of the mask is.
int DecalLaneBits(DecalLaneMask mask)
{
#if defined(__SSE2__)
    // Gathers the sign bit of each lane, which is set exactly when the lane is all ones.
    return _mm_movemask_ps(reinterpret_cast<__m128>(mask));
#else
    // A lane of -1 keeps just the bit it is masked with, so {-1, 0, -1, 0} gives 1 + 4 = 5.
    return (mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8);
#endif
}

// For each four bits, the numbers of the lanes set, in order, and how many.
struct DecalLaneList
{
    DecalLaneMask lanes;
    int count;
};
// Indexed by DecalLaneBits: 5 (binary 0101) gives lanes 0 and 2 with a count of 2. Places past the
// count hold 0 as filler and must not be read as lanes.
constexpr DecalLaneList c_decalLaneLists[16] = {
    {{0, 0, 0, 0}, 0}, {{0, 0, 0, 0}, 1}, {{1, 0, 0, 0}, 1}, {{0, 1, 0, 0}, 2},
    {{2, 0, 0, 0}, 1}, {{0, 2, 0, 0}, 2}, {{1, 2, 0, 0}, 2}, {{0, 1, 2, 0}, 3},
    {{3, 0, 0, 0}, 1}, {{0, 3, 0, 0}, 2}, {{1, 3, 0, 0}, 2}, {{0, 1, 3, 0}, 3},
    {{2, 3, 0, 0}, 2}, {{0, 2, 3, 0}, 3}, {{1, 2, 3, 0}, 3}, {{0, 1, 2, 3}, 4},
};
// Entries listed at a time by the nearest-splat search.
constexpr int c_decalListBatch = 64;

// Two unit axes on the plane of the normal, turned about it by a random angle.
void TurnedAxes(const mlVector3D& normal, mlVector3D& a, mlVector3D& b)
{
    mlVector3D u, v;
    utCalculateBasisAxesOnPlane(normal, u, v);
    const float angle = c_mlTwoPi * ovBehaviourDraw();
    a = utRotatedVectorOnBasisAxes(angle, u, v);
    // A quarter turn on from the first axis, which keeps the mark square whatever the angle.
    b = utRotatedVectorOnBasisAxes(angle + c_halfPi, u, v);
}

uint32_t Byte(float value)
{
    // Truncates, so 0.5 gives 127 and 1 gives 255. The mask keeps the low eight bits and does not
    // clamp, so the value has to lie in 0 to 1.
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * value)) & 0xFFu;
}

} // namespace

// The x array is rounded up to whole groups of four, 30 becoming 32, and zeroed so that the
// padding lanes hold defined values. Both sizes come from the parameter because m_capacity is
// declared, and so initialised, after the arrays.
ovOrientedDecalSet::ovOrientedDecalSet(int capacity)
    : m_decals(new Decal[capacity]), m_centreXs(new float[static_cast<size_t>(capacity + 3) / 4 * 4]()),
      m_capacity(capacity)
{
    for (int i = 0; i < capacity; ++i)
        m_decals[i] = Decal{mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), 0.0f, 0xFFFFFFFFu};
}

ovOrientedDecalSet::~ovOrientedDecalSet()
{
    // The x array and the set's own block are held by unique_ptr and release themselves.
    delete[] m_decals;
}

void ovOrientedDecalSet::Begin()
{
    ovScheduledObject::Begin();
    // The entries themselves are left as they are; a used count of 0 puts them out of reach. The
    // clock must restart together with it, since stored births would mean nothing on a new clock.
    m_usedCount = 0;
    m_lastIndex = 0;
    m_clock = 0.0f;
}

void ovOrientedDecalSet::Update()
{
    m_clock += ovGame::GetStepTime();
}

void ovOrientedDecalSet::AddDecal(const Decal& decal)
{
    int slot;
    if (m_usedCount < m_capacity)
        slot = m_usedCount++;
    else
    {
        // A set with no room keeps nothing.
        if (m_capacity <= 0 || ovBehaviourDraw() > m_keepWhenFullChance)
            return;
        // Stepping two slots passes over a mark, which then survives at least until the writing
        // comes round again. From slot 99 of 100, a step of 1 lands on 0 and a step of 2 on 1.
        const int step = ovBehaviourDraw() <= m_singleStepChance ? 1 : 2;
        // The remainder, not one subtraction: a two-slot step in a set of one would pass its end.
        slot = (m_lastIndex + step) % m_capacity;
    }
    // The decal and its mirrored x are written together. Code that moves a centre through DecalAt
    // would have to update the mirror too, or the search by x would miss the entry.
    m_decals[slot] = decal;
    m_centreXs[slot] = decal.m_centre.x;
    m_lastIndex = slot;
}

void ovOrientedDecalSet::Render()
{
    RenderDecals(false);
}

void ovOrientedDecalSet::RenderDecals(bool flicker)
{
    if (m_usedCount == 0)
        return;
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    // Stays -1 when no decal is live, which makes the new used count 0.
    int lastDrawn = -1;
    {
        // The inner scope destroys the stream before depth write is reset below.
        ovPrimitiveDevicePS2_QuadStream stream(m_stateBlock);
        for (int i = 0; i < m_usedCount; ++i)
        {
            const Decal& decal = m_decals[i];
            // The age can be negative, as slime splats may be born up to 2 s ahead of the clock.
            // The square in the fade copes with it: 2 s early on a 10 s lifetime gives t = -0.2
            // and a factor of 0.96.
            const float age = m_clock - decal.m_birthTime;
            if (age > m_decalLifeTime)
                continue;
            const float t = age / m_decalLifeTime;
            float alpha;
            if (flicker)
                alpha = 255.0f * (1.0f - t * t) * m_alphaScale * (0.5f + 0.5f * ovBehaviourDraw());
            else
                alpha = 255.0f * m_alphaScale * (1.0f - t * t);
            // The stored alpha byte is replaced by the faded one. At half the lifetime and an
            // alpha scale of 0.5 that is 255 x 0.5 x 0.75, cut to 95.
            const uint32_t colour =
                (static_cast<uint32_t>(static_cast<int32_t>(alpha)) & 0xFFu) << 24 | (decal.m_color & 0xFFFFFFu);
            stream.AddNativeColor(decal.m_centre, decal.m_axisA, decal.m_axisB,
                                  ovPrimitiveDevicePS2_QuadStream::s_defaultUVArray, ovNativeColour(colour), colour);
            lastDrawn = i;
        }
    }
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    // Faded entries between live ones keep their slots; only the tail goes. With five used and the
    // last two faded, the count becomes 3 and AddDecal writes slot 3 next. An index kept from
    // before a draw may therefore no longer be in use.
    m_usedCount = lastDrawn + 1;
}

void ovOrientedDecalSet::BuildStateBlock(spTexture* texture, spPixelBlendMode pixelBlendMode)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, pixelBlendMode, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    // The set owns the built block through m_ownStateBlock, while m_stateBlock merely points at
    // it. A rebuild frees the old block here, so the pointer has to be set again straight after.
    m_ownStateBlock.reset(builder.Build());
    SetStateBlock(m_ownStateBlock.get());
}

// Burn sets

ovParticleEmitterBehaviour_LaserBurnSet::ovParticleEmitterBehaviour_LaserBurnSet(int capacity)
    : ovOrientedDecalSet(capacity)
{
    // In order: alpha scale, chance of keeping a mark when full, chance of stepping one slot
    // instead of two.
    SetFillRules(1.0f, 0.5f, 0.25f);
    BuildStateBlock(ovRenderStateBlockArchive::GetCommonTexture(ovTexture_LaserBurn), spPixelBlendMode_Alpha);
}

void ovParticleEmitterBehaviour_LaserBurnSet::Burn(const mlVector3D& position, const mlVector3D& normal, float size)
{
    mlVector3D a, b;
    TurnedAxes(normal, a, b);
    // The axes are half extents, so the mark measures twice the size along each side. Its alpha
    // byte can be 0 because drawing supplies the alpha.
    AddDecal(Decal{position, a * size, b * size, GetTime(), 0xFFFFFFu});
}

ovParticleEmitterBehaviour_PlasmaBurnSet::ovParticleEmitterBehaviour_PlasmaBurnSet() : ovOrientedDecalSet(100)
{
    // A keep chance of 1 lets new burns in even when full, and a single-step chance of 0 moves the
    // writing on by two slots unless the draw is 0.
    SetFillRules(0.5f, 1.0f, 0.0f);
    BuildStateBlock(ovRenderStateBlockArchive::GetCommonTexture(ovTexture_Particle), spPixelBlendMode_AddAlpha);
}

void ovParticleEmitterBehaviour_PlasmaBurnSet::Render()
{
    // Flicker takes a fresh draw for each live decal at each call, so the brightness follows the
    // frame rate and not the clock.
    RenderDecals(true);
}

// Slime splats

ovParticleEmitterBehaviour_SlimeSplatterSet::ovParticleEmitterBehaviour_SlimeSplatterSet()
    : ovOrientedDecalSet(200)
{
    SetFillRules(0.5f, 0.5f, 0.5f);
    BuildStateBlock(ovRenderStateBlockArchive::GetCommonTexture(ovTexture_GloopSplat128), spPixelBlendMode_Alpha);
}

// Tries to grow the nearest entry first and falls through to a new decal when that entry does not
// overlap the splat. The sound is decided before either, so it may play for a splat that a full
// set then turns away.
void ovParticleEmitterBehaviour_SlimeSplatterSet::Splatter(const mlVector3D& position, const mlVector3D& normal,
                                                           const spColor& colour, float size, bool merge)
{
    // A splat of no size would leave an entry of radius 0, which a later merge divides by.
    if (!(size > 0.0f))
        return;
    if (ovBehaviourDraw() > 0.94f)
    {
        if (ovOneShotSoundPlayer::s_instance == nullptr)
            KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
        ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::GoopSplat, position, c_splatPriority);
    }
    const float s = 0.3f * size;
    // Merged entries are capped at radius 1.25, so one of them can touch this splat only if the
    // centres are closer than 1.25 + s in x as well. A size of 1 gives s = 0.3 and a reach of
    // 1.55.
    const float reach = 1.25f + s;
    const int used = GetUsedCount();
    // The search reads entry 0 without checking, so an empty set must not get there.
    if (merge && used > 0)
    {
        float best = 0.0f;
        const int nearest = NearestWithinReachInX(position, reach, best);
        Decal& decal = DecalAt(nearest);
        // The axes are perpendicular and equally long, so their sum runs to a corner of the square
        // and its length is the splat's radius.
        const float e = (decal.m_axisA + decal.m_axisB).Magnitude();
        if (std::sqrt(best) < s + e)
        {
            // Adds the areas of the two discs and 5 percent to the radius: e = 0.4 and s = 0.3
            // give 1.05 x 0.5 = 0.525, a scale of 1.3125. The centre stays put, so the mirrored x
            // remains right.
            const float radius = std::min(1.05f * std::sqrt(e * e + s * s), 1.25f);
            const float scale = radius / e;
            decal.m_axisA *= scale;
            decal.m_axisB *= scale;
            // Moves the birth halfway to now, so an entry 4 s old becomes 2 s old.
            decal.m_birthTime += 0.5f * (GetTime() - decal.m_birthTime);
            // In the order of the packed bytes, alpha at shift 24 down to blue at shift 0.
            const float channels[4] = {colour.a, colour.r, colour.g, colour.b};
            uint32_t merged = 0;
            for (int c = 0; c < 4; ++c)
            {
                const int shift = 24 - 8 * c;
                const float old = static_cast<float>(decal.m_color >> shift & 0xFFu) / 255.0f;
                // Halfway between old and new. Alpha takes part too: a fresh splat's 0 merged with
                // an alpha of 1 becomes 127, which AmountOfSplatterUnderfoot passes on although
                // drawing ignores it.
                merged |= Byte(old + 0.5f * (channels[c] - old)) << shift;
            }
            decal.m_color = merged;
            return;
        }
    }
    mlVector3D a, b;
    TurnedAxes(normal, a, b);
    // Half the side of a square whose corners lie at distance s from the centre, so that the merge
    // test above gets s back as the radius.
    const float half = std::sqrt(s * s / 2.0f);
    // Shifts the birth by -2 s plus four times the draw, so splats thrown in the same frame fade
    // out at different times.
    const float birth = GetTime() + (-2.0f + 4.0f * ovBehaviourDraw());
    AddDecal(Decal{position, a * half, b * half, birth, Byte(colour.r) << 16 | Byte(colour.g) << 8 | Byte(colour.b)});
}

int ovParticleEmitterBehaviour_SlimeSplatterSet::NearestWithinReachInX(const mlVector3D& position, float reach,
                                                                      float& distanceSquared) const
{
    const int used = GetUsedCount();
    const float limit = reach * reach;
    // Entry 0 is the fallback: if nothing lies within reach in x, it is returned with its true
    // distance, and the caller's overlap test decides. At least one entry must be in use.
    int nearest = 0;
    distanceSquared = (GetDecal(0).m_centre - position).MagnitudeSquared();
    // The entries within reach in x are listed four at a time, without a branch per entry, a batch at a
    // time; then each listed one is tested in order. Entry 0 may be listed: it is not nearer than itself.
    const float* xs = CentreXs();
    const DecalLanes x0 = {position.x, position.x, position.x, position.x};
    const DecalLanes limits = {limit, limit, limit, limit};
    // Each group stores four numbers whatever its count. The last group of a batch starts at 60 at
    // most, so the writes stay inside.
    int32_t listed[c_decalListBatch + 4];
    for (int batch = 0; batch < used; batch += c_decalListBatch)
    {
        const int end = std::min(batch + c_decalListBatch, used);
        int count = 0;
        for (int group = batch; group < end; group += 4)
        {
            DecalLanes x;
            // A whole group is read even when fewer entries are in use: with 30 used, the last
            // group covers 28 to 31, which the padding provides for. The copy places no alignment
            // demand on the array.
            std::memcpy(&x, xs + group, sizeof(x));
            // Comparing squares handles both sides at once: for a reach of 1.55, a dx of -1.5
            // gives 2.25 against 2.4025 and is listed.
            const DecalLanes dx = x - x0;
            // Passed over only when at or past the reach, as entry by entry.
            const DecalLaneList& list = c_decalLaneLists[DecalLaneBits(~(dx * dx >= limits))];
            // Turns lane numbers into entry numbers: lanes 0 and 2 of group 8 become 8 and 10. The
            // filler behind them is overwritten by the next group or left beyond the count.
            const DecalLaneMask entries = list.lanes + group;
            std::memcpy(listed + count, &entries, sizeof(entries));
            count += list.count;
        }
        // Listed in order: lanes past the used count come last.
        for (int k = 0; k < count && listed[k] < end; ++k)
        {
            const int i = listed[k];
            const float d2 = (GetDecal(i).m_centre - position).MagnitudeSquared();
            // Strictly nearer, so of equally distant entries the lowest index wins.
            if (d2 < distanceSquared)
            {
                distanceSquared = d2;
                nearest = i;
            }
        }
    }
    return nearest;
}

float ovParticleEmitterBehaviour_SlimeSplatterSet::AmountOfSplatterUnderfoot(const mlVector3D& position,
                                                                            uint32_t& colour) const
{
    // A birth at or before this moment has used up its lifetime. The check is needed because faded
    // entries can stay in the array between live ones.
    const float faded = GetTime() - GetDecalLifeTime();
    for (int i = 0; i < GetUsedCount(); ++i)
    {
        const Decal& decal = GetDecal(i);
        if (decal.m_birthTime <= faded)
            continue;
        const float dz = decal.m_centre.z - position.z;
        if (dz <= -0.25f || dz >= 0.25f)
            continue;
        mlVector3D offset = position - decal.m_centre;
        // Flattened, so the test below measures distance in the x-y plane and height is judged by
        // dz alone.
        offset.z = 0.0f;
        const float d2 = offset.MagnitudeSquared();
        // The axis is the radius over the square root of 2, so the accepted distance is about 0.61
        // of the radius, and below 1 in any case. A radius of 0.5 gives 0.75 x 0.125 = 0.094
        // squared, or 0.31.
        if (d2 < 1.0f && d2 < 0.75f * decal.m_axisA.MagnitudeSquared())
        {
            colour = decal.m_color;
            return 1.0f;
        }
    }
    return 0.0f;
}

// Footprints

ovFootstepAttachment::ovFootstepAttachment(int capacity, float footprintHalfSize)
    : ovOrientedDecalSet(capacity), m_footprintHalfSize(footprintHalfSize)
{
}

void ovFootstepAttachment::AddFootstep(const mlVector3D& position, const mlVector3D& forward, const mlVector3D& up,
                                       uint32_t colour)
{
    // The second cross product gives forward without its part along up: forward (1, 0, 0.5) with
    // up (0, 0, 1) gives along (1, 0, 0). Forward must not be parallel to up, or both products
    // vanish.
    mlVector3D side = mlVectorCross(forward, up);
    mlVector3D along = mlVectorCross(up, side);
    // The lengths depend on the inputs and their angle, so both are made unit before the half size
    // scales them.
    side.Normalise();
    along.Normalise();
    AddDecal(Decal{position, side * m_footprintHalfSize, along * m_footprintHalfSize, GetTime(), colour & 0xFFFFFFu});
}

ovGloopFootstepAttachment::ovGloopFootstepAttachment() : ovFootstepAttachment(30, 0.14f)
{
    // Replaces the base lifetime of 10 s; the base fill rules stay, so new prints are kept when
    // the set is full.
    SetDecalLifeTime(3.0f);
    BuildStateBlock(ovRenderStateBlockArchive::GetCommonTexture(ovTexture_GloopFootstep), spPixelBlendMode_Alpha);
}
