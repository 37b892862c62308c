#pragma once
// The shadow caster of an in-game run: a scene node under the scene tree's Shadow partition that will
// draw the characters' shadows in its colour. No shadow volumes are drawn yet.

#include "render/scene/SP_SceneNode.h"
#include "support/SP_Color.h"

class ovInGameShadowCaster : public spSceneNode
{
public:
    explicit ovInGameShadowCaster(const spColor& colour) : m_colour(colour) {}

    void Startup() { m_started = true; }
    void Shutdown() { m_started = false; }
    bool IsStarted() const { return m_started; }
    const spColor& GetColour() const { return m_colour; }

private:
    spColor m_colour;
    bool m_started = false;
};
