/*
 * Tracks which program occupies which part of VU1 micro memory and queues the DMA packets that
 * copy programs there. Register creates a block and Upload gives it a region, splitting off what
 * is left over; Flush frees the region and joins it to free neighbours. The region list covers the
 * whole memory in address order, and a block and its region point at each other while the block is
 * loaded. InitMicrocodeManager must run before LoadMicrocode, which turns a slot id into the start
 * address that MSCAL codes need.
 */
#include "render/device/ps2/SP_MicrocodeManager.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_MicrocodePrograms.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_Shader.h"
#include "render/device/ps2/SP_ShaderLibrary.h"

#include "support/KSW_Fatal.h"

#include "platform/host/EE_Memory.h"
#include "platform/hw/vu/VU_Unit.h"

spMicroManager* vu1MicroManager = nullptr;
uint32_t rendererMicrocode = 0;

// InitMicrocodeManager picks the first three rows by index and pairs each with a fixed program and
// id, so those rows must keep their places.
const spMicrocodeLibraryProgram g_microcodeLibraryPrograms[13] = {
    {"spShaderAssembly_ShaderManager", 18},
    {"spShaderAssembly_TransformClip_PCT", 279},
    {"spShaderAssembly_TransformClip_PCT_LoadContext", 2},
    {"spShaderAssembly_InstanceGroup", 37},
    {"spShaderAssembly_LightDiffuse", 24},
    {"spShaderAssembly_LightQuadric", 26},
    {"spShaderAssembly_TransformSprite", 30},
    {"spShaderAssembly_ParticlePhysics", 25},
    {"spShaderAssembly_ConstantMaterial", 6},
    {"spShaderAssembly_MeshEnvelope", 52},
    {"spShaderAssembly_MeshVertexTween", 12},
    {"spShaderAssembly_TextureTransform", 23},
    {"spShaderAssembly_AlphaFog", 24},
};

namespace
{

constexpr int32_t c_dispatcherID = 7;
constexpr int32_t c_transformClipID = 3;
constexpr int32_t c_loadContextID = 1;

// VIF codes of the upload packet.
constexpr uint32_t c_dmaRef = 0x30000000u;
// Holds the VIF until the running VU1 program has ended, so that MPG does not overwrite code in
// use.
constexpr uint32_t c_vifFlushE = 0x10000000u;
constexpr uint32_t c_vifMpg = 0x4A000000u;
constexpr uint32_t c_vifMscal = 0x14000000u;

} // namespace

uint32_t& contextLoadMicrocodeCall()
{
    return *reinterpret_cast<uint32_t*>(ee::ScratchPad());
}

spMicroManager::spMicroManager()
    : m_regions(new spMicrocodeRegion), m_slots(new spMicrocodeBlock*[c_slotCount])
{
    // One free region spans everything at first. Sizes are in quadwords and starts in
    // instructions, two to a quadword, hence the factors of 2 below.
    m_regions->m_start = 0;
    m_regions->m_size = c_microQuadwords;
    // new[] leaves the pointers unset, and Register takes null to mean a free slot.
    for (int i = 0; i < c_slotCount; ++i)
        m_slots[i] = nullptr;
}

spMicroManager::~spMicroManager()
{
    delete[] m_slots;
    // Blocks are owned through this list; the slots just point at them.
    while (m_blocks != nullptr)
    {
        spMicrocodeBlock* next = m_blocks->m_next;
        delete m_blocks;
        m_blocks = next;
    }
    while (m_regions != nullptr)
    {
        spMicrocodeRegion* next = m_regions->m_next;
        delete m_regions;
        m_regions = next;
    }
}

