/*
 * Turns a flat run of packet words into DmaPacket records that a test can compare with what it
 * expects. DecodeBatchPackets steps from tag to tag in memory order, without following tag
 * addresses, and puts each unpack into the open batch, or into the packet's setup when none is
 * open. The checks are expectations that do not stop the walk, so a malformed chain still returns
 * what was decoded. HeapDMAMemory is separate from the decoder and counts the blocks still
 * allocated.
 */
#pragma once
// Reads batch packets back: the DMA tags of a packet chain and, inside each, the VIF codes grouped
// into batches (ITOP to MSCNT) with the data of every UNPACK. Malformed codes fail the test.

#include "render/device/ps2/SP_PS2_DMAMemAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace spTest
{

struct VifUnpack
{
    uint32_t code = 0;
    uint32_t address = 0;
    uint32_t count = 0;
    std::vector<uint32_t> data;
};

struct VifBatch
{
    uint32_t base = 0;
    uint32_t vertices = 0; // header word without the end bit
    std::vector<VifUnpack> unpacks;
    // Gives the first unpack to exactly this address, or null. The pointer goes into unpacks, so
    // it lasts only until that vector grows or the batch goes away.
    const VifUnpack* Find(uint32_t address) const
    {
        for (const VifUnpack& u : unpacks)
            if (u.address == address)
                return &u;
        return nullptr;
    }
};

struct DmaPacket
{
    uint32_t id = 0;
    uint32_t qwc = 0;
    std::vector<uint32_t> codes;  // every VIF code outside the batches
    std::vector<VifUnpack> setup; // unpacks outside the batches
    std::vector<VifBatch> batches;
};

inline std::vector<DmaPacket> DecodeBatchPackets(const uint32_t* words, size_t count)
{
    std::vector<DmaPacket> packets;
    size_t at = 0;
    while (at < count)
    {
        DmaPacket packet;
        packet.id = words[at] >> 28;
        packet.qwc = words[at] & 0xFFFF;
        // The tag is one quadword and qwc more follow it: qwc 2 at word 0 gives end 12. VIF codes
        // may sit in the tag's upper two words, so decoding starts at word 2 even when qwc is 0.
        const size_t end = at + 4 + packet.qwc * 4;
        EXPECT_LE(end, count);
        size_t w = at + 2;
        VifBatch* batch = nullptr;
        while (w < end && w < count)
        {
            const uint32_t code = words[w++];
            const uint32_t cmd = (code >> 24) & 0x7F;
            if ((cmd & 0x60) == 0x60)
            {
                VifUnpack u;
                u.code = code;
                u.address = code & 0x3FF;
                u.count = (code >> 16) & 0xFF;
                const uint32_t vn = (cmd >> 2) & 3, vl = cmd & 3;
                // Size of one element: vl 3 packs the whole vector into 16 bits, otherwise each of
                // vn + 1 fields has 32 >> vl bits. Three elements of three 16-bit fields are 144
                // bits, rounded up to 5 words.
                const uint32_t bits = vl == 3 ? 16 : (32u >> vl) * (vn + 1);
                const size_t dataWords = (u.count * bits + 31) / 32;
                for (size_t i = 0; i < dataWords && w < end; ++i)
                    u.data.push_back(words[w++]);
                if (batch != nullptr)
                {
                    if (u.address == batch->base && (code & 0x7F000000u) == 0x60000000u)
                        batch->vertices = u.data[0] & 0x7FFF;
                    batch->unpacks.push_back(u);
                }
                else
                    packet.setup.push_back(u);
                continue;
            }
            switch (cmd)
            {
            case 0x04:
                packet.batches.emplace_back();
                // Taken again after each emplace_back, which may move the earlier batches.
                batch = &packet.batches.back();
                batch->base = code & 0x3FF;
                break;
            case 0x17:
                EXPECT_NE(batch, nullptr);
                batch = nullptr;
                break;
            case 0x20:
                packet.codes.push_back(code);
                packet.codes.push_back(words[w++]);
                break;
            case 0x30:
                packet.codes.push_back(code);
                for (int i = 0; i < 4; ++i)
                    packet.codes.push_back(words[w++]);
                break;
            case 0x00:
            case 0x01:
            case 0x10:
            case 0x11:
            case 0x14:
                // Zero words are padding and are dropped; a NOP with other bits set is kept.
                if (code != 0)
                    packet.codes.push_back(code);
                break;
            default:
                ADD_FAILURE() << "unexpected VIF code " << std::hex << code;
                break;
            }
        }
        EXPECT_EQ(batch, nullptr) << "batch without MSCNT";
        packets.push_back(std::move(packet));
        at = end;
    }
    return packets;
}

// DMA memory from the heap, for clients without a device.
class HeapDMAMemory final : public spPS2_DMAMemAllocator
{
public:
    uint32_t* AllocDMAMemWords(int words, spPS2_DMAMemAlignType) override
    {
        ++m_blocks;
        return new uint32_t[static_cast<size_t>(words)];
    }
    void FreeDMAMem(uint32_t* block, spPS2_DMAMemAlignType) override
    {
        --m_blocks;
        delete[] block;
    }
    int m_blocks = 0;
};

} // namespace spTest
