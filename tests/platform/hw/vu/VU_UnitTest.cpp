#include "platform/hw/vu/VU_Unit.h"

#include "platform/host/EE_Memory.h"
#include "platform/hw/gif/GIF_Unit.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/gs/GS_Synthesizer.h"

#include "tests/platform/hw/gs/GS_TestHelpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <limits>
#include <memory>

namespace
{

int s_shaderRuns = 0;
uint32_t s_shaderContext = 0;

// A shader: doubles x of slot 2 of every vertex, as a chained program would, and returns (JR).
void DoubleShader(vuUnit& vu, uint32_t)
{
    ++s_shaderRuns;
    s_shaderContext = static_cast<uint32_t>(vu.Regs().vi[11]);
    int32_t first = vu.Regs().vi[1];
    for (int32_t v = 0; v < vu.Regs().vi[10]; ++v)
        vu.SetFloat(static_cast<uint32_t>(first + 3 * v + 2), 0,
                    2.0f * vu.Float(static_cast<uint32_t>(first + 3 * v + 2), 0));
}

// A dispatcher in the manner of the renderer's: MSCAL reads the table size and stops; each MSCNT
// runs the table's programs over the batch at ITOP and kicks it.
void Dispatcher(vuUnit& vu, uint32_t entry)
{
    vuUnit::Registers& r = vu.Regs();
    if (entry == 0)
    {
        r.vi[12] = static_cast<int32_t>(vu.Word(4, 0));
        r.vi[14] = 1022;
        vu.Stop(1);
        return;
    }
    uint32_t base = vu.Itop();
    for (int32_t i = 0; i < r.vi[12]; ++i)
    {
        r.vi[1] = static_cast<int32_t>(base + 1);
        r.vi[10] = static_cast<int32_t>(vu.Word(base, 0) & 0x7FFF);
        r.vi[11] = static_cast<int32_t>(vu.Word(5 + static_cast<uint32_t>(i), 1));
        vu.CallProgram(vu.Word(5 + static_cast<uint32_t>(i), 0));
    }
    vu.XgKick(base);
    vu.Stop(1);
}

class vuUnitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_gs->SetDrawHook(&m_hook);
        gsClearReports();
        gsSetReportsQuiet(true);
    }
    void TearDown() override { gsSetReportsQuiet(false); }

    // Copies a registered image into micro memory the way MPG would.
    void Place(uint32_t image, uint32_t instructionAddress, uint32_t quadwords)
    {
        std::memcpy(m_vu->Micro() + instructionAddress * 2, ee::Pointer(image), quadwords * 16);
    }

    std::unique_ptr<gsLocalMemory> m_memory = std::make_unique<gsLocalMemory>();
    std::unique_ptr<gsSynthesizer> m_gs = std::make_unique<gsSynthesizer>(*m_memory, nullptr);
    std::unique_ptr<gifUnit> m_gif = std::make_unique<gifUnit>(*m_gs);
    std::unique_ptr<vuUnit> m_vu = std::make_unique<vuUnit>(m_gif.get());
    gsTest::RecordingHook m_hook;
};

TEST_F(vuUnitTest, ImagesCarryASignatureAndAreRegisteredOnce)
{
    uint32_t image = vuUnit::RegisterProgram("DoubleShader", &DoubleShader, 24);
    ASSERT_NE(image, 0u);
    EXPECT_EQ(image % 16, 0u);
    EXPECT_EQ(vuUnit::RegisterProgram("DoubleShader", &DoubleShader, 24), image);
    const uint32_t* words = ee::Pointer<const uint32_t>(image);
    EXPECT_EQ(words[0], vuUnit::c_signature);
    EXPECT_EQ(words[2], 24u);
    int index = vuUnit::ProgramIndex(words);
    ASSERT_GE(index, 0);
    EXPECT_STREQ(vuUnit::ProgramName(index), "DoubleShader");
    EXPECT_EQ(vuUnit::ProgramIndex(words + 4), -1); // the body is no signature
    // The same function with another size keeps its first image and is reported.
    EXPECT_EQ(vuUnit::RegisterProgram("DoubleShader", &DoubleShader, 30), image);
    EXPECT_EQ(gsReportCount(), 1u);
}

