#pragma once
// The shadow caster of an in-game run: a scene node under the scene tree's Shadow partition that will
// draw the characters' shadows in its colour, and the blob shadows under the bodies of the level. No
// shadows are drawn yet: requests are taken and nothing is drawn.

#include "render/scene/SP_SceneNode.h"
#include "support/SP_Color.h"

#include <cstdint>

// 2 asks for no shadow.
enum ovBlobShadowType : int32_t
{
    ovBlobShadowType_Default = 0,
    ovBlobShadowType_None = 2,
};

class ovInGameShadowCaster : public spSceneNode
{
public:
    // Becomes the instance.
    explicit ovInGameShadowCaster(const spColor& colour);
    // Clears the instance.
    ~ovInGameShadowCaster() override;

    // Null while none exists.
    static ovInGameShadowCaster* GetInstance() { return s_instance; }

    void Startup() { m_started = true; }
    void Shutdown() { m_started = false; }
    bool IsStarted() const { return m_started; }
    const spColor& GetColour() const { return m_colour; }

    // Gives the node a blob shadow of the radius; nothing when the pool is full.
    virtual void RequestBlobShadow(spSceneNode* node, float radius, ovBlobShadowType type);
    // Takes the node's shadow off again; nothing when it has none.
    virtual void ReleaseBlobShadow(spSceneNode* node);

private:
    spColor m_colour;
    bool m_started = false;

    static ovInGameShadowCaster* s_instance;
};
