#pragma once
// Three lattice distortions of the frame image, each a grid of cells over the screen (cell (x, y) at
// index x + y · width, its normalised position (x / (width − 1), y / (height − 1))): the pinch bends the
// frame round a point or a column, the noise wobbles it with scrolling noise, and the particle
// distortion is a density field that distortion particles are splatted into and that becomes the
// opacity of the distorted image. The distortion stem splats its particles.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovPinchDistortion
{
public:
    // All offsets zero.
    ovPinchDistortion(int32_t width, int32_t height);
    ~ovPinchDistortion();
    ovPinchDistortion(const ovPinchDistortion&) = delete;
    ovPinchDistortion& operator=(const ovPinchDistortion&) = delete;

    void Reset();
    // Pushes the cells within the radius of the cell away from it (exponent above 1) or towards it;
    // an exponent of 0 or less does nothing.
    void Pinch(int32_t column, int32_t row, float radius, float exponent);
    // The same along x only, for whole columns.
    void VerticalPinch(int32_t column, float radius, float exponent);
    // Adds the offsets to the back frame transform of the index; nothing without that transform.
    void CommitToFrameTransform(int32_t index) const;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    const mlVector2D& GetOffset(int32_t x, int32_t y) const { return m_offsets[x + y * m_width]; }

private:
    mlVector2D* m_offsets; // owned
    int32_t m_width;
    int32_t m_height;
};

class ovNoiseDistortion
{
public:
    // Scrolls and lattice zero.
    ovNoiseDistortion(int32_t width, int32_t height);
    ~ovNoiseDistortion();
    ovNoiseDistortion(const ovNoiseDistortion&) = delete;
    ovNoiseDistortion& operator=(const ovNoiseDistortion&) = delete;

    // Scrolls on one step and moves every lattice point by up to 0.015 from its place, by the noise.
    void AnimateNoise();
    // Replaces the back frame transform of the index by the lattice; nothing without that transform.
    void CommitToFrameTransform(int32_t index) const;

    const mlVector2D& GetPoint(int32_t x, int32_t y) const { return m_lattice[x + y * m_width]; }
    const mlVector2D& GetFirstScroll() const { return m_firstScroll; }
    const mlVector2D& GetSecondScroll() const { return m_secondScroll; }

private:
    mlVector2D m_firstScroll{0.0f, 0.0f};
    mlVector2D m_secondScroll{0.0f, 0.0f};
    int32_t m_width;
    int32_t m_height;
    mlVector2D* m_lattice; // owned
};

class ovParticleDistortion
{
public:
    // All densities zero.
    ovParticleDistortion(int32_t width, int32_t height);
    ~ovParticleDistortion();
    ovParticleDistortion(const ovParticleDistortion&) = delete;
    ovParticleDistortion& operator=(const ovParticleDistortion&) = delete;

    void Reset();
    // Splats a particle seen on screen; nothing when it is not visible. Fatal without a rendering info.
    void Draw(const mlVector3D& position, float radius, float amount);
    // Adds amount · (1 − d / r) to the cells within r of the screen point (cell units); nothing for a
    // disc under one cell or clear of the grid.
    void DrawScreenSpace(const mlVector2D& point, float radius, float amount);
    // Writes every cell into the back colour grid of the index as alpha 128 · (low + v · (high − low)),
    // v the density within [0, 1], over grey 0x80; nothing without that grid.
    void CommitToFrameColorTransformOpacity(int32_t index, float low, float high) const;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    float GetCell(int32_t x, int32_t y) const { return m_cells[x + y * m_width]; }

private:
    float* m_cells; // owned
    int32_t m_width;
    int32_t m_height;
};

// Stem type 8: splats its live particles into the frame distortion control's particle distortion of the
// kind in the first word of parameter 0, by the stem colour's alpha; it draws nothing visible itself.
class ovParticleEmitterStem_Distortion : public ovParticleEmitterStem
{
public:
    explicit ovParticleEmitterStem_Distortion(int capacity);
    ~ovParticleEmitterStem_Distortion() override = default;

    void Render(const mlMatrix3x4& camera) override;
    // 0 unless the request is for type 8; then the capacity's score.
    int Matches(const ovParticleEmitterRequest& request) const override;
};
