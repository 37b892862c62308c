#pragma once
// A sub-level's baked diffuse lighting for characters: a stack of horizontal layers, each a triangle
// grid of lighting-response quadrics at one height. A lookup takes the layer nearest the point's
// height (no blending between layers). The node travels in the sub-level's "IrradianceDatabase"
// scene file.

#include "game/materials/OV_QuadricLightingMaterial.h"

#include "render/scene/SP_SceneNode.h"

#include <vector>

// The workspace a layer keeps for building its triangles; nothing in the game fills it.
class ovDelauneyTriangulation
{
public:
    struct Triangle
    {
        int32_t m_corners[3];
    };

    ovDelauneyTriangulation()
    {
        m_points.reserve(256);
        m_triangles.reserve(64);
    }

    std::vector<mlVector2D> m_points;
    std::vector<Triangle> m_triangles;
};

struct ovIrradianceSamplePoint
{
    mlVector3D m_position;
    spLightingResponseQuadric m_response;
};

class ovIrradianceLayer
{
public:
    ovIrradianceLayer() = default;
    // Takes over the triangle database.
    ovIrradianceLayer(ovQuadricTriangleDatabase* database, float depth) : m_database(database), m_depth(depth)
    {
    }
    ~ovIrradianceLayer() { delete m_database; }
    ovIrradianceLayer(const ovIrradianceLayer&) = delete;
    ovIrradianceLayer& operator=(const ovIrradianceLayer&) = delete;

    ovQuadricTriangleDatabase& GetDatabase() { return *m_database; }
    float GetDepth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }

private:
    friend class ovIrradianceDatabase;

    ovQuadricTriangleDatabase* m_database = new ovQuadricTriangleDatabase;
    float m_depth = 0.0f; // "zpos"
    ovDelauneyTriangulation m_triangulation;
    std::vector<ovIrradianceSamplePoint> m_samplePoints;
};

class ovIrradianceDatabase : public spSceneNode
{
    SP_DECLARE_TYPE(ovIrradianceDatabase)

public:
    // No layers; attribute bit 0 set.
    ovIrradianceDatabase();
    ~ovIrradianceDatabase() override;

    // Appends the layer; the database owns it.
    void Add(ovIrradianceLayer* layer);
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    ovIrradianceLayer& GetLayer(int index) { return *m_layers[static_cast<size_t>(index)]; }

    // The response of the layer nearest p.z (the first of equally near ones; the only one when there
    // is one) at (p.x, p.y); the empty response without layers.
    spLightingResponseQuadric CalculateValueAt(const mlVector3D& p);

    // Debug view: each layer's grid at 50 × its depth.
    void Render() override;
    // "Version", "Layers", then per layer a "Layer" block with "zpos" and a "TriDatabase" block,
    // then the node's record. Reading appends layers; a layer whose grid fails to read fails the
    // stream.
    void SerialiseData(hrSerialiser& s) override;

private:
    std::vector<ovIrradianceLayer*> m_layers;
};

// A database that gives q everywhere: one layer at depth 0 over (-1000, -1000) to (1000, 1000) on a
// 2 × 2 grid with two triangles holding q at every corner.
ovIrradianceDatabase* ovCreateConstantIrradianceDatabase(const spLightingResponseQuadric& q);

// Registers "IrradianceDatabase" and "StationaryPointLightSourceSet" with the scene-node factory.
void ovStartupIrradianceDatabase();
