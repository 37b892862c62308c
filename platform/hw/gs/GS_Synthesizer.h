#pragma once
// The graphics synthesiser's drawing side: the general register file (both drawing contexts and the
// shared registers), vertex assembly into primitives for the drawing hook, the transfers between
// host and local memory (BITBLTBUF, TRXPOS, TRXREG, TRXDIR, image data) and the colour look-up
// table loaded by TEX0/TEX2 (CSM1, 16 or 256 entries).

#include "platform/hw/gs/GS_Draw.h"
#include "platform/hw/gs/GS_LocalMemory.h"
#include "platform/hw/gs/GS_Registers.h"

#include <cstddef>
#include <cstdint>

class gsPrivileged;
class gsRecorder;

// The synthesiser's state besides local memory and transfers: what a recording starts from
// (GS_Recording.h).
struct gsSynthesizerState
{
    uint64_t registers[128] = {};
    float packedQ = 1.0f;
    uint64_t rgbaq = 0, st = 0, uv = 0;
    uint8_t fog = 0;
    uint8_t primType = 0;
    uint8_t queued = 0; // vertices waiting for their primitive, at most 3
    gsVertex queue[3];
    uint32_t cbp0 = 0, cbp1 = 0;
    uint32_t clut[512] = {};
};

class gsSynthesizer
{
public:
    gsSynthesizer(gsLocalMemory& memory, gsPrivileged* privileged);

    // Writes a general register (the A+D and REGLIST view: the register's own 64-bit format). Vertex
    // registers kick vertices, TRXDIR starts transfers, TEX0/TEX2 may load the look-up table, HWREG
    // carries image data. Addresses without a register are stored and otherwise ignored.
    void WriteRegister(uint32_t address, uint64_t value);

    // The vertex registers written as WriteRegister writes them, without its dispatch: RGBAQ, ST, UV, and
    // XYZ2, XYZF2, XYZ3 and XYZF3 (fog: an F register; draw: a 2 register).
    void WriteRgbaq(uint64_t value)
    {
        Write(gs::RGBAQ, value);
        m_rgbaq = value;
    }
    void WriteSt(uint64_t value)
    {
        Write(gs::ST, value);
        m_st = value;
    }
    void WriteUv(uint64_t value)
    {
        Write(gs::UV, value);
        m_uv = value;
    }
    void WriteXyz(uint32_t address, uint64_t value, bool fog, bool draw)
    {
        Write(address, value);
        Kick(value, fog, draw);
    }
    // A vertex of PACKED Q, ST, RGBAQ and an XYZ register (as WriteXyz takes it: fog without bit 0, a
    // draw without bit 3): one call for the four records a recording replays in a row.
    void WriteVertex(float q, uint64_t st, uint64_t rgbaq, uint32_t xyzAddress, uint64_t xyz)
    {
        SetPackedQ(q);
        WriteSt(st);
        WriteRgbaq(rgbaq);
        WriteXyz(xyzAddress, xyz, (xyzAddress & 1) == 0, (xyzAddress & 8) == 0);
    }
    // PRIM as WriteRegister writes it, without its dispatch.
    void WritePrim(uint64_t value)
    {
        Write(gs::PRIM, value);
        SetPrim(value);
    }
    // The GIF's PACKED vertices of ST, RGBAQ and XYZF2 (three quadwords each, in a row), each written as
    // SetPackedQ, WriteSt, WriteRgbaq and WriteXyz write it (XYZF3 where ADC is set).
    void WritePackedVertices(const uint32_t* quadwords, uint32_t vertices);

    // PACKED ST leaves its Q here for the next PACKED RGBAQ.
    void SetPackedQ(float q)
    {
        if (m_recorder != nullptr)
            RecordPackedQ(q);
        m_packedQ = q;
    }
    float PackedQ() const { return m_packedQ; }

    // Last value written to a register.
    uint64_t Register(uint32_t address) const { return m_registers[address & 0x7F]; }

    // Image data of a host-to-local transfer (IMAGE mode or HWREG). Data without an active transfer is
    // discarded and counted, as is data left over after the rectangle.
    void WriteImage(const uint8_t* data, size_t bytes);
    // Pixels of the active local-to-host transfer; returns the bytes produced (fewer when it ends).
    size_t ReadImage(uint8_t* data, size_t bytes);
    bool HostToLocalActive() const { return m_write.Active(); }
    bool LocalToHostActive() const { return m_read.Active(); }

    // The colour look-up table, 512 entries: an 8-bit table fills 0-255, a 4-bit table the 16 entries
    // from CSA x 16; 16-bit formats keep their value in the low half of an entry.
    const uint32_t* Clut() const { return m_clut; }
    uint32_t ClutEntry(uint32_t index) const { return m_clut[index & 511]; }
    // Changes whenever the table may have changed; never the same for two synthesisers.
    uint64_t ClutVersion() const { return m_clutVersion; }
    // Changes whenever a register other than PRIM and the vertex registers (RGBAQ, ST, UV, FOG and the
    // XYZ ones) may have changed; never the same for two synthesisers: a reader of the drawing state
    // keeps what it read while it stays.
    uint64_t StateWrites() const { return m_stateWrites; }

