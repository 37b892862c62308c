/*
 * Holds three grids that distort the frame image and the particle stem that feeds one of them. The
 * pinch grid sums offsets from the undisturbed lattice, the noise grid holds finished lattice
 * positions, and the particle grid sums a strength per cell that becomes opacity. Each is filled
 * first and then committed into the back buffers of the frame controls, where a commit with no
 * matching control or index does nothing. A pinch commit adds to the lattice while a noise commit
 * overwrites it, so on a shared index the noise would have to go first.
 */
#include "game/effects/OV_FrameDistortion.h"

#include "game/effects/OV_FrameControls.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/player/OV_AfterImageArchive.h"

#include "render/device/SP_RenderDevice.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/UT_Noise.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

mlVector2D NormalisedPosition(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The last column and row land exactly on 1. Both sizes must be at least 2, or this divides by
    // zero.
    return mlVector2D(static_cast<float>(x) / static_cast<float>(width - 1),
                      static_cast<float>(y) / static_cast<float>(height - 1));
}

// The frame transform control when it holds a transform of the index, else null.
ovFrameTransformControl* TransformControlFor(int32_t index)
{
    ovFrameTransformControl* control = ovAfterImageArchive_FindEffect<ovFrameTransformControl>();
    // The lattice accessors index their arrays unchecked, so both commits rely on this test.
    if (control == nullptr || index < 0 || index >= control->GetTransformCount())
        return nullptr;
    return control;
}

// u^(1/e) / u: above 1 for e above 1, so points move away from the centre.
float PinchFactor(float d, float radius, float exponent)
{
    // With d = 2, radius 8 and exponent 2, u is 0.25 and the factor 0.5 / 0.25 = 2, which doubles
    // the distance from the centre. At the rim u is 1 and so is the factor, so the pinch joins the
    // undisturbed lattice without a step. An exponent below 1 pulls inwards instead. d must not be
    // zero.
    const float u = d / radius;
    return std::pow(u, 1.0f / exponent) / u;
}

} // namespace

// ovPinchDistortion

ovPinchDistortion::ovPinchDistortion(int32_t width, int32_t height)
    : m_offsets(new mlVector2D[static_cast<size_t>(width * height)]), m_width(width), m_height(height)
{
    Reset();
}

ovPinchDistortion::~ovPinchDistortion()
{
    delete[] m_offsets;
}

void ovPinchDistortion::Reset()
{
    std::fill(m_offsets, m_offsets + m_width * m_height, mlVector2D(0.0f, 0.0f));
}

void ovPinchDistortion::Pinch(int32_t column, int32_t row, float radius, float exponent)
{
    // Written as a negated test so that a NaN exponent is turned away along with zero and negative
    // ones.
    if (!(exponent > 0.0f))
        return;
    const mlVector2D centre = NormalisedPosition(column, row, m_width, m_height);
    // Truncating loses nothing: for a radius of 3.7 the box reaches 3 cells each way, and a cell 4
    // away lies outside the radius anyway. The box is then cut to the grid, so the centre may lie
    // near or beyond an edge.
    const auto r = static_cast<int32_t>(radius);
    const int32_t x0 = std::max(column - r, 0);
    const int32_t x1 = std::min(m_width, column + r + 1);
    const int32_t y0 = std::max(row - r, 0);
    const int32_t y1 = std::min(m_height, row + r + 1);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
        {
            const auto dx = static_cast<float>(x - column);
            const auto dy = static_cast<float>(y - row);
            const float d = std::sqrt(dx * dx + dy * dy);
            // The centre has no direction to move in and would divide by zero in PinchFactor;
            // points on or past the rim stay put.
            if (d <= 0.0f || d >= radius)
                continue;
            const float s = PinchFactor(d, radius, exponent);
            const mlVector2D p = NormalisedPosition(x, y, m_width, m_height);
            // Stores the displacement, not the position, so overlapping pinches add up. With the
            // centre at 0.5, p at 0.55 and a factor of 2, the target is 0.6 and the offset 0.05.
            m_offsets[x + y * m_width] += (centre + (p - centre) * s) - p;
        }
}

