#include "game/effects/OV_CurveSegmentVisual.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovCurveSegmentVisual, s_stateBlock,
                              ovRenderStateBlockArchive::GetCommonTexture(ovTexture_GloopStrand),
                              spPixelBlendMode_Alpha, true, false, spTextureBlendMode_Modulate)
