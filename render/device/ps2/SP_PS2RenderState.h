#pragma once
// The console device's render-state registers, compiled state blocks, screen-space drawing state,
// viewport and depth layers, and the fatal-error screen.

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2Transform.h"

#include "support/ML_Matrix.h"

#include <cstdint>

class spRenderDevice_PlayStation2;

// A compiled render-state block, called from the display list as a DMA subroutine: a ret tag with
// FLUSHA and DIRECT of 6 quadwords, a GIF tag (NLOOP 5, EOP, A+D) and ALPHA_1, TEST_1, TEX0_1, TEX0_2
// and CLAMP_1; then whether it carries a material colour, and that colour (alpha, red, green, blue).
struct alignas(16) spPS2StateBlock
{
    uint64_t m_packet[14];
    uint8_t m_material;
    float m_diffuse[4];
};

// Register table of the render states.
struct spPS2Internal_RenderStateRegisterTable
{
    bool depthBufferEnabled = false;
    uint64_t depthTestArray[2] = {0x30000, 0x50000};
    uint64_t ditherRegisterArray[6] = {0x2435607135247160ull, 0x1212303012123030ull, 0,
                                       0x2435607135247160ull, 0x6071716060717160ull, 0x2435352424353524ull};
};
extern spPS2Internal_RenderStateRegisterTable g_ps2RenderStateRegisters;

// Set while the texture-group compiler compiles: CreateStateBlock gives blocks only then.
extern bool g_ps2StateBlocksEnabled;
extern bool g_enableTextureClamp;
// The material colour the material shader source holds (alpha, red, green, blue) and whether it
// changed since the shaders last read it.
extern float g_ps2MaterialDiffuse[4];
extern bool g_ps2MaterialDiffuseChanged;

// Depth of the screen-space primitives.
extern uint32_t g_depthConstant;
constexpr float c_hardwareDepthSafetyArea = 16.0f;
// Maps the transforms onto a depth buffer of that many bits.
void spPS2Internal_SetDepthBufferPrecision(int bits);

struct spPS2DepthLayer
{
    uint8_t enabled = 0;
    float size = 0.0f;
    int32_t nearDepth = 0;
    int32_t farDepth = 0;
};
extern spPS2DepthLayer g_depthLayerArray[8];

extern spDeviceViewport g_currentViewport;
extern bool g_scissorEnable;
extern int g_scissorOffset;
// Set while the loading bar runs: viewport clears do nothing.
extern bool g_hackDisableClear;

extern mlMatrix4x4 g_projectionToScreen;
void SetViewportMatrix(mlMatrix4x4& matrix, float left, float top, float right, float bottom, float scale);

// Screen rectangles from corner pairs (primitive type 7), written straight to the GS: a register-list
// packet of PRIM 0x5E, then ST, RGBAQ and XYZ2 of each corner in the order given. An odd last corner
// is not drawn.
void spPS2Internal_RenderScreenRectangles(const spPrimitiveVertex* vertices, int count);

extern uint32_t g_PS2StripVertCount;
extern uint32_t g_PS2TriangleCount;

// Editing compiled blocks (the game's render-state manager).
class spRenderStateBlockUtility
{
public:
    static void SetPixelBlend(void* block, int mode);
    static int GetPixelBlend(const void* block);
    static void SetTextureBlend(void* block, int mode);
    static int GetTextureBlend(const void* block);
    static void SetOpacity(void* block, float opacity);
    // Colours in the order alpha, red, green, blue.
    static void SetDiffuseNoOpacity(void* block, const float colour[4]);
    static void SetDiffuseAndOpacity(void* block, const float colour[4]);
    static void GetDiffuseAndOpacity(const void* block, float colour[4]);
};

class spxConsoleText;
// The console text the overlays and the fatal-error screen print with; set by EndFrame.
extern spxConsoleText* g_consoleText;

// The fatal-error screen: when a device runs, takes it over and shows the message for a few frames,
// so the capture holds the screen, and returns (no window exists to hold it up longer).
void spPS2_RenderFatalErrorScreen(const char* message);
void spPS2_FatalErrorLoop(const char* message, spRenderDeviceBase* device);
// Makes the screen the support library's fatal-error display.
void spPS2InstallFatalErrorScreen();
// Frames the fatal-error screen draws before it returns.
constexpr int c_ps2FatalScreenHeadlessFrames = 6;
