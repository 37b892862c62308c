/*
 * Small helpers that the effect files call instead of reaching for the game's singletons
 * themselves. The random draws, the camera axis, the screen position and the trail stop each check
 * the objects they depend on and fall back to a neutral result, so callers need no null checks of
 * their own. The camera helpers work from view 0 alone.
 */
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/particles/OV_PickUtil.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "platform/hw/gs/GS_VerticalBlank.h"
#include "render/scene/SP_SceneUtil.h"

#include "shell/SH_Random.h"

float ovZazadiRandomUnit()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

uint32_t ovZazadiRandomBelow(uint32_t n)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(n) : 0u;
}

std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock>
ovZazadiEffectBlock(const char* texture, spPixelBlendMode blendMode, bool depthTest)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture != nullptr ? ovRenderStateBlockArchive::GetEffectTexture(texture) : nullptr,
                       spMaterialDefault, blendMode, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, depthTest, false);
    // The builder's result goes straight into the unique_ptr, so the caller owns the block and
    // frees it by dropping the pointer.
    return std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock>(builder.Build());
}

mlVector3D ovZazadiCameraAxis(const mlVector3D& local)
{
    const ovGame* game = ovGame::s_instance;
    const ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    spSceneNode* camera = view != nullptr ? view->GetCamera() : nullptr;
    if (camera == nullptr)
        return local;
    // Only the camera's orientation is applied, not its position, so a direction stays a
    // direction.
    return spSceneUtil::GetWorldSpaceOrientation(camera).TransformVector(local);
}

// x and y are written only on success. A missing scene display or a failed projection also gives
// false and leaves both as the caller set them.
bool ovZazadiShowsAt(const mlVector3D& world, float& x, float& y)
{
    const ovGame* game = ovGame::s_instance;
    const ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    mlVector2D screen;
    if (view == nullptr || view->GetSceneDisplay() == nullptr ||
        !ovPickUtil::WorldToScreenCoord(*view->GetSceneDisplay(), world, screen))
        return false;
    x = screen.x;
    y = screen.y;
    return true;
}

unsigned long long ovZazadiRefresh()
{
    return static_cast<unsigned long long>(gsDisplayedFrames());
}

void ovZazadiStopTrail(ovParticleEmitterBehaviour* trail)
{
    ovParticleEmitterStem* stem = trail != nullptr ? trail->GetStem() : nullptr;
    if (stem == nullptr)
        return;
    stem->EnableRelease(false);
    stem->SetReleaseVelocity(mlVector3DZero);
}
