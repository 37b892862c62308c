#pragma once
// The console device's transform state on the VU1 side: the projection matrices built from the
// camera and viewport, the context upload packet every shader uses, the model-to-screen and clip
// contexts, and the transform-and-clip shader that ends every ordinary chain.
//
// Matrices are row-vector (vector times matrix), translation in row 3.

#include "render/device/ps2/SP_Shader.h"

#include "support/ML_Matrix.h"

#include <cstdint>

// View-screen, view-clip, clip-screen, model-to-clip.
extern mlMatrix4x4 g_ps2TransformState[4];
extern mlMatrix4x4 g_modelToCamera;
extern mlMatrix4x4 g_worldToCamera;
extern mlMatrix4x4 g_cameraToDevice;
extern mlMatrix4x4 g_textureMatrix;

// Nonzero while clipping is on.
using spTransformClipShaderState = uint8_t;
extern spTransformClipShaderState g_clipStatus;

extern spShaderContextSource<mlMatrix4x4> g_transformStateSource_modelToCamera;
extern spShaderContextSource<mlMatrix4x4> g_transformStateSource_cameraToDevice;
extern spShaderContextSource<spTransformClipShaderState> g_transformStateSource_clipStatus;
extern spShaderContextSource<mlMatrix4x4> g_transformStateSource_texture;

// The device's projection state.
extern float g_ps2CurrentTanHalfFOV;
extern float g_ps2CurrentFieldOfView;
extern float g_ps2CurrentAspectRatio;
extern float g_ps2CurrentNearClip;
extern float g_ps2CurrentFarClip;
extern float g_ps2ProjectionToDevice_ScaleX;
extern float g_ps2ProjectionToDevice_ScaleY;
extern float g_ps2ProjectionToDevice_OffsetX;
extern float g_ps2ProjectionToDevice_OffsetY;

// The depth range the transforms map onto (17 and 16,777,199 at start); the render surfaces set it
// for their depth buffer (spPS2Internal_SetDepthBufferPrecision).
extern float c_hardwareDepthMin;
extern float c_hardwareDepthMax;

// The transform-and-clip switches at context + 8 (VU1 address 21).
struct ClipEnabled
{
    int32_t m_clip = 0;      // 0 or 1
    int32_t m_instanced = 0; // instanced mode
    int32_t m_toggle = 0;    // output area of the next instance
};

// result = b × a (apply b, then a); result may be a or b.
void mulSceMatrix(mlMatrix4x4& result, const mlMatrix4x4& a, const mlMatrix4x4& b);

// Builds view-screen, view-clip and clip-screen.
void SetViewScreenClipMatrix(mlMatrix4x4& viewScreen, mlMatrix4x4& viewClip, mlMatrix4x4& clipScreen,
                             float tan, float tanTimesAspect, float ax, float ay, float cx, float cy,
                             float zmin, float zmax, float nearClip, float farClip);

// Recomputes the projection matrices from the projection state and, inside a frame, appends the packet
// of the batch template and the clip-screen matrix.
void SetupSonyCameraContext();
// Uploads g_modelToCamera × view-screen to addresses 0-3 and runs the context loader.
void LoadMicrocodeContext();
// Uploads g_modelToCamera × view-clip to addresses 13-16.
void LoadClipContext();
// g_ps2TransformState[3] = g_modelToCamera × view-clip.
void UpdateModelToClip();
// Switches clipping and marks the clip-status source changed.
void spPS2_SetClipStatus(bool on);
// Clipping is on for clip flags with any of the bits 0x24 (near or far plane) or 0x0F000000; the
// clip-status source changes only when the switch does.
void spPS2_SetClipStatusFromFlags(uint32_t flags);

// Appends a context upload of bytes (a partial quadword counting as one) to the VU1 address and returns
// where the caller writes its data (zeroed); the write pointer moves past the data.
uint8_t* spPS2Internal_SetupContextTransferPacket(uint32_t bytes, uint32_t vuAddress);

template <typename T>
void spPS2Internal_SetupContextTransferPacketSafe(T*& data, uint32_t vuAddress)
{
    data = reinterpret_cast<T*>(spPS2Internal_SetupContextTransferPacket(sizeof(T), vuAddress));
}

class spShader_TransformClip : public spShader
{
public:
    // With clipping on, the clip context; in every case ClipEnabled {g_clipStatus, 0, 0} to address 21.
    void LoadContext() override;
    const char* GetClassName() const override { return "spShader_TransformClip"; }
};
