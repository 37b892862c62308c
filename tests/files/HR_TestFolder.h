#pragma once
// Test support of the file library: a temporary folder standing for the disc and the host, the
// program-wide switches put back after each test, and zip archives written with zlib.

#include "files/HR_Directory.h"
#include "files/HR_File.h"
#include "files/HR_Stream.h"
#include "files/HR_ZipArchive.h"

#include "support/KSW_Platform.h"

#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"
#include "platform/lib/CD_Drive.h"
#include "platform/lib/IOP_File.h"
#include "platform/lib/IOP_Sif.h"
#include "support/KSW_Fatal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace hrTest
{

namespace fs = std::filesystem;

#ifdef ORV_SOURCE_DIR
// Points the disc at the repository's own disc folder, with final-media names under "\ORV2\".
inline void UseRepositoryDisc()
{
    hostSettings settings = hostSettings::Current();
    const std::string disc = (fs::path(ORV_SOURCE_DIR) / "disc").lexically_normal().string();
    std::snprintf(settings.discDir, sizeof(settings.discDir), "%s", disc.c_str());
    hostSettings::Set(settings);
    g_kswUseFinalMedia = true;
    hrDirectory::SetRoot("\\ORV2\\");
}
#endif

// Bytes that differ by position and seed.
inline std::string Pattern(size_t bytes, unsigned seed = 1)
{
    std::string data(bytes, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < bytes; ++i)
    {
        state = state * 1664525u + 1013904223u;
        data[i] = static_cast<char>(state >> 24);
    }
    return data;
}

// Text that deflates well.
inline std::string Words(size_t bytes, unsigned seed = 1)
{
    static const char* const c_words[] = {"orv ", "level ", "data ", "zip ", "entry ", "sector\n", "ring "};
    std::string text;
    uint32_t state = seed;
    while (text.size() < bytes)
    {
        state = state * 1664525u + 1013904223u;
        text += c_words[(state >> 16) % 7];
    }
    text.resize(bytes);
    return text;
}

inline void Put16(std::string& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<char>(value);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void Put32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

inline uint32_t Get32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

inline std::string Deflate(const std::string& data)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

struct ZipEntry
{
    std::string name;
    std::string data;
    uint16_t method = 8;
};

// A zip archive; localOffsets and centralOffsets receive where each entry's headers start.
inline std::string MakeZip(const std::vector<ZipEntry>& entries, std::vector<size_t>* localOffsets = nullptr,
                           std::vector<size_t>* centralOffsets = nullptr)
{
    std::string zip;
    std::string central;
    std::vector<size_t> locals;
    std::vector<size_t> centrals;
    for (const ZipEntry& entry : entries)
    {
        std::string stored = entry.method == 8 ? Deflate(entry.data) : entry.data;
        uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                                   static_cast<uInt>(entry.data.size())));
        std::string local(30, '\0');
        Put32(local, 0, 0x04034B50);
        Put16(local, 4, 20);
        Put16(local, 8, entry.method);
        Put32(local, 14, crc);
        Put32(local, 18, static_cast<uint32_t>(stored.size()));
        Put32(local, 22, static_cast<uint32_t>(entry.data.size()));
        Put16(local, 26, static_cast<uint16_t>(entry.name.size()));
        locals.push_back(zip.size());
        std::string header(46, '\0');
        Put32(header, 0, 0x02014B50);
        Put16(header, 4, 20);
        Put16(header, 6, 20);
        Put16(header, 10, entry.method);
        Put32(header, 16, crc);
        Put32(header, 20, static_cast<uint32_t>(stored.size()));
        Put32(header, 24, static_cast<uint32_t>(entry.data.size()));
        Put16(header, 28, static_cast<uint16_t>(entry.name.size()));
        Put32(header, 42, static_cast<uint32_t>(zip.size()));
        zip += local + entry.name + stored;
        centrals.push_back(central.size());
        central += header + entry.name;
    }
    size_t centralStart = zip.size();
    for (size_t& offset : centrals)
        offset += centralStart;
    std::string end(22, '\0');
    Put32(end, 0, 0x06054B50);
    Put16(end, 8, static_cast<uint16_t>(entries.size()));
    Put16(end, 10, static_cast<uint16_t>(entries.size()));
    Put32(end, 12, static_cast<uint32_t>(central.size()));
    Put32(end, 16, static_cast<uint32_t>(centralStart));
    if (localOffsets != nullptr)
        *localOffsets = locals;
    if (centralOffsets != nullptr)
        *centralOffsets = centrals;
    return zip + central + end;
}

