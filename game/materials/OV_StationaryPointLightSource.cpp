/*
 * Sums the light that a set of fixed point lights throws on a point, with brightness animated by
 * letter patterns. All lights share one clock: Update() advances it, and FlickerFactor() turns it
 * into a place in a light's own pattern when CalculateIncomingLight() asks. Killed lights stay in
 * the list, so an index from AddSubSource() names the same light until SerialiseData() reads a new
 * list. The squared radius and the pattern length are derived and have to change together with
 * their sources.
 */
#include "game/materials/OV_StationaryPointLightSource.h"

#include "game/core/OV_Game.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_QuadricLightingMaterial.h"

#include "files/HR_Serialiser.h"
#include "files/OV_Serialise.h"
#include "support/SP_Wireframe.h"
#include "support/UT_RegionAndBroadcast.h"

#include <cmath>
#include <cstring>

namespace
{

// 'A' 0 to 'Z' 1, either case; other characters pass unchecked.
float LetterValue(char c)
{
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return static_cast<float>(upper - 'A') / 25.0f;
}

} // namespace

void ovStationaryPointLightSourceSet::SubLightSource::SetPattern(const char* pattern)
{
    // Clearing the whole array first guarantees the terminator, as strncpy() writes at most 31
    // characters and adds none when the text is longer. A pattern of 40 letters is stored, and
    // counted, as 31.
    std::memset(m_flickerPattern, 0, sizeof(m_flickerPattern));
    if (pattern != nullptr)
        std::strncpy(m_flickerPattern, pattern, c_patternCapacity - 1);
    m_flickerPatternLength = static_cast<int32_t>(std::strlen(m_flickerPattern));
}

ovStationaryPointLightSourceSet::ovStationaryPointLightSourceSet()
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
    m_subSources.reserve(32);
}

int ovStationaryPointLightSourceSet::AddSubSource(const mlVector3D& position, const spColor& colour,
                                                  float radius, const char* pattern)
{
    SubLightSource light;
    light.m_position = position;
    light.m_colour = colour;
    light.m_radius = radius;
    light.m_radiusSquared = radius * radius;
    light.SetPattern(pattern);
    light.m_enabled = true;
    m_subSources.push_back(light);
    return static_cast<int>(m_subSources.size()) - 1;
}

void ovStationaryPointLightSourceSet::SetSubSourcePosition(int index, const mlVector3D& position)
{
    if (index >= 0 && index < GetSubSourceCount())
        m_subSources[static_cast<size_t>(index)].m_position = position;
}

void ovStationaryPointLightSourceSet::KillSubSource(int index)
{
    if (index >= 0 && index < GetSubSourceCount())
        m_subSources[static_cast<size_t>(index)].m_enabled = false;
}

float ovStationaryPointLightSourceSet::FlickerFactor(const SubLightSource& light) const
{
    // Leaving here for an empty pattern also keeps the modulo below from dividing by zero.
    if (light.m_flickerPatternLength <= 0)
        return 1.0f;
    const int k = static_cast<int>(m_clock / c_flickerStep);
    const float l1 = LetterValue(light.m_flickerPattern[k % light.m_flickerPatternLength]);
    const float l2 = LetterValue(light.m_flickerPattern[(k + 1) % light.m_flickerPatternLength]);
    // The fraction of the current step gone by, so brightness slides between neighbouring letters
    // and from the last back to the first. With "AZ" at clock 0.1, k is 1 and s is 0.5: halfway
    // from Z (1) to A (0) gives 0.5.
    const float s = (m_clock - c_flickerStep * static_cast<float>(k)) / c_flickerStep;
    return l1 + s * (l2 - l1);
}

spLightingResponseQuadric
ovStationaryPointLightSourceSet::CalculateIncomingLight(const mlVector3D& point) const
{
    spLightingResponseQuadric sum = ovLightingResponseQuadric_Nothing();
    for (const SubLightSource& light : m_subSources)
    {
        if (!light.m_enabled)
            continue;
        const mlVector3D v = point - light.m_position;
        const float d2 = v * v;
        // Negated comparisons skip a NaN distance too. Past this test neither the radius nor d is
        // 0, so the divisions below are defined.
        if (!(d2 < light.m_radiusSquared) || !(d2 > 0.0f))
            continue;
        const float d = std::sqrt(d2);
        const float ratio = d / light.m_radius;
        // Falls from full at the centre to 0 at the radius: at distance 2 of radius 4 the ratio is
        // 0.5 and the factor 0.75, before flicker.
        const float w = (1.0f - ratio * ratio) * FlickerFactor(light);
        const spColor& c = light.m_colour;
        sum += ovLightingResponseQuadric_HardDirectionalLight(v * (1.0f / d),
                                                              spColor(c.r * w, c.g * w, c.b * w, c.a * w));
    }
    return sum;
}

void ovStationaryPointLightSourceSet::Update()
{
    const ovGameContext context = ovTransientOptions::GetGameContext();
    if (context == ovGameContext_OpeningCinematic || context == ovGameContext_InGame)
        m_clock += ovGame::GetStepTime();
    else
        m_clock += 1.0f / utRegionAndBroadcast::GetHertz();
    // The remainder is carried over instead of restarting at 0. A bounded clock keeps its float
    // resolution fine enough to add one frame's time.
    if (m_clock > c_clockWrap)
        m_clock -= c_clockWrap;
}

void ovStationaryPointLightSourceSet::Render()
{
    for (const SubLightSource& light : m_subSources)
    {
        spWireframe::SetColor(light.m_colour);
        spWireframe::RenderSphere(light.m_position, light.m_radius, 5, 5, 10);
    }
}

void ovStationaryPointLightSourceSet::SerialiseData(hrSerialiser& s)
{
    s.SetLabelWidth(16);
    int version = 1;
    int count = GetSubSourceCount();
    ovSerialise(s, version, "Version");
    ovSerialise(s, count, "SubSourceCount");
    const bool reading = s.Input();
    if (reading)
    {
        m_subSources.clear();
        if (count < 0)
            s.SetGood(false);
    }
    // Lights are appended as the data holds them, so a count alone allocates nothing.
    for (int i = 0; i < count && s.Good(); ++i)
    {
        SubLightSource light{};
        if (!reading)
            light = m_subSources[static_cast<size_t>(i)];
        ovSerialise(s, light.m_position, "Position");
        ovSerialise(s, light.m_colour, "Color");
        ovSerialise(s, light.m_radius, "Radius");
        kswString pattern(light.m_flickerPattern);
        s.TextLabel("FlickerPattern");
        s.StringData(pattern);
        s.TextNewLine();
        ovSerialise(s, light.m_enabled, "Enabled");
        if (reading && s.Good())
        {
            // Neither derived value is in the data, so both are rebuilt here; SetPattern() also
            // cuts an overlong pattern.
            light.m_radiusSquared = light.m_radius * light.m_radius;
            light.SetPattern(pattern.c_str());
            m_subSources.push_back(light);
        }
    }
    // After a failed read, the lights that were read whole stay in the list.
    if (!s.Good())
        return;
    spSceneNode::SerialiseData(s);
}
