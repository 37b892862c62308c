/*
 * Each behaviour owns a fixed array of slots, and a slot's age and times alone decide whether it
 * is in use: starting a light takes the first slot that is not live, ending one early sets its age
 * negative. Update clears the resulting light, ages the slots and then mixes them by the chosen
 * mode. An idle flag lets it skip that work until a sub-source is created or changed. The free
 * functions and the retained light look the behaviour up anew for each domain bit. The retained
 * light stores identifiers, not pointers to slots, so a slot can be reused while an old identifier
 * is still held.
 */
#include "game/materials/OV_PointLightSource.h"

#include "support/ML_Scalar.h"

#include "game/core/OV_Game.h"

#include <cmath>

// Also the exclusive upper end of the alien light search below: with 3, number 2 is the only one
// searched.
int32_t ovMainPointLightSourceBehaviour_Ambient = 3;

namespace
{


void AddScaled(spColor& sum, const spColor& c, float k)
{
    sum.r += c.r * k;
    sum.g += c.g * k;
    sum.b += c.b * k;
    sum.a += c.a * k;
}

} // namespace

ovMultiPointLightSourceBehaviour::ovMultiPointLightSourceBehaviour(int count)
    : m_capacity(count > 0 ? count : c_defaultCapacity)
{
    // The array never grows, so the capacity is the most lights that can be live at once. Age -1
    // makes every slot fail IsLive from the start.
    m_subSources = new SubSource[m_capacity];
    for (int i = 0; i < m_capacity; ++i)
        m_subSources[i] = {mlVector3DZero, spColorBlack, 0.0f, 0, 0.0f, 0.0f, 0.0f, -1.0f};
}

ovMultiPointLightSourceBehaviour::~ovMultiPointLightSourceBehaviour()
{
    delete[] m_subSources;
}

ovMultiPointLightSourceBehaviour* ovMultiPointLightSourceBehaviour::GetInstance(int domain, int number)
{
    const ovDynamicLightingControl* control = ovDynamicLightingControl::s_instance;
    if (control == nullptr)
        return nullptr;
    ovDynamicLightAmbienceBehaviour* behaviour = number == ovMainPointLightSourceBehaviour_Ambient
                                                     ? control->GetAmbienceBehaviour(domain)
                                                     : control->GetPointLightBehaviour(domain, number);
    return behaviour != nullptr ? behaviour->AsMultiPointLightSource() : nullptr;
}

int ovMultiPointLightSourceBehaviour::CreateSubSource(const mlVector3D& position, const spColor& colour,
                                                      float radius, float fadeIn, float hold, float fadeOut)
{
    // Slots that have run out are taken as well as killed ones, since IsLive also fails once the
    // age reaches the sum of the three times. With all three times 0 an identifier is still
    // returned, but the light never shows, because 0 < 0 fails.
    for (int i = 0; i < m_capacity; ++i)
    {
        SubSource& sub = m_subSources[i];
        if (IsLive(sub))
            continue;
        // Identifiers count up, so a reused slot gets a new number. MixMode_Latest relies on this
        // too: the newest sub-source is the one numbered m_nextIdentifier - 1.
        sub = {position, colour, radius, m_nextIdentifier++, fadeIn, hold, fadeOut, 0.0f};
        m_idle = false;
        return sub.m_identifier;
    }
    return -1;
}

void ovMultiPointLightSourceBehaviour::SetSubSource(int identifier, const mlVector3D& position,
                                                    const spColor& colour, float radius)
{
    for (int i = 0; i < m_capacity; ++i)
    {
        SubSource& sub = m_subSources[i];
        if (sub.m_identifier != identifier)
            continue;
        sub.m_position = position;
        sub.m_colour = colour;
        sub.m_radius = radius;
        // Wakes the mixing even if the slot has already run out. As the age stays, such a slot
        // does not light up again.
        m_idle = false;
        return;
    }
}

