#pragma once
// A node drawn after a subtree that switched depth writing off: its draw puts the regulated depth
// write back to what the active regulations ask for. Depth-write marker nodes carry attribute bit 1.

#include "render/scene/SP_SceneNode.h"

class ovReenableDepthWrite : public spSceneNode
{
    SP_DECLARE_TYPE(ovReenableDepthWrite)

public:
    // Attribute bit 1 set.
    ovReenableDepthWrite();
    ~ovReenableDepthWrite() override = default;
    void Render() override;
};
