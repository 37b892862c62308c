#pragma once
// Two small cellular simulations of intensity drawn as a full-view grid of translucent textured strips:
// drifting smoke clouds and rising fire plasma. Each lives in a procedural texture whose camera looks
// at the plane z = 0 from a distance of 1 with a 90-degree view, so the grid, y from -1 to 1, fills
// it. The simulation steps in Update (the sub-scene's scene update) and draws in Render.

#include "render/scene/SP_SceneNode.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;

// A spot that feeds the simulation for a short while, then moves.
struct ovCellularSource
{
    int32_t m_column = 0;
    int32_t m_row = 0;
    float m_startTime = -3.4e37f;
    float m_duration = 0.0f;
};

class ovSmokeCloud2D : public spSceneNode
{
    SP_DECLARE_TYPE(ovSmokeCloud2D)

public:
    static constexpr int c_rows = 16;
    static constexpr int c_columns = 32;
    static constexpr int c_sourceCount = 4;
    static constexpr int c_stripVertices = 2 * (c_columns + 1);

    // Grids and offsets zero; every source due to move at the first step; texture "jarrabeamclouds".
    ovSmokeCloud2D();
    ~ovSmokeCloud2D() override;
    ovSmokeCloud2D(const ovSmokeCloud2D&) = delete;
    ovSmokeCloud2D& operator=(const ovSmokeCloud2D&) = delete;

    // One step: the grids swap, the sources feed the older one, and the newer one becomes the noisy
    // average of each cell's eight neighbours (the grid wraps at every edge).
    void Update() override;
    // Two textured layers of strips per row, each vertex's alpha 0.25 above its cell.
    void Render() override;

    float GetCell(int row, int column) const { return m_current[Index(row, column)]; }
    float GetPreviousCell(int row, int column) const { return m_previous[Index(row, column)]; }
    void SetCell(int row, int column, float value) { m_current[Index(row, column)] = value; }
    const ovCellularSource& GetSource(int index) const { return m_sources[index]; }
    float GetTime() const { return m_time; }

private:
    static int Index(int row, int column) { return row * c_columns + column; }

    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    mlVector2D m_noiseOffset{0.0f, 0.0f};
    mlVector2D m_textureOffset0{0.0f, 0.0f};
    mlVector2D m_textureOffset1{0.0f, 0.0f};
    std::unique_ptr<float[]> m_current;
    std::unique_ptr<float[]> m_previous;
    float m_time = 0.0f;
    ovCellularSource m_sources[c_sourceCount];
};

class ovFirePlasma2D : public spSceneNode
{
    SP_DECLARE_TYPE(ovFirePlasma2D)

public:
    static constexpr int c_size = 32;
    static constexpr int c_sourceCount = 6;
    static constexpr int c_stripVertices = 2 * c_size;

    // Grids zero but for column 0 at 0.25; every source due to move at the first step; texture
    // "fireplasma2d".
    ovFirePlasma2D();
    ~ovFirePlasma2D() override;
    ovFirePlasma2D(const ovFirePlasma2D&) = delete;
    ovFirePlasma2D& operator=(const ovFirePlasma2D&) = delete;

    // One step: the interior cells grow from their neighbours within bounds the feedback moves, the
    // sources feed the new grid and the feedback steers the mean towards 0.45. Border cells stay.
    void Update() override;
    // One strip per row, each vertex's alpha 0.025 above its cell.
    void Render() override;

    float GetCell(int row, int column) const { return m_current[Index(row, column)]; }
    void SetCell(int row, int column, float value) { m_current[Index(row, column)] = value; }
    const ovCellularSource& GetSource(int index) const { return m_sources[index]; }
    float GetFeedback() const { return m_feedback; }

private:
    static int Index(int row, int column) { return row * c_size + column; }

    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    mlVector2D m_noiseOffset{0.0f, 0.0f};
    std::unique_ptr<float[]> m_current;
    std::unique_ptr<float[]> m_previous;
    float m_time = 0.0f;
    float m_feedback = 0.0f;
    ovCellularSource m_sources[c_sourceCount];
};
