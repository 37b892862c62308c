#include "render/extras/effects/SP_WireframeGrid.h"

#include "render/device/SP_Immediate.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneSerialise.h"

#include "files/HR_Serialiser.h"

#include <cmath>

namespace
{

const spSceneNodeClassRegistration c_gridClass("WireframeGrid", spxWireframeGrid::GetStaticTypeInformation(),
                                               &spSceneNodeMakerTemplate<spxWireframeGrid>::CreateInstance);

// Lines at min + i step up to max, each placed by multiplication: adding the step again and again
// stalls once the coordinate outgrows it.
template <typename Line>
void DrawLines(float min, float max, float step, Line line)
{
    if (!(step > 0.0f))
        return;
    for (int i = 0; i < spxWireframeGrid::c_maxLinesPerAxis; ++i)
    {
        const float at = min + static_cast<float>(i) * step;
        if (!(at <= max))
            return;
        line(at);
    }
}

} // namespace

spxWireframeGrid::spxWireframeGrid() : m_colour(spColorWhite)
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
    const mlVector3D centre((m_minX + m_maxX) * 0.5f, (m_minY + m_maxY) * 0.5f, 0.0f);
    const mlVector3D span(m_maxX - m_minX, m_maxY - m_minY, 0.0f);
    SetBoundingVolume(spBoundingVolume(centre, span.Magnitude() * 0.5f));
}

void spxWireframeGrid::SetExtents(float minX, float minY, float maxX, float maxY)
{
    m_minX = minX;
    m_minY = minY;
    m_maxX = maxX;
    m_maxY = maxY;
}

void spxWireframeGrid::SetSteps(float stepX, float stepY)
{
    m_stepX = stepX;
    m_stepY = stepY;
}

void spxWireframeGrid::Render()
{
    DrawLines(m_minX, m_maxX, m_stepX,
              [&](float x) {
                  spImmediate3D::RenderLine(mlVector3D(x, m_minY, 0.0f), mlVector3D(x, m_maxY, 0.0f),
                                            m_colour, m_colour);
              });
    DrawLines(m_minY, m_maxY, m_stepY,
              [&](float y) {
                  spImmediate3D::RenderLine(mlVector3D(m_minX, y, 0.0f), mlVector3D(m_maxX, y, 0.0f),
                                            m_colour, m_colour);
              });
}

// Text: "<minX> <minY> <maxX> <maxY> <stepX> <stepY>" on one line, "color ( r g b a )", then the
// node's record. Binary: the six floats, the colour's block, the record.
void spxWireframeGrid::SerialiseData(hrSerialiser& s)
{
    float* values[6] = {&m_minX, &m_minY, &m_maxX, &m_maxY, &m_stepX, &m_stepY};
    for (float* value : values)
        s.Serialise(*value);
    s.TextNewLine();
    spSerialise(s, m_colour, "color");
    spSceneNode::SerialiseData(s);
}

void spxWireframeGrid::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    auto* target = static_cast<spxWireframeGrid*>(destination);
    target->m_minX = m_minX;
    target->m_minY = m_minY;
    target->m_maxX = m_maxX;
    target->m_maxY = m_maxY;
    target->m_stepX = m_stepX;
    target->m_stepY = m_stepY;
    target->m_colour = m_colour;
}
