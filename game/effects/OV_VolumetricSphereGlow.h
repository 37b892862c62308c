#pragma once
// A ball of light with a boiling surface: a sphere mesh whose vertices carry a value of scrolling 3D
// noise, each triangle drawn as a short band of light pushed out along the vertex normals and added to
// the frame. Only the bright parts of the noise show, so the ball looks like wisps streaming off a
// core. The flash, pooled in the scheduled-object archive, is a tiny ball with long bluish bands that
// fades over 0.75 s.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spTexture;

class ovVolumetricSphereGlow : public ovScheduledObject
{
public:
    // A point of the unit sphere, its normal (the same direction) and its current noise value.
    struct Vertex
    {
        Vertex() = default;

        mlVector3D m_position;
        mlVector3D m_normal;
        float m_noise;
    };

    // An 8 × 8 grid on each of the six cube faces.
    static constexpr int32_t c_gridSide = 8;
    static constexpr int32_t c_vertexCount = 6 * c_gridSide * c_gridSide;
    static constexpr int32_t c_stripCount = 6 * (c_gridSide - 1);
    static constexpr int32_t c_stripLength = 2 * c_gridSide;
    // Every strip's count and indices, then the closing 0.
    static constexpr int32_t c_stripIntCount = c_stripCount * (c_stripLength + 1) + 1;
    // Vertices of one band: the triangle's three pairs, the first again.
    static constexpr int32_t c_bandVertexCount = 8;
    static constexpr int32_t c_bufferVertexCount = 32;
    // Noise at or below this is black; full colour from 0.75.
    static constexpr float c_noiseFloor = 0.25f;
    // Added to the noise offset every update.
    static constexpr float c_noiseScroll = -0.055f;

    // White, radius 1, bands 2 long, the texture "plasmastreakyglow" (null without a texture source),
    // its mesh built.
    ovVolumetricSphereGlow();
    // Frees the mesh.
    ~ovVolumetricSphereGlow() override;

    // Builds the mesh again: a cube projected onto the unit sphere, 42 strips over 384 vertices.
    void BuildSphere();

    // Samples the noise at every vertex, then scrolls the noise by 0.055 down z (per update, whatever
    // the step time). Nothing without a mesh.
    void Update() override;
    // Additive bands for every triangle with a bright vertex; the far side's triangles bright only at
    // their first vertex are skipped. Fatal without a current rendering info; nothing without a mesh.
    void Render() override;

    // clamp(2 × (noise − 0.25), 0, 1).
    static float Brightness(float noise);
    // The colour word of a vertex of that noise: alpha from the colour, red, green and blue times the
    // brightness (0xAARRGGBB, truncated).
    uint32_t VertexColour(float noise) const;
    // Whether the triangle is drawn under the view direction: P on the near side and bright, or Q or
    // R bright.
    static bool IsTriangleDrawn(const Vertex& p, const Vertex& q, const Vertex& r, const mlVector3D& view);

    const Vertex* GetVertices() const { return m_vertices; }
    Vertex* GetVertices() { return m_vertices; }
    int32_t GetVertexCount() const { return m_vertexCount; }
    const int32_t* GetStrips() const { return m_strips; }
    spTexture* GetTexture() const { return m_texture; }
    const mlVector3D& GetNoiseOffset() const { return m_noiseOffset; }
    void SetNoiseOffset(const mlVector3D& offset) { m_noiseOffset = offset; }
    const mlVector3D& GetCentre() const { return m_centre; }
    void SetCentre(const mlVector3D& centre) { m_centre = centre; }
    const spColor& GetColour() const { return m_colour; }
    void SetColour(const spColor& colour) { m_colour = colour; }
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    float GetBandLength() const { return m_bandLength; }
    void SetBandLength(float length) { m_bandLength = length; }
    // Also draws the sphere's surface, untextured, in the debug colour.
    void SetDebugSurface(bool on, uint32_t colour = 0xFFFFFFFFu)
    {
        m_debugSurface = on;
        m_debugColour = colour;
    }

protected:
    void UpdateNoise();

    Vertex* m_vertices = nullptr; // owned
    int32_t m_vertexCount = c_vertexCount;
    int32_t* m_strips = nullptr; // owned: per strip its count, then its indices; a count of 0 ends it
    spTexture* m_texture = nullptr;
    mlVector3D m_noiseOffset{0.0f, 0.0f, 0.0f};
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    spColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_radius = 1.0f;
    float m_bandLength = 2.0f;
    bool m_debugSurface = false;
    uint32_t m_debugColour = 0xFFFFFFFFu;
};

class ovVolumetricSphereGlowFlash : public ovVolumetricSphereGlow
{
public:
    static constexpr float c_duration = 0.75f;

    ~ovVolumetricSphereGlowFlash() override = default;

    // One idle flash; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts at the position: radius 0.05, bands 3 long, the noise from a random place of the game's
    // sequence (z drawn first), the intensity kept.
    virtual void Begin(const mlVector3D& position, float intensity);
    // The noise update, then the age; past 0.75 s it ends, otherwise the colour fades as
    // (1 − age/0.75)²: red and green half the intensity, blue the intensity.
    void Update() override;

    float GetAge() const { return m_age; }
    float GetIntensity() const { return m_intensity; }

private:
    float m_age = 0.0f;
    float m_intensity = 0.0f;
};
