#pragma once
// Films made in memory from the committed test streams (tools/films/), played through the player on
// the virtual clock with the console's display, the sound driver's mix captured and the pad of port 0.

#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/cutscene/movie/OV_FMV.h"
#include "game/cutscene/movie/SP_Mpeg.h"

#include "shell/OV_InputConfig.h"
#include "shell/OV_InputManager.h"
#include "support/UT_RegionAndBroadcast.h"

#include "platform/host/HOST_Clock.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/hw/gs/GS_Display.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/lib/EE_Kernel.h"
#include "platform/lib/IOP_SoundDriver.h"
#include "platform/lib/IOP_SoundRemote.h"
#include "platform/lib/PAD_Pad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace spmpegTest
{

inline std::vector<uint8_t> ReadSource(const std::string& relative)
{
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The 64 x 48 test stream (12 pictures: colours changing every 3, a one-macroblock square moving right
// one macroblock a picture over 4 columns on row 1), cut after its first pictures when asked.
inline std::vector<uint8_t> TestVideo(int pictures = 12)
{
    std::vector<uint8_t> video = ReadSource("tools/films/test.m2v");
    int seen = 0;
    for (size_t i = 8; i + 4 <= video.size(); ++i)
        if (video[i] == 0 && video[i + 1] == 0 && video[i + 2] == 1 && video[i + 3] == 0x00 && seen++ == pictures)
        {
            // A GOP header (8 bytes) belongs to the picture after it.
            const bool gop = video[i - 8] == 0 && video[i - 7] == 0 && video[i - 6] == 1 && video[i - 5] == 0xB8;
            video.resize(gop ? i - 8 : i);
            video.insert(video.end(), {0x00, 0x00, 0x01, 0xB7});
            break;
        }
    return video;
}

// The test stream copies times over (each copy a sequence of its own).
inline std::vector<uint8_t> RepeatedVideo(int copies)
{
    std::vector<uint8_t> one = ReadSource("tools/films/test.m2v");
    one.resize(one.size() - 4);
    std::vector<uint8_t> video;
    for (int i = 0; i < copies; ++i)
        video.insert(video.end(), one.begin(), one.end());
    video.insert(video.end(), {0x00, 0x00, 0x01, 0xB7});
    return video;
}

// The test stream's picture p: background colour group p / 3, square column p % 4.
struct Colour
{
    int y, cb, cr;
};
inline const Colour c_backgrounds[] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {210, 16, 146}};
inline const Colour c_square = {235, 128, 128};

// Red, green, blue of a studio-range colour by the conversion's equations.
inline void Rgb(const Colour& c, int (&rgb)[3])
{
    const double y = 1.164384 * (c.y - 16), cb = c.cb - 128.0, cr = c.cr - 128.0;
    const double v[3] = {y - 0.001055 * cb + 1.595670 * cr, y - 0.391260 * cb - 0.813005 * cr,
                         y + 2.017415 * cb + 0.001127 * cr};
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::clamp(static_cast<int>(std::lround(v[i])), 0, 255);
}

inline bool Near(uint32_t pixel, const Colour& c, int tolerance = 3)
{
    int rgb[3];
    Rgb(c, rgb);
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>((pixel >> (8 * i)) & 0xFF) - rgb[i]) > tolerance)
            return false;
    return true;
}

// Sound stream of frames of two tones: 440 Hz left, 660 Hz right, at half scale.
inline std::vector<int16_t> TonePcm(size_t frames)
{
    std::vector<int16_t> pcm(2 * frames);
    for (size_t i = 0; i < frames; ++i)
    {
        pcm[2 * i] = static_cast<int16_t>(std::lround(16384.0 * std::sin(2 * M_PI * 440.0 * i / 48000.0)));
        pcm[2 * i + 1] = static_cast<int16_t>(std::lround(16384.0 * std::sin(2 * M_PI * 660.0 * i / 48000.0)));
    }
    return pcm;
}

inline std::vector<uint8_t> Film(const std::vector<uint8_t>& video, size_t soundFrames, double seconds,
                                 const pssSoundFormat& format = {})
{
    std::vector<uint8_t> sound;
    if (soundFrames > 0)
    {
        const std::vector<int16_t> pcm = TonePcm(soundFrames);
        sound = pssMakeSoundStream(pcm.data(), soundFrames, format);
    }
    return pssMuxer::MakeFilm(video.data(), video.size(), sound.data(), sound.size(), seconds);
}

