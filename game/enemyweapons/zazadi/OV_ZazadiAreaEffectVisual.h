#pragma once
// How a projectile of the Zazadi area-effect salvo looks: a flickering blue-white glow at its head and
// a beam through its last positions; and the dispersal the beam is handed to when the projectile dies,
// which lets it drift upwards and fade over a second.

#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/ML_Vector.h"
#include "support/UT_CircularArray.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovZazadiAreaEffectDispersal;
struct spPrimitiveVertex;

class ovZazadiAreaEffectVisual : public ovWeaponVisualBase
{
public:
    static constexpr int32_t c_trailSlots = 16;
    static constexpr int32_t c_beamPoints = 15;
    static constexpr int32_t c_glowSprites = 5;
    static constexpr float c_textureStep = 0.15f;

    // An empty trail; the blocks built.
    ovZazadiAreaEffectVisual();
    ~ovZazadiAreaEffectVisual() override;

    // The glow block on "lensflare" and the beam block on "ZazadiBeam", both additive, depth writes off.
    void InitialiseInstanceStateBlocks();
    // Five flickering glow sprites at the position; with two or more recorded positions the beam from
    // the oldest (transparent) to the position (opaque).
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    // Offset zero, radius 0.25.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // No positions, counter 0.
    void ClearTrail();
    // The position recorded (the oldest dropped past 15) and counted.
    void Record(const mlVector3D& position);
    // The trail to a free dispersal: its points from the oldest, transparent at both ends, drifting
    // upwards. Null, nothing drawn, without points or a free dispersal.
    ovZazadiAreaEffectDispersal* HandOver() const;

    const utCircularArray<mlVector3D>& GetTrail() const { return m_trail; }
    int32_t GetPointCounter() const { return m_pointCounter; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetGlowBlock() const { return m_glowBlock.get(); }
    const ovGenericInterfaceReduced_RenderStateBlock* GetBeamBlock() const { return m_beamBlock.get(); }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_glowBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_beamBlock;
    utCircularArray<mlVector3D> m_trail{c_trailSlots};
    int32_t m_pointCounter = 0;
};

class ovZazadiAreaEffectDispersal : public ovScheduledObject
{
public:
    static constexpr int32_t c_points = 16;
    static constexpr float c_lifetime = 1.0f;
    static constexpr float c_rise = 1.75f;

    struct Point
    {
        Point() = default;
        Point(const mlVector3D& position, uint32_t colour, float v, const mlVector3D& drift)
            : m_position(position), m_colour(colour), m_v(v), m_drift(drift)
        {
        }

        mlVector3D m_position{0.0f, 0.0f, 0.0f};
        // Alpha in the top byte, then red, green, blue.
        uint32_t m_colour = 0;
        float m_v = 0.0f;
        mlVector3D m_drift{0.0f, 0.0f, 0.0f};
    };

    // Idle, its block on "ZazadiBeam".
    ovZazadiAreaEffectDispersal();
    ~ovZazadiAreaEffectDispersal() override;

    // One idle dispersal; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Active without points, for a second.
    void Begin();
    // The point kept while fewer than 16 are.
    void AddPoint(const Point& point);
    // Ages by the step, every point drifting; ends once past its lifetime.
    void Update() override;
    // With two or more points the beam through them, their alpha fading with the life.
    void Render() override;

    int32_t GetPointCount() const { return m_pointCount; }
    const Point& GetPoint(int32_t i) const { return m_points[i]; }
    float GetElapsed() const { return m_elapsed; }
    float GetLifetime() const { return m_lifetime; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_stateBlock;
    Point m_points[c_points];
    int32_t m_pointCount = 0;
    float m_elapsed = 0.0f;
    float m_lifetime = 0.5f;
};

// The beam's four corners at a point, across it by two fixed diagonals of half-width 0.25, into the
// two strips at the index.
void ovZazadiAreaEffectBeamCorners(const mlVector3D& point, uint32_t colour, float v, spPrimitiveVertex* strip1,
                                   spPrimitiveVertex* strip2, int32_t index);
