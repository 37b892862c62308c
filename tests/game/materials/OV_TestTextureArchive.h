#pragma once
// A texture archive for tests: it logs each name asked for with the current directory
// ("/FXTxtr/glow"), answers null for names it is told are missing, an unloaded texture for names
// it is told fail to load, and a loaded texture otherwise, one per name as asked.

#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "files/HR_Directory.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ovTest
{

class TestTextureArchive : public spTextureArchive
{
public:
    spTexture* GetTexture(const char* name) override
    {
        m_lookups.push_back(std::string(hrDirectory::Get().c_str()) + name);
        if (m_missing.count(name) != 0)
            return nullptr;
        m_textures.push_back(std::make_unique<spTexture>(name, name));
        if (m_failing.count(name) == 0)
            m_textures.back()->Load();
        return m_textures.back().get();
    }
    void DeleteTexture(spTexture*) override {}
    void DeleteTexture(const char*) override {}
    void AddTexture(spTexture*) override {}
    void RemoveTexture(spTexture*) override {}
    spTexture* CreateTexture(const char*) override { return nullptr; }

    std::set<std::string> m_missing;
    std::set<std::string> m_failing;
    std::vector<std::string> m_lookups;
    std::vector<std::unique_ptr<spTexture>> m_textures;
};

} // namespace ovTest
