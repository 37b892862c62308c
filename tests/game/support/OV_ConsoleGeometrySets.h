#pragma once
// The device's geometry sets as the game installs them at start-up (meshes and trees compile to them),
// put back as they were when this goes.

#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"

namespace ovTest
{

class ConsoleGeometrySets
{
public:
    ConsoleGeometrySets() : m_maker(spPS2GetVertexSetMaker()), m_reader(spPS2GetGeometrySourceReader())
    {
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
    }
    ~ConsoleGeometrySets()
    {
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
    }
    ConsoleGeometrySets(const ConsoleGeometrySets&) = delete;
    ConsoleGeometrySets& operator=(const ConsoleGeometrySets&) = delete;

private:
    spPS2VertexSetMaker m_maker;
    spPS2GeometrySourceReader m_reader;
};

} // namespace ovTest
