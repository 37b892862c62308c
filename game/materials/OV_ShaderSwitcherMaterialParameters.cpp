#include "game/materials/OV_ShaderSwitcherMaterialParameters.h"

void ovShaderSwitcherMaterialParameters::SetPass(int index, const kswString& shaderName,
                                                 const kswString& textureName, int pixelBlend,
                                                 int textureClamp, uint32_t enablingQueries)
{
    Pass& pass = m_passes[index];
    pass.m_used = true;
    pass.m_shaderName = shaderName;
    pass.m_textureName = textureName;
    pass.m_pixelBlend = pixelBlend;
    pass.m_textureClamp = textureClamp;
    pass.m_colourSource = 0;
    pass.m_colour = spColorWhite;
    pass.m_enablingQueries = enablingQueries;
    pass.m_disablingQueries = 0;
}

void ovShaderSwitcherMaterialParameters::ApplyToTree(spSceneNode&, const ovMeshElementSelection*) const {}

void ovShaderSwitcherMaterialParameters::ApplyToTree(ovPrototypeSet&, const ovMeshElementSelection*) const {}
