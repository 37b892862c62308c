#pragma once
// VU1 shaders on the CPU side: the context sources whose data a shader uploads, the shader objects
// with their program slot and context, shader groups, and the shader manager that keeps the active
// chain, sends the VU1 jump table and re-uploads the contexts whose sources changed.
//
// Shader block (one word): bits 0-2 the number of active shaders c (at most 4); shader i is the group
// index (0-63) in bits 3 + 6i to 8 + 6i. 0x80000000 in the current-block word matches no block.

#include "render/device/SP_SharedResource.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <utility>
#include <vector>

// OR of the masks of every context source changed since the active contexts were last uploaded; -1
// marks every source changed.
extern uint32_t g_shaderSourceChanges;

// A named block of per-draw values that shaders upload.
class spShaderContextSourceBase : public spSharedObject
{
public:
    spShaderContextSourceBase(const char* name, void* data) : m_name(name), m_data(data) {}
    ~spShaderContextSourceBase() override = default;

    // ORs the source's mask into g_shaderSourceChanges (after its data changed).
    void MarkChanged() const { g_shaderSourceChanges |= m_changeMask; }

    uint32_t GetChangeMask() const { return m_changeMask; }
    void SetChangeMask(uint32_t mask) { m_changeMask = mask; }
    const kswString& GetName() const { return m_name; }
    void* GetData() const { return m_data; }

private:
    uint32_t m_changeMask = 0; // one bit while a group that uses the source is loaded
    kswString m_name;
    void* m_data;
};

// A source over data of type T; named "spShaderContextSource<" + type name + ">".
template <typename T>
class spShaderContextSource : public spShaderContextSourceBase
{
public:
    spShaderContextSource(const char* typeName, T* data)
        : spShaderContextSourceBase(MakeName(typeName).c_str(), data)
    {
    }
    T* GetTypedData() const { return static_cast<T*>(GetData()); }

private:
    static kswString MakeName(const char* typeName)
    {
        kswString name("spShaderContextSource<");
        name += typeName;
        name += ">";
        return name;
    }
};

class spShader : public spSharedResource<9>
{
public:
    spShader() = default;
    ~spShader() override = default;

    // Appends the context upload to the display list; the base has no context.
    virtual void LoadContext() {}
    // The class name the registry puts in front of the slot id.
    virtual const char* GetClassName() const { return "spShader"; }

    void SetName(const char* name) { m_name = name; }
    void SetID(int32_t id) { m_id = id; }
    void AddContextSource(spShaderContextSourceBase* source) { m_sources.push_back(source); }

    const kswString& GetName() const { return m_name; }
    int32_t GetID() const { return m_id; }
    const std::vector<spShaderContextSourceBase*>& GetContextSources() const { return m_sources; }

    int32_t m_contextSize = 0;         // quadwords of VU1 data memory
    int32_t m_contextAddress = -1;     // set when the shader first runs
    int32_t m_fixedContextAddress = 0; // 0: placed with the other active contexts
    uint32_t m_sourceMask = 0;         // OR of its sources' masks in the current group

private:
    std::vector<spShaderContextSourceBase*> m_sources;
    int32_t m_id = 0;
    kswString m_name = "<unnamed shader>";
};

class spShaderGroup
{
public:
    static constexpr int c_maxShaders = 64;
    static constexpr int c_vertexFormats = 15;

    spShaderGroup() = default;

    // Appends the shader and returns the new count. A 65th shader is fatal.
    int AddShader(spShader* shader);
    int GetShaderCount() const { return m_count; }
    spShader* GetShader(int index) const { return m_shaders[index]; }
    void SetVertexFormatShaderBlock(int format, uint32_t block) { m_vertexFormatBlock[format] = block; }
    uint32_t GetVertexFormatShaderBlock(int format) const { return m_vertexFormatBlock[format]; }

private:
    int32_t m_count = 0;
    spShader* m_shaders[c_maxShaders] = {};
    uint32_t m_vertexFormatBlock[c_vertexFormats] = {};
};

