/*
 * Collects a frame's distortion requests in back buffers and publishes them by swapping pointers
 * or, for the combine list, by copying. ovCommonFrameDistortionControl is the producer here: its
 * Update commits the pinch and the front particle grid into the back buffers of the transform and
 * colour controls and queues matching combine records. Those become current at the next Update of
 * the controls that hold them, so a record and the lattice it indexes stay in step only if those
 * Updates all fall on the same side of the producer's.
 */
#include "game/effects/OV_FrameControls.h"

#include "game/player/OV_AfterImageArchive.h"

// ovFrameCombineControl

ovFrameCombineControl::ovFrameCombineControl()
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

void ovFrameCombineControl::AddEffect(const ovFrameCombineEffect& effect)
{
    if (m_pendingCount >= c_effectCount)
        return;
    m_pending[m_pendingCount++] = effect;
}

void ovFrameCombineControl::Update()
{
    // Only the pending entries are copied, so slots of m_current from m_currentCount upwards keep
    // old records and must not be read.
    for (int i = 0; i < m_pendingCount; ++i)
        m_current[i] = m_pending[i];
    m_currentCount = m_pendingCount;
    m_pendingCount = 0;
}

// ovFrameTransform

ovFrameTransform::ovFrameTransform(int32_t width, int32_t height)
    : m_width(width), m_height(height), m_lattice(new mlVector2D[static_cast<size_t>(width * height)])
{
    Reset();
}

ovFrameTransform::~ovFrameTransform()
{
    delete[] m_lattice;
}

void ovFrameTransform::Reset()
{
    m_translation = mlVector2D(0.0f, 0.0f);
    m_further = 0;
    m_scale = 1.0f;
    // Dividing by one less than the size puts the last point exactly on 1: with 32 columns, x = 31
    // gives 31/31. A single row or column would divide by zero, so it stays at 0.
    const float sx = m_width > 1 ? 1.0f / static_cast<float>(m_width - 1) : 0.0f;
    const float sy = m_height > 1 ? 1.0f / static_cast<float>(m_height - 1) : 0.0f;
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x)
            m_lattice[x + y * m_width] = mlVector2D(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
}

// ovFrameTransformControl

ovFrameTransformControl::ovFrameTransformControl(int32_t count)
    : m_front(new ovFrameTransform*[static_cast<size_t>(count)]),
      m_back(new ovFrameTransform*[static_cast<size_t>(count)]), m_count(count)
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
    for (int32_t i = 0; i < count; ++i)
    {
        m_front[i] = new ovFrameTransform(c_gridSize, c_gridSize);
        m_back[i] = new ovFrameTransform(c_gridSize, c_gridSize);
    }
}

ovFrameTransformControl::~ovFrameTransformControl()
{
    for (int32_t i = 0; i < m_count; ++i)
    {
        delete m_front[i];
        delete m_back[i];
    }
    delete[] m_front;
    delete[] m_back;
}

const mlVector2D& ovFrameTransformControl::GetLaticeDistortion(int32_t index, int32_t x, int32_t y) const
{
    // Reads the back lattice, not the published one, so that a producer can add its offset to what
    // others have already written this frame. The index and cell are not checked here.
    return m_back[index]->GetPoint(x, y);
}

void ovFrameTransformControl::SetLaticeDistortion(int32_t index, int32_t x, int32_t y,
                                                  const mlVector2D& point)
{
    m_back[index]->SetPoint(x, y, point);
}

void ovFrameTransformControl::Update()
{
    ovFrameTransform** swap = m_front;
    m_front = m_back;
    m_back = swap;
    // The new back transforms still hold an earlier frame. Without the reset, offsets that are
    // added to the lattice would pile up from frame to frame.
    for (int32_t i = 0; i < m_count; ++i)
        m_back[i]->Reset();
}

// ovFrameColorTransformControl

namespace
{

void Neutral(ovFrameColorGrid& grid)
{
    for (uint32_t& cell : grid.m_cells)
        cell = ovFrameColorGrid::c_neutral;
}

} // namespace

ovFrameColorTransformControl::ovFrameColorTransformControl(int32_t count)
    : m_front(new ovFrameColorGrid*[static_cast<size_t>(count)]),
      m_back(new ovFrameColorGrid*[static_cast<size_t>(count)]), m_count(count)
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
    for (int32_t i = 0; i < count; ++i)
    {
        m_front[i] = new ovFrameColorGrid;
        m_back[i] = new ovFrameColorGrid;
        Neutral(*m_front[i]);
        Neutral(*m_back[i]);
    }
}

