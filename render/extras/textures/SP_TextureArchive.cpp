/*
 * Keeps textures in a map ordered by name without regard to case, and owns what the map holds.
 * GetTexture searches the map and, on a miss, has CreateTexture build the texture, then enters it
 * so later requests share one pointer. Adding, removing, deleting and stepping all work on that
 * same map. The calls that remove or delete by pointer first compare it with the held one, since a
 * name can change hands.
 */
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureArchiveLink.h"

#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "support/KSW_Trace.h"

#include "platform/host/EE_Memory.h"

#include <iterator>

spTextureArchive* spTextureArchive::s_instance = nullptr;
bool g_hackLoadTextures = true;

namespace
{

// The 32-bit address of a texture for a warning line, taken only when the line prints.
uint32_t WarningAddress(const void* texture)
{
    return kswPerformanceManagerGetMode() == kswPerformanceMode_RealTime && texture != nullptr
               ? ee::Address(texture)
               : 0;
}

// Turns null into an empty name, so printing and key building never receive a null pointer.
const char* Safe(const char* name)
{
    return name != nullptr ? name : "";
}

} // namespace

spTextureArchive::spTextureArchive()
{
    // The archive built last becomes the instance, even while an earlier one still exists.
    s_instance = this;
    // The rendering library finds textures by name through the archive from now on.
    spTextureArchiveLink::Install();
}

spTextureArchive::~spTextureArchive()
{
    // A later archive stays the instance when an earlier one goes.
    if (s_instance == this)
        s_instance = nullptr;
}

spTextureArchiveSimple::spTextureArchiveSimple() : m_textures(new Map) {}

spTextureArchiveSimple::~spTextureArchiveSimple()
{
    // The map stores bare pointers, so the textures must be deleted one by one before the map
    // goes.
    for (auto& entry : *m_textures)
        delete entry.second;
    delete m_textures;
}

spTexture* spTextureArchiveSimple::GetTexture(const char* name)
{
    name = Safe(name);
    kswPerformanceManagerWarning("spTextureArchiveSimple::GetTexture(%s) not for realtime\n", name);
    kswString key(name);
    // Case is ignored: after "Wall" is entered, "WALL" finds the same texture.
    auto found = m_textures->find(key);
    if (found != m_textures->end())
        return found->second;
    // The entry is made even when no file loaded, so the files are tried once per name.
    spTexture* texture = CreateTexture(name);
    // An empty name yields null and is not entered, so this path puts no null into the map.
    if (texture != nullptr)
        (*m_textures)[key] = texture;
    return texture;
}

void spTextureArchiveSimple::SetOption(int, bool flag)
{
    // The switch is a global, so its value outlasts this archive and is shared with any other.
    g_hackLoadTextures = flag;
}

bool spTextureArchiveSimple::GetOption(int) const
{
    return g_hackLoadTextures;
}

void spTextureArchiveSimple::LoadTextures(int)
{
    // The category is ignored; the whole map is walked.
    for (auto& entry : *m_textures)
        if (entry.second != nullptr && !entry.second->IsLoaded())
            entry.second->Load();
}

void spTextureArchiveSimple::UnloadTextures(int)
{
    for (auto& entry : *m_textures)
        if (entry.second != nullptr && entry.second->IsLoaded())
            entry.second->Unload();
}

void spTextureArchiveSimple::TraceDetails()
{
    // The archive has no details to print.
}

spTexture* spTextureArchiveSimple::GetNextTexture(spTexture* texture)
{
    if (m_textures->empty())
        return nullptr;
    if (texture == nullptr)
        return m_textures->begin()->second;
    // upper_bound works even when the texture's name is not held: with "a" and "c" in the map, "b"
    // leads to "c", and "c" wraps round to "a".
    auto next = m_textures->upper_bound(texture->GetName());
    return next != m_textures->end() ? next->second : m_textures->begin()->second;
}

spTexture* spTextureArchiveSimple::GetPreviousTexture(spTexture* texture)
{
    if (m_textures->empty())
        return nullptr;
    if (texture == nullptr)
        return m_textures->begin()->second;
    auto found = m_textures->find(texture->GetName());
    // A name that is not held is treated like the first entry and gives the last one. With "a" and
    // "c" held, "c" gives "a", while both "a" and "b" give "c".
    if (found == m_textures->end() || found == m_textures->begin())
        return m_textures->rbegin()->second;
    return std::prev(found)->second;
}

int spTextureArchiveSimple::GetTotalMemorySize() const
{
    int total = 0;
    // Unloaded textures are counted too, with whatever size they report.
    for (const auto& entry : *m_textures)
        if (entry.second != nullptr)
            total += entry.second->GetMemorySize();
    return total;
}

void spTextureArchiveSimple::DeleteTexture(spTexture* texture)
{
    kswPerformanceManagerWarning("spTextureArchiveSimple::DeleteTexture(spTexture * %08x) not for realtime\n",
                                 WarningAddress(texture));
    if (texture == nullptr)
        return;
    // The name may hold another texture since AddTexture; that one stays.
    auto found = m_textures->find(texture->GetName());
    // Erasing comes before the delete below, while the texture and its name still exist. The
    // delete runs even for a texture the archive does not hold.
    if (found != m_textures->end() && found->second == texture)
        m_textures->erase(found);
    delete texture;
}

void spTextureArchiveSimple::DeleteTexture(const char* name)
{
    name = Safe(name);
    kswPerformanceManagerWarning("spTextureArchiveSimple::DeleteTexture(%s) not for realtime\n", name);
    auto found = m_textures->find(kswString(name));
    if (found == m_textures->end())
        return;
    delete found->second;
    m_textures->erase(found);
}

// Ownership passes to the archive, which will delete the texture in its destructor. A different
// texture displaced from the name is no longer reachable here, so its deletion falls to whoever
// still has the pointer.
void spTextureArchiveSimple::AddTexture(spTexture* texture)
{
    if (texture == nullptr)
        return;
    kswPerformanceManagerWarning(
        "spTextureArchiveSimple::AddTexture(\"%s\", spTexture * %08x) not for realtime\n",
        texture->GetName().c_str(), WarningAddress(texture));
    (*m_textures)[texture->GetName()] = texture;
}

void spTextureArchiveSimple::RemoveTexture(spTexture* texture)
{
    kswPerformanceManagerWarning("spTextureArchiveSimple::RemoveTexture(spTexture * %08x) not for realtime\n",
                                 WarningAddress(texture));
    if (texture == nullptr)
        return;
    auto found = m_textures->find(texture->GetName());
    // Another texture held under the same name stays. Once erased, the texture is the caller's to
    // delete.
    if (found != m_textures->end() && found->second == texture)
        m_textures->erase(found);
}

spTexture* spTextureArchiveSimple::CreateTexture(const char* name)
{
    name = Safe(name);
    kswPerformanceManagerWarning("spTextureArchiveSimple::CreateTexture(%s) not for realtime\n", name);
    if (*name == '\0')
        return nullptr;
    // The one name serves as both texture name and file name. Apart from GetTexture, which enters
    // the result itself, a caller owns it until AddTexture.
    return new spTextureNative_Playstation2(name, name);
}
