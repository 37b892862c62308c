#pragma once
// A short jittering after-image burnt onto the screen behind a moving object: its last seven places are
// kept in screen space and taken back into the world with the current camera, so turning the view drags
// the after-image along. Drawn as two crossed strips.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/UT_CircularArray.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovRetinaShift : public ovScheduledObject
{
public:
    static constexpr int32_t c_historySlots = 8;
    static constexpr float c_jitter = 0.15f;
    static constexpr float c_noiseRate = 7.5f;

    ovRetinaShift() = default;
    ~ovRetinaShift() override = default;

    static ovScheduledObject* CreationMethod();

    // Follows the position with strips of the half-width in the colour, drawn with the caller's block;
    // the history emptied and three noise seeds drawn (r1, r2, r3 give z, y, x).
    void Begin(const mlVector3D& position, float size, uint32_t colour,
               const ovGenericInterfaceReduced_RenderStateBlock* block);
    void SetAttachedObjectPosition(const mlVector3D& position) { m_position = position; }
    // The time and the smooth noise's wobble.
    void Update() override;
    // Records the wobbled place in screen space; from the second record on, the two strips through the
    // records with depth writes off. Fatal without a current rendering info.
    void Render() override;

    const mlVector3D& GetPosition() const { return m_position; }
    const mlVector3D& GetSeeds() const { return m_seeds; }
    const mlVector3D& GetJitter() const { return m_jitter; }
    float GetSize() const { return m_size; }
    float GetTime() const { return m_time; }
    const utCircularArray<mlVector4D>& GetHistory() const { return m_history; }

private:
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_size = 0.0f;
    const ovGenericInterfaceReduced_RenderStateBlock* m_block = nullptr;
    uint32_t m_colour = 0xFFFFFFFFu;
    mlVector3D m_seeds{0.0f, 0.0f, 0.0f};
    mlVector3D m_jitter{0.0f, 0.0f, 0.0f};
    float m_amplitude = 0.0f;
    float m_time = 0.0f;
    utCircularArray<mlVector4D> m_history{c_historySlots};
};
