#pragma once
// A scene drawn into a surface of its own (a procedural texture, the cut-scene system's picture). The
// in-game executor updates every active sub-scene once per simulation step and lets it draw its
// surface once per frame, before the views.

class ovSubScene
{
public:
    ovSubScene() = default;
    virtual ~ovSubScene() = default;
    ovSubScene(const ovSubScene&) = delete;
    ovSubScene& operator=(const ovSubScene&) = delete;

    // One simulation step of the sub-scene's scene graph.
    virtual void Update() {}
    // Draws the sub-scene into its surface.
    virtual void UpdateRenderSurface() {}
};
