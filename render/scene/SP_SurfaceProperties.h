#pragma once
// What a mesh element draws with when it has no compiled state block: two texture slots (not owned;
// textures belong to the texture archive), a packed render-state group, run-time surface attribute
// bits and a material.

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderStateManager.h"

#include "support/KSW_String.h"

#include <cstdint>

class hrSerialiser;
class spTexture;

// Surface attribute bits: 0x1, 0x4 and 0x8 go to the device when a geometry set is built; the game
// uses 0x10000 and 0x20000 for its material effects. Never stored in scene files.
using spSurfaceAttribute = uint32_t;

class spSurfaceProperties
{
public:
    // No textures, the default group, attributes 0, the default material.
    spSurfaceProperties();
    spSurfaceProperties(const spSurfaceProperties& other) = default;
    spSurfaceProperties& operator=(const spSurfaceProperties& other) = default;

    spMaterial& GetMaterial() { return m_material; }
    const spMaterial& GetMaterial() const { return m_material; }
    // Copies the material; the group is not touched.
    void SetMaterial(const spMaterial& material) { m_material = material; }
    const spRenderStatePackedGroup& GetRenderStateGroup() const { return m_group; }
    spRenderStatePackedGroup& GetRenderStateGroup() { return m_group; }
    void SetRenderStateGroup(const spRenderStatePackedGroup& group) { m_group = group; }
    uint32_t GetAttributes() const { return m_attributes; }
    void SetAttribute(spSurfaceAttribute bits, bool on)
    {
        m_attributes = on ? m_attributes | bits : m_attributes & ~bits;
    }
    // Diffuse alpha = opacity; below or above 1.0 texture and pixel blend become 2 (alpha), at
    // exactly 1.0 both become 0 (opaque).
    void SetOpacity(float opacity);
    // Stores the texture in slot 0 or 1; while g_autoSurfaceBlend is true the pixel blend becomes
    // the texture's default, whichever slot was set.
    void SetTexture(int stage, spTexture* texture);
    spTexture* GetTexture(int stage) const { return m_textures[stage & 1]; }

    // The "SurfaceProperties" block: version 1, the name of slot 0's texture, the material and the
    // render-state group. Slot 1 and the attributes are not stored.
    void Serialise(hrSerialiser& s);

private:
    spTexture* m_textures[2];
    spRenderStatePackedGroup m_group;
    uint32_t m_attributes;
    spMaterial m_material;
};

// Equal textures (as pointers), colours and specular power, and groups not unequal; attributes are
// not compared.
bool operator==(const spSurfaceProperties& a, const spSurfaceProperties& b);

// While true, setting a texture also sets the pixel blend to the texture's default.
extern bool g_autoSurfaceBlend;
// "detail/": where the texture library looks for detail textures.
extern kswString g_spindleDetailTextureDirectory;

// The "Material" block: "diffuse", "specular", "ambient" and "specularPower".
void spSerialise(hrSerialiser& s, spMaterial& material);
