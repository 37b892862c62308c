/*
 * Keeps the chain of VU1 shaders for the next draw and sends only what has changed since the last
 * one. Loading a group gives each distinct context source one mask bit; MarkChanged ORs that bit
 * into g_shaderSourceChanges, and PrepareDraw tests it against the masks of the active shaders. A
 * draw settles block, jump table and contexts in that order, because the table step places the
 * contexts that the upload step then fills. A separate registry holds references to shaders and
 * finds them by standard name.
 */
#include "render/device/ps2/SP_Shader.h"

#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"

#include "support/KSW_Fatal.h"
#include "platform/host/HOST_Containers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

uint32_t g_shaderSourceChanges = 0xFFFFFFFFu;
int32_t g_spShaderManagerInternal_vertexShaderDebugMode = 0;

spShaderGroup* spShaderManager::s_group = nullptr;
uint32_t spShaderManager::s_currentBlock = spShaderManager::c_blockChanged;
// One entry more than can be active, so SetShaderBlock leaves a null behind the last shader even
// when four are set.
spShader* spShaderManager::s_active[spShaderManager::c_maxActive + 1] = {};
int spShaderManager::s_activeCount = 0;
spShaderContextSourceBase* spShaderManager::s_loadedSources[spShaderManager::c_maxSources] = {};
int spShaderManager::s_loadedSourceCount = 0;
spShader* spShaderManager::s_loadedShaders[spShaderGroup::c_maxShaders] = {};
int spShaderManager::s_loadedShaderCount = 0;
bool spShaderManager::s_jumpTableValid = false;
uint32_t spShaderManager::s_activeSources = 0;

std::vector<std::pair<kswString, spShader*>> spxMicrocodeShaderManager::s_registry;

int spShaderGroup::AddShader(spShader* shader)
{
    if (m_count == c_maxShaders)
        KSW_FATAL("spShaderGroup::AddShader() -- a group holds at most %d shaders", c_maxShaders);
    m_shaders[m_count++] = shader;
    return m_count;
}

void spShaderManager::Reset()
{
    // Sources outlive the group, so their bits are taken back here; MarkChanged on a source
    // outside the loaded group then ORs in nothing.
    if (s_group != nullptr)
        for (int i = 0; i < s_loadedSourceCount; ++i)
            s_loadedSources[i]->SetChangeMask(0);
    s_group = nullptr;
    s_currentBlock = c_blockChanged;
    std::fill(std::begin(s_active), std::end(s_active), nullptr);
    s_activeCount = 0;
    std::fill(std::begin(s_loadedSources), std::end(s_loadedSources), nullptr);
    s_loadedSourceCount = 0;
    std::fill(std::begin(s_loadedShaders), std::end(s_loadedShaders), nullptr);
    s_loadedShaderCount = 0;
    s_jumpTableValid = false;
    s_activeSources = 0;
    g_shaderSourceChanges = 0xFFFFFFFFu;
}

void spShaderManager::LoadShaderGroup(spShaderGroup& group)
{
    // Must come before the new masks are given out: a source used only by the old group would
    // otherwise keep a bit that now belongs to another source.
    Reset();
    s_group = &group;
    // Distinct sources in address order.
    std::vector<spShaderContextSourceBase*> sources;
    for (int i = 0; i < group.GetShaderCount(); ++i)
        for (spShaderContextSourceBase* source : group.GetShader(i)->GetContextSources())
            sources.push_back(source);
    // std::unique drops only neighbouring duplicates, hence the sort. A source shared by several
    // shaders ends up with a single bit.
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    if (sources.size() > static_cast<size_t>(c_maxSources))
        KSW_FATAL("spShaderManager::LoadShaderGroup() -- %d context sources, at most %d",
                  static_cast<int>(sources.size()), c_maxSources);
    for (int i = 0; i < group.GetShaderCount(); ++i)
        s_loadedShaders[i] = group.GetShader(i);
    s_loadedShaderCount = group.GetShaderCount();
    for (size_t k = 0; k < sources.size(); ++k)
    {
        s_loadedSources[k] = sources[k];
        // Three sources get the masks 1, 2 and 4, and a shader using the first and third gets the
        // source mask 5. The limit of 32 keeps the shift inside the word.
        sources[k]->SetChangeMask(1u << k);
    }
    s_loadedSourceCount = static_cast<int>(sources.size());
    for (int i = 0; i < s_loadedShaderCount; ++i)
    {
        uint32_t mask = 0;
        for (spShaderContextSourceBase* source : s_loadedShaders[i]->GetContextSources())
            mask |= source->GetChangeMask();
        // Valid for the group loaded last. A source added to the shader later is not in the mask
        // until a group with that shader is loaded again.
        s_loadedShaders[i]->m_sourceMask = mask;
    }
    g_shaderSourceChanges = 0xFFFFFFFFu;
    s_jumpTableValid = false;
}

