#pragma once
// The GS register shadow and the path-2 packets that write GS registers from the display list. The
// shadow keeps the last value written or reported for each A+D register address, so the device
// reads registers back without asking the hardware.

#include "render/device/SP_RenderDevice.h"

#include "platform/hw/gs/GS_Registers.h"
#include "platform/lib/VIF_Packet.h"

#include <cstdint>
#include <cstring>

// Values by GS register address (0x00 to 0x7F); zero until written.
extern uint64_t g_ps2GSRegisterArray[128];

// Stores the value in the shadow and appends a 48-byte packet writing it.
void SetGSRegister(int address, uint64_t value);
// Appends a 64-byte packet writing the value to the register and the one after it (the two drawing
// contexts); the shadow is left alone.
void SetGSRegisterPair(int address, uint64_t value);
// Stores a value another path wrote, without writing the GS.
void ReportGSRegisterChange(int address, const uint64_t& value);
uint64_t GetGSRegister(int address);

template <typename T>
inline uint64_t spPS2ConvertRegister_StructToInteger(const T& image)
{
    static_assert(sizeof(T) == sizeof(uint64_t), "a GS register image is 64 bits");
    uint64_t value;
    std::memcpy(&value, &image, sizeof(value));
    return value;
}

template <typename T>
inline void spPS2ConvertRegister_IntegerToStruct(T& image, uint64_t value)
{
    static_assert(sizeof(T) == sizeof(uint64_t), "a GS register image is 64 bits");
    std::memcpy(&image, &value, sizeof(value));
}

template <typename T>
inline void SetGSRegisterFromStruct(const T& image, int address)
{
    SetGSRegister(address, spPS2ConvertRegister_StructToInteger(image));
}

template <typename T>
inline void GetGSRegisterIntoStruct(T& image, int address)
{
    spPS2ConvertRegister_IntegerToStruct(image, GetGSRegister(address));
}

// Where the tags of the register packet just written lie, so their counts are filled in last.
class spPS2_GSRegisterPacketMaker
{
public:
    static uint64_t* s_dmaTag;
    static uint64_t* s_gifTag;
};

// Builds a path-2 packet of GS primitives with the VIF packet functions: a cnt tag, one DIRECT
// section, then per primitive a PRIM tag and a REGLIST tag for its vertices.
class spPacketMakerPath2Big
{
public:
    spPacketMakerPath2Big(sceVif1Packet* packet, uint32_t primitive, bool textured);

    void StartPrimitive();
    void EndPacketCnt();

    bool IsTextured() const { return m_textured; }
    uint64_t GetPrimValue() const { return m_primValue; }
    u_long128 GetPrimTag() const { return m_primTag; }
    u_long128 GetVertexTag() const { return m_vertexTag; }

private:
    sceVif1Packet* m_packet;
    bool m_textured;
    u_long128 m_primTag;
    u_long128 m_vertexTag;
    uint64_t m_primValue;
};

// The register values of screen-space vertices at the write pointer, in the order of the open
// vertex tag: RGBAQ and XYZF2 (16 bytes each), with ST first when textured (24 bytes each).
void spPS2Internal_CopyPrimitiveVertexArrayToDMA_NonTextured(const spPrimitiveVertex* vertices, int count);
void spPS2Internal_CopyPrimitiveVertexArrayToDMA_Textured(const spPrimitiveVertex* vertices, int count);