// A text input stream that asks the file for every transfer, keeping nothing read ahead: what the
// buffered file streams must look like from outside.
class UnbufferedTextStream : public hrTextInputStream
{
public:
    explicit UnbufferedTextStream(const char* name)
    {
        if (!m_file.Open(name, "r"))
            SetGood(false);
    }

    void SerialiseData(void* data, int bytes) override
    {
        if (m_file.Read(data, bytes, 1) != 1)
            SetGood(false);
    }
    hrStream& Seek(int position) override
    {
        if (!m_file.Seek(position, hrSeekType_Start))
            SetGood(false);
        return *this;
    }
    int Tell() const override { return m_file.Tell(); }
    bool Eof() const override { return m_file.Eof(); }

private:
    hrFile m_file;
};

// Records the progress callback's calls, every `every` bytes counted, into a trace while it lives;
// the count starts again from zero.
class ProgressTrace
{
public:
    ProgressTrace(std::vector<std::string>& trace, int every)
    {
        s_trace = &trace;
        hrByteCountReset();
        hrByteCountSetCallback(&Record, every);
    }
    ~ProgressTrace()
    {
        hrByteCountSetCallback(nullptr, 1);
        s_trace = nullptr;
    }

    // A step's line: what it read, then the stream's good flag, position, end and the byte count.
    static std::string Step(int op, const std::string& value, bool good, int at, bool end)
    {
        return std::to_string(op) + ": " + value + " good " + std::to_string(good) + " at " +
               std::to_string(at) + " end " + std::to_string(end) + " counted " + std::to_string(bytesread);
    }

private:
    static void Record(int bytes) { s_trace->push_back("callback " + std::to_string(bytes)); }

    static inline std::vector<std::string>* s_trace = nullptr;
};

// Fails at the first line where two traces part, showing both lines.
inline void ExpectSameTrace(const std::vector<std::string>& got, const std::vector<std::string>& expected)
{
    size_t same = 0;
    while (same < got.size() && same < expected.size() && got[same] == expected[same])
        ++same;
    EXPECT_EQ(same, expected.size()) << (same < got.size() ? got[same] : "(end)") << " where the file gives "
                                     << (same < expected.size() ? expected[same] : "(end)");
    EXPECT_EQ(got.size(), expected.size());
}

// Text of the tokens given and random decimals, split by runs of whitespace and line ends
// (lineEnd), longer than three stream buffers so that tokens and indents cross buffer ends.
inline std::string TokenText(const std::vector<std::string>& tokens, const std::string& lineEnd,
                             unsigned seed)
{
    static const char* const c_gaps[] = {" ", "\t", "  ", "\v", "\f", "\t\t", " \t"};
    std::string text;
    uint32_t state = seed;
    auto next = [&state](uint32_t range)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    for (size_t i = 0; text.size() < 14000; ++i)
    {
        if (i < tokens.size() * 2)
            text += tokens[i % tokens.size()];
        else
        {
            // A decimal of 1 to 18 digits, a point anywhere or none, sometimes negative.
            std::string number = next(4) == 0 ? "-" : "";
            uint32_t digits = 1 + next(18);
            uint32_t point = next(digits + 2);
            for (uint32_t d = 0; d < digits; ++d)
            {
                if (d == point)
                    number += '.';
                number += static_cast<char>('0' + next(10));
            }
            text += number;
        }
        uint32_t gap = next(10);
        text += gap < 7 ? c_gaps[gap] : lineEnd + std::string(gap - 7, '\t');
    }
    return text;
}

