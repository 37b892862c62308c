#pragma once
// The look of a laser barrier: scene nodes that cull parts of the shared "shieldemitter" model at
// places of their own. A laser-field visual stands one "laserfield" segment per whole unit of the
// beam's length, centred between its ends, flickering between full and three-quarter opacity and
// hidden while the barrier is off; a posts visual stands an "emitter" post 0.8 in from each end of a
// beam longer than 2.6, always drawn. A mirrored visual turns its parts upside down for a reflection.

#include "render/scene/SP_SceneNode.h"
#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <vector>

// One part of a barrier's look: a node of the visual's model drawn at its own transform.
class ovBarrierVisualComponent
{
public:
    ovBarrierVisualComponent(spSceneNode* node, const mlTransform& transform, bool brightControlled,
                             bool hideWhenOff);

    // Skipped while not active when hidden when off; a bright-controlled part first sets its first
    // mesh surface's elements to opacity 1.0 when bright, else 0.75. Then the node is culled under the
    // traversal's matrix times the part's transform. Nothing outside a traversal or without a node.
    void Cull(bool active, bool bright);

    spSceneNode* GetNode() const { return m_node; }
    const mlTransform& GetTransform() const { return m_transform; }
    bool IsBrightControlled() const { return m_brightControlled != 0; }
    bool IsHiddenWhenOff() const { return m_hideWhenOff != 0; }
    float GetValue() const { return m_value; }

private:
    spSceneNode* m_node; // inside the visual's model, not owned
    mlTransform m_transform;
    float m_value = 0.0f;
    uint8_t m_brightControlled;
    uint8_t m_hideWhenOff;
};

// The frame of a barrier part at a point: facing along the direction with its up axis world up, or
// world down for a mirrored part. The direction is taken as level.
mlTransform ovBarrierPartTransform(const mlVector3D& position, const mlVector3D& direction, bool mirrored);

class ovBarrierVisual2 : public spSceneNode
{
    SP_DECLARE_TYPE(ovBarrierVisual2)

public:
    static constexpr float c_postInset = 0.8f;
    // Beams up to this long get no posts.
    static constexpr float c_shortestPostedBeam = 2.6f;
    static constexpr float c_segmentLength = 1.0f;
    static constexpr float c_dimOpacity = 0.75f;
    static constexpr float c_flickerWrap = 100.0f;

    // Visible, inactive and bright, with the model "shieldemitter" of "/fxmdl" from the model archive
    // (none without an archive or the model), its "laserfield" blended precisely without depth writes.
    ovBarrierVisual2();
    // Gives the model back to the archive.
    ~ovBarrierVisual2() override;

    // Rebuilds the parts from end a to end b: the posts or the laser segments, upright or mirrored;
    // then bright, with the flicker time. A part whose node the model lacks draws nothing.
    void Begin(const mlVector3D& a, const mlVector3D& b, float flickerTime, bool posts, bool mirrored);
    // Advances the flicker by the game's step time (wrapping at 100); bright while the noise at
    // 60 × the time is above 0.
    void Update() override;
    // Culls each part with the active and bright flags.
    void Cull() override;

    void SetActive(bool active) { m_active = active ? 1 : 0; }
    bool IsActive() const { return m_active != 0; }
    bool IsBright() const { return m_bright != 0; }
    float GetFlickerTime() const { return m_flickerTime; }
    const std::vector<ovBarrierVisualComponent>& GetComponents() const { return m_components; }
    spSceneNode* GetModel() const { return m_model; }

private:
    std::vector<ovBarrierVisualComponent> m_components;
    spSceneNode* m_model = nullptr;
    uint8_t m_active = 0;
    uint8_t m_bright = 1;
    float m_flickerTime = 0.0f;
};
