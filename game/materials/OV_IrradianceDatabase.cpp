/*
 * Answers lighting lookups in two stages: the point's z selects a layer, then that layer's
 * triangle grid is evaluated at x and y. Layers come from Add or from reading a stream, and belong
 * to the database until its destructor deletes them. One SerialiseData serves both directions, so
 * the order of its calls is the data format.
 */
#include "game/materials/OV_IrradianceDatabase.h"

#include "game/materials/OV_StationaryPointLightSource.h"

#include "render/scene/SP_SceneNodeFactory.h"

#include "files/HR_Serialiser.h"
#include "files/OV_Serialise.h"

#include <cmath>

ovIrradianceDatabase::ovIrradianceDatabase()
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovIrradianceDatabase::~ovIrradianceDatabase()
{
    for (ovIrradianceLayer* layer : m_layers)
        delete layer;
}

void ovIrradianceDatabase::Add(ovIrradianceLayer* layer)
{
    // The layer has to come from new and must not be null, since lookup, drawing and writing all
    // dereference it.
    m_layers.push_back(layer);
}

spLightingResponseQuadric ovIrradianceDatabase::CalculateValueAt(const mlVector3D& p)
{
    if (m_layers.empty())
        return ovLightingResponseQuadric_Nothing();
    // Starting from the first layer leaves a valid choice even if no distance compares as smaller,
    // as with a NaN height.
    ovIrradianceLayer* layer = m_layers.front();
    if (m_layers.size() > 1)
    {
        float best = 3.4028235e38f;
        for (ovIrradianceLayer* candidate : m_layers)
        {
            // For layers at 0 and 3, z = 1.4 gives 1.4 against 1.6 and picks the first; at 1.5
            // both are equal and the strict comparison keeps the earlier one.
            const float distance = std::fabs(p.z - candidate->m_depth);
            if (distance < best)
            {
                best = distance;
                layer = candidate;
            }
        }
    }
    return layer->m_database->CalculateValueAt(mlVector2D(p.x, p.y));
}

void ovIrradianceDatabase::Render()
{
    for (ovIrradianceLayer* layer : m_layers)
        layer->m_database->Render(50.0f * layer->m_depth);
}

void ovIrradianceDatabase::SerialiseData(hrSerialiser& s)
{
    s.SetLabelWidth(16);
    int version = 3;
    // Used when writing; reading replaces it with the count from the stream.
    int count = static_cast<int>(m_layers.size());
    ovSerialise(s, version, "Version");
    ovSerialise(s, count, "Layers");
    const bool reading = s.Input();
    if (reading && count < 0)
        s.SetGood(false);
    // Reading adds after the layers already present: with two held and three in the data, indices
    // 2 to 4 are filled. Writing starts at 0.
    const int first = reading ? static_cast<int>(m_layers.size()) : 0;
    // Layers are made one at a time as the data holds them, so a count alone allocates nothing.
    for (int i = 0; i < count && s.Good(); ++i)
    {
        if (reading)
            m_layers.push_back(new ovIrradianceLayer);
        ovIrradianceLayer& layer = *m_layers[static_cast<size_t>(first + i)];
        s.BeginBlock("Layer");
        ovSerialise(s, layer.m_depth, "zpos");
        s.BeginBlock("TriDatabase");
        layer.m_database->Serialise(s);
        s.EndBlock(hrSerialiser::c_defaultComment);
        s.EndBlock(hrSerialiser::c_defaultComment);
        s.TextNewLine();
    }
    // The node's own record follows the layers, so after a failure the stream is not at its start
    // and the record is left alone.
    if (!s.Good())
        return;
    spSceneNode::SerialiseData(s);
}

ovIrradianceDatabase* ovCreateConstantIrradianceDatabase(const spLightingResponseQuadric& q)
{
    // The caller owns the returned database. The two triangles share the diagonal from (1000,
    // -1000) to (-1000, 1000) and together cover the square; with q at all corners, interpolating
    // between them gives q again.
    ovIrradianceDatabase* database = new ovIrradianceDatabase;
    const ovBoundingBox2D bounds{mlVector2D(-1000.0f, -1000.0f), mlVector2D(1000.0f, 1000.0f)};
    ovIrradianceLayer* layer = new ovIrradianceLayer(new ovQuadricTriangleDatabase(bounds, 2, 2), 0.0f);
    database->Add(layer);
    layer->GetDatabase().Add(ovQuadricTriangle(mlVector2D(-1000.0f, -1000.0f), mlVector2D(1000.0f, -1000.0f),
                                               mlVector2D(-1000.0f, 1000.0f), q, q, q));
    layer->GetDatabase().Add(ovQuadricTriangle(mlVector2D(1000.0f, 1000.0f), mlVector2D(1000.0f, -1000.0f),
                                               mlVector2D(-1000.0f, 1000.0f), q, q, q));
    return database;
}

// Has to run before the factory is asked to create either class by name.
void ovStartupIrradianceDatabase()
{
    spSceneNodeFactory::RegisterClass("IrradianceDatabase", ovIrradianceDatabase::GetStaticTypeInformation(),
                                      spSceneNodeMakerTemplate<ovIrradianceDatabase>::CreateInstance);
    spSceneNodeFactory::RegisterClass(
        "StationaryPointLightSourceSet", ovStationaryPointLightSourceSet::GetStaticTypeInformation(),
        spSceneNodeMakerTemplate<ovStationaryPointLightSourceSet>::CreateInstance);
}