TEST_F(vuUnitTest, MscalAndMscntRunTheDispatcherOverAChainAndKick)
{
    uint32_t dispatcher = vuUnit::RegisterProgram("Dispatcher", &Dispatcher, 18);
    uint32_t shader = vuUnit::RegisterProgram("DoubleShader", &DoubleShader, 24);
    Place(dispatcher, 0, 18);
    Place(shader, 36, 24);
    // Jump table: two entries of the same shader with contexts 53 and 56.
    m_vu->Word(4, 0) = 2;
    m_vu->Word(5, 0) = 36;
    m_vu->Word(5, 1) = 53;
    m_vu->Word(6, 0) = 36;
    m_vu->Word(6, 1) = 56;
    // Batch at 177: header (1 vertex, EOP) and a GIF PACKED vertex; the template supplies the rest.
    const uint32_t base = 177;
    m_vu->Word(base, 0) = 0x8001;
    m_vu->Word(base, 1) = 0x10000000;
    m_vu->Word(base, 2) = 0xE;
    m_vu->SetFloat(base + 3, 0, 3.0f);
    s_shaderRuns = 0;
    m_vu->Start(0);
    EXPECT_EQ(s_shaderRuns, 0);
    m_vu->SetItop(base);
    m_vu->Continue();
    EXPECT_EQ(s_shaderRuns, 2);
    EXPECT_EQ(s_shaderContext, 56u);
    EXPECT_EQ(m_vu->Float(base + 3, 0), 12.0f);
    EXPECT_EQ(m_vu->Runs(), 2u);
    EXPECT_EQ(m_gif->Tags(), 1u); // the batch went to the GIF
    m_vu->Continue();
    EXPECT_EQ(s_shaderRuns, 4);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    // An upload over the shader found by the calls before: the next calls find none.
    std::memset(m_vu->Micro() + 36 * 2 + 3, 0, 4);
    m_vu->Continue();
    EXPECT_EQ(s_shaderRuns, 4);
    EXPECT_NE(std::strstr(gsLastReport(), "call to instruction address 36 finds no program"), nullptr);
    Place(shader, 36, 24);
    m_vu->Continue();
    EXPECT_EQ(s_shaderRuns, 6);
}

TEST_F(vuUnitTest, MissingProgramsAreReportedNotRun)
{
    uint32_t dispatcher = vuUnit::RegisterProgram("Dispatcher", &Dispatcher, 18);
    m_vu->Continue();
    EXPECT_NE(std::strstr(gsLastReport(), "no stopped program"), nullptr);
    EXPECT_FALSE(m_vu->CallProgram(300)); // zeros, before any call found a program
    EXPECT_NE(std::strstr(gsLastReport(), "finds no program"), nullptr);
    m_vu->Start(1); // odd: no image starts there
    EXPECT_NE(std::strstr(gsLastReport(), "finds no program"), nullptr);
    Place(dispatcher, 100, 18);
    m_vu->Word(4, 0) = 0;
    m_vu->Start(100);
    std::memset(m_vu->Micro() + 200, 0, 16); // a later upload overwrites the stopped program
    m_vu->Continue();
    EXPECT_NE(std::strstr(gsLastReport(), "overwritten"), nullptr);
    EXPECT_EQ(m_vu->Runs(), 1u);
}

struct DivCase
{
    float a, b, expected;
};

