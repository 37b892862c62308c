#pragma once
// The scene node above a character's model that flashes its surfaces when hit and fades them out.
// It keeps no surfaces yet: flashes and fades are taken and show nothing.

#include "render/scene/SP_SceneNode.h"

#include "support/SP_Color.h"

#include <cstdint>

// A group of a character's surfaces; 0 is the whole body (no flash).
using ovCharacterSurfacePartition = int32_t;

class ovCharacterSurfacePropertiesAnimation : public spSceneNode
{
    SP_DECLARE_TYPE(ovCharacterSurfacePropertiesAnimation)

public:
    ovCharacterSurfacePropertiesAnimation() = default;
    ~ovCharacterSurfacePropertiesAnimation() override = default;

    // Collects the surfaces of the subtree below it.
    void CreateData() {}
    // Full opacity again, no flash or fade running.
    void Reset() {}
    // Starts a hit flash on the partition; partition 0 starts none.
    void FlashNow(ovCharacterSurfacePartition) {}
    void SetFlashColor(const spColor& color) { m_flashColor = color; }
    // Fades the partition's surfaces out over the time.
    void StartFade(float, ovCharacterSurfacePartition) {}

private:
    spColor m_flashColor = spColorWhite;
};