void spShaderManager::SetShaderBlock(uint32_t block)
{
    const int count = static_cast<int>(block & 7);
    if (count > c_maxActive)
        KSW_FATAL("spShaderManager::SetShaderBlock() -- block 0x%08X names %d shaders, at most %d", block,
                  count, c_maxActive);
    // Block 0x22A has 2 in its low three bits; (0x22A >> 3) & 63 gives index 5 and (0x22A >> 9) &
    // 63 gives index 1. Indexes must lie below the loaded shader count, because the table holds
    // null beyond it and the flush dereferences each counted entry.
    for (int i = 0; i < count; ++i)
        s_active[i] = s_loadedShaders[(block >> (3 + 6 * i)) & 63];
    for (int i = count; i <= c_maxActive; ++i)
        s_active[i] = nullptr;
    s_activeCount = count;
    s_currentBlock = c_blockChanged;
    s_jumpTableValid = false;
}

uint32_t spShaderManager::GetShaderBlock()
{
    uint32_t block = static_cast<uint32_t>(s_activeCount);
    for (int i = 0; i < s_activeCount; ++i)
    {
        // The first match wins, so a shader that is in the group twice encodes as its lower index.
        int32_t index = -1;
        for (int k = 0; k < s_loadedShaderCount; ++k)
            if (s_loadedShaders[k] == s_active[i])
            {
                index = k;
                break;
            }
        block |= static_cast<uint32_t>(index) << (3 + 6 * i);
    }
    return block;
}

void spShaderManager::SetActiveShader(int index, spShader* shader)
{
    // The index must be 0 to c_maxActive. Clearing place 1 of three shaders drops the count to 1
    // but leaves the third stored, so filling place 1 again brings the count back to 3.
    s_active[index] = shader;
    int count = 0;
    while (count < c_maxActive && s_active[count] != nullptr)
        ++count;
    s_activeCount = count;
    s_currentBlock = c_blockChanged;
    s_jumpTableValid = false;
}

void spShaderManager::SetVertexShaderDebugMode(int32_t mode)
{
    if (mode == g_spShaderManagerInternal_vertexShaderDebugMode)
        return;
    g_spShaderManagerInternal_vertexShaderDebugMode = mode;
    s_jumpTableValid = false;
}

