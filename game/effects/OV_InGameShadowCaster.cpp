#include "game/effects/OV_InGameShadowCaster.h"

ovInGameShadowCaster* ovInGameShadowCaster::s_instance = nullptr;

ovInGameShadowCaster::ovInGameShadowCaster(const spColor& colour) : m_colour(colour)
{
    s_instance = this;
}

ovInGameShadowCaster::~ovInGameShadowCaster()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void ovInGameShadowCaster::RequestBlobShadow(spSceneNode*, float, ovBlobShadowType) {}

void ovInGameShadowCaster::ReleaseBlobShadow(spSceneNode*) {}
