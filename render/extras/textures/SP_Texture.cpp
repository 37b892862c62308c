/*
 * Handles option flags, palette sizes and the shared list of textures whose load was put off.
 * AddToDeferredList notes each texture with its directory, LoadDeferredTextures later replays
 * those loads, and the destructor withdraws a dying texture so the list keeps no pointer to it.
 */
#include "render/extras/textures/SP_Texture.h"

#include "files/HR_Directory.h"

#include <algorithm>

int spTexture::s_loadingMode = 1;
std::vector<spTextureDeferredItem>* spTexture::s_textureDeferredList = nullptr;

spTexture::spTexture(const char* name, const char* fileName) : m_name(name), m_fileName(fileName) {}

spTexture::~spTexture()
{
    RemoveFromDeferredList(this);
}

void spTexture::SetOption(uint32_t option, bool flag)
{
    if (flag)
        m_options |= option;
    else
        m_options &= ~option;
}

int spTexture::GetPaletteCount() const
{
    return (m_options & Option_Indexed) != 0 ? 1 : 0;
}

int spTexture::GetPaletteEntryCount() const
{
    if ((m_options & Option_Indexed) == 0)
        return 0;
    int depth = GetDepth();
    // Only 4- and 8-bit images have palettes; any other depth would shift out of range.
    return depth == 4 ? 16 : depth == 8 ? 256 : 0;
}

void spTexture::GetPaletteEntryArray(uint32_t* entries) const
{
    // The count is virtual, so a derived class sets how far this loop writes; the caller's array
    // must have room for it.
    int count = GetPaletteEntryCount();
    for (int i = 0; i < count; ++i)
        entries[i] = spColorPackedWhite;
}

std::vector<spTextureDeferredItem>& spTexture::GetDeferredList()
{
    if (s_textureDeferredList == nullptr)
        s_textureDeferredList = new std::vector<spTextureDeferredItem>;
    return *s_textureDeferredList;
}

void spTexture::AddToDeferredList(spTexture* texture)
{
    // Duplicates are not checked: a texture added twice gets two Load calls.
    GetDeferredList().push_back({hrDirectory::Get(), texture});
}

void spTexture::LoadDeferredTextures()
{
    if (s_textureDeferredList == nullptr)
        return;
    // Loading may not add to the list (the textures exist already), but take it first anyway.
    std::vector<spTextureDeferredItem> items;
    // After the swap the shared list is empty, so an item added during a load waits for the next
    // call and cannot disturb this loop.
    items.swap(*s_textureDeferredList);
    for (spTextureDeferredItem& item : items)
    {
        hrDirectory::Push(item.m_directory);
        item.m_texture->Load();
        hrDirectory::Pop();
    }
}

void spTexture::RemoveFromDeferredList(const spTexture* texture)
{
    if (s_textureDeferredList == nullptr)
        return;
    std::vector<spTextureDeferredItem>& list = *s_textureDeferredList;
    // Drops every entry of the texture, not just the first.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [texture](const spTextureDeferredItem& item)
                              { return item.m_texture == texture; }),
               list.end());
}