    // The drawing hook (null restores the built-in null hook). Not owned.
    void SetDrawHook(gsDrawHook* hook);
    gsDrawHook& DrawHook() { return *m_hook; }
    const gsDrawHook* Hook() const { return m_hook; }
    // True unless a SIGNAL or FINISH register would raise the GS interrupt now.
    bool InterruptsOff() const;

    gsLocalMemory& Memory() { return m_memory; }
    const gsLocalMemory& Memory() const { return m_memory; }

    // Counters for tests and reports.
    uint64_t DiscardedImageBytes() const { return m_discardedImageBytes; }
    uint64_t ClutLoads() const { return m_clutLoads; }
    uint64_t TextureFlushes() const { return m_textureFlushes; }

    // The state besides local memory; no transfer may be under way for it to be whole. Restoring it ends
    // any transfer; the table counts as loaded again.
    void SaveState(gsSynthesizerState& state) const;
    void RestoreState(const gsSynthesizerState& state);

    // What reaches the synthesiser goes to the recorder too (null: none). Not owned.
    void SetRecorder(gsRecorder* recorder) { m_recorder = recorder; }

    // Power-on state of the drawing side: registers zero but PRMODECONT.AC 1, vertex queue empty, no
    // transfer, table zero; local memory stays.
    void Reset();

private:
    // The recorder's copy and the register file's.
    void Write(uint32_t address, uint64_t value)
    {
        if (m_recorder != nullptr)
            Record(address, value);
        m_registers[address] = value;
    }
    void Record(uint32_t address, uint64_t value);
    void RecordPackedQ(float q);
    void SetPrim(uint64_t value)
    {
        m_primType = static_cast<uint8_t>(value & 7);
        m_queued = 0;
    }
    void Kick(uint64_t xyz, bool hasFog, bool draw);
    // The kicked vertex just queued: a primitive drawn or the queue moved on by the primitive type.
    [[gnu::always_inline]] inline void QueueKicked(bool draw);
    // A kicked vertex as the registers held it. Most kicks of a clipped batch draw nothing, so a vertex is
    // decoded into m_primitive only when a primitive is drawn with it or the state is saved. Four whole
    // words, written and copied as such (a copy reading narrower stores back would wait for them): UV's
    // unused high half holds the fog byte, whether the kick had fog, and whether the vertex is decoded
    // already (a restored queue's: its gsVertex in m_primitive is the one).
    struct Kicked
    {
        uint64_t xyz = 0, rgbaq = 0, st = 0;
        uint64_t uv = c_decoded;
    };
    static constexpr int c_fogShift = 32;
    static constexpr uint64_t c_hasFog = uint64_t{1} << 40;
    static constexpr uint64_t c_decoded = uint64_t{1} << 41;
    static void Decode(const Kicked& kicked, gsVertex& v);
    // Queue slot slot's words, written as its readers load them.
    [[gnu::always_inline]] inline void StoreKicked(int slot, uint64_t xyz, uint64_t rgbaq, uint64_t st,
                                                   uint64_t uv);
    // Slot to of the queue takes slot from's vertex.
    void MoveQueued(int to, int from)
    {
        m_kicked[to] = m_kicked[from];
        if ((m_kicked[from].uv & c_decoded) != 0)
            m_primitive.vertices[to] = m_primitive.vertices[from];
    }
    void Emit(uint8_t kind, int count);
    void StartTransfer(uint32_t direction);
    void CopyLocalToLocal();
    void WriteImageData(const uint8_t* data, size_t bytes);
    void LoadClut(uint64_t tex);
    static uint64_t NextVersion();

    // Read by the caller of a feed (GIF_Feed.h) while its thread writes what follows.
    alignas(64) gsLocalMemory& m_memory;
    gsPrivileged* m_privileged;
    gsDrawHook* m_hook;
    gsNullDrawHook m_nullHook;
    gsRecorder* m_recorder = nullptr;

    alignas(64) uint64_t m_registers[128] = {};
    float m_packedQ = 1.0f;

    // Attributes of the next vertex, as written: RGBAQ, ST and UV whole, and the fog byte.
    uint64_t m_rgbaq = 0;
    uint64_t m_st = 0;
    uint64_t m_uv = 0;
    uint8_t m_fog = 0;
    gsPrimitive m_primitive; // its vertices: those waiting for their primitive, where decoded
    Kicked m_kicked[3];
    int m_queued = 0;
    uint8_t m_primType = 0;

    gsTransfer m_write;
    gsTransfer m_read;

    uint32_t m_clut[512] = {};
    uint64_t m_clutVersion = NextVersion();
    uint64_t m_stateWrites = NextVersion();
    uint32_t m_cbp0 = 0;
    uint32_t m_cbp1 = 0;

    uint64_t m_discardedImageBytes = 0;
    uint64_t m_clutLoads = 0;
    uint64_t m_textureFlushes = 0;
};