bool ovMultiPointLightSourceBehaviour::KillSubSource(int identifier)
{
    for (int i = 0; i < m_capacity; ++i)
    {
        SubSource& sub = m_subSources[i];
        if (sub.m_identifier == identifier && IsLive(sub))
        {
            // Only the age changes. m_idle is left to the next Update, which sees whether other
            // sub-sources are still live.
            sub.m_age = -1.0f;
            return true;
        }
    }
    return false;
}

bool ovMultiPointLightSourceBehaviour::AnyLive() const
{
    if (m_idle)
        return false;
    for (int i = 0; i < m_capacity; ++i)
        if (IsLive(m_subSources[i]))
            return true;
    return false;
}

// Rises linearly over the fade-in, stays 1 for the hold, then falls along a curve. With times
// 0.05, 0 and 0.2, age 0.025 gives 0.5. Age 0.15 is halfway through the fade-out (u = 0.5) and
// gives 0.75 with shape 0 or 0.25 with shape 1. Expects an age of 0 or more, as live sub-sources
// have.
float ovMultiPointLightSourceBehaviour::Weight(const SubSource& sub) const
{
    const float a = sub.m_age;
    // A fade-in of 0 fails this test for any age from 0 up, so the division never sees a zero.
    if (a < sub.m_fadeIn)
        return a / sub.m_fadeIn;
    if (a - sub.m_fadeIn < sub.m_hold)
        return 1.0f;
    const float r = a - sub.m_fadeIn - sub.m_hold;
    // Also catches a fade-out of 0 before the division below.
    if (!(r < sub.m_fadeOut))
        return 0.0f;
    const float u = r / sub.m_fadeOut;
    if (m_fadeShape == 0)
        return 1.0f - u * u;
    if (m_fadeShape == 1)
        return (u - 1.0f) * (u - 1.0f);
    return 0.0f;
}

void ovMultiPointLightSourceBehaviour::Update()
{
    // Cleared before the idle test, so an idle behaviour reports a black light of radius 0 and not
    // the last one it mixed.
    m_position = mlVector3DZero;
    m_colour = spColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_radius = 0.0f;
    if (m_idle)
        return;
    const float dt = ovGame::GetStepTime();
    // Ageing comes before mixing, so a new sub-source is first mixed at the age of one step, and
    // one whose times add up to no more than a step is never seen. Slots that have run out go on
    // ageing until they are reused.
    for (int i = 0; i < m_capacity; ++i)
        if (m_subSources[i].m_age >= 0.0f)
            m_subSources[i].m_age += dt;

    // Two passes, because the share of each position needs the total weight first. Positions are
    // averaged by weight, while colours are summed without dividing by the total, so overlapping
    // lights get brighter.
    if (m_mixMode == MixMode_WeightedBlend)
    {
        float total = 0.0f;
        int live = 0;
        int last = -1;
        for (int i = 0; i < m_capacity; ++i)
            if (IsLive(m_subSources[i]))
            {
                total += Weight(m_subSources[i]);
                ++live;
                last = i;
            }
        if (live == 0)
        {
            // Nothing can become live again without CreateSubSource, which clears the flag.
            m_idle = true;
            return;
        }
        // Live sub-sources that all weigh nothing give no light.
        if (!(total > 0.0f))
            return;
        float area = 0.0f;
        for (int i = 0; i <= last; ++i)
        {
            const SubSource& sub = m_subSources[i];
            if (!IsLive(sub))
                continue;
            const float w = Weight(sub);
            m_position += sub.m_position * (w / total);
            AddScaled(m_colour, sub.m_colour, w);
            // Weights scale the disc area, so the radius is the root of the summed w * r * r.
            // Radii 3 and 4 with weights 1 and 0.5 give the root of 9 + 8, about 4.12; a single
            // light at weight 0.25 has half its radius.
            area += w * c_mlPi * sub.m_radius * sub.m_radius;
        }
        m_radius = std::sqrt(area / c_mlPi);
    }
    else if (m_mixMode == MixMode_VolumeAverage || m_mixMode == MixMode_VolumeSum)
    {
        float volume = 0.0f;
        int live = 0;
        for (int i = 0; i < m_capacity; ++i)
        {
            const SubSource& sub = m_subSources[i];
            if (!IsLive(sub))
                continue;
            m_position += sub.m_position;
            AddScaled(m_colour, sub.m_colour, Weight(sub));
            // The sphere's volume (4.1887903 is 4/3 pi) is taken without the weight, so in these
            // modes a fading light loses colour but keeps its radius. Positions are not weighted
            // either.
            volume += 4.1887903f * sub.m_radius * sub.m_radius * sub.m_radius;
            ++live;
        }
        if (live == 0)
        {
            m_idle = true;
            return;
        }
        const float inverse = 1.0f / static_cast<float>(live);
        m_position *= inverse;
        // Turns the summed volume back into the radius of one sphere: radii 3, 4 and 5 give 27 +
        // 64 + 125 = 216, so about 6.
        m_radius = std::pow(3.0f * volume / 12.566371f, 0.33333f);
        if (m_mixMode == MixMode_VolumeAverage)
            m_colour = spColor(m_colour.r * inverse, m_colour.g * inverse, m_colour.b * inverse,
                               m_colour.a * inverse);
    }
    else if (m_mixMode == MixMode_Latest)
    {
        for (int i = 0; i < m_capacity; ++i)
        {
            const SubSource& sub = m_subSources[i];
            if (sub.m_identifier != m_nextIdentifier - 1)
                continue;
            // There is no falling back to an older sub-source: when the newest has ended, the
            // light goes idle.
            if (!IsLive(sub))
                break;
            m_position = sub.m_position;
            AddScaled(m_colour, sub.m_colour, Weight(sub));
            m_radius = sub.m_radius;
            return;
        }
        m_idle = true;
    }
}

