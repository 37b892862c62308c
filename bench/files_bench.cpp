// Reading every entry of a 4 MiB zip archive through the file library, against zlib's raw inflate
// (with the CRC-32 every zip reader checks) of the same entries held in memory; and a text data file
// read through the serialiser, against strtof over the same text.

#include "files/HR_File.h"
#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "files/HR_ZipArchive.h"

#include "support/KSW_Platform.h"

#include "platform/HOST_Settings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{

constexpr int c_entries = 16;
constexpr size_t c_entryBytes = 256 * 1024;

struct Entry
{
    std::string name;
    std::string data;
    std::string deflated;
    uint32_t crc;
};

void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// Text with runs of noise: deflates to about a third.
std::string EntryData(unsigned seed)
{
    static const char* const c_words[] = {"orv ",    "level ", "sector ", "archive ",
                                          "entry\n", "ring ",  "disc "};
    std::string data;
    uint32_t state = seed * 2654435761u + 7;
    while (data.size() < c_entryBytes)
    {
        state = state * 1664525u + 1013904223u;
        if ((state >> 28) < 5)
            data += static_cast<char>(state >> 8);
        else
            data += c_words[(state >> 16) % 7];
    }
    data.resize(c_entryBytes);
    return data;
}

std::string Deflate(const std::string& data)
{
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The archive in a temporary host folder, written once for the whole run.
class Archive
{
public:
    Archive()
    {
        char pattern[] = "/tmp/orv-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        m_folder = pattern;
        std::string zip;
        std::string central;
        for (int i = 0; i < c_entries; ++i)
        {
            Entry entry;
            entry.name = "data/entry" + std::to_string(i) + ".bin";
            entry.data = EntryData(static_cast<unsigned>(i));
            entry.deflated = Deflate(entry.data);
            entry.crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                                    static_cast<uInt>(entry.data.size())));
            std::string fields;
            Put(fields, 8, 2);
            Put(fields, 0, 4);
            Put(fields, entry.crc, 4);
            Put(fields, static_cast<uint32_t>(entry.deflated.size()), 4);
            Put(fields, static_cast<uint32_t>(entry.data.size()), 4);
            Put(fields, static_cast<uint32_t>(entry.name.size()), 2);
            Put(fields, 0, 2);
            std::string local;
            Put(local, 0x04034B50, 4);
            Put(local, 20, 2);
            Put(local, 0, 2);
            std::string header;
            Put(header, 0x02014B50, 4);
            Put(header, 20, 2);
            Put(header, 20, 2);
            Put(header, 0, 2);
            header += fields;
            header.append(2 + 2 + 2 + 4, '\0'); // comment length, disk, attributes
            Put(header, static_cast<uint32_t>(zip.size()), 4);
            zip += local + fields + entry.name + entry.deflated;
            central += header + entry.name;
            m_bytes += entry.data.size();
            m_entries.push_back(std::move(entry));
        }
        std::string end;
        Put(end, 0x06054B50, 4);
        Put(end, 0, 4);
        Put(end, c_entries, 2);
        Put(end, c_entries, 2);
        Put(end, static_cast<uint32_t>(central.size()), 4);
        Put(end, static_cast<uint32_t>(zip.size()), 4);
        Put(end, 0, 2);
        std::ofstream(m_folder + "/bench.zip", std::ios::binary) << zip << central << end;

        host::Settings settings = host::Settings::Current();
        std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s", m_folder.c_str());
        host::Settings::Set(settings);
        g_kswUseFinalMedia = false;
    }

    ~Archive() { std::filesystem::remove_all(m_folder); }

    const std::vector<Entry>& Entries() const { return m_entries; }
    size_t Bytes() const { return m_bytes; }
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    std::vector<Entry> m_entries;
    size_t m_bytes = 0;
};

Archive& TheArchive()
{
    static Archive s_archive;
    return s_archive;
}

void BM_ZipRead(benchmark::State& state)
{
    Archive& fixture = TheArchive();
    hrZipArchive archive("bench.zip", "");
    if (!archive.IsArchiveOpen())
    {
        state.SkipWithError("archive did not open");
        return;
    }
    std::vector<char> buffer(c_entryBytes);
    for (auto _ : state)
    {
        for (const Entry& entry : fixture.Entries())
        {
            hrFile file(entry.name.c_str(), "rb");
            if (file.Read(buffer.data(), 1, static_cast<int>(buffer.size())) !=
                static_cast<int>(entry.data.size()))
                state.SkipWithError("short read");
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.Bytes()));
}
BENCHMARK(BM_ZipRead)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state)
{
    Archive& fixture = TheArchive();
    std::vector<Bytef> buffer(c_entryBytes);
    for (auto _ : state)
    {
        for (const Entry& entry : fixture.Entries())
        {
            z_stream stream{};
            inflateInit2(&stream, -MAX_WBITS);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entry.deflated.data()));
            stream.avail_in = static_cast<uInt>(entry.deflated.size());
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            if (inflate(&stream, Z_FINISH) != Z_STREAM_END ||
                crc32(0, buffer.data(), static_cast<uInt>(stream.total_out)) != entry.crc)
                state.SkipWithError("inflate failed");
            inflateEnd(&stream);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.Bytes()));
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

// A text data file of labelled floats read through the serialiser (byte by byte, as level files
// are), against strtof over the same text in memory.
constexpr int c_textLines = 20000;

const std::string& TextFile()
{
    static std::string s_text = []
    {
        std::string text = "~Bench\n{\n";
        for (int i = 0; i < c_textLines; ++i)
            text += "\tValue           " + std::to_string(i) + ".25\n";
        text += "}\n";
        std::ofstream(TheArchive().Folder() + "/bench.txt", std::ios::binary) << text;
        return text;
    }();
    return s_text;
}

void BM_SerialiserTextRead(benchmark::State& state)
{
    const std::string& text = TextFile();
    for (auto _ : state)
    {
        hrTextFileInputStream stream("bench.txt");
        hrSerialiser s(&stream);
        float sum = 0;
        s.BeginBlock("Bench");
        for (int i = 0; i < c_textLines; ++i)
        {
            float value = 0;
            s.TextLabel("Value").Serialise(value).TextNewLine();
            sum += value;
        }
        s.EndBlock();
        if (!s.Good())
            state.SkipWithError("bad stream");
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SerialiserTextRead)->Unit(benchmark::kMillisecond);

void BM_StrtofParse(benchmark::State& state)
{
    const std::string& text = TextFile();
    for (auto _ : state)
    {
        float sum = 0;
        const char* at = std::strchr(text.c_str(), '{') + 1;
        for (int i = 0; i < c_textLines; ++i)
        {
            char* end = nullptr;
            sum += std::strtof(at + 1 + 16, &end); // tab, label and fill
            at = end + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StrtofParse)->Unit(benchmark::kMillisecond);

} // namespace
