// The film player: its making and deleting, and films made in memory played through the display and
// the sound output on the virtual clock.

#include "tests/game/cutscene/movie/SP_FilmFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace spmpegTest;

class spmpegTest : public Fixture
{
protected:
    // The pictures the displayed frames showed, in order, one entry per displayed frame that showed one.
    std::vector<int> ShownPictures() const
    {
        std::vector<int> pictures;
        for (const Shown& shown : m_shown)
        {
            const int p = PictureOf(shown);
            if (p >= 0)
                pictures.push_back(p);
        }
        return pictures;
    }
};

TEST_F(spmpegTest, APlayerIsMadeForTheLargestPictureOnceAndItsDimensionsAreUnsetWhenDeleted)
{
    spmpeg::SetVideoMode(3);
    spmpeg::SetScreenDimensions({640, 528, 0, 8});
    spmpeg* player = nullptr;
    ASSERT_TRUE(spmpeg::CreatePlayer(player));
    EXPECT_EQ(player, spmpeg::GetInstance());
    spmpeg* second = nullptr;
    EXPECT_FALSE(spmpeg::CreatePlayer(second));
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(spmpeg::fmvFile("a.pss"));
    ASSERT_TRUE(spmpeg::DeletePlayer(player));
    spmpegScreenDimensions dims;
    spmpeg::GetScreenDimensions(dims);
    EXPECT_EQ(dims.width, -1);
    EXPECT_EQ(dims.height, -1);
    EXPECT_EQ(spmpeg::GetVideoMode(), -1);
    EXPECT_FALSE(spmpeg::DeletePlayer(player));
    EXPECT_FALSE(spmpeg::fmvFile("a.pss"));
    // Without dimensions the mode's defaults.
    spmpeg::SetVideoMode(2);
    ASSERT_TRUE(spmpeg::CreatePlayer(player));
    EXPECT_EQ(player->RequestedDimensions().height, 480);
}

TEST_F(spmpegTest, TooLargeDimensionsAndAnotherPlayersPointerAreFatal)
{
    spmpeg::SetVideoMode(3);
    spmpeg::SetScreenDimensions({641, 528, 0, 8});
    spmpeg* player = nullptr;
    EXPECT_DEATH((ovTest::FatalToStderr(), spmpeg::CreatePlayer(player)), "Requested horizontal screen dimensions are too large for static buffer: "
                                                "use a smaller screen size or increase SPMPEG_MAXBUFFERWIDTH in vobuf");
    spmpeg::SetScreenDimensions({640, 569, 0, 8});
    EXPECT_DEATH((ovTest::FatalToStderr(), spmpeg::CreatePlayer(player)), "SPMPEG_MAXBUFFERHEIGHT");
    player = MakePlayer();
    spmpeg* other = reinterpret_cast<spmpeg*>(&player);
    EXPECT_DEATH((ovTest::FatalToStderr(), spmpeg::DeletePlayer(other)), "Poniter to fmvPlayer not pointing to instance of player");
}

