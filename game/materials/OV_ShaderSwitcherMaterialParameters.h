#pragma once
// A multipass shader material: up to ten passes, each a shader, a texture, a pixel blend, a texture
// clamp and a colour, switched on and off per mesh surface by query bits. The passes are built here;
// the element behaviour that draws them comes with the shader materials, and until then applying the
// parameters changes nothing.

#include "render/device/SP_RenderDevice.h"

#include "support/KSW_String.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovMeshElementSelection;
class ovPrototypeSet;
class spMeshSurface;
class spSceneNode;

class ovShaderSwitcherMaterialParameters
{
public:
    static constexpr int c_passCount = 10;
    static constexpr int c_queryCount = 3;
    // Pixel blend and clamp values that keep the element's own.
    static constexpr int c_keepPixelBlend = 14;
    static constexpr int c_keepClamp = 4;

    using Query = bool (*)(spMeshSurface& surface);

    struct Pass
    {
        bool m_used = false;
        kswString m_shaderName;  // empty: the standard shader
        kswString m_textureName; // empty: no texture
        int32_t m_pixelBlend = 0;
        int32_t m_textureClamp = 0;
        int32_t m_colourSource = 0;
        spColor m_colour = spColorWhite;
        uint32_t m_enablingQueries = 0;
        uint32_t m_disablingQueries = 0;
    };

    ovShaderSwitcherMaterialParameters() = default;

    void SetQuery(int index, Query query) { m_queries[index] = query; }
    Query GetQuery(int index) const { return m_queries[index]; }
    // Index below c_passCount.
    Pass& GetPass(int index) { return m_passes[index]; }
    const Pass& GetPass(int index) const { return m_passes[index]; }
    void SetPass(int index, const kswString& shaderName, const kswString& textureName, int pixelBlend,
                 int textureClamp, uint32_t enablingQueries);

    // Applies the passes to the tree's mesh elements (those the selection picks, all without one).
    void ApplyToTree(spSceneNode& tree, const ovMeshElementSelection* selection) const;
    void ApplyToTree(ovPrototypeSet& prototypes, const ovMeshElementSelection* selection) const;

private:
    Pass m_passes[c_passCount];
    Query m_queries[c_queryCount] = {};
};