// A constant block that game shaders pass around.
struct spShaderConstants
{
    spShaderConstants(void* data, int32_t a, int32_t b) : m_data(data), m_value0(a), m_value1(b) {}
    void* m_data;
    int32_t m_value0;
    int32_t m_value1;
};

class spShaderManager
{
public:
    static constexpr uint32_t c_blockChanged = 0x80000000u;
    static constexpr int c_maxActive = 4;
    static constexpr int c_maxSources = 32;
    // Where the allocated contexts start, and where the clipper's work areas begin.
    static constexpr int32_t c_firstContextAddress = 53;
    static constexpr int32_t c_contextAreaEnd = 117;

    // Makes the group current: its sources get one mask bit each (more than 32 distinct sources is
    // fatal), every source counts as changed and the jump table must be sent again.
    static void LoadShaderGroup(spShaderGroup& group);
    static spShaderGroup* GetShaderGroup() { return s_group; }

    // Sets the active shaders from the block (more than 4 is fatal); the current block becomes
    // c_blockChanged and the jump table invalid. The caller stores the block it set.
    static void SetShaderBlock(uint32_t block);
    // The block of the active shaders by their index in the current group; a shader not in the group
    // encodes as -1, setting every bit from its position upward.
    static uint32_t GetShaderBlock();
    static uint32_t GetCurrentShaderBlock() { return s_currentBlock; }
    static void SetCurrentShaderBlock(uint32_t block) { s_currentBlock = block; }

    // Puts the shader at that place of the active list; the count becomes the position of the first
    // null among the first four.
    static void SetActiveShader(int index, spShader* shader);
    static spShader* GetActiveShader(int index) { return s_active[index]; }
    static int GetActiveShaderCount() { return s_activeCount; }

    // Appends the VU1 jump table (count, debug mode, then program and context address per shader) and
    // places the contexts; a context that would reach the clipper's work areas is fatal.
    static void FlushActiveShaderList();
    // Calls LoadContext of every active shader whose sources changed, then clears the changes.
    static void FlushActiveShaderContexts();

    static bool IsJumpTableValid() { return s_jumpTableValid; }
    static uint32_t GetActiveShaderSources() { return s_activeSources; }
    static int GetLoadedSourceCount() { return s_loadedSourceCount; }
    static spShaderContextSourceBase* GetLoadedSource(int index) { return s_loadedSources[index]; }

    // The device's draw preamble: block, jump table and contexts, each when needed.
    static void PrepareDraw(uint32_t block);

    // Forgets the group and the active list (start-up and shutdown).
    static void Reset();

    // Sets g_spShaderManagerInternal_vertexShaderDebugMode; a change sends the jump table again.
    static void SetVertexShaderDebugMode(int32_t mode);

private:
    static spShaderGroup* s_group;
    static uint32_t s_currentBlock;
    static spShader* s_active[c_maxActive + 1];
    static int s_activeCount;
    static spShaderContextSourceBase* s_loadedSources[c_maxSources];
    static int s_loadedSourceCount;
    static spShader* s_loadedShaders[spShaderGroup::c_maxShaders];
    static int s_loadedShaderCount;
    static bool s_jumpTableValid;
    static uint32_t s_activeSources;
};

// Sent with the jump table: negative skips every shader, bit 0 draws no batch, 2 or more leaves out
// the clipped fans.
extern int32_t g_spShaderManagerInternal_vertexShaderDebugMode;

// The registry of the library's and the game's shaders by standard name.
class spxMicrocodeShaderManager
{
public:
    static void Startup();
    // Names the shader "<class name>(%02d)" with the id, sets its id, takes one reference and appends
    // (standard name, shader).
    static void RegisterShaderInstance(const char* standardName, spShader* shader, int32_t id);
    // The first shader registered under exactly that name, or null.
    static spShader* FindShaderByStandardName(const char* name);
    // Drops the registry's reference of every shader (deleting those at zero) and empties it.
    static void Shutdown();
    static int GetShaderCount() { return static_cast<int>(s_registry.size()); }

private:
    static std::vector<std::pair<kswString, spShader*>> s_registry;
};
