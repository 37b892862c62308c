/*
 * Draws a wobbling streak whose past places are stored as the camera saw them, not as world
 * places. Update moves the wobble on, and Render both records the current place and draws the
 * strips, so the length of the streak is counted in rendered frames and not in seconds. Nothing
 * here ends it by time; it runs until its user ends it.
 */
#include "game/enemyweapons/dezev/OV_RetinaShift.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"
#include "support/ML_Matrix.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

// From -10 up to 10, or -10 when there is no random source.
float Seed()
{
    shRandom* random = shRandom::GetInstance();
    return -10.0f + 20.0f * (random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f);
}

float Wobble(float seed, float time)
{
    // The absolute value keeps the noise coordinate from going negative: a seed of -4 at 0.2 s
    // gives -2.5, sampled at 2.5.
    return utNoise::GetNoise(mlVector3D(std::fabs(seed + ovRetinaShift::c_noiseRate * time), 0.0f, 0.0f));
}

} // namespace

ovScheduledObject* ovRetinaShift::CreationMethod()
{
    return new ovRetinaShift;
}

void ovRetinaShift::Begin(const mlVector3D& position, float size, uint32_t colour,
                          const ovGenericInterfaceReduced_RenderStateBlock* block)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_size = size;
    // Only the pointer is kept, so the caller's block must outlive the after-image.
    m_block = block;
    m_colour = colour;
    m_jitter = mlVector3D(0.0f, 0.0f, 0.0f);
    m_amplitude = c_jitter;
    m_time = 0.0f;
    m_history.Clear();
    // Drawn in separate statements because C++ does not fix the order in which the arguments of
    // one call are evaluated.
    const float r1 = Seed();
    const float r2 = Seed();
    const float r3 = Seed();
    m_seeds = mlVector3D(r3, r2, r1);
}

void ovRetinaShift::Update()
{
    m_time += ovGame::GetStepTime();
    const float z = Wobble(m_seeds.z, m_time);
    const float y = Wobble(m_seeds.y, m_time);
    const float x = Wobble(m_seeds.x, m_time);
    m_jitter = mlVector3D(x, y, z) * m_amplitude;
}

void ovRetinaShift::Render()
{
    const mlMatrix4x4& w = ovRenderingInfo::GetInstance()->GetWorldToScreen();
    // Only the x, y and z parts of the camera matrix are used, without a perspective divide. That
    // makes the mapping affine and so invertible: with an unmoved camera a record returns to the
    // world place it came from, and with a turned one it shifts along with the view.
    const mlMatrix3x4 affine(mlVector3D(w[0].x, w[0].y, w[0].z), mlVector3D(w[1].x, w[1].y, w[1].z),
                             mlVector3D(w[2].x, w[2].y, w[2].z), mlVector3D(w[3].x, w[3].y, w[3].z));
    mlMatrix3x4 back;
    mlMatrixInvert(back, affine);
    const mlVector3D p = m_position + m_jitter;
    m_history.Add(w.TransformVector(mlVector4D(p.x, p.y, p.z, 1.0f)));
    const int32_t count = m_history.GetCount();
    // A strip needs two records, so the first frame after Begin only records.
    if (count < 2)
        return;
    const float a = 0.7071f * m_size;
    // Both offsets are fixed in world axes; the strips do not turn to face the camera.
    const mlVector3D o1(a, a, a);
    const mlVector3D o2(-a, -a, a);
    spPrimitiveVertex first[2 * c_historySlots];
    spPrimitiveVertex second[2 * c_historySlots];
    for (int32_t i = 0; i < count; ++i)
    {
        // Seven records run the texture from 0 at the oldest to 1 at the newest. A younger streak
        // shows only the first part, three records reaching 1/3.
        const float t = static_cast<float>(i) / 6.0f;
        const mlVector4D& s = m_history[i];
        const mlVector3D at = back.TransformPoint(mlVector3D(s.x, s.y, s.z));
        const mlVector3D v[4] = {at + o1, at - o1, at + o2, at - o2};
        first[2 * i] = {v[0].x, v[0].y, v[0].z, m_colour, 0.0f, t};
        first[2 * i + 1] = {v[1].x, v[1].y, v[1].z, m_colour, 1.0f, t};
        second[2 * i] = {v[2].x, v[2].y, v[2].z, m_colour, 0.0f, t};
        second[2 * i + 1] = {v[3].x, v[3].y, v[3].z, m_colour, 1.0f, t};
    }
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    {
        const ovPrimitiveRenderer renderer(m_block);
        renderer(spRenderPrimitive_TriangleStrip, first, 2 * count);
        renderer(spRenderPrimitive_TriangleStrip, second, 2 * count);
    }
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}
