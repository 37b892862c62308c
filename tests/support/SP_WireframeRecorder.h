/*
 * Installs itself as the wireframe device when constructed and keeps each line in drawing order.
 * The destructor puts back the device it replaced, so nested recorders must end in reverse order.
 */
#pragma once
// A wireframe device that records every line drawn while it exists.

#include "support/SP_Wireframe.h"

#include <vector>

namespace spTest
{

struct Line
{
    mlVector3D from, to;
    spColor colour;
};

class WireframeRecorder : public spWireframeDevice
{
public:
    WireframeRecorder() { m_previous = spWireframe::SetDevice(this); }
    ~WireframeRecorder() override
    {
        spWireframe::SetDevice(m_previous);
        // The drawing colour is static state; without this reset it would leak into the next test.
        spWireframe::SetColor(spColorWhite);
    }
    void DrawLine(const mlVector3D& from, const mlVector3D& to, const spColor& colour) override
    {
        m_lines.push_back({from, to, colour});
    }

    // Lines of the colour.
    int Count(const spColor& colour) const
    {
        int count = 0;
        for (const Line& line : m_lines)
            count += line.colour.r == colour.r && line.colour.g == colour.g && line.colour.b == colour.b;
        return count;
    }

    std::vector<Line> m_lines;

private:
    spWireframeDevice* m_previous;
};

} // namespace spTest
