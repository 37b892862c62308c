#pragma once
// Drawing through chains of the library's VU1 shaders in tests: a unit sphere as latitude strips, the
// shader block of a chain of group indices, the draw preparation of a model-to-camera transform and
// the display-list call of a microcode client.

#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_Shader.h"

#include "platform/host/EE_Memory.h"
#include "platform/lib/DMA_Library.h"

#include "support/ML_Matrix.h"
#include "support/ML_Vector.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace spTest
{

// A unit sphere as latitude strips: positions, normals (the same) and texture coordinates.
struct TestSphere
{
    TestSphere(int stacks, int slices)
    {
        for (int i = 0; i <= stacks; ++i)
            for (int j = 0; j <= slices; ++j)
            {
                const float theta = 3.14159265f * static_cast<float>(i) / static_cast<float>(stacks);
                const float phi = 6.28318531f * static_cast<float>(j) / static_cast<float>(slices);
                const mlVector3D p(std::sin(theta) * std::cos(phi), std::cos(theta),
                                   std::sin(theta) * std::sin(phi));
                positions.push_back(p);
                uv.emplace_back(static_cast<float>(j) / static_cast<float>(slices),
                                static_cast<float>(i) / static_cast<float>(stacks));
            }
        for (int i = 0; i < stacks; ++i)
        {
            strips.push_back(static_cast<uint16_t>(2 * (slices + 1)));
            for (int j = 0; j <= slices; ++j)
            {
                strips.push_back(static_cast<uint16_t>(i * (slices + 1) + j));
                strips.push_back(static_cast<uint16_t>((i + 1) * (slices + 1) + j));
            }
        }
    }
    std::vector<uint16_t> strips;
    std::vector<mlVector3D> positions;
    std::vector<mlVector2D> uv;
};

// The block of the loaded group's shaders at the indices, in chain order.
inline uint32_t ShaderBlock(std::initializer_list<int> indices)
{
    uint32_t block = static_cast<uint32_t>(indices.size());
    int slot = 0;
    for (int index : indices)
        block |= static_cast<uint32_t>(index) << (3 + 6 * slot++);
    return block;
}

inline void PrepareShaderDraw(const mlMatrix4x4& modelToCamera, uint32_t block)
{
    SetupSonyCameraContext();
    g_modelToCamera = modelToCamera;
    g_transformStateSource_modelToCamera.MarkChanged();
    LoadMicrocodeContext();
    spPS2_SetClipStatus(false);
    spShaderManager::PrepareDraw(block);
}

// Appends the call of the client's data packet to the display list.
inline void CallClient(const spMicrocodeClient& client)
{
    const uint32_t call[4] = {0x50000000u, ee::DmaAddress(client.GetDataPacket()),
                              0x14000000u | rendererMicrocode, 0x11000000u};
    spPS2_AppendDisplayList(call, sizeof(call));
}

// The sphere compiled with the vertex attributes, its normals the positions.
inline std::unique_ptr<spMicrocodeClientPermanent> SphereClient(const TestSphere& sphere, uint32_t attributes)
{
    g_ps2CompileVertexAttributes = attributes;
    auto client = std::make_unique<spMicrocodeClientPermanent>(
        4, true, true, false, false, sphere.strips.data(), static_cast<int32_t>(sphere.strips.size()), 1,
        sphere.positions.data(), nullptr, sphere.positions.data(), sphere.uv.data(), nullptr);
    g_ps2CompileVertexAttributes = 0;
    return client;
}

// Where the ray through the centre of pixel (px, py) of the 320 x 224 picture, projected with the
// scales, meets the sphere of the radius at (0, 0, depth), as a unit normal; false when it misses or
// passes within the margin (a fraction of the radius) of the rim.
inline bool SphereNormal(uint32_t px, uint32_t py, float scaleX, float scaleY, float radius, float depth,
                         float margin, mlVector3D& n)
{
    const float x = (static_cast<float>(px) + 0.5f - 320.0f / 2.0f) / scaleX;
    const float y = -(static_cast<float>(py) + 0.5f - 224.0f / 2.0f) / scaleY;
    const float a = x * x + y * y + 1.0f;
    const float disc = depth * depth - a * (depth * depth - radius * radius * margin * margin);
    if (disc <= 0.0f)
        return false;
    const float t = (depth - std::sqrt(depth * depth - a * (depth * depth - radius * radius))) / a;
    n = mlVector3D(t * x / radius, t * y / radius, (t - depth) / radius);
    return true;
}

} // namespace spTest
