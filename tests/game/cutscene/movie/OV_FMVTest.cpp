// The start-up films phase: the player for the broadcast standard, the skip command and missing films.

#include "tests/game/cutscene/movie/SP_FilmFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace spmpegTest;

class ovFMVTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        UsePad();
    }
};

TEST_F(ovFMVTest, TheBroadcastStandardChoosesTheModeAndTheScreen)
{
    const struct
    {
        int32_t region;
        int mode, height;
    } cases[] = {{utRegion_NorthAmerica, 2, 512}, {utRegion_Europe, 3, 528}};
    for (const auto& c : cases)
    {
        SetRegion(c.region);
        ovFMV::Startup();
        ASSERT_NE(ovFMV::GetPlayer(), nullptr);
        EXPECT_EQ(spmpeg::GetVideoMode(), c.mode);
        const spmpegScreenDimensions& dims = ovFMV::GetPlayer()->RequestedDimensions();
        EXPECT_EQ(dims.width, 640);
        EXPECT_EQ(dims.height, c.height);
        EXPECT_EQ(dims.marginX, 0);
        EXPECT_EQ(dims.marginY, 8);
        ovFMV::Shutdown();
        EXPECT_EQ(ovFMV::GetPlayer(), nullptr);
        EXPECT_EQ(spmpeg::GetInstance(), nullptr);
    }
}

TEST_F(ovFMVTest, TheSkipCommandEndsOneFilmAndTheNextPlaysFromItsStart)
{
    WriteFilm("fmv/pal/a.pss", Film(TestVideo(), 48000, 1.0));
    WriteFilm("fmv/pal/b.pss", Film(TestVideo(), 48000, 1.0));
    // Copies of full-screen fields would crowd the console heap the two films play in.
    gsSetFrameObserver(nullptr, nullptr);
    ovFMV::Startup();
    // The player asks at every pass of its loop: the press shows at the next poll of the pad.
    padPorts::SetButton(0, host::PadStart, true);
    ovFMV::Play("fmv/pal/a.pss");
    padPorts::SetButton(0, host::PadStart, false);
    const spmpeg::Record first = ovFMV::GetPlayer()->GetRecord();
    EXPECT_TRUE(first.skipped);
    EXPECT_LT(first.shown, 12);
    ovFMV::Play("fmv/pal/b.pss");
    const spmpeg::Record second = ovFMV::GetPlayer()->GetRecord();
    EXPECT_FALSE(second.skipped);
    EXPECT_EQ(second.decoded, 12);
    EXPECT_EQ(second.shown, 12);
    ovFMV::Shutdown();
}

TEST_F(ovFMVTest, AMissingFilmReturnsAtOnceAndTheNextPlays)
{
    WriteFilm("fmv/pal/b.pss", Film(TestVideo(), 48000, 1.0));
    ovFMV::Startup();
    const uint64_t before = hostClock::Cycles();
    ovFMV::Play("fmv/pal/missing.pss");
    EXPECT_EQ(hostClock::Cycles(), before);
    EXPECT_TRUE(m_shown.empty());
    gsSetFrameObserver(nullptr, nullptr); // full-screen copies would crowd the console heap
    ovFMV::Play("fmv/pal/b.pss");
    EXPECT_EQ(ovFMV::GetPlayer()->GetRecord().shown, 12);
    ovFMV::Shutdown();
}

} // namespace
