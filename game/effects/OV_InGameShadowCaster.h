#pragma once
// The in-game shadow caster: blob shadows under the bodies of the level. It holds no shadows yet:
// a request is taken and nothing is drawn.

#include "support/SP_Color.h"

#include <cstdint>

class spSceneNode;

// 2 asks for no shadow.
enum ovBlobShadowType : int32_t
{
    ovBlobShadowType_Default = 0,
    ovBlobShadowType_None = 2,
};

class ovInGameShadowCaster
{
public:
    // Becomes the instance.
    explicit ovInGameShadowCaster(const spColor& color);
    // Clears the instance.
    virtual ~ovInGameShadowCaster();
    ovInGameShadowCaster(const ovInGameShadowCaster&) = delete;
    ovInGameShadowCaster& operator=(const ovInGameShadowCaster&) = delete;

    // Null while none exists.
    static ovInGameShadowCaster* GetInstance() { return s_instance; }

    // Gives the node a blob shadow of the radius; nothing when the pool is full.
    virtual void RequestBlobShadow(spSceneNode* node, float radius, ovBlobShadowType type);
    // Takes the node's shadow off again; nothing when it has none.
    virtual void ReleaseBlobShadow(spSceneNode* node);

    const spColor& GetColor() const { return m_color; }

private:
    spColor m_color;

    static ovInGameShadowCaster* s_instance;
};