void ovPinchDistortion::VerticalPinch(int32_t column, float radius, float exponent)
{
    if (!(exponent > 0.0f))
        return;
    const float c = static_cast<float>(column) / static_cast<float>(m_width - 1);
    const auto r = static_cast<int32_t>(radius);
    const int32_t x0 = std::max(column - r, 0);
    const int32_t x1 = std::min(m_width, column + r + 1);
    for (int32_t x = x0; x < x1; ++x)
    {
        // The distance is counted in columns alone, so a whole column shares one shift and only x
        // changes. No rim test is needed: d never exceeds the truncated radius, and at d equal to
        // the radius the factor is 1 and the shift nothing.
        const auto d = static_cast<float>(std::abs(x - column));
        if (d == 0.0f)
            continue;
        const float s = PinchFactor(d, radius, exponent);
        const float px = static_cast<float>(x) / static_cast<float>(m_width - 1);
        const float shift = (c + (px - c) * s) - px;
        for (int32_t y = 0; y < m_height; ++y)
            m_offsets[x + y * m_width].x += shift;
    }
}

void ovPinchDistortion::CommitToFrameTransform(int32_t index) const
{
    ovFrameTransformControl* control = TransformControlFor(index);
    if (control == nullptr)
        return;
    // Adds to the points already in the back lattice, which is the identity after a reset. The
    // cells are not range checked, so this grid must be no larger than the control's 32 × 32.
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x)
            control->SetLaticeDistortion(
                index, x, y, control->GetLaticeDistortion(index, x, y) + m_offsets[x + y * m_width]);
}

// ovNoiseDistortion

ovNoiseDistortion::ovNoiseDistortion(int32_t width, int32_t height)
    : m_width(width), m_height(height), m_lattice(new mlVector2D[static_cast<size_t>(width * height)])
{
    // All points start at the origin, not at the identity, so AnimateNoise has to run before the
    // first commit or the whole image lattice would collapse into one corner.
    std::fill(m_lattice, m_lattice + width * height, mlVector2D(0.0f, 0.0f));
}

ovNoiseDistortion::~ovNoiseDistortion()
{
    delete[] m_lattice;
}

void ovNoiseDistortion::AnimateNoise()
{
    // The scrolls advance by a fixed amount per call, not by time. Their different directions keep
    // the x and y displacements from moving alike.
    m_firstScroll += mlVector2D(0.15f, 0.1f);
    m_secondScroll += mlVector2D(0.1f, 0.15f);
    const mlVector4D k2(2.0f, 2.0f, 2.0f, 0.0f);
    const mlVector4D k3(3.0f, 3.0f, 3.0f, 0.0f);
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x)
        {
            const mlVector2D p = NormalisedPosition(x, y, m_width, m_height);
            const mlVector2D a = p * 4.5f + m_firstScroll;
            const mlVector2D b = p * 4.5f + m_secondScroll;
            const float na =
                utNoise::GetNoiseInternalPS2(mlVector4D(std::fabs(a.x), std::fabs(a.y), 0.0f, 0.0f), k2, k3);
            const float nb =
                utNoise::GetNoiseInternalPS2(mlVector4D(std::fabs(b.x), std::fabs(b.y), 0.0f, 0.0f), k2, k3);
            // The expression reduces to 0.015 times the noise value: 0 leaves the point at p, 1
            // moves it by 0.015 of the image and -1 by as much the other way.
            m_lattice[x + y * m_width] =
                p + mlVector2D(-0.015f + 0.03f * (0.5f + 0.5f * na), -0.015f + 0.03f * (0.5f + 0.5f * nb));
        }
}

void ovNoiseDistortion::CommitToFrameTransform(int32_t index) const
{
    ovFrameTransformControl* control = TransformControlFor(index);
    if (control == nullptr)
        return;
    // Replaces the lattice points, discarding anything committed to the same index before.
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x)
            control->SetLaticeDistortion(index, x, y, m_lattice[x + y * m_width]);
}

// ovParticleDistortion

ovParticleDistortion::ovParticleDistortion(int32_t width, int32_t height)
    : m_cells(new float[static_cast<size_t>(width * height)]), m_width(width), m_height(height)
{
    Reset();
}

ovParticleDistortion::~ovParticleDistortion()
{
    delete[] m_cells;
}

void ovParticleDistortion::Reset()
{
    std::fill(m_cells, m_cells + m_width * m_height, 0.0f);
}

void ovParticleDistortion::Draw(const mlVector3D& position, float radius, float amount)
{
    mlVector2D screen;
    float screenRadius = 0.0f;
    // Needs a current rendering info, as the instance is used unchecked. When the transform
    // reports failure the particle leaves no mark.
    if (ovRenderingInfo::GetInstance()->TransformParticleToScreenSpace(position, radius, screen,
                                                                       screenRadius))
        DrawScreenSpace(screen, screenRadius, amount);
}

