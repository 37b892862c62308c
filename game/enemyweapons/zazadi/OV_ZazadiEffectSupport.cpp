#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

#include "shell/SH_Random.h"

float ovZazadiRandomUnit()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

uint32_t ovZazadiRandomBelow(uint32_t n)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(n) : 0u;
}

std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> ovZazadiEffectBlock(const char* texture,
                                                                                spPixelBlendMode blendMode,
                                                                                bool depthTest)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture != nullptr ? ovRenderStateBlockArchive::GetEffectTexture(texture) : nullptr,
                       spMaterialDefault, blendMode, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate,
                       depthTest, false);
    return std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock>(builder.Build());
}
