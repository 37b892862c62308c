#pragma once
// The scene node that knows the player whose targets it would mark. It draws nothing of its own (the
// head-up display marks the power-up targets), and the player hangs it in no scene.

#include "render/scene/SP_SceneNode.h"

class ovPlayerCreature;

class ovTargetRenderer : public spSceneNode
{
    SP_DECLARE_TYPE(ovTargetRenderer)

public:
    ovTargetRenderer() = default;

    void SetPlayer(ovPlayerCreature* player) { m_player = player; }
    ovPlayerCreature* GetPlayer() const { return m_player; }

private:
    ovPlayerCreature* m_player = nullptr;
};