TEST_F(spmpegTest, EachPictureIsShownInOrderInBothFieldsWithItsColoursAndItsSquare)
{
    WriteFilm("test.pss", Film(TestVideo(), 48000, 1.0));
    spmpeg* player = MakePlayer();
    ASSERT_TRUE(Play(player, "test.pss"));
    const spmpeg::Record& record = player->GetRecord();
    EXPECT_EQ(record.decoded, 12);
    EXPECT_EQ(record.shown, 12);
    // Every picture in two displayed frames, one from each field buffer, in order.
    const std::vector<int> pictures = ShownPictures();
    ASSERT_EQ(pictures.size(), 24u);
    for (size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(pictures[i], static_cast<int>(i / 2)) << i;
    std::vector<uint32_t> bases;
    for (const Shown& shown : m_shown)
        if (PictureOf(shown) == 5)
            bases.push_back(shown.base);
    ASSERT_EQ(bases.size(), 2u);
    EXPECT_NE(bases[0], bases[1]);
    // The square of picture 5 at column 1 of row 1, the background elsewhere, in both fields.
    for (const Shown& shown : m_shown)
        if (PictureOf(shown) == 5)
            for (int y : {9, 11, 14}) // rows away from the square's edges, where chroma blends
            {
                EXPECT_TRUE(Near(shown.pixels[y * 64 + 20], c_square)) << y;
                EXPECT_TRUE(Near(shown.pixels[y * 64 + 40], c_backgrounds[1])) << y;
                EXPECT_TRUE(Near(shown.pixels[y * 64 + 8], c_backgrounds[1])) << y;
            }
}

TEST_F(spmpegTest, TheDisplayWaitsForFiveFramesAndTheSoundBuffersFill)
{
    // 48 pictures and a second of sound: the start needs five pictures and 24,576 bytes at the I/O processor.
    WriteFilm("test.pss", Film(RepeatedVideo(4), 12000, 1.0));
    spmpeg* player = MakePlayer();
    ASSERT_TRUE(Play(player, "test.pss"));
    EXPECT_TRUE(player->GetRecord().displayStarted);
    EXPECT_EQ(player->GetRecord().shown, 48);
    EXPECT_EQ(player->GetRecord().decodedAtStart, 5);
    EXPECT_EQ(player->GetRecord().sentAtStart, 24576);
    // The sound started with the display: its first field is mixed at the first blank after the start.
    size_t firstSound = 0;
    while (firstSound < c_mixFrames && m_mix[2 * firstSound + 1] == 0)
        ++firstSound;
    EXPECT_LT(firstSound, 960u);
}

TEST_F(spmpegTest, TheSoundPlayedIsTheFilmsPcm)
{
    WriteFilm("test.pss", Film(TestVideo(), 96000, 2.0));
    spmpeg* player = MakePlayer();
    ASSERT_TRUE(Play(player, "test.pss"));
    EXPECT_EQ(player->GetRecord().sentSound, 96000 * 4);
    const std::vector<int16_t> pcm = TonePcm(96000);
    size_t start = 0;
    while (start < c_mixFrames && m_mix[2 * start + 1] == 0)
        ++start;
    // The played part: every frame equal to the film's, within a step of rounding.
    const size_t played = std::min<size_t>(iopSoundRemote::GetInstance()->PlayedFrames(), 96000);
    ASSERT_GT(played, 20000u);
    int worst = 0;
    for (size_t i = 0; i + 1 < played && start + i < c_mixFrames; ++i)
        for (int side = 0; side < 2; ++side)
            worst = std::max(worst, std::abs(m_mix[2 * (start + i) + side] - pcm[2 * (i + 1) + side]));
    EXPECT_LE(worst, 1);
}

struct ShortFilm
{
    const char* name;
    int pictures;
    size_t soundFrames;
    size_t cutBytes; // bytes cut off the film's end
};

class spmpegShortFilmTest : public spmpegTest, public testing::WithParamInterface<ShortFilm>
{
};

TEST_P(spmpegShortFilmTest, ShowsWhatItHasAndEnds)
{
    const ShortFilm& c = GetParam();
    std::vector<uint8_t> film = Film(TestVideo(c.pictures), c.soundFrames, 0.5);
    film.resize(film.size() - c.cutBytes);
    WriteFilm("short.pss", film);
    spmpeg* player = MakePlayer();
    ASSERT_TRUE(Play(player, "short.pss"));
    const spmpeg::Record& record = player->GetRecord();
    EXPECT_TRUE(record.displayStarted);
    EXPECT_EQ(record.shown, record.decoded);
    EXPECT_GE(record.decoded, c.cutBytes > 0 ? 1 : c.pictures);
    const std::vector<int> pictures = ShownPictures();
    EXPECT_EQ(pictures.size(), 2u * static_cast<size_t>(record.shown));
    EXPECT_LT(record.fields, 200);
}

INSTANTIATE_TEST_SUITE_P(Films, spmpegShortFilmTest,
                         testing::Values(ShortFilm{"NoSound", 12, 0, 0}, ShortFilm{"TenKilobytesOfSound", 12, 2560, 0},
                                         ShortFilm{"ThreePictures", 3, 24000, 0},
                                         ShortFilm{"Truncated", 12, 24000, 700}),
                         [](const testing::TestParamInfo<ShortFilm>& info) { return info.param.name; });

// Skips by the callback from its n-th call on.
int g_skipAt = 0;
int g_calls = 0;
void SkipAt(bool& skip)
{
    if (++g_calls >= g_skipAt)
        skip = true;
}

TEST_F(spmpegTest, ASkipBeforeTheEleventhPictureEndsWithoutClearingLaterAtOnce)
{
    WriteFilm("test.pss", Film(RepeatedVideo(6), 24000, 3.0));
    spmpeg* player = MakePlayer();
    g_calls = 0;
    g_skipAt = 1;
    ASSERT_TRUE(Play(player, "test.pss", SkipAt));
    EXPECT_TRUE(player->GetRecord().skipped);
    EXPECT_LT(player->GetRecord().decoded, 11);
    EXPECT_EQ(player->GetRecord().shown, 0);
    EXPECT_FALSE(iopSoundRemote::GetInstance()->IsPlaying());

    // Once playing: the skip stops the film within a field.
    m_shown.clear();
    g_calls = 0;
    g_skipAt = 150;
    ASSERT_TRUE(Play(player, "test.pss", SkipAt));
    EXPECT_TRUE(player->GetRecord().skipped);
    EXPECT_GE(player->GetRecord().decoded, 11);
    EXPECT_LT(player->GetRecord().shown, 72);
    EXPECT_FALSE(iopSoundRemote::GetInstance()->IsPlaying());
}

TEST_F(spmpegTest, AMissingFileReturnsFalseAtOnce)
{
    spmpeg* player = MakePlayer();
    const uint64_t before = hostClock::Cycles();
    EXPECT_FALSE(Play(player, "none.pss"));
    EXPECT_EQ(hostClock::Cycles(), before);
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(spmpegTest, NothingIsAllocatedWhileAFilmPlays)
{
    WriteFilm("test.pss", Film(TestVideo(), 48000, 1.0));
    spmpeg* player = MakePlayer();
    gsSetFrameObserver(nullptr, nullptr);
    ASSERT_TRUE(Play(player, "test.pss"));
    EXPECT_EQ(player->GetRecord().shown, 12);
    EXPECT_EQ(player->GetRecord().allocations, 0u);
}

} // namespace
