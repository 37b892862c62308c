#include "render/device/SP_TextureLink.h"

spTextureLink* spTextureLink::s_link = nullptr;

spTextureLink* spTextureLink::Install(spTextureLink* link)
{
    spTextureLink* previous = s_link;
    s_link = link;
    return previous;
}
