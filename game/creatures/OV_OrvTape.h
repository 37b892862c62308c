#pragma once
// The look of a tape barrier: a glowing band of four scrolling, semi-transparent textured quads strung
// between two tape units, whose beams flicker. Everything of it shows only while the barrier is on.

#include "game/creatures/OV_BarrierVisual.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneNode.h"

#include <cstdint>
#include <vector>

class ovGenericInterfaceReduced_RenderStateBlock;
class spMeshSurface;

// The band: three field layers and a text layer, each one quad between two points.
class ovOrvTape : public spSceneNode
{
    SP_DECLARE_TYPE(ovOrvTape)

public:
    static constexpr int c_quadCount = 4;
    static constexpr float c_layerAlpha[c_quadCount] = {0.4f, 0.4f, 0.4f, 0.3f};
    // Metres of band per repeat of the field and of the text textures.
    static constexpr float c_fieldRepeat = 6.0f;
    static constexpr float c_textRepeat = 15.0f;

    // Zeroed quads; the first band makes the shared blocks ("tapeunitfield3" for the field layers,
    // "tapeunittext" for the text, additive alpha).
    ovOrvTape();
    // The last band deletes the shared blocks.
    ~ovOrvTape() override;

    // Spans every quad from p1 to p2, half-height h about their heights; mirrored, upside down.
    void Calibrate(const mlVector3D& p1, const mlVector3D& p2, bool mirrored, float halfHeight);
    // Nothing.
    void Update() override;
    // Hands the band to the traversal's display list under its matrix.
    void Cull() override;
    // Unless paused, scrolls the layers by the step time; then draws the four quads.
    void Render() override;

    const spPrimitiveVertex& GetVertex(int quad, int vertex) const { return m_quads[quad][vertex]; }
    float GetSpeed() const { return m_speed; }
    float GetScrollTime() const { return m_scrollTime; }
    static int GetReferenceCount() { return s_referenceCount; }
    static const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock(int quad) { return s_stateBlock[quad]; }

private:
    void Scroll();

    spPrimitiveVertex m_quads[c_quadCount][4] = {};
    float m_speed = 0.0f;
    float m_scrollTime = 0.0f;

    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock[c_quadCount];
    static int s_referenceCount;
};

class ovOrvTapeVisual : public spSceneNode
{
    SP_DECLARE_TYPE(ovOrvTapeVisual)

public:
    static constexpr float c_bandInset = 0.15f;
    static constexpr float c_bandHalfHeight = 0.33f;
    static constexpr float c_beamOpacity = 0.5f;

    // The unit model "OrvTapeUnit" of "/fxmdl" (none without an archive or the model), its "Beam"
    // blended precisely and additively, and a band; visible and shown.
    ovOrvTapeVisual();
    // Gives the model back; deletes the band.
    ~ovOrvTapeVisual() override;

    // The units at the ends facing each other, or the band between them inset by 0.15; mirrored, both
    // ends lowered by twice the height and the parts upside down.
    void Begin(const mlVector3D& a, const mlVector3D& b, float height, bool units, bool mirrored);
    // Advances the flicker by the step time (wrapping at 100): the beam vanishes while the noise at
    // 60 × the time is above 0 and shows at half opacity otherwise.
    void Update() override;
    // Culls each part while active.
    void Cull() override;
    // Nothing: the parts draw themselves.
    void Render() override;

    void SetActive(bool active) { m_active = active ? 1 : 0; }
    bool IsActive() const { return m_active != 0; }
    bool IsFlickering() const { return m_flicker != 0; }
    const std::vector<ovBarrierVisualComponent>& GetComponents() const { return m_components; }
    ovOrvTape& GetBand() { return *m_band; }
    spSceneNode* GetModel() const { return m_model; }
    spMeshSurface* GetBeam() const { return m_beam; }

private:
    std::vector<ovBarrierVisualComponent> m_components;
    spSceneNode* m_model = nullptr;
    spMeshSurface* m_beam = nullptr;
    ovOrvTape* m_band;
    uint8_t m_active = 0;
    uint8_t m_flicker = 0;
    float m_flickerTime = 0.0f;
};
