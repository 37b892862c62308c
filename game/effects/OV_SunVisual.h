#pragma once
// The level's sun: its settings as the "SunState" object of the level's environment gives them, and
// the scene node that shows them. The environmental state manager owns one of each. The node keeps
// the state and follows its enabled flag; its glow and flare are not drawn yet.

#include "render/scene/SP_SceneNode.h"
#include "support/KSW_String.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class dkObject;

class ovSunState
{
public:
    ovSunState() = default;

    // The seven keys, each with its default when the object lacks it; any non-zero "Enabled" enables.
    void Gather(const dkObject& object);

    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_radius = 0.0f;
    spColor m_color0 = spColorWhite;
    spColor m_color1 = spColorWhite;
    kswString m_texture0;
    kswString m_texture1;
    bool m_enabled = false;
};

class ovSunVisual : public spSceneNode
{
    SP_DECLARE_TYPE(ovSunVisual)

public:
    // A default state, not drawn.
    ovSunVisual();

    // Copies the state; the node is drawn only while it is enabled.
    void SetSunState(const ovSunState& state);
    const ovSunState& GetSunState() const { return m_sunState; }

    // No per-step work, and nothing passed on.
    void Update() override {}

private:
    ovSunState m_sunState;
};
