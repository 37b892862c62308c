/*
 * Starts the global link to the running device as null.
 */
#include "render/device/ps2/SP_TextureNative_Playstation2_Notify.h"

spTextureNative_Playstation2_Notify* g_spPS2TextureNotify = nullptr;