// Captures the debug output (refusal messages, trace) while it lives.
struct DebugCapture
{
    std::string text;
    static void Hook(const char* text, size_t length, void* context)
    {
        static_cast<DebugCapture*>(context)->text.append(text, length);
    }
    DebugCapture() { host::SetDebugHook(&Hook, this); }
    ~DebugCapture() { host::SetDebugHook(nullptr, nullptr); }
};

// In a death test: the fatal report goes to stderr, where the matcher looks.
inline void FatalToStderr()
{
    hostSettings settings = hostSettings::Current();
    settings.trace = hostTraceTarget::Stderr;
    hostSettings::Set(settings);
}

// The trace on standard output, where a test captures it, whatever an earlier test left set (a folder
// fixture puts the setting back afterwards).
inline void TraceToStdout()
{
    hostSettings settings = hostSettings::Current();
    settings.trace = hostTraceTarget::Stdout;
    hostSettings::Set(settings);
}

// A temporary folder holding "disc/" (ORV_DISC_DIR) and "host/" (ORV_HOST_DIR); the run reads the
// host unless a test switches to final media. Everything global is put back afterwards.
class Folder : public testing::Test
{
protected:
    void SetUp() override
    {
        // Death-test children inherit the parent's folder through the environment and make theirs
        // inside it, so the parent removes what they leave behind.
        const char* inherited = std::getenv(c_baseVariable);
        std::string base = inherited != nullptr ? inherited : "";
        if (base.empty())
        {
            char folder[] = "/tmp/orv-files-XXXXXX";
            ASSERT_NE(mkdtemp(folder), nullptr);
            m_base = folder;
            base = folder;
            setenv(c_baseVariable, folder, 1);
        }
        std::string pattern = base + "/t-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_top = pattern;
        fs::create_directories(m_top / "disc");
        fs::create_directories(m_top / "host");
        m_saved = hostSettings::Current();
        hostSettings settings = m_saved;
        settings.hasDisc = true;
        std::snprintf(settings.discDir, sizeof(settings.discDir), "%s/disc", m_top.c_str());
        std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s/host", m_top.c_str());
        hostSettings::Set(settings);
        cdDrive::Reset();
        iopFile::Reset();
        iopProcessor::Reset();
        m_savedFinalMedia = g_kswUseFinalMedia;
        g_kswUseFinalMedia = false;
        hrByteCountSetCallback(nullptr, 1);
        hrByteCountReset();
    }

    void TearDown() override
    {
        while (hrDirectory::Depth() > 1)
            hrDirectory::Pop();
        hrDirectory::SetRoot("");
        hrZipFileDirectory::GetInstance()->UseCurrentPath(false);
        kswSetDamageIsFatal(true);
        g_kswCheckFinalMediaFilenames = false;
        g_kswUseFinalMedia = m_savedFinalMedia;
        hrByteCountSetCallback(nullptr, 1);
        cdDrive::Reset();
        iopFile::Reset();
        iopProcessor::Reset();
        hostSettings::Set(m_saved);
        fs::remove_all(m_top);
        if (!m_base.empty())
        {
            fs::remove_all(m_base);
            unsetenv(c_baseVariable);
        }
    }

    // Writes a file under the folder (paths relative to it: "disc/DATA/A.BIN", "host/data/a.bin").
    void Write(const std::string& path, const std::string& bytes)
    {
        fs::path full = m_top / path;
        fs::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
    }

    // Reads a whole open file in pieces of the given size.
    static std::string ReadAll(hrFile& file, int piece = 4096)
    {
        std::string all;
        std::string buffer(static_cast<size_t>(piece), '\0');
        for (;;)
        {
            int got = file.Read(buffer.data(), 1, piece);
            all.append(buffer.data(), static_cast<size_t>(got));
            if (got < piece)
                return all;
        }
    }

    static constexpr const char* c_baseVariable = "ORV_FILES_TEST_FOLDER";

    fs::path m_base;
    fs::path m_top;
    hostSettings m_saved;
    bool m_savedFinalMedia = true;
};

} // namespace hrTest
