#include "game/effects/OV_CheapSlimeCurveObject.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovCheapSlimeCurveObject, s_stateBlock,
                              ovRenderStateBlockArchive::GetCommonTexture(ovTexture_GloopStrand),
                              spPixelBlendMode_Alpha, true, false, static_cast<spTextureBlendMode>(0))