TEST(vuMathTest, DivisionByZeroGivesTheLargestFloatWithTheOperandsSign)
{
    const DivCase cases[] = {
        {1.0f, 0.0f, FLT_MAX}, {-1.0f, 0.0f, -FLT_MAX}, {1.0f, -0.0f, -FLT_MAX},
        {0.0f, 0.0f, FLT_MAX}, {6.0f, 3.0f, 2.0f},      {FLT_MAX, 0.5f, FLT_MAX},
    };
    for (const DivCase& c : cases)
        EXPECT_EQ(vuMath::Div(c.a, c.b), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(vuMath::Rsqrt(2.0f, 0.0f), FLT_MAX);
    EXPECT_EQ(vuMath::Rsqrt(8.0f, -4.0f), 4.0f);
    EXPECT_EQ(vuMath::Clamp(std::numeric_limits<float>::infinity()), FLT_MAX);
    EXPECT_EQ(vuMath::Clamp(-std::numeric_limits<float>::infinity()), -FLT_MAX);
}

TEST(vuMathTest, FixedPointConversionsTruncateAndSaturate)
{
    EXPECT_EQ(vuMath::Ftoi0(2.9f), 2);
    EXPECT_EQ(vuMath::Ftoi0(-2.9f), -2);
    EXPECT_EQ(vuMath::Ftoi4(1.99f), 31);
    EXPECT_EQ(vuMath::Ftoi4(-0.03f), 0);
    EXPECT_EQ(vuMath::Ftoi12(0.5f), 2048);
    EXPECT_EQ(vuMath::Ftoi15(1.0f), 32768);
    EXPECT_EQ(vuMath::Ftoi0(3e9f), INT32_MAX);
    EXPECT_EQ(vuMath::Ftoi4(-2e8f), INT32_MIN);
    EXPECT_EQ(vuMath::Ftoi0(std::numeric_limits<float>::quiet_NaN()), INT32_MAX);
    EXPECT_EQ(vuMath::Itof4(-24), -1.5f);
    EXPECT_EQ(vuMath::Itof12(4096), 1.0f);
    EXPECT_EQ(vuMath::Mul(FLT_MAX, 2.0f), FLT_MAX);
}

// Each component of a transform is ((x r0 + y r1) + z r2) + w r3 in single precision, in that order,
// then clamped: overflow and NaN to the largest float (NaN positive), signed zeros kept.
TEST(vuMathTest, TransformSumsEachComponentInOrderAndClamps)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        vuVector v;
        vuVector rows[4];
    };
    const Case cases[] = {
        // Order matters: 1e8 + 1 - 1e8 is 0 in floats, 1 the other way round.
        {{1e8f, 1.0f, -1e8f, 1.0f}, {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 1}}},
        {{0.1f, 0.2f, 0.3f, 1.0f}, {{3, -1, 2, 0}, {0.5f, 7, -3, 0}, {1e-3f, 2, 9, 1}, {-4, 0.25f, 6, 1}}},
        {{FLT_MAX, FLT_MAX, -FLT_MAX, 1.0f}, {{2, -2, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        {{nan, 1.0f, inf, -inf}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 0}}},
        {{-0.0f, 0.0f, -0.0f, 1.0f}, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {-0.0f, 0, 0, -0.0f}}},
    };
    for (const Case& c : cases)
    {
        const vuVector r = vuMath::Transform(c.v, c.rows);
        const float got[4] = {r.x, r.y, r.z, r.w};
        for (int i = 0; i < 4; ++i)
        {
            auto row = [&](int k)
            {
                const vuVector& m = c.rows[k];
                return i == 0 ? m.x : i == 1 ? m.y : i == 2 ? m.z : m.w;
            };
            float sum = c.v.x * row(0);
            sum = sum + c.v.y * row(1);
            sum = sum + c.v.z * row(2);
            sum = sum + c.v.w * row(3);
            const float expected = vuMath::Clamp(sum);
            uint32_t gotBits = 0, expectedBits = 0;
            std::memcpy(&gotBits, &got[i], 4);
            std::memcpy(&expectedBits, &expected, 4);
            EXPECT_EQ(gotBits, expectedBits) << "component " << i << " of " << c.v.x << ", " << c.v.y;
        }
    }
    const vuVector identity[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // A NaN reaches every component (NaN times 0 is NaN) and each becomes the largest float.
    const vuVector lost = vuMath::Transform({nan, 0.0f, 0.0f, 0.0f}, identity);
    EXPECT_TRUE(lost.x == FLT_MAX && lost.y == FLT_MAX && lost.z == FLT_MAX && lost.w == FLT_MAX);
    const vuVector doubled[4] = {{2, -2, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};
    const vuVector huge = vuMath::Transform({FLT_MAX, 3.0f, 4.0f, 0.0f}, doubled);
    EXPECT_EQ(huge.x, FLT_MAX);
    EXPECT_EQ(huge.y, -FLT_MAX);
    EXPECT_EQ(huge.z, 3.0f);
    EXPECT_EQ(huge.w, 4.0f);
    EXPECT_EQ(vuMath::Transform({1e8f, 1.0f, -1e8f, 0.0f}, identity).x, 1e8f);
    const vuVector ordered[4] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(vuMath::Transform({1e8f, 1.0f, -1e8f, 0.0f}, ordered).x, 0.0f);
}

} // namespace
