#include "game/materials/OV_ShaderUtil.h"

void ovShaderUtil::ApplyToTree(spSceneNode&, const kswString&, bool, uint32_t) {}

void ovShaderUtil::ApplyToTree(ovPrototypeSet&, const kswString&, bool, uint32_t) {}

void ovShaderInitialise() {}