int32_t spMicroManager::Register(uint32_t entry, int32_t size, int32_t id, int32_t flags, const char* name)
{
    if (id < 0 || id >= c_slotCount)
        KSW_FATAL("spMicroManager::Register() -- slot id %d of \"%s\" outside 0 to %d", id,
                  name != nullptr ? name : "", c_slotCount - 1);
    // Tested before anything is allocated, so a taken id changes nothing and queues no upload.
    if (m_slots[id] != nullptr)
        return 0;
    auto* block = new spMicrocodeBlock;
    block->m_entry = entry;
    block->m_id = id;
    block->m_size = size;
    block->m_flags = flags;
    block->m_name = name;
    block->m_next = m_blocks;
    m_blocks = block;
    m_slots[id] = block;
    Upload(block);
    return 1;
}

int32_t spMicroManager::Upload(spMicrocodeBlock* block)
{
    spMicrocodeRegion* best = nullptr;
    // One more than the largest possible region, so that the strict comparison still accepts an
    // empty memory of 1024. On equal sizes the lower address wins.
    int32_t bestSize = c_microQuadwords + 1;
    for (spMicrocodeRegion* region = m_regions; region != nullptr; region = region->m_next)
        if (region->m_block == nullptr && region->m_size >= block->m_size && region->m_size < bestSize)
        {
            best = region;
            bestSize = region->m_size;
        }
    if (best == nullptr)
        KSW_FATAL("spMicroManager: Too much microcode to use fast microcode manager");
    best->m_block = block;
    block->m_region = best;
    // An exact fit is not split, which keeps empty regions out of the list. Placing 18 quadwords
    // in the initial region leaves 1006 free from instruction 36.
    if (best->m_size > block->m_size)
    {
        auto* rest = new spMicrocodeRegion;
        rest->m_start = best->m_start + 2 * block->m_size;
        rest->m_size = best->m_size - block->m_size;
        rest->m_next = best->m_next;
        best->m_next = rest;
        best->m_size = block->m_size;
    }
    // One "ref" packet per chunk: the code is read where it lies, MPG puts it in micro memory.
    uint32_t source = block->m_entry;
    uint32_t destination = static_cast<uint32_t>(best->m_start);
    // A program of 279 quadwords placed at 36 goes out as chunks of 127, 127 and 25, to 36, 290
    // and 544.
    for (int32_t left = block->m_size; left > 0;)
    {
        const uint32_t chunk = static_cast<uint32_t>(left < c_chunkQuadwords ? left : c_chunkQuadwords);
        // The count field of MPG has 8 bits and counts instructions: 127 quadwords give 254, while
        // 128 would give 256 and spill into the command byte. The two VIF codes ride in the upper
        // half of the DMA tag.
        const uint32_t packet[4] = {chunk | c_dmaRef, source, c_vifFlushE,
                                    c_vifMpg | (2 * chunk) << 16 | destination};
        spPS2_AppendDisplayList(packet, sizeof(packet));
        source += chunk * 16;
        destination += chunk * 2;
        left -= static_cast<int32_t>(chunk);
    }
    return best->m_start;
}

int32_t spMicroManager::GetIDForEntryPoint(uint32_t entry) const
{
    // A flushed block still matches, since Flush leaves it in its slot.
    for (int32_t id = 0; id < c_slotCount; ++id)
        if (m_slots[id] != nullptr && m_slots[id]->m_entry == entry)
            return id;
    return -1;
}

int32_t spMicroManager::GetUniqueID()
{
    // Hands out a number without claiming the slot; Register does that.
    const int32_t id = m_nextUniqueID;
    if (m_nextUniqueID > 0)
        --m_nextUniqueID;
    return id;
}

