#pragma once
// For benchmarks that build meshes: the base render device with memory vertex sets, recording nothing.

#include "render/device/SP_RenderDevice.h"
#include "tests/render/SP_TestVertexSet.h"

class benchQuietDevice : public spRenderDeviceBase
{
public:
    spVertexSet* CreateVertexSet(int count, unsigned attributes) override
    {
        return spTest::MakeMemoryVertexSet(count, attributes);
    }
    void DeleteVertexSet(spVertexSet* set) override { spTest::DropMemoryVertexSet(set); }
};
