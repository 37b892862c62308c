#pragma once
// The frame after-image controls: scene nodes of the after-image partition that gather, frame by frame,
// the full-screen distortions effects ask for. Lattice displacements of the frame image, per-cell
// opacity grids and a short list of combine requests, each double-buffered: producers write the back
// buffer during a frame and the control's own Update (or Render) makes it the front one. The pass that
// composes the displayed frame reads the front buffers and the current combine list.

#include "game/effects/OV_FrameDistortion.h"

#include "render/scene/SP_SceneNode.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovFrameCombineEffect
{
public:
    enum Type : int32_t
    {
        Type_CameraShake = 1,
        Type_NoiseWithOpacity = 2,
        Type_Pinch = 3,
        Type_Empty = 7,
    };

    // An empty slot: no transform, no colour grid, all vectors zero.
    ovFrameCombineEffect() = default;
    ovFrameCombineEffect(Type type, int32_t transformIndex, int32_t colorTransformIndex,
                         const mlVector4D& a = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f),
                         const mlVector4D& b = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f),
                         const mlVector4D& c = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f),
                         const mlVector4D& d = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f))
        : m_parameters{a, b, c, d}, m_type(type), m_transformIndex(transformIndex),
          m_colorTransformIndex(colorTransformIndex)
    {
    }

    mlVector4D m_parameters[4] = {};
    Type m_type = Type_Empty;
    int32_t m_transformIndex = -1;      // -1: none
    int32_t m_colorTransformIndex = -1; // -1: none
};

class ovFrameCombineControl : public spSceneNode
{
    SP_DECLARE_TYPE(ovFrameCombineControl)

public:
    static constexpr int c_effectCount = 8;

    // Both lists empty.
    ovFrameCombineControl();
    ~ovFrameCombineControl() override = default;

    // Queues a copy; dropped when eight are pending.
    void AddEffect(const ovFrameCombineEffect& effect);
    // The pending list becomes the current one and the pending list empties.
    void Update() override;

    int32_t GetPendingCount() const { return m_pendingCount; }
    int32_t GetCurrentCount() const { return m_currentCount; }
    const ovFrameCombineEffect& GetPending(int index) const { return m_pending[index]; }
    const ovFrameCombineEffect& GetCurrent(int index) const { return m_current[index]; }

private:
    ovFrameCombineEffect m_pending[c_effectCount];
    int32_t m_pendingCount = 0;
    ovFrameCombineEffect m_current[c_effectCount];
    int32_t m_currentCount = 0;
};

// A lattice of points over the frame image, spanning [0, 1] in both directions when undisturbed.
class ovFrameTransform
{
public:
    ovFrameTransform(int32_t width, int32_t height);
    ~ovFrameTransform();
    ovFrameTransform(const ovFrameTransform&) = delete;
    ovFrameTransform& operator=(const ovFrameTransform&) = delete;

    // No translation, scale 1, the identity lattice.
    void Reset();

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    const mlVector2D& GetPoint(int32_t x, int32_t y) const { return m_lattice[x + y * m_width]; }
    void SetPoint(int32_t x, int32_t y, const mlVector2D& point) { m_lattice[x + y * m_width] = point; }
    const mlVector2D& GetTranslation() const { return m_translation; }
    float GetScale() const { return m_scale; }
    int32_t GetFurther() const { return m_further; }

private:
    mlVector2D m_translation{0.0f, 0.0f};
    int32_t m_further = 0;
    float m_scale = 1.0f;
    int32_t m_width;
    int32_t m_height;
    mlVector2D* m_lattice; // owned
};

class ovFrameTransformControl : public spSceneNode
{
    SP_DECLARE_TYPE(ovFrameTransformControl)

public:
    static constexpr int32_t c_gridSize = 32;

    // Builds count 32 × 32 transforms in each array (the game builds none).
    explicit ovFrameTransformControl(int32_t count = 0);
    ~ovFrameTransformControl() override;

