/*
 * Checks how shader groups, packed shader blocks, context sources and VU1 jump tables work
 * together, using shaders that count their uploads. A group is loaded first, because a block names
 * shaders by their index in the loaded group. Setting a block picks the active shaders; flushing
 * them assigns context addresses and writes the jump table into the packet list, and Send carries
 * that to VU1. The manager's state and the change mask are global, so each test loads its own
 * group before it selects anything.
 */
#include "tests/render/device/ps2/SP_VU1TestFixture.h"

#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_Shader.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using spTest::VU1Fixture;

// A shader that counts its context uploads.
class CountingShader : public spShader
{
public:
    // Counts the call and sends nothing, so the packet list holds only what the manager writes.
    void LoadContext() override { ++m_loads; }
    const char* GetClassName() const override { return "spShader_Light"; }
    int m_loads = 0;
};

class spShaderManagerTest : public VU1Fixture
{
protected:
    void SetUp() override
    {
        VU1Fixture::SetUp();
        InitMicrocodeManager();
        // Sends the microcode setup now, so that a later ListWordCount covers only the test's own
        // packets.
        Send();
        // Two shaders of the dispatcher's and the loader's slots stand in for programs with contexts.
        m_a.SetID(3);
        m_b.SetID(1);
        m_a.AddContextSource(&m_source[0]);
        // Source 1 belongs to both shaders, so their masks overlap: 3 and 6 share bit 1.
        m_a.AddContextSource(&m_source[1]);
        m_b.AddContextSource(&m_source[1]);
        m_b.AddContextSource(&m_source[2]);
        m_group.AddShader(&m_a);
        m_group.AddShader(&m_b);
    }

    int m_data[3] = {};
    // An array keeps the sources at ascending addresses, which makes the bit given to each one
    // predictable.
    spShaderContextSource<int> m_source[3] = {{"int", &m_data[0]}, {"int", &m_data[1]}, {"int", &m_data[2]}};
    CountingShader m_a, m_b;
    spShaderGroup m_group;
};

TEST_F(spShaderManagerTest, BlocksSelectGroupShadersAndReadBack)
{
    spShaderManager::LoadShaderGroup(m_group);
    // The low three bits hold the count and each shader index takes six bits from bit 3 up. Here
    // that is two shaders: index 1 (m_b), then index 0 (m_a).
    const uint32_t block = 2 | 1u << 3 | 0u << 9;
    spShaderManager::SetShaderBlock(block);
    EXPECT_EQ(spShaderManager::GetActiveShaderCount(), 2);
    EXPECT_EQ(spShaderManager::GetActiveShader(0), &m_b);
    EXPECT_EQ(spShaderManager::GetActiveShader(1), &m_a);
    EXPECT_EQ(spShaderManager::GetActiveShader(2), nullptr);
    EXPECT_EQ(spShaderManager::GetCurrentShaderBlock(), spShaderManager::c_blockChanged);
    EXPECT_FALSE(spShaderManager::IsJumpTableValid());
    EXPECT_EQ(spShaderManager::GetShaderBlock(), block);

    // A shader outside the group sets every bit from its place upward.
    CountingShader stranger;
    spShaderManager::SetActiveShader(1, &stranger);
    EXPECT_EQ(spShaderManager::GetActiveShaderCount(), 2);
    EXPECT_EQ(spShaderManager::GetShaderBlock(), 2u | 1u << 3 | 0xFFFFFFFFu << 9);
    // Clearing slot 0 ends the list there, so the shader still set in slot 1 no longer counts.
    spShaderManager::SetActiveShader(0, nullptr);
    EXPECT_EQ(spShaderManager::GetActiveShaderCount(), 0);
}

TEST_F(spShaderManagerTest, LoadingAGroupGivesEachSourceABitAndMarksAllChanged)
{
    // Starts from zero so that the all-ones value can only come from the load.
    g_shaderSourceChanges = 0;
    spShaderManager::LoadShaderGroup(m_group);
    EXPECT_EQ(g_shaderSourceChanges, 0xFFFFFFFFu);
    ASSERT_EQ(spShaderManager::GetLoadedSourceCount(), 3);
    // Set order is address order.
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(spShaderManager::GetLoadedSource(k), &m_source[k]);
        EXPECT_EQ(m_source[k].GetChangeMask(), 1u << k);
    }
    EXPECT_EQ(m_a.m_sourceMask, 3u);
    EXPECT_EQ(m_b.m_sourceMask, 6u);
    EXPECT_STREQ(m_source[0].GetName().c_str(), "spShaderContextSource<int>");

    // The first draw uploads every active context, later draws only those whose sources changed.
    spShaderManager::PrepareDraw(2 | 0u << 3 | 1u << 9);
    EXPECT_EQ(spShaderManager::GetCurrentShaderBlock(), 2 | 0u << 3 | 1u << 9);
    EXPECT_EQ(m_a.m_loads, 1);
    EXPECT_EQ(m_b.m_loads, 1);
    EXPECT_EQ(g_shaderSourceChanges, 0u);
    spShaderManager::PrepareDraw(2 | 0u << 3 | 1u << 9);
    EXPECT_EQ(m_a.m_loads, 1);
    // Sets bit 2 (value 4). m_a's mask 3 misses it and m_b's mask 6 contains it, so only m_b
    // uploads again.
    m_source[2].MarkChanged();
    spShaderManager::PrepareDraw(2 | 0u << 3 | 1u << 9);
    EXPECT_EQ(m_a.m_loads, 1);
    EXPECT_EQ(m_b.m_loads, 2);

    // Loading another group clears the masks of the sources it no longer uses.
    spShaderGroup other;
    CountingShader lone;
    lone.AddContextSource(&m_source[2]);
    other.AddShader(&lone);
    spShaderManager::LoadShaderGroup(other);
    // Bits belong to the loaded group: source 2 moves from bit 2 to bit 0, as it is now the only
    // source.
    EXPECT_EQ(m_source[0].GetChangeMask(), 0u);
    EXPECT_EQ(m_source[2].GetChangeMask(), 1u);
}

