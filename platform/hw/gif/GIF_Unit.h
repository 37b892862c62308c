#pragma once
// The GIF: reads GIF packets (a tag, then its data) from its three paths and writes the registers of
// the graphics synthesiser. Path 1 is VU1's XGKICK, path 2 VIF1's DIRECT, path 3 the GIF's own DMA
// (the image transfers of the graphics library). Each path keeps its packet state across calls, so a
// packet may arrive in pieces (an IMAGE tag in one DIRECT, its data in the next).
//
// GIF tag (128 bits):
//   bits 0-14 NLOOP, 15 EOP, 46 PRE, 47-57 PRIM, 58-59 FLG (0 PACKED, 1 REGLIST, 2/3 IMAGE),
//   60-63 NREG (0 = 16), 64-127 REGS (16 descriptors of 4 bits, first in the low bits)
// PACKED: one quadword per descriptor, NLOOP times NREG; REGLIST: one 64-bit register value per
// descriptor, padded to a quadword; IMAGE: NLOOP quadwords of transfer data.

#include <cstddef>
#include <cstdint>

class gifFeed;
class gsSynthesizer;

class gifUnit
{
public:
    enum Path
    {
        c_path1 = 0,
        c_path2 = 1,
        c_path3 = 2,
    };

    static constexpr uint32_t c_GIF_CTRL = 0x10003000;
    static constexpr uint32_t c_GIF_STAT = 0x10003020;

    explicit gifUnit(gsSynthesizer& gs);

    // Feeds whole quadwords to a path (paths 2 and 3).
    void Process(int path, const uint32_t* quadwords, size_t count)
    {
        if (m_feed != nullptr && Handed())
            FeedProcess(path, quadwords, count);
        else
            RunProcess(path, quadwords, count);
    }

    // XGKICK: reads path 1 packets from VU1 data memory (1,024 quadwords, addresses wrap) starting at the
    // quadword address until a packet ends with EOP. A run of 1,024 quadwords without an end is reported.
    void Kick(const uint32_t* vuMemory, uint32_t address)
    {
        if (m_feed == nullptr || !FeedKick(vuMemory, address))
            RunKick(vuMemory, address, address);
    }

    // Runs the paths' packets on the feed's thread while it takes them (GIF_Feed.h; null: on the caller's).
    // Drains the feed it had first. Not owned.
    void SetFeed(gifFeed* feed);
    // Waits for the packets handed to the feed; what follows sees their effects.
    void Drain();
    // Shows the feed's thread the packets handed to it so far.
    void Flush();

    // True while a path is inside a packet (a tag without EOP, or data still expected).
    bool PacketOpen(int path) const;

    // GIF_STAT as the model reports it: OPH (bit 9) and APATH (bits 10-11) for an open packet.
    uint32_t Stat() const;

    // Drops every path's packet state.
    void Reset();

    uint64_t Tags() const;

private:
    friend class gifFeed;

    // True when the feed takes the packet; else the feed is drained and the caller runs it.
    bool Handed();
    void FeedProcess(int path, const uint32_t* quadwords, size_t count);
    // The kick handed to the feed when it takes it (true); else the feed is drained.
    bool FeedKick(const uint32_t* vuMemory, uint32_t address);
    void RunProcess(int path, const uint32_t* quadwords, size_t count);
    // The packets of a kick from memory read at quadword address (wrapping at 1,024); reported: the
    // address a report names.
    void RunKick(const uint32_t* memory, uint32_t address, uint32_t reported);

    struct PathState
    {
        uint64_t regs = 0;
        uint32_t left = 0; // register values (PACKED, REGLIST) or quadwords (IMAGE) still expected
        uint32_t nreg = 1;
        uint32_t reg = 0;  // descriptor index of the next value
        uint32_t mode = 0; // FLG
        bool eop = false;
        bool open = false; // inside a packet
    };

    // Consumes quadwords of data or one tag; returns the quadwords used (at least 1).
    size_t Step(PathState& state, const uint32_t* q, size_t available);
    void ReadTag(PathState& state, const uint32_t* q);
    void WritePacked(uint32_t descriptor, const uint32_t* q);
    // One quadword of a PACKED run: the current descriptor's register, the next descriptor in turn; the
    // packet closes after its last end-of-packet quadword.
    void StepPacked(PathState& state, const uint32_t* q);
    // The vertices of a PACKED run of ST, RGBAQ and XYZF2 from quadword first of memory (wrapping at
    // 1,024): the synthesiser writes them at once unless they wrap.
    void PackedVertices(const uint32_t* memory, uint32_t first, uint32_t vertices);
    void WrappedPackedVertices(const uint32_t* memory, uint32_t first, uint32_t vertices);

    // On a line of their own: the caller reads them while a feed's thread writes what is around.
    alignas(64) gsSynthesizer& m_gs;
    gifFeed* m_feed = nullptr;
    // Apart from what the caller reads when a feed's thread writes them.
    alignas(64) PathState m_paths[3];
    uint64_t m_tags = 0;
};
