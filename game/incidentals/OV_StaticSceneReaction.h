#pragma once
// The scene node of the static scene's glass reactions, hung under the Effects partition by the effects
// manager. It reacts to nothing yet.

#include "render/scene/SP_SceneNode.h"

class ovStaticSceneReaction : public spSceneNode
{
public:
    ovStaticSceneReaction() = default;
    ~ovStaticSceneReaction() override = default;
};
