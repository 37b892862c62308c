/*
 * Turns render-state and pixel-blend values into text by using the value as an index into a fixed
 * table, after a range check.
 */
#include "game/materials/OV_RenderStateUtil.h"

namespace
{

// The order must match the values of spRenderState: value 8 gives "PixelBlendMode". An enumerator
// added without its name here would leave a null pointer at the end.
constexpr const char* c_renderStateNames[spRenderState_Count] = {
    "ClipStatus",
    "CullMode",
    "FogColor",
    "VertexBlendMode",
    "TextureBlendMode",
    "TextureFlipMode",
    "TextureClampMode",
    "TextureFilterMode",
    "PixelBlendMode",
    "AmbientLight",
    "SpecularMode",
    "SpecularConstant",
    "PrimitiveStateBlock",
    "PrimitiveShaderBlock",
    "BackgroundColor",
    "FrameBufferWriteMask",
    "TextureStage",
    "PixelBlend_StraightAlphaMin",
    "PixelBlend_AddMin",
    "PixelBlend_MultiplyAlpha2XMin",
    "PixelBlend_AddSmoothAlpha2XMin",
    "PixelBlend_AlphaMultiplyDestinationMin",
    "PixelBlend_OtherMin",
    "DitherMatrixType",
    "StateBlockMode",
    "FrontBufferFormat",
    "BackBufferFormat",
    "DepthBufferFormat",
    "AntialiasSampleType",
    "AntialiasFilterType",
    "AntialiasJitterType",
};

// Serves as both table size and range limit, so a new mode needs a higher count and a name.
constexpr int c_pixelBlendModeCount = 14;
constexpr const char* c_pixelBlendModeNames[c_pixelBlendModeCount] = {
    "Opaque",    "AlphaPremultiplied",       "Alpha",      "Multiply",        "Add",
    "AddSmooth", "AlphaThreshold",           "Multiply2X", "MultiplyAlpha2X", "AddSmoothAlpha2X",
    "AddAlpha",  "AlphaMultiplyDestination", "Subtract",   "AlphaInverse",
};

} // namespace

const char* ovRenderStateToString(spRenderState state)
{
    return state >= 0 && state < spRenderState_Count ? c_renderStateNames[state] : "";
}

const char* ovPixelBlendModeToString(spPixelBlendMode mode)
{
    // Mode 13 gives "AlphaInverse"; 14 and -1 give an empty string, never null.
    return mode >= 0 && mode < c_pixelBlendModeCount ? c_pixelBlendModeNames[mode] : "";
}
