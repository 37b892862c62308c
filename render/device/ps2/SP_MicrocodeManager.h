#pragma once
// The allocator of VU1 micro memory: each registered program gets a slot id, a best-fit place in micro
// memory and the DMA packets that upload it ("ref" tags of at most 127 quadwords with MPG), appended
// to the open display list. Addresses are in 64-bit instruction units, sizes in quadwords.
//
// VU1 data memory (quadword addresses) shared by the packet writers and the programs:
//   0-3        model-to-screen matrix of the unclipped transform
//   4          jump table header: x active shader count, y vertex-shader debug mode
//   5-8        jump table: x program start address, y context address, one per active shader
//   13-22      transform-and-clip context (22: the fan tag of a clipped polygon)
//   23-52      one clipped polygon (up to 10 vertices of 3 quadwords)
//   53-116     contexts of the other active shaders, upward in run order
//   117-176    the clipper's two polygon work areas
//   177, 451, 725  the three batch buffers of 274 quadwords, used in rotation
//   999-1021   save stack of the programs, growing down
//   1022, 1023 GIF tag templates: clipped polygons (fans), batches

#include <cstdint>

namespace spVU1
{
constexpr uint32_t c_modelToScreen = 0;
constexpr uint32_t c_jumpTableHeader = 4;
constexpr uint32_t c_jumpTable = 5;
constexpr uint32_t c_clipContext = 13;
constexpr uint32_t c_clipPolygon = 23;
constexpr uint32_t c_firstContext = 53;
constexpr uint32_t c_clipWorkArea0 = 117;
constexpr uint32_t c_clipWorkArea1 = 147;
constexpr uint32_t c_batchBuffer = 177;
constexpr uint32_t c_batchBufferQuadwords = 274;
constexpr uint32_t c_saveStackTop = 1021;
constexpr uint32_t c_fanTemplate = 1022;
constexpr uint32_t c_batchTemplate = 1023;
} // namespace spVU1

constexpr int32_t clipShaderContextAddress = 13;

class spMicroManager
{
public:
    static constexpr int c_slotCount = 79;
    static constexpr int32_t c_microQuadwords = 1024;
    static constexpr int32_t c_chunkQuadwords = 127;

    struct spMicrocodeBlock;

    struct spMicrocodeRegion
    {
        spMicrocodeRegion* m_next = nullptr;
        int32_t m_start = 0; // instruction units, always even
        int32_t m_size = 0;  // quadwords
        spMicrocodeBlock* m_block = nullptr;
    };

    struct spMicrocodeBlock
    {
        uint32_t m_entry = 0; // main-memory address of the code
        int32_t m_id = 0;
        int32_t m_size = 0;
        int32_t m_flags = 0;
        spMicrocodeBlock* m_next = nullptr;
        spMicrocodeRegion* m_region = nullptr;
        const char* m_name = nullptr; // not copied
    };

    spMicroManager();
    ~spMicroManager();
    spMicroManager(const spMicroManager&) = delete;
    spMicroManager& operator=(const spMicroManager&) = delete;

    // Registers the program under the slot id and uploads it: 1, or 0 when the slot is taken (nothing
    // changes). An id outside 0-78 is fatal.
    int32_t Register(uint32_t entry, int32_t size, int32_t id, int32_t flags, const char* name);
    // Places the block (best fit; fatal when nothing is large enough) and appends its upload packets.
    // Returns the start address.
    int32_t Upload(spMicrocodeBlock* block);
    // The lowest slot id whose block has that entry address, or -1.
    int32_t GetIDForEntryPoint(uint32_t entry) const;
    // The next free-standing id, counting down from 78; it stops at 0, where Register refuses it
    // once the slot is taken.
    int32_t GetUniqueID();
    // Unloads the block with that id and merges adjacent free regions: 1, or 0 when none is loaded.
    int32_t Flush(int32_t id);

    const spMicrocodeRegion* GetFirstRegion() const { return m_regions; }
    const spMicrocodeBlock* GetBlock(int32_t id) const
    {
        return id >= 0 && id < c_slotCount ? m_slots[id] : nullptr;
    }

private:
    spMicrocodeRegion* m_regions;
    spMicrocodeBlock* m_blocks = nullptr;
    spMicrocodeBlock** m_slots;
    int32_t m_nextUniqueID = 78;
};

extern spMicroManager* vu1MicroManager;
// Start address of the dispatcher; every batch stream begins with MSCAL to it.
extern uint32_t rendererMicrocode;

// The first word of the scratchpad: MSCAL to the context loader, appended after every model-to-screen
// upload.
uint32_t& contextLoadMicrocodeCall();

// One of the library's programs: registration name and size in quadwords.
struct spMicrocodeLibraryProgram
{
    const char* m_name;
    int32_t m_size;
};
// The library's programs in registration order; the first three have the fixed ids 7, 3 and 1.
extern const spMicrocodeLibraryProgram g_microcodeLibraryPrograms[13];

// Registers the library's programs, their shaders and the transform-and-clip shader, and sets
// contextLoadMicrocodeCall and clipping off. The upload packets go to the open display list.
void InitMicrocodeManager();
// Undoes InitMicrocodeManager: the shader registry and the micro manager.
void ShutdownMicrocodeManager();
// Micro-memory start address of the program in the slot; the slot must hold a loaded program.
int32_t LoadMicrocode(int32_t id);