// The identifiers are dropped, so a light started here cannot be moved or killed later and simply
// runs through its times. Domains without a behaviour of the number are passed over.
void ovCreatePointLightSource(int domainMask, int number, const mlVector3D& position, const spColor& colour,
                              float radius, float fadeIn, float hold, float fadeOut)
{
    for (int d = 0; d < c_ovDynamicLightingDomainCount; ++d)
        if ((domainMask & (1 << d)) != 0)
            if (ovMultiPointLightSourceBehaviour* b =
                    ovMultiPointLightSourceBehaviour::GetInstance(1 << d, number))
                b->CreateSubSource(position, colour, radius, fadeIn, hold, fadeOut);
}

namespace
{

// Two calls, since one call gives the same colour to all domains of its mask.
void CreateMuzzleLight(int number, const mlVector3D& position, const spColor& backgroundColour,
                       const spColor& characterColour, float radius, float fadeIn, float hold, float fadeOut)
{
    ovCreatePointLightSource(ovDynamicLightingDomain_Background, number, position, backgroundColour, radius,
                             fadeIn, hold, fadeOut);
    ovCreatePointLightSource(ovDynamicLightingDomain_PlayerCharacter | ovDynamicLightingDomain_Creatures,
                             number, position, characterColour, radius, fadeIn, hold, fadeOut);
}

} // namespace

float g_ovPlayerMuzzleLightDefaultAttackTime = 0.05f;
float g_ovPlayerMuzzleLightDefaultHoldTime = 0.0f;
float g_ovPlayerMuzzleLightDefaultDecayTime = 0.2f;

void ovCreatePlayerMuzzlePointLightSource(const mlVector3D& position, const spColor& backgroundColour,
                                          const spColor& characterColour, float radius, float fadeIn,
                                          float hold, float fadeOut)
{
    CreateMuzzleLight(0, position, backgroundColour, characterColour, radius, fadeIn, hold, fadeOut);
}

void ovCreateAlienMuzzlePointLightSource(const mlVector3D& position, const spColor& backgroundColour,
                                         const spColor& characterColour, float radius, float fadeIn,
                                         float hold, float fadeOut)
{
    CreateMuzzleLight(2, position, backgroundColour, characterColour, radius, fadeIn, hold, fadeOut);
}