ovFrameColorTransformControl::~ovFrameColorTransformControl()
{
    for (int32_t i = 0; i < m_count; ++i)
    {
        delete m_front[i];
        delete m_back[i];
    }
    delete[] m_front;
    delete[] m_back;
}

void ovFrameColorTransformControl::SetMultiplicativeColorDistortion(int32_t index, int32_t x, int32_t y,
                                                                    uint32_t colour)
{
    // Neither the index nor the cell is checked, so the caller must first compare the index with
    // GetTransformCount.
    ovFrameColorGrid& grid = *m_back[index];
    grid.m_cells[x + y * grid.m_width] = colour;
}

void ovFrameColorTransformControl::Update()
{
    ovFrameColorGrid** swap = m_front;
    m_front = m_back;
    m_back = swap;
    for (int32_t i = 0; i < m_count; ++i)
        Neutral(*m_back[i]);
}

// ovCommonFrameDistortionControl

ovCommonFrameDistortionControl::ovCommonFrameDistortionControl()
    : m_pinch(c_gridSize, c_gridSize), m_front(new ovParticleDistortion(c_gridSize, c_gridSize)),
      m_back(new ovParticleDistortion(c_gridSize, c_gridSize)), m_noise(c_gridSize, c_gridSize)
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovCommonFrameDistortionControl::~ovCommonFrameDistortionControl()
{
    delete m_front;
    delete m_back;
}

ovPinchDistortion& ovCommonFrameDistortionControl::CopyPinchDistortion()
{
    // The flag is set on request, so even a caller that adds no pinch causes a commit. There is
    // only one pinch grid: callers add to it until the next Update commits and clears it.
    m_pinchUsed = true;
    return m_pinch;
}

ovParticleDistortion* ovCommonFrameDistortionControl::ParticleDistortion(ovCommonParticleDistortion kind)
{
    if (kind != ovCommonParticleDistortion_Default)
        return nullptr;
    m_backUsed = true;
    return m_back;
}

void ovCommonFrameDistortionControl::Update()
{
    ovFrameCombineControl* combine = ovAfterImageArchive_FindEffect<ovFrameCombineControl>();
    // The noise moves on only while there is particle distortion to show, and must do so before
    // its commit below.
    if (m_frontUsed)
        m_noise.AnimateNoise();
    // Transform indices are handed out in order of use. With a pinch, the pinch takes 0 and the
    // noise 1; without one, the noise takes 0.
    int32_t transform = 0;
    int32_t colour = 0;
    if (m_pinchUsed)
    {
        m_pinch.CommitToFrameTransform(0);
        if (combine != nullptr)
            combine->AddEffect(ovFrameCombineEffect(ovFrameCombineEffect::Type_Pinch, 0, -1));
        transform = 1;
    }
    if (m_frontUsed)
    {
        // Untouched cells get alpha 0 and full ones 128 · 0.95, truncated to 121. The combine
        // record below carries the same upper limit.
        m_front->CommitToFrameColorTransformOpacity(colour, 0.0f, c_opacityHigh);
        m_noise.CommitToFrameTransform(transform);
        if (combine != nullptr)
            combine->AddEffect(ovFrameCombineEffect(ovFrameCombineEffect::Type_NoiseWithOpacity, transform,
                                                    colour, mlVector4D(c_opacityHigh, 0.0f, 0.0f, 0.0f)));
        ++colour;
        ++transform;
    }
    // Must follow the commit, which reads these offsets. Clearing them keeps this frame's pinches
    // out of the next.
    if (m_pinchUsed)
        m_pinch.Reset();
    m_pinchUsed = false;
}

void ovCommonFrameDistortionControl::Render()
{
    // What was drawn into the back grid since the last Render becomes the front one, which the
    // next Update commits. The used flags travel with their grids, so a grid that was never drawn
    // into need not be cleared.
    ovParticleDistortion* swap = m_front;
    m_front = m_back;
    m_back = swap;
    const bool used = m_frontUsed;
    m_frontUsed = m_backUsed;
    m_backUsed = used;
    if (m_backUsed)
    {
        m_back->Reset();
        m_backUsed = false;
    }
}
