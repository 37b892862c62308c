// Surface-properties block of a scene file:
//
//   "SurfaceProperties" { "Version" int (1) | "Texture\t" string (slot 0's name, "" for none) |
//   "Material" { "diffuse" colour | "specular" colour | "ambient" colour | "specularPower" float } |
//   "RenderStateGroup" { ... } }

#include "render/scene/SP_SurfaceProperties.h"

#include "render/device/SP_SerialiseVersion.h"
#include "render/device/SP_TextureLink.h"
#include "render/scene/SP_SceneSerialise.h"

#include "files/HR_Serialiser.h"

bool g_autoSurfaceBlend = true;
kswString g_spindleDetailTextureDirectory = "detail/";

namespace
{

constexpr int c_surfacePropertiesVersion = 1;

} // namespace

// One path serves reading and writing, so the order of these calls is the order in the file;
// moving one would misread existing scenes.
void spSerialise(hrSerialiser& s, spMaterial& material)
{
    s.BeginBlock("Material");
    spSerialise(s, material.m_diffuse, "diffuse");
    spSerialise(s, material.m_specular, "specular");
    spSerialise(s, material.m_ambient, "ambient");
    spSerialise(s, material.m_specularPower, "specularPower");
    s.EndBlock(hrSerialiser::c_defaultComment);
}

spSurfaceProperties::spSurfaceProperties()
    : m_textures{nullptr, nullptr}, m_group(spRenderStateManager::GetDefaultStateGroup()), m_attributes(0),
      m_material(spMaterialDefault)
{
}

// The comparison is exact, so 0.999 already selects blend 2. Blends set earlier are overwritten,
// and a later SetTexture with g_autoSurfaceBlend on replaces the pixel blend but leaves the
// texture blend.
void spSurfaceProperties::SetOpacity(float opacity)
{
    m_material.m_diffuse.a = opacity;
    int blend = opacity != 1.0f ? 2 : 0;
    m_group.SetTextureBlend(blend);
    m_group.SetPixelBlend(blend);
}

void spSurfaceProperties::SetTexture(int stage, spTexture* texture)
{
    // Only the lowest bit of the stage counts, which keeps the index in range: stage 2 lands in
    // slot 0 and stage 3 in slot 1.
    m_textures[stage & 1] = texture;
    if (g_autoSurfaceBlend)
        m_group.SetPixelBlend(spRenderStateManager::GetDefaultPixelBlend(texture, nullptr));
}

void spSurfaceProperties::Serialise(hrSerialiser& s)
{
    bool reading = s.Input();
    s.BeginBlock("SurfaceProperties");
    spSerialiseVersion(s, c_surfacePropertiesVersion, spVersionCompatibility_AtMost);
    // When writing, this is the name stored; when reading, StringData replaces it with the one
    // from the file.
    kswString name = spTextureLink::NameOf(m_textures[0]);
    s.TextFormatting("Texture\t");
    s.StringData(name);
    s.TextNewLine();
    if (reading)
    {
        // With the flag off SetTexture stores just the pointer, so no pixel blend is derived from
        // the texture; the group's values come from its own block below.
        g_autoSurfaceBlend = false;
        SetTexture(0, name.empty() ? nullptr : spTextureLink::Find(name.c_str()));
        g_autoSurfaceBlend = true;
    }
    spSerialise(s, m_material);
    m_group.Serialise(s);
    s.EndBlock(hrSerialiser::c_defaultComment);
}

bool operator==(const spSurfaceProperties& a, const spSurfaceProperties& b)
{
    // Exact comparison of each channel: a NaN makes a surface unequal even to its own copy.
    auto same = [](const spColor& x, const spColor& y)
    { return x.a == y.a && x.r == y.r && x.g == y.g && x.b == y.b; };
    const spMaterial& ma = a.GetMaterial();
    const spMaterial& mb = b.GetMaterial();
    return a.GetTexture(0) == b.GetTexture(0) && a.GetTexture(1) == b.GetTexture(1) &&
           same(ma.m_ambient, mb.m_ambient) && same(ma.m_diffuse, mb.m_diffuse) &&
           same(ma.m_specular, mb.m_specular) && ma.m_specularPower == mb.m_specularPower &&
           !(a.GetRenderStateGroup() != b.GetRenderStateGroup());
}