int ovFindInactiveAlienLightSourceBehaviour(int domain)
{
    for (int number = 2; number < ovMainPointLightSourceBehaviour_Ambient; ++number)
    {
        const ovMultiPointLightSourceBehaviour* b =
            ovMultiPointLightSourceBehaviour::GetInstance(domain, number);
        // A missing behaviour is not taken for an inactive one, so -1 can also mean that the
        // domain has none.
        if (b != nullptr && !b->AnyLive())
            return number;
    }
    return -1;
}

// Retained light.

ovRetainedPointSubSource::ovRetainedPointSubSource()
{
    // Negative means no light in that domain; Remove, Refresh and End all skip such entries, so
    // they may be called before Start.
    for (int32_t& identifier : m_identifiers)
        identifier = -1;
}

ovRetainedPointSubSource::~ovRetainedPointSubSource()
{
    Remove();
}

void ovRetainedPointSubSource::Remove()
{
    for (int d = 0; d < c_ovDynamicLightingDomainCount; ++d)
    {
        if (m_identifiers[d] < 0)
            continue;
        if (ovMultiPointLightSourceBehaviour* b =
                ovMultiPointLightSourceBehaviour::GetInstance(1 << d, m_number))
            b->KillSubSource(m_identifiers[d]);
        // Forgotten even when the behaviour no longer exists.
        m_identifiers[d] = -1;
    }
}

void ovRetainedPointSubSource::Start(int domainMask, int number, const mlVector3D& position,
                                     const spColor& colour, float radius)
{
    // Must come before m_number changes, because the old light is looked up by the old number.
    Remove();
    m_number = number;
    m_position = position;
    m_colour = colour;
    m_radius = radius;
    // A full behaviour returns -1, which is stored like any other result: that domain stays
    // without the light until the next Start.
    for (int d = 0; d < c_ovDynamicLightingDomainCount; ++d)
        if ((domainMask & (1 << d)) != 0)
            if (ovMultiPointLightSourceBehaviour* b =
                    ovMultiPointLightSourceBehaviour::GetInstance(1 << d, number))
                m_identifiers[d] = b->CreateSubSource(position, colour, radius, 0.0f, 1000.0f, 0.0f);
}

// Writes all three stored values, so each setter must update its member first. The age is
// untouched, so moving a light does not prolong its hold.
void ovRetainedPointSubSource::Refresh()
{
    for (int d = 0; d < c_ovDynamicLightingDomainCount; ++d)
        if (m_identifiers[d] >= 0)
            if (ovMultiPointLightSourceBehaviour* b =
                    ovMultiPointLightSourceBehaviour::GetInstance(1 << d, m_number))
                b->SetSubSource(m_identifiers[d], m_position, m_colour, m_radius);
}

void ovRetainedPointSubSource::SetPosition(const mlVector3D& position)
{
    m_position = position;
    Refresh();
}

void ovRetainedPointSubSource::SetColor(const spColor& colour)
{
    m_colour = colour;
    Refresh();
}

void ovRetainedPointSubSource::SetRadius(float radius)
{
    m_radius = radius;
    Refresh();
}

void ovRetainedPointSubSource::End(float fadeTime)
{
    for (int d = 0; d < c_ovDynamicLightingDomainCount; ++d)
    {
        if (m_identifiers[d] < 0)
            continue;
        ovMultiPointLightSourceBehaviour* b = ovMultiPointLightSourceBehaviour::GetInstance(1 << d, m_number);
        if (b == nullptr)
            continue;
        // Killing first frees a slot, so the fading copy finds room even in a full behaviour. If
        // the light had already run out, the kill returns false and no copy flashes up.
        if (b->KillSubSource(m_identifiers[d]) && fadeTime > 0.0f)
            b->CreateSubSource(m_position, m_colour, m_radius, 0.0f, 0.0f, fadeTime);
        // The copy's identifier is not kept, so later setters, Remove and the destructor leave the
        // fade alone.
        m_identifiers[d] = -1;
    }
}
