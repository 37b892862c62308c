#pragma once
// A scene node ("WireframeGrid" in scene files) that draws a flat grid of lines in its own XY plane:
// a reference floor in a viewer or a debug scene.

#include "render/scene/SP_SceneNode.h"

#include "support/SP_Color.h"

class spxWireframeGrid : public spSceneNode
{
    SP_DECLARE_TYPE(spxWireframeGrid)

public:
    // Most lines drawn along one axis.
    static constexpr int c_maxLinesPerAxis = 1024;

    // Extents and steps 0, white; the node draws itself, its sphere a point at the origin.
    spxWireframeGrid();

    void SetExtents(float minX, float minY, float maxX, float maxY);
    void SetSteps(float stepX, float stepY);
    void SetColor(const spColor& colour) { m_colour = colour; }

    // Lines x = minX + i stepX (while x <= maxX) from minY to maxY, then lines y = minY + i stepY
    // from minX to maxX, each axis at most c_maxLinesPerAxis lines; an axis whose step is 0 or less
    // draws none.
    void Render() override;
    // The six floats, the colour, then the node's record.
    void SerialiseData(hrSerialiser& s) override;
    void CloneData(spSceneNode* destination) const override;

    float m_minX = 0.0f;
    float m_minY = 0.0f;
    float m_maxX = 0.0f;
    float m_maxY = 0.0f;
    float m_stepX = 0.0f;
    float m_stepY = 0.0f;
    spColor m_colour;
};