TEST_F(spShaderManagerTest, JumpTablesPlaceContextsFrom53AndReachVU1)
{
    m_a.m_contextSize = 3;
    m_b.m_contextSize = 10;
    spShaderManager::LoadShaderGroup(m_group);
    spShaderManager::SetShaderBlock(2 | 0u << 3 | 1u << 9);
    g_spShaderManagerInternal_vertexShaderDebugMode = 1;
    spShaderManager::FlushActiveShaderList();
    g_spShaderManagerInternal_vertexShaderDebugMode = 0;
    // Contexts are packed in block order: m_a takes 53 to 55 with its size of 3, so m_b starts at
    // 56.
    EXPECT_EQ(m_a.m_contextAddress, 53);
    EXPECT_EQ(m_b.m_contextAddress, 56);
    EXPECT_TRUE(spShaderManager::IsJumpTableValid());
    EXPECT_EQ(spShaderManager::GetActiveShaderSources(), 7u);
    ASSERT_EQ(ListWordCount(), 12u);
    // The unpack writes three pairs from address 4: the shader count with a 1, then an entry and
    // context address for each shader. Six data words are padded with two zeros to fill two
    // quadwords.
    const uint32_t expected[12] = {0x10000002u, 0, 0x01000404u, 0x64030004u, 2, 1, 36, 53, 594, 56, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ListWords()[i], expected[i]) << i;
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    const uint32_t table[3][2] = {{2, 1}, {36, 53}, {594, 56}};
    for (uint32_t q = 0; q < 3; ++q)
        for (int f = 0; f < 2; ++f)
            EXPECT_EQ(Vu().Word(4 + q, f), table[q][f]) << q;

    // Three shaders: two quadwords of data as well; a fixed address keeps its place.
    m_b.m_fixedContextAddress = 13;
    // The block lists m_a, m_b, m_a. Four pairs make eight words, which fill two quadwords without
    // padding.
    spShaderManager::SetShaderBlock(3 | 0u << 3 | 1u << 9 | 0u << 15);
    spShaderManager::FlushActiveShaderList();
    EXPECT_EQ(ListWords()[0], 0x10000002u);
    EXPECT_EQ(ListWords()[3], 0x64040004u);
    EXPECT_EQ(m_b.m_contextAddress, 13);
    EXPECT_EQ(m_a.m_contextAddress, 56); // the second a, after the first at 53
}

TEST_F(spShaderManagerTest, ContextsPastTheClipperAreaAndTooManySourcesAreFatal)
{
    hrTest::FatalToStderr();
    m_a.m_contextSize = 40;
    m_b.m_contextSize = 25;
    spShaderManager::LoadShaderGroup(m_group);
    spShaderManager::SetShaderBlock(2 | 0u << 3 | 1u << 9);
    // 53 + 40 + 25 = 118. The death test runs the statement in a child process, so this process
    // can flush again below.
    EXPECT_DEATH(spShaderManager::FlushActiveShaderList(), "end at 118, past the clipper area at 117");
    m_b.m_contextSize = 24; // 53 + 64 ends exactly at 117
    spShaderManager::FlushActiveShaderList();
    EXPECT_EQ(m_b.m_contextAddress, 93);

    std::unique_ptr<int[]> data(new int[33]);
    std::vector<std::unique_ptr<spShaderContextSource<int>>> sources;
    CountingShader greedy;
    for (int i = 0; i < 33; ++i)
    {
        sources.push_back(std::make_unique<spShaderContextSource<int>>("int", &data[i]));
        greedy.AddContextSource(sources.back().get());
    }
    spShaderGroup group;
    group.AddShader(&greedy);
    EXPECT_DEATH(spShaderManager::LoadShaderGroup(group), "33 context sources, at most 32");
    EXPECT_DEATH(spShaderManager::SetShaderBlock(5), "names 5 shaders, at most 4");
    spShaderGroup full;
    // The same shader may be added repeatedly, and each addition takes a place.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(full.AddShader(&greedy), i + 1);
    EXPECT_DEATH(full.AddShader(&greedy), "a group holds at most 64 shaders");
}

TEST_F(spShaderManagerTest, TheRegistryNamesShadersByClassAndID)
{
    // Allocated on the heap because the registry will hold the only reference; the test must not
    // delete it.
    auto* light = new CountingShader;
    spxMicrocodeShaderManager::RegisterShaderInstance("GameLighting", light, 7);
    EXPECT_STREQ(light->GetName().c_str(), "spShader_Light(07)");
    EXPECT_EQ(light->GetID(), 7);
    EXPECT_EQ(light->GetReferenceCount(), 1);
    EXPECT_EQ(spxMicrocodeShaderManager::FindShaderByStandardName("GameLighting"), light);
    EXPECT_EQ(spxMicrocodeShaderManager::FindShaderByStandardName("Nothing"), nullptr);
    spShader plain;
    EXPECT_STREQ(plain.GetName().c_str(), "<unnamed shader>");
    // Shutdown (in TearDown) drops the registry's reference and deletes it.
}

} // namespace
