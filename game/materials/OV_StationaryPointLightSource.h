#pragma once
// The lamps, fires and glowing fittings of a sub-level: point lights with a colour, a radius, an
// optional flicker pattern of letters ('A' dark to 'Z' full, 15 steps a second, repeating) and an
// enabled flag. Lights are only ever added; killing one clears its flag.

#include "render/device/ps2/SP_Shader_Lighting.h"
#include "render/scene/SP_SceneNode.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <vector>

class ovStationaryPointLightSourceSet : public spSceneNode
{
    SP_DECLARE_TYPE(ovStationaryPointLightSourceSet)

public:
    static constexpr int c_patternCapacity = 32; // at most 31 letters and the terminator
    static constexpr float c_flickerStep = 0.06666667f;
    static constexpr float c_clockWrap = 4096.0f;

    struct SubLightSource
    {
        mlVector3D m_position;
        spColor m_colour;
        float m_radius;
        float m_radiusSquared;
        char m_flickerPattern[c_patternCapacity];
        int32_t m_flickerPatternLength;
        bool m_enabled;

        // Copies the pattern, cut to 31 characters (null: empty).
        void SetPattern(const char* pattern);
    };

    // No lights, clock 0, attribute bit 0 set.
    ovStationaryPointLightSourceSet();
    ~ovStationaryPointLightSourceSet() override = default;

    // Appends an enabled light and returns its index.
    int AddSubSource(const mlVector3D& position, const spColor& colour, float radius, const char* pattern);
    // An index outside the list is ignored.
    void SetSubSourcePosition(int index, const mlVector3D& position);
    void KillSubSource(int index);

    int GetSubSourceCount() const { return static_cast<int>(m_subSources.size()); }
    const SubLightSource& GetSubSource(int index) const { return m_subSources[static_cast<size_t>(index)]; }
    float GetClock() const { return m_clock; }

    // The flicker brightness of a light at the current clock (1 for a steady light).
    float FlickerFactor(const SubLightSource& light) const;
    // What the enabled lights give at the point. A light reaches strictly inside its radius; one at
    // the point itself has no direction and adds nothing.
    spLightingResponseQuadric CalculateIncomingLight(const mlVector3D& point) const;

    // Advances the flicker clock: the game's step time in the opening cinematic and in game, one
    // display refresh elsewhere; kept below 4096 s.
    void Update() override;
    // Debug view: a wireframe sphere of each light's radius in its colour.
    void Render() override;
    // "Version", "SubSourceCount", the lights, then the node's record.
    void SerialiseData(hrSerialiser& s) override;

private:
    float m_clock = 0.0f;
    std::vector<SubLightSource> m_subSources;
};