// What each displayed frame showed: the buffer read and the pixels of the picture.
struct Shown
{
    uint32_t base;
    int width;
    int height;
    std::vector<uint32_t> pixels;
};

class Fixture : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        Folder::SetUp();
        hostClock::Reset(hostClockKind::Virtual);
        host::ResetIoDevices();
        host::ResetInterrupts();
        iopSoundDriver* driver = iopSoundDriver::GetInstance();
        driver->Reset();
        driver->SetFrameRate(50, 1);
        m_mix.assign(2 * c_mixFrames, 0);
        driver->SetCapture(m_mix.data(), c_mixFrames);
        iopSoundRemote::GetInstance()->Reset();
        gsSetFrameObserver(Observe, this);
        SetRegion(utRegion_Europe);
    }
    void TearDown() override
    {
        gsSetFrameObserver(nullptr, nullptr);
        spmpeg* player = spmpeg::GetInstance();
        if (player != nullptr)
            spmpeg::DeletePlayer(player);
        iopSoundRemote::GetInstance()->Reset();
        iopSoundDriver::GetInstance()->Reset();
        padPorts::Reset();
        host::ResetInterrupts();
        host::ResetIoDevices();
        Folder::TearDown();
    }

    // The pad and the input maps the phase's input manager reads.
    void UsePad()
    {
        Write("host/inputmap/ps2.tsm", Text(ReadSource("disc/ORV2/INPUTMAP/PS2.TSM")));
        ovInputConfigUtil::InitConfigMaps();
        padPorts::SetModel(0, padModel::DualShock2);
        padPorts::SetConnected(0, true);
    }

    static std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

    void WriteFilm(const std::string& name, const std::vector<uint8_t>& film) { Write("host/" + name, Text(film)); }

    // A player for a w x h picture without margins in the PAL mode.
    static spmpeg* MakePlayer(int w = 64, int h = 48)
    {
        spmpeg::SetVideoMode(3);
        spmpeg::SetScreenDimensions({w, h, 0, 0});
        spmpeg* player = nullptr;
        spmpeg::CreatePlayer(player);
        return player;
    }

    bool Play(spmpeg* player, const char* name, void (*callback)(bool&) = NoSkip)
    {
        spmpeg::fmvFile(name);
        return player->play(callback);
    }

    static void NoSkip(bool&) {}

    static void SetRegion(int32_t region)
    {
        s_region = region;
        utRegionAndBroadcast::SetCodeFileReader(&ReadRegion);
        utRegionAndBroadcast::Startup();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
    }

    // The test picture that a shown 64 x 24 field is, by its background and its square's column; -1 when
    // it is none (black, or mixed).
    static int PictureOf(const Shown& shown)
    {
        if (shown.width != 64 || shown.height < 16)
            return -1;
        for (int group = 0; group < 4; ++group)
        {
            if (!Near(shown.pixels[2 * 64 + 40], c_backgrounds[group]) &&
                !Near(shown.pixels[2 * 64 + 8], c_backgrounds[group]))
                continue;
            for (int p = 3 * group; p < 3 * group + 3; ++p)
                if (Near(shown.pixels[12 * 64 + (p % 4) * 16 + 8], c_square))
                    return p;
        }
        return -1;
    }

    static constexpr uint32_t c_mixFrames = 48000 * 8;
    std::vector<int16_t> m_mix;
    std::vector<Shown> m_shown;

private:
    static void Observe(const gsPicture& picture, uint64_t, void* user)
    {
        auto* self = static_cast<Fixture*>(user);
        Shown shown;
        shown.base = static_cast<uint32_t>(host::GsPrivilegedRegister(gsPrivileged::c_DISPFB2) & 0x1FF);
        shown.width = picture.width;
        shown.height = picture.height;
        shown.pixels.assign(picture.pixels, picture.pixels + picture.width * picture.height);
        self->m_shown.push_back(std::move(shown));
    }

    static utRegionAndBroadcast::ReadResult ReadRegion(const kswString&, int32_t& region)
    {
        region = s_region;
        return utRegionAndBroadcast::ReadResult_Ok;
    }

    static inline int32_t s_region = utRegion_Europe;
};

} // namespace spmpegTest