void ovParticleDistortion::DrawScreenSpace(const mlVector2D& point, float radius, float amount)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    // Both sizes are divisors below.
    if (mode.m_width <= 0 || mode.m_height <= 0)
        return;
    const auto width = static_cast<float>(m_width);
    const auto height = static_cast<float>(m_height);
    // Converts screen units to cells by the width alone, so the disc is round in cells. On a
    // screen 640 wide with 32 columns, a radius of 40 becomes 2 cells, while 19 becomes 0.95 and
    // is dropped as smaller than a cell.
    const float rc = radius * width / static_cast<float>(mode.m_width);
    if (rc < 1.0f)
        return;
    const float cx = point.x * width / static_cast<float>(mode.m_width);
    // Screen y runs down, rows run up.
    const float cy = height - point.y * height / static_cast<float>(mode.m_height);
    // A disc that touches the grid is drawn, whichever edge it crosses.
    if (cx < -rc || cx > width + rc || cy < -rc || cy > height + rc)
        return;
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x)
        {
            const float dx = static_cast<float>(x) - cx;
            const float dy = static_cast<float>(y) - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The strength falls linearly from the full amount at the centre to nothing at the
            // rim: with a radius of 2 cells, a cell 1 away gains half the amount. Overlapping
            // particles add up, possibly past 1, and the sum is held to range only at the commit.
            if (d < rc)
                m_cells[x + y * m_width] += amount * (1.0f - d / rc);
        }
}

void ovParticleDistortion::CommitToFrameColorTransformOpacity(int32_t index, float low, float high) const
{
    ovFrameColorTransformControl* control = ovAfterImageArchive_FindEffect<ovFrameColorTransformControl>();
    if (control == nullptr || index < 0 || index >= control->GetTransformCount())
        return;
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x)
        {
            const float v = std::clamp(m_cells[x + y * m_width], 0.0f, 1.0f);
            // Maps the strength onto low..high with 128 as full opacity. For 0..0.95, a strength
            // of 0.5 gives 128 · 0.475 = 60.8, stored as 60.
            const auto alpha = static_cast<uint32_t>(128.0f * (low + v * (high - low))) & 0xFFu;
            // Red, green and blue keep the neutral 128, so only the alpha differs from a cleared
            // grid.
            control->SetMultiplicativeColorDistortion(index, x, y, alpha << 24 | 0x00808080u);
        }
}

// ovParticleEmitterStem_Distortion

ovParticleEmitterStem_Distortion::ovParticleEmitterStem_Distortion(int capacity)
    : ovParticleEmitterStem(capacity, ovParticleEmitterType_Distortion)
{
}

void ovParticleEmitterStem_Distortion::Render(const mlMatrix3x4&)
{
    utRunTimed(utExecution_ParticleStemRender,
               [&]
               {
                   // The owner's PreRender and PostRender are called as a pair even when there is
                   // no control to draw into.
                   ovParticleEmitterBehaviour* owner = GetOwner();
                   if (owner != nullptr)
                       owner->PreRender();
                   auto* control = ovAfterImageArchive_FindEffect<ovCommonFrameDistortionControl>();
                   if (control != nullptr)
                   {
                       int32_t kind = 0;
                       // The parameter slot carries an integer's bits in a float, so they are
                       // copied, not converted. A real 1.0f there would read as 1065353216 and get
                       // no grid.
                       std::memcpy(&kind, &Parameter(0).x, sizeof(kind));
                       if (ovParticleDistortion* distortion =
                               control->ParticleDistortion(static_cast<ovCommonParticleDistortion>(kind)))
                       {
                           const RadiusFunction radius = GetRadiusFunction();
                           // The alpha of the stem's colour is the strength for all its particles;
                           // the radius is worked out for each one.
                           const float amount = GetColor().a;
                           const ParticleBase* particles = GetParticleArray();
                           // The loop runs over all slots, so those with an age above 1 have to be
                           // skipped here.
                           for (int i = 0; i < GetTotalParticleCount(); ++i)
                               if (particles[i].m_age <= 1.0f)
                               {
                                   const mlVector3DPacked& p = particles[i].m_position;
                                   distortion->Draw(mlVector3D(p.x, p.y, p.z), radius(*this, particles[i]),
                                                    amount);
                               }
                       }
                   }
                   if (owner != nullptr)
                       owner->PostRender();
               });
}

int ovParticleEmitterStem_Distortion::Matches(const ovParticleEmitterRequest& request) const
{
    // Requests of another type score 0 at once; the base class judges the rest.
    if (request.m_type != ovParticleEmitterType_Distortion)
        return 0;
    return ovParticleEmitterStem::Matches(request);
}