    int32_t GetTransformCount() const { return m_count; }
    // A point of the back transform of the index.
    const mlVector2D& GetLaticeDistortion(int32_t index, int32_t x, int32_t y) const;
    void SetLaticeDistortion(int32_t index, int32_t x, int32_t y, const mlVector2D& point);
    // Swaps front and back, then resets every new back transform.
    void Update() override;

    const ovFrameTransform& GetFront(int32_t index) const { return *m_front[index]; }
    const ovFrameTransform& GetBack(int32_t index) const { return *m_back[index]; }

private:
    ovFrameTransform** m_front; // owned
    ovFrameTransform** m_back;  // owned
    int32_t m_count;
};

// A 32 × 32 grid of packed colours (alpha in the top byte, then red, green, blue).
struct ovFrameColorGrid
{
    static constexpr int32_t c_size = 32;
    static constexpr uint32_t c_neutral = 0x80808080u;

    int32_t m_width = c_size;
    int32_t m_height = c_size;
    uint32_t m_cells[c_size * c_size];
};

class ovFrameColorTransformControl : public spSceneNode
{
    SP_DECLARE_TYPE(ovFrameColorTransformControl)

public:
    // Builds count grids, every channel 128, in each array (the game builds none).
    explicit ovFrameColorTransformControl(int32_t count = 0);
    ~ovFrameColorTransformControl() override;

    int32_t GetTransformCount() const { return m_count; }
    // Stores the colour at a cell of the back grid of the index.
    void SetMultiplicativeColorDistortion(int32_t index, int32_t x, int32_t y, uint32_t colour);
    // Swaps front and back, then sets every channel of the new back grids to 128.
    void Update() override;

    const ovFrameColorGrid& GetFront(int32_t index) const { return *m_front[index]; }
    const ovFrameColorGrid& GetBack(int32_t index) const { return *m_back[index]; }

private:
    ovFrameColorGrid** m_front; // owned
    ovFrameColorGrid** m_back;  // owned
    int32_t m_count;
};

// The one particle distortion kind.
enum ovCommonParticleDistortion : int32_t
{
    ovCommonParticleDistortion_Default = 0,
    ovCommonParticleDistortion_Count = 1,
};

class ovCommonFrameDistortionControl : public spSceneNode
{
    SP_DECLARE_TYPE(ovCommonFrameDistortionControl)

public:
    static constexpr int32_t c_gridSize = 32;
    // The opacity range the particle distortion commits with.
    static constexpr float c_opacityHigh = 0.95f;

    ovCommonFrameDistortionControl();
    ~ovCommonFrameDistortionControl() override;

    // Marks the pinch used and returns it for the caller's pinches.
    ovPinchDistortion& CopyPinchDistortion();
    // Marks the back particle distortion of the kind used and returns it; null for a kind other than 0.
    ovParticleDistortion* ParticleDistortion(ovCommonParticleDistortion kind);
    // Commits what was used into the archive's other controls and queues the combine records.
    void Update() override;
    // Swaps the front and back particle distortions; a used new back one is cleared.
    void Render() override;

    const ovPinchDistortion& GetPinch() const { return m_pinch; }
    bool IsPinchUsed() const { return m_pinchUsed; }
    const ovParticleDistortion& GetFront() const { return *m_front; }
    const ovParticleDistortion& GetBack() const { return *m_back; }
    bool IsFrontUsed() const { return m_frontUsed; }
    bool IsBackUsed() const { return m_backUsed; }
    const ovNoiseDistortion& GetNoise() const { return m_noise; }

private:
    ovPinchDistortion m_pinch;
    bool m_pinchUsed = false;
    ovParticleDistortion* m_front; // owned
    bool m_frontUsed = false;
    ovParticleDistortion* m_back; // owned
    bool m_backUsed = false;
    ovNoiseDistortion m_noise;
};
