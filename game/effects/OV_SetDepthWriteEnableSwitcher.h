#pragma once
// A state switcher that switches depth writing on while its subtree is drawn and hands it back to the
// regulations afterwards.

#include "render/scene/SP_ScenePartition.h"

class ovSetDepthWriteEnableSwitcher : public spSceneStateSwitcher
{
    SP_DECLARE_TYPE(ovSetDepthWriteEnableSwitcher)

public:
    ovSetDepthWriteEnableSwitcher() = default;
    ~ovSetDepthWriteEnableSwitcher() override = default;

    // Depth write on through the regulated environment; nothing without one.
    void PreRenderTree() override;
    // Depth write back to what the regulations held before.
    void PostRenderTree() override;
};
