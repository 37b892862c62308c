#include "support/UT_Noise.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Memory.h"

#include <cmath>

alignas(16) float utNoise::m_noiseTable[c_tableSize] = {};
utNoise* utNoise::m_instance = nullptr;
bool utNoise::m_initialised = false;

// Any fixed permutation of 0 to 255 gives noise of the same character; this one is the game's.
const uint8_t utNoise::m_perturbTable[c_tableSize] = {
    26,  87,  12,  197, 229, 127, 155, 186, 24,  66,  36,  199, 16,  29,  109, 98,  195, 85,  28,  34,
    228, 41,  81,  217, 125, 92,  115, 221, 213, 148, 171, 145, 14,  104, 119, 107, 64,  57,  167, 111,
    124, 133, 131, 72,  32,  8,   126, 65,  139, 176, 106, 189, 203, 177, 25,  43,  137, 141, 88,  162,
    2,   200, 142, 192, 118, 103, 216, 188, 214, 193, 59,  147, 46,  143, 134, 205, 114, 212, 90,  128,
    230, 60,  149, 233, 225, 190, 209, 239, 174, 218, 75,  6,   156, 35,  63,  194, 178, 97,  135, 240,
    207, 95,  158, 182, 129, 45,  136, 202, 38,  224, 71,  244, 122, 67,  101, 235, 100, 84,  250, 7,
    117, 255, 13,  120, 231, 31,  78,  226, 73,  113, 54,  22,  245, 196, 222, 79,  68,  251, 108, 76,
    0,   234, 130, 9,   187, 51,  50,  166, 55,  70,  17,  154, 170, 191, 77,  169, 161, 249, 150, 159,
    99,  69,  74,  83,  1,   254, 44,  206, 61,  37,  102, 237, 15,  47,  165, 33,  236, 94,  219, 82,
    248, 204, 58,  30,  140, 10,  86,  62,  241, 91,  96,  173, 151, 157, 4,   227, 23,  201, 215, 185,
    152, 40,  116, 80,  184, 48,  252, 39,  243, 56,  27,  163, 211, 242, 42,  181, 175, 220, 3,   164,
    246, 132, 121, 146, 89,  180, 183, 53,  110, 238, 112, 105, 11,  253, 18,  52,  208, 93,  49,  21,
    172, 168, 179, 144, 5,   210, 223, 232, 138, 153, 19,  160, 123, 247, 20,  198,
};

namespace
{

// The integer part, truncated toward zero. Floats of 2^31 and more are multiples of 256, so their
// low bits are 0 whatever the exact value; a NaN counts as 0.
int32_t IntegerPart(float x)
{
    return std::fabs(x) < 2147483648.0f ? static_cast<int32_t>(x) : 0;
}

float Lerp(float a, float b, float s)
{
    return a + s * (b - a);
}

// The work area of one call: the fractions, then the weights.
struct alignas(16) WorkArea
{
    mlVector4D fraction;
    mlVector4D weight;
};
static_assert(sizeof(WorkArea) == 32);

} // namespace

void utNoise::Startup(utRandomDraw draw)
{
    if (m_instance != nullptr)
        KSW_FATAL("utNoise::Startup() -- Startup/Shutdown mismatch");
    m_instance = new utNoise;
    for (float& value : m_noiseTable)
        value = -1.0f + 2.0f * static_cast<float>(draw()) * (1.0f / 65535.0f);
    m_initialised = true;
}

void utNoise::Shutdown()
{
    if (m_instance == nullptr)
        KSW_FATAL("utNoise::Shutdown() -- Startup/Shutdown mismatch");
    delete m_instance;
    m_instance = nullptr;
    m_initialised = false;
}

float utNoise::GetLatticeValue(int32_t x, int32_t y, int32_t z)
{
    // Unsigned sums keep the low 8 bits right for negative and for the largest coordinates.
    const uint32_t a = m_perturbTable[static_cast<uint32_t>(x) & 0xFFu];
    const uint32_t b = m_perturbTable[(static_cast<uint32_t>(y) + a) & 0xFFu];
    return m_noiseTable[(static_cast<uint32_t>(z) + b) & 0xFFu];
}

float utNoise::GetNoiseInternalPS2(const mlVector4D& position, const mlVector4D& k2, const mlVector4D& k3)
{
    // The scratchpad is small and shared: when it is full the call works on the stack instead.
    WorkArea local;
    void* block =
        kswScratchPad::s_alloc != nullptr ? kswScratchPad::s_alloc->Allocate(sizeof(WorkArea)) : nullptr;
    WorkArea& work = block != nullptr ? *static_cast<WorkArea*>(block) : local;

    const int32_t ix = IntegerPart(position.x);
    const int32_t iy = IntegerPart(position.y);
    const int32_t iz = IntegerPart(position.z);
    work.fraction = {position.x - static_cast<float>(ix), position.y - static_cast<float>(iy),
                     position.z - static_cast<float>(iz), 0.0f};
    if (std::fabs(position.x) >= 2147483648.0f)
        work.fraction.x = 0.0f;
    if (std::fabs(position.y) >= 2147483648.0f)
        work.fraction.y = 0.0f;
    if (std::fabs(position.z) >= 2147483648.0f)
        work.fraction.z = 0.0f;
    const mlVector4D& f = work.fraction;
    work.weight = {f.x * f.x * (k3.x - k2.x * f.x), f.y * f.y * (k3.y - k2.y * f.y),
                   f.z * f.z * (k3.z - k2.z * f.z), 0.0f};
    const mlVector4D& s = work.weight;

    // Along x for the four (y, z) edges, then along y, then along z.
    const float x00 = Lerp(GetLatticeValue(ix, iy, iz), GetLatticeValue(ix + 1, iy, iz), s.x);
    const float x10 = Lerp(GetLatticeValue(ix, iy + 1, iz), GetLatticeValue(ix + 1, iy + 1, iz), s.x);
    const float x01 = Lerp(GetLatticeValue(ix, iy, iz + 1), GetLatticeValue(ix + 1, iy, iz + 1), s.x);
    const float x11 = Lerp(GetLatticeValue(ix, iy + 1, iz + 1), GetLatticeValue(ix + 1, iy + 1, iz + 1), s.x);
    const float value = Lerp(Lerp(x00, x10, s.y), Lerp(x01, x11, s.y), s.z);

    if (block != nullptr)
        kswScratchPad::s_alloc->Deallocate(block);
    return value;
}
