#pragma once
// What the game's menu items share: their textures by name, their feedback sounds, the render
// device they draw through and the side their screen slides to.

#include "game/sound/OV_SoundList.h"

#include "render/device/SP_RenderDevice.h"

class qkItem;
class spTexture;

namespace ovUIItem
{

// The texture of the name from the archive. One that an item lays itself out by (layout: its size is
// read) and cannot be had is damage: fatal naming the item and the texture while damage is fatal,
// else null.
spTexture* Texture(const qkItem& item, const char* name, bool layout);
// The texture's size in pixels; 0 for none.
float Width(const spTexture* texture);
float Height(const spTexture* texture);
// Plays the sound at the origin with priority 5; fatal "ovOneShotSoundPlayer not instantiated!\n"
// without a one-shot player.
void PlaySound(ovSoundList::soundIDlist id);
// The item's screen's render device, else the current one; null when there is none.
spRenderDeviceBase* Device(const qkItem& item);
// Sets the render state on the current device, if any.
void SetRenderState(spRenderState state, int value);
// Whether the UI system moves forwards (true without a UI system).
bool Forwards();
// The item's screen's transition fraction (1 without a screen).
float Fraction(const qkItem& item);

} // namespace ovUIItem
