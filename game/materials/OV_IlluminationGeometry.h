#pragma once
// Illumination geometry: a model's surfaces lit by one colour that a behaviour sets each step. Only
// the calling side lives here so far; the control that recolours the surfaces comes with the
// specular materials, and until then setting the illumination changes nothing.

#include "support/SP_Color.h"

class spSceneNode;

class ovIlluminationGeometryControl
{
public:
    explicit ovIlluminationGeometryControl(spSceneNode& tree) : m_tree(&tree) {}
    ~ovIlluminationGeometryControl() = default;
    ovIlluminationGeometryControl(const ovIlluminationGeometryControl&) = delete;
    ovIlluminationGeometryControl& operator=(const ovIlluminationGeometryControl&) = delete;

    void SetIllumination(int index, const spColor& colour)
    {
        (void)index;
        m_colour = colour;
    }
    const spColor& GetIllumination() const { return m_colour; }
    spSceneNode& GetTree() const { return *m_tree; }

private:
    spSceneNode* m_tree;
    spColor m_colour = spColorBlack;
};
