#pragma once
// The triangles of a mesh surface's elements, as the special materials walk them.

#include "game/materials/OV_MaterialParameters.h"

#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"

#include <cstdint>

// Calls triangle(i0, i1, i2) for every triangle of the elements the selection takes (all without
// one): lists by threes; strips, each its length then its indices, every second triangle turned to
// keep the winding. A strip length past the index array ends that element's walk.
template <typename Triangle>
void ovForEachSelectedTriangle(const spMeshSurface& surface, const ovMeshElementSelection* selection,
                               Triangle&& triangle)
{
    for (int e = 0; e < surface.GetElementCount(); ++e)
    {
        const spMeshElement& element = surface.GetElement(e);
        if (selection != nullptr && !(*selection)(element, e))
            continue;
        const spFaceSet* faces = element.GetFaceSet();
        if (faces == nullptr)
            continue;
        const uint16_t* indices = faces->GetIndexArray();
        const int count = faces->GetIndexCount();
        if (faces->GetPrimitiveType() == spFaceSet::TriangleList)
        {
            for (int p = 0; p + 2 < count; p += 3)
                triangle(indices[p], indices[p + 1], indices[p + 2]);
        }
        else if (faces->GetPrimitiveType() == spFaceSet::TriangleStrip)
        {
            for (int p = 0; p < count;)
            {
                const int length = indices[p];
                if (length > count - p - 1)
                    break;
                const uint16_t* strip = indices + p + 1;
                for (int j = 0; j + 2 < length; ++j)
                {
                    if (j % 2 == 0)
                        triangle(strip[j], strip[j + 1], strip[j + 2]);
                    else
                        triangle(strip[j + 1], strip[j], strip[j + 2]);
                }
                p += length + 1;
            }
        }
    }
}
