/*
 * Gives menu items null-tolerant access to the texture archive, the render device and the screen
 * transition, and plays their sounds. Nothing is stored here: each call asks the current
 * singletons or the item's parent screen again.
 */
#include "game/ui/OV_UIItemSupport.h"

#include "game/sound/OV_OneShotSoundPlayer.h"

#include "ui/OV_UISystem.h"
#include "ui/QK_Item.h"
#include "ui/QK_Screen.h"

#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "support/KSW_Fatal.h"

namespace ovUIItem
{

spTexture* Texture(const qkItem& item, const char* name, bool layout)
{
    spTextureArchive* archive = qkScreen::GetTextureArchive();
    // A missing archive and a missing texture both end as null and are treated alike below.
    spTexture* texture = archive != nullptr ? archive->GetTexture(name) : nullptr;
    if (texture == nullptr && layout && kswDamageIsFatal())
        KSW_FATAL("%s \"%s\": texture \"%s\" cannot be had\n", item.GetType().c_str(), item.GetName().c_str(),
                  name);
    return texture;
}

// Takes null so that layout can go on with a zero size when Texture returned none.
float Width(const spTexture* texture)
{
    return texture != nullptr ? static_cast<float>(texture->GetWidth()) : 0.0f;
}

float Height(const spTexture* texture)
{
    return texture != nullptr ? static_cast<float>(texture->GetHeight()) : 0.0f;
}

void PlaySound(ovSoundList::soundIDlist id)
{
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    if (player == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    player->PlayVoice(id, mlVector3DZero, 5);
}

spRenderDeviceBase* Device(const qkItem& item)
{
    spRenderDeviceBase* device = item.GetParentScreen() != nullptr ? item.GetParentScreen()->GetDevice() : nullptr;
    // The fallback also covers a parent screen that has no device itself.
    return device != nullptr ? device : spRenderDeviceBase::GetInstance();
}

void SetRenderState(spRenderState state, int value)
{
    // Goes to the current device, which need not be the one Device returns for an item.
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(state, value);
}

bool Forwards()
{
    const ovUISystem* ui = ovUISystem::GetInstance();
    return ui == nullptr || ui->GetTransitionForwards();
}

float Fraction(const qkItem& item)
{
    return item.GetParentScreen() != nullptr ? item.GetParentScreen()->GetTransitionFraction() : 1.0f;
}

} // namespace ovUIItem