int32_t spMicroManager::Flush(int32_t id)
{
    // GetBlock checks the range, so the slot is not read with a bad id.
    spMicrocodeBlock* block = GetBlock(id) != nullptr ? m_slots[id] : nullptr;
    if (block == nullptr || block->m_region == nullptr)
        return 0;
    // Both links are cleared, but the block stays in its slot: the id remains taken, and
    // LoadMicrocode on it is fatal while it has no region.
    block->m_region->m_block = nullptr;
    block->m_region = nullptr;
    for (spMicrocodeRegion* region = m_regions; region != nullptr;)
    {
        spMicrocodeRegion* next = region->m_next;
        if (region->m_block == nullptr && next != nullptr && next->m_block == nullptr)
        {
            // The start difference is halved to get quadwords: a region at 36 joined to one at 594
            // of 727 quadwords becomes (594 - 36) / 2 + 727 = 1006. The loop then stays on the
            // merged region, so a longer run of free regions collapses into one.
            region->m_size = (next->m_start - region->m_start) / 2 + next->m_size;
            region->m_next = next->m_next;
            delete next;
            continue;
        }
        region = next;
    }
    return 1;
}

// Transfers nothing; it looks up where Upload placed the program.
int32_t LoadMicrocode(int32_t id)
{
    const spMicroManager::spMicrocodeBlock* block =
        vu1MicroManager != nullptr ? vu1MicroManager->GetBlock(id) : nullptr;
    if (block == nullptr || block->m_region == nullptr)
        KSW_FATAL("LoadMicrocode() -- slot %d holds no loaded program", id);
    return block->m_region->m_start;
}

namespace
{

spShaderGroup* CurrentShaderGroup()
{
    return spShaderManager::GetShaderGroup();
}

} // namespace

void InitMicrocodeManager()
{
    spxMicrocodeShaderManager::Startup();
    vu1MicroManager = new spMicroManager;

    const spMicrocodeLibraryProgram* table = g_microcodeLibraryPrograms;
    vu1MicroManager->Register(vuUnit::RegisterProgram(table[0].m_name, &spShaderAssembly_ShaderManager,
                                                      static_cast<uint32_t>(table[0].m_size)),
                              table[0].m_size, c_dispatcherID, 0, table[0].m_name);
    vu1MicroManager->Register(vuUnit::RegisterProgram(table[1].m_name, &spShaderAssembly_TransformClip_PCT,
                                                      static_cast<uint32_t>(table[1].m_size)),
                              table[1].m_size, c_transformClipID, 0, table[1].m_name);
    vu1MicroManager->Register(vuUnit::RegisterProgram(table[2].m_name,
                                                      &spShaderAssembly_TransformClip_PCT_LoadContext,
                                                      static_cast<uint32_t>(table[2].m_size)),
                              table[2].m_size, c_loadContextID, 0, table[2].m_name);
    spPS2Internal_RegisterLibraryShaders();

    // Needs the context loader to be placed already. The first three programs fill memory from 0
    // without gaps, at 0, 36 and 594, so this word becomes 0x14000252.
    contextLoadMicrocodeCall() = c_vifMscal | static_cast<uint32_t>(LoadMicrocode(c_loadContextID));
    rendererMicrocode = static_cast<uint32_t>(LoadMicrocode(c_dispatcherID));

    auto* clip = new spShader_TransformClip;
    clip->m_contextSize = 0;
    clip->m_fixedContextAddress = clipShaderContextAddress;
    // The sources follow the order in which the transform program reads its context: four rows,
    // four more rows, then the quadword with the clip flag.
    clip->AddContextSource(&g_transformStateSource_modelToCamera);
    clip->AddContextSource(&g_transformStateSource_cameraToDevice);
    clip->AddContextSource(&g_transformStateSource_clipStatus);
    spxMicrocodeShaderManager::RegisterShaderInstance("DefaultTransformClip", clip, c_transformClipID);

    g_transformStateSource_clipStatus.MarkChanged();
    g_clipStatus = 0;
    spRenderDeviceBase::SetShaderGroupQuery(&CurrentShaderGroup);
}

void ShutdownMicrocodeManager()
{
    // Withdrawn first, so that the device cannot ask for a shader group while the shader manager
    // is being reset.
    spRenderDeviceBase::SetShaderGroupQuery(nullptr);
    spShaderManager::Reset();
    spxMicrocodeShaderManager::Shutdown();
    delete vu1MicroManager;
    vu1MicroManager = nullptr;
}
