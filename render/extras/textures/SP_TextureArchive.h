#pragma once
// The one registry through which all code finds textures by name. Asking for a name not held
// creates the texture, which loads itself from its files at once, and enters it, so each name is
// loaded once (whatever its letter case) and shared by every user. The archive owns every texture
// it holds. Main thread only.

#include "support/KSW_String.h"

#include <cstdint>
#include <map>

class spTexture;

// Less-than of names compared without regard to letter case.
struct kswCaseInsensitiveStringPreceeds
{
    bool operator()(const kswString& a, const kswString& b) const { return kswStringCompareNoCase(a, b) < 0; }
};

class spTextureArchive
{
public:
    // Becomes the instance.
    spTextureArchive();
    // Stops being the instance.
    virtual ~spTextureArchive();

    spTextureArchive(const spTextureArchive&) = delete;
    spTextureArchive& operator=(const spTextureArchive&) = delete;

    // The texture of the name, created and loaded on first request; null only for an empty name.
    virtual spTexture* GetTexture(const char*) { return nullptr; }
    virtual void SetCategory(int) {}
    virtual void SetOption(int, bool) {}
    virtual bool GetOption(int) const { return false; }
    // Loads every held texture that is not loaded.
    virtual void LoadTextures(int) {}
    // Unloads every held texture that is loaded.
    virtual void UnloadTextures(int) {}
    virtual void TraceDetails() {}
    // The texture after this one in name order, wrapping to the first; null gives the first.
    virtual spTexture* GetNextTexture(spTexture*) { return nullptr; }
    // The texture before this one, wrapping to the last; null gives the first.
    virtual spTexture* GetPreviousTexture(spTexture*) { return nullptr; }
    // Sum of the held textures' memory sizes, in bytes.
    virtual int GetTotalMemorySize() const { return 0; }
    // Takes the texture out of the archive and deletes it.
    virtual void DeleteTexture(spTexture* texture) = 0;
    // Deletes the texture held under the name; a name not held does nothing.
    virtual void DeleteTexture(const char* name) = 0;
    // Enters the texture under its name, replacing (not deleting) what the name held.
    virtual void AddTexture(spTexture* texture) = 0;
    // Takes the texture out of the archive without deleting it.
    virtual void RemoveTexture(spTexture* texture) = 0;
    // A new texture of the name (name and file name), not entered; null for an empty name.
    virtual spTexture* CreateTexture(const char* name) = 0;

    // The current archive, or null.
    static spTextureArchive* GetInstance() { return s_instance; }

protected:
    static spTextureArchive* s_instance;
};

// The only archive: a map from name to texture, ordered without regard to case.
class spTextureArchiveSimple : public spTextureArchive
{
public:
    using Map = std::map<kswString, spTexture*, kswCaseInsensitiveStringPreceeds>;

    spTextureArchiveSimple();
    // Deletes every held texture.
    ~spTextureArchiveSimple() override;

    spTexture* GetTexture(const char* name) override;
    // One switch for every option identifier.
    void SetOption(int option, bool flag) override;
    bool GetOption(int option) const override;
    void LoadTextures(int category) override;
    void UnloadTextures(int category) override;
    void TraceDetails() override;
    spTexture* GetNextTexture(spTexture* texture) override;
    spTexture* GetPreviousTexture(spTexture* texture) override;
    int GetTotalMemorySize() const override;
    void DeleteTexture(spTexture* texture) override;
    void DeleteTexture(const char* name) override;
    void AddTexture(spTexture* texture) override;
    void RemoveTexture(spTexture* texture) override;
    spTexture* CreateTexture(const char* name) override;

    int GetTextureCount() const { return static_cast<int>(m_textures->size()); }

private:
    Map* m_textures;
};

// The archive option switch, shared by every option identifier.
extern bool g_hackLoadTextures;
