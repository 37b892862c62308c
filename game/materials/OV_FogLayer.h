#pragma once
// Ambient effects placed by a level's effects model, both floating scheduled objects: a layer of
// surface fog over a box, and a burning wire between two points.
//
// The fog layer is a grid of soft sprites over its box (about 3.2 a unit, at most 32 a side) whose
// heights and opacities drift with noise and time, in colours baked from the model's soft lights when
// it begins; it fades with the camera's distance. Its resolver answers fog queries (the fog vortex's)
// for points inside the box, with 2 units of height to spare.
//
// The fire wire spreads 4 to 10 points from start to end, puts a flickering orange light on each into
// the "Creatures" stationary light set and a flame (graphics event 37) between each point and the next.

#include "game/materials/OV_VolumeQueryControl.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/scene/SP_SurfaceProperties.h"
#include "support/ML_Vector.h"
#include "support/SP_BoundingBox.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <vector>

class ovFogLayer;
class ovGenericInterfaceReduced_RenderStateBlock;
class ovParticleEmitterBehaviour_FlameJetHuggerOld;
class spLightSoftImage;

// What lies at a point: the fog box's bottom and top and the fog's packed colour there.
class ovVolumeQuery_FogLayer : public ovVolumeQuery
{
public:
    explicit ovVolumeQuery_FogLayer(const mlVector3D& position = mlVector3D(0.0f, 0.0f, 0.0f))
        : ovVolumeQuery(&s_classTag), m_position(position)
    {
    }

    static bool IsFogQuery(const ovVolumeQuery& query) { return query.GetClassTag() == &s_classTag; }

    mlVector3D m_position;
    float m_bottom = 0.0f;
    float m_top = 0.0f;
    uint32_t m_colour = 0xFFFFFFFFu;

private:
    static const char s_classTag;
};

class ovVolumeQueryResolver_FogLayer : public ovVolumeQueryResolver
{
public:
    explicit ovVolumeQueryResolver_FogLayer(ovFogLayer& layer) : m_layer(layer) {}

    // Inside the box of an active layer (2 units of height to spare): the box's heights and the grid
    // colour of the cell under the point; a point on the far x or y side reads the last column or row.
    bool RunQuery(ovVolumeQuery& query) override;
    // Any fog query.
    bool CanResolve(ovVolumeQuery& query) override { return ovVolumeQuery_FogLayer::IsFogQuery(query); }

private:
    ovFogLayer& m_layer;
};

// The colour a soft light gives at a point: black from a light that is not a point light (type 1);
// otherwise its colour, times 1 - u² where u is where the distance lies between the start and end
// fall-off (held to 0..1), or times 1 when the two fall-offs are equal.
spColor ovLightParticle(const mlVector3D& point, const spLightSoftImage& light);

class ovFogLayer : public ovScheduledObject
{
public:
    static constexpr int c_maxCells = 32;
    static constexpr float c_cellsPerUnit = 3.2f;
    static constexpr float c_spriteSize = 0.55f;
    static constexpr float c_heightTolerance = 2.0f;

    // An empty box, no grid or block, opacities 0.5 and 1.0; the density grid is built by the first
    // layer; the resolver registers with the volume-query control.
    ovFogLayer();
    // Unregisters the resolver; frees the grid and the block.
    ~ovFogLayer() override;

    // Starts the layer over the box: its grid (W × H cells, each at least 1), the colours of the
    // surface's diffuse material colour lit by the lights, its block (the surface's first texture, else
    // the common "particle") and opacities from that colour's alpha (low a seventh and a half of it).
    void Begin(const spBoundingBox& box, const std::vector<spLightSoftImage*>& lights,
               const spSurfaceProperties& surface);
    // The clock runs by the game's step time.
    void Update() override;
    // One sprite a cell, faded by the camera's distance (full at 10, none from 25); nothing when no
    // corner lies ahead of the camera. Fatal without a rendering info.
    void Render() override;

    // The camera's fade at a distance from the nearer box corner: 1 - ((d - 10) / 15)², at most 1.
    static float Fade(float distance);
    // The grid's size along a box width: 0.5 + 3.2 × width, at least 1 and at most 32.
    static int CellsAlong(float width);

    // The cell of a point inside the box.
    int ColumnAt(float x) const;
    int RowAt(float y) const;

    const spBoundingBox& GetBox() const { return m_box; }
    const mlVector3D& GetCorner(int index) const { return m_corners[index]; }
    int GetWidthCells() const { return m_width; }
    int GetHeightCells() const { return m_height; }
    uint32_t GetGridColour(int column, int row) const
    {
        return m_grid[static_cast<size_t>(row * m_width + column)];
    }
    float GetLowOpacity() const { return m_lowOpacity; }
    float GetHighOpacity() const { return m_highOpacity; }
    float GetTime() const { return m_time; }
    void SetTime(float time) { m_time = time; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }
    const ovVolumeQueryResolver_FogLayer& GetResolver() const { return *m_resolver; }

    static float GetDensity(int row, int column) { return s_densityGrid[row][column]; }

private:
    static void BuildDensityGrid();

    float m_time = 0.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    spBoundingBox m_box{mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)};
    mlVector3D m_corners[8];
    std::vector<uint32_t> m_grid;
    int32_t m_width = 0;
    int32_t m_height = 0;
    float m_lowOpacity = 0.5f;
    float m_highOpacity = 1.0f;
    ovVolumeQueryResolver_FogLayer* m_resolver = nullptr;

    static float s_densityGrid[c_maxCells][c_maxCells];
    static bool s_densityGridBuilt;
};

class ovFireWire : public ovScheduledObject
{
public:
    static constexpr int c_maxPoints = 10;
    static constexpr int c_minPoints = 4;
    static constexpr float c_lightRadius = 10.0f;
    static constexpr float c_flameWidth = 0.35f;
    static constexpr const char* c_flickerPattern = "MTZRMYVXRQV";

    // One point of the wire; the flame from it to the next reads its position and two vectors.
    struct Particle
    {
        mlVector3D m_position{0.0f, 0.0f, 0.0f};
        mlVector3D m_velocity{0.0f, 0.0f, 10.0f};
        mlVector3D m_drift{0.0f, 0.0f, 0.0f};
        mlVector3D m_previousPosition{0.0f, 0.0f, 0.0f};
        ovParticleEmitterBehaviour_FlameJetHuggerOld* m_flame = nullptr;
    };

    ovFireWire() = default;

    // Points along the wire (15 for 40 units, at least 4 and at most 10), a light on each when the
    // "Creatures" domain has a stationary set, and a flame on each but the last while behaviours and
    // stems are free.
    void Begin(const mlVector3D& start, const mlVector3D& end);
    // Nothing: the flames and lights run by themselves.
    void Update() override {}

    // The number of points of a wire of the length.
    static int PointCount(float length);

    const mlVector3D& GetStart() const { return m_start; }
    const mlVector3D& GetEnd() const { return m_end; }
    float GetSpacing() const { return m_spacing; }
    int GetPointCount() const { return m_pointCount; }
    const Particle& GetPoint(int index) const { return m_points[index]; }

private:
    mlVector3D m_start{0.0f, 0.0f, 0.0f};
    mlVector3D m_end{0.0f, 0.0f, 0.0f};
    float m_spacing = 0.0f;
    int32_t m_pointCount = 0;
    Particle m_points[c_maxPoints];
};
