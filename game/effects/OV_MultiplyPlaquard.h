#pragma once
// A full-screen overlay node that darkens the frame towards black by its colour's alpha: the frame
// is multiplied by a black rectangle. At alpha 1 or more it draws nothing. The level model owns one
// for its fade.

#include "render/scene/SP_SceneNode.h"

#include "support/SP_Color.h"

class ovGenericInterfaceReduced_RenderStateBlock;

class ovMultiplyPlaquard : public spSceneNode
{
    SP_DECLARE_TYPE(ovMultiplyPlaquard)

public:
    // White; its block multiplies the destination by alpha with depth test on and depth write off;
    // attribute bit 0 set.
    ovMultiplyPlaquard();
    ~ovMultiplyPlaquard() override;
    ovMultiplyPlaquard(const ovMultiplyPlaquard&) = delete;
    ovMultiplyPlaquard& operator=(const ovMultiplyPlaquard&) = delete;

    void SetColor(const spColor& colour) { m_colour = colour; }
    const spColor& GetColor() const { return m_colour; }

    // A black rectangle over the current display mode at the colour's alpha, while it is below 1.
    void Render() override;

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_block;
    spColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
};