void spShaderManager::FlushActiveShaderList()
{
    // Jump table: UNPACK V2-32 of c + 1 elements to address 4 (c, debug mode; program, context ...),
    // padded with 0, 0 when c is even.
    const uint32_t c = static_cast<uint32_t>(s_activeCount);
    // The table has c + 1 pairs of words, two pairs to a quadword, rounded up: three shaders make
    // 4 pairs in 2 quadwords, two shaders make 3 pairs and one pair of padding. The reservation
    // adds one quadword for the tag and the VIF codes.
    const uint32_t quadwords = c / 2 + 1;
    uint32_t* out = reinterpret_cast<uint32_t*>(spPS2_ReserveDisplayList((quadwords + 1) * 16));
    out[0] = 0x10000000u | quadwords;
    out[1] = 0;
    out[2] = 0x01000404u;
    out[3] = 0x64000004u | (c + 1) << 16;
    out[4] = c;
    out[5] = static_cast<uint32_t>(g_spShaderManagerInternal_vertexShaderDebugMode);
    int32_t next = c_firstContextAddress;
    uint32_t* entry = out + 6;
    uint32_t sources = 0;
    for (uint32_t i = 0; i < c; ++i)
    {
        spShader* shader = s_active[i];
        // A fixed context takes no room from the shared area and is not checked against its end.
        if (shader->m_fixedContextAddress != 0)
            shader->m_contextAddress = shader->m_fixedContextAddress;
        else
        {
            // The area holds 117 - 53 = 64 quadwords. A context of 52 is placed at 53 and the next
            // one starts at 105; ending exactly at 117 is still allowed.
            if (next + shader->m_contextSize > c_contextAreaEnd)
                KSW_FATAL("spShaderManager::FlushActiveShaderList() -- the contexts of the active shaders "
                          "end at %d, "
                          "past the clipper area at %d",
                          next + shader->m_contextSize, c_contextAreaEnd);
            shader->m_contextAddress = next;
            next += shader->m_contextSize;
        }
        *entry++ = static_cast<uint32_t>(LoadMicrocode(shader->GetID()));
        *entry++ = static_cast<uint32_t>(shader->m_contextAddress);
        sources |= shader->m_sourceMask;
    }
    if (c % 2 == 0)
    {
        *entry++ = 0;
        *entry++ = 0;
    }
    spPS2_SetCurrentVU1Task(out + (quadwords + 1) * 4);
    s_jumpTableValid = true;
    // The contexts may have moved, so they must be uploaded again even where no source has new
    // data.
    g_shaderSourceChanges = 0xFFFFFFFFu;
    s_activeSources = sources;
}

void spShaderManager::FlushActiveShaderContexts()
{
    // A shader without sources has mask 0, so its LoadContext is not called here even when every
    // change bit is set.
    for (int i = 0; i < s_activeCount; ++i)
        if ((s_active[i]->m_sourceMask & g_shaderSourceChanges) != 0)
            s_active[i]->LoadContext();
    // This also drops the bits of sources that no active shader uses. Nothing is lost: a changed
    // active list needs a new jump table, and sending that sets every bit again.
    g_shaderSourceChanges = 0;
}

void spShaderManager::PrepareDraw(uint32_t block)
{
    if (block != s_currentBlock)
    {
        SetShaderBlock(block);
        // Stored after the call, since SetShaderBlock itself leaves c_blockChanged here. Passing
        // c_blockChanged as the block after SetActiveShader keeps the list set by hand.
        s_currentBlock = block;
    }
    if (!s_jumpTableValid)
        FlushActiveShaderList();
    // Tested after the table step, which renews both s_activeSources and the change bits.
    if ((s_activeSources & g_shaderSourceChanges) != 0)
        FlushActiveShaderContexts();
}

void spxMicrocodeShaderManager::Startup()
{
    // Only reserves room; the registry can grow past 32.
    s_registry.reserve(32);
}

void spxMicrocodeShaderManager::RegisterShaderInstance(const char* standardName, spShader* shader, int32_t id)
{
    char name[128];
    // Id 7 of the envelope shader gives "spShader_MeshEnvelope(07)"; a name too long for the
    // buffer is cut to 127 characters.
    std::snprintf(name, sizeof(name), "%s(%02d)", shader->GetClassName(), id);
    shader->SetName(name);
    shader->SetID(id);
    shader->AddReference();
    s_registry.emplace_back(kswString(standardName), shader);
}

spShader* spxMicrocodeShaderManager::FindShaderByStandardName(const char* name)
{
    for (const auto& entry : s_registry)
        if (std::strcmp(entry.first.c_str(), name) == 0)
            return entry.second;
    return nullptr;
}

void spxMicrocodeShaderManager::Shutdown()
{
    // A shader that is still referenced elsewhere survives. One registered twice holds two
    // references here and gives them up one entry at a time.
    for (auto& entry : s_registry)
        if (entry.second->RemoveReference() <= 0)
            delete entry.second;
    s_registry.clear();
    hostShrinkToFit(s_registry);
}
