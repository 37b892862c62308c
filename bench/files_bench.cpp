// library: orv_files
// Reading every entry of a 4 MiB zip archive through the file library, against zlib's raw inflate
// (with the CRC-32 every zip reader checks) of the same entries held in memory; opening an archive
// of 65,535 entries, against reading its central directory alone; a text data file
// read through the serialiser, against strtof over the same text; and an object database of 10,000
// instances loaded from its text and its binary file, against a plain read of the same file that
// converts every number (text) or sums it as 32-bit words (binary).

#include "bench/BENCH_HostFolder.h"

#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"
#include "files/HR_File.h"
#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "files/HR_ZipArchive.h"

#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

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

// Each benchmark of the file library is paired with one that does the least work the same data
// calls for, both reporting the same bytes or items so that their rates compare directly. The data
// is built by function-local statics on first use: TheArchive owns the temporary folder, and the
// other fixtures write their files into it. A benchmark therefore asks for its fixture before it
// opens a file by its bare name, and before its timed loop, so that the building is never timed.
constexpr int c_entries = 16;
constexpr size_t c_entryBytes = 256 * 1024;

struct Entry
{
    std::string name;
    std::string data;
    // Raw deflate data with no zlib header, used both as the archive's content and as the input of
    // BM_ZlibInflate.
    std::string deflated;
    // Taken over the uncompressed data, as the zip format asks.
    uint32_t crc;
};

// Text with runs of noise: deflates to about a third.
std::string EntryData(unsigned seed)
{
    static const char* const c_words[] = {"orv ",    "level ", "sector ", "archive ",
                                          "entry\n", "ring ",  "disc "};
    std::string data;
    // The multiplier spreads neighbouring seeds far apart, so the 16 entries hold different text.
    uint32_t state = seed * 2654435761u + 7;
    while (data.size() < c_entryBytes)
    {
        state = state * 1664525u + 1013904223u;
        // The top four bits decide: 5 of 16 values add one noise byte, the other 11 add a whole
        // word. Both take their content from other bits of the same state.
        if ((state >> 28) < 5)
            data += static_cast<char>(state >> 8);
        else
            data += c_words[(state >> 16) % 7];
    }
    // The last word may run up to seven bytes past the end, so the text is cut to the exact size
    // the read buffers are made for.
    data.resize(c_entryBytes);
    return data;
}

// The archive in a temporary host folder, written once for the whole run.
class Archive
{
public:
    Archive() : m_folder("files")
    {
        benchZipWriter writer;
        for (int i = 0; i < c_entries; ++i)
        {
            Entry entry;
            entry.name = "data/entry" + std::to_string(i) + ".bin";
            entry.data = EntryData(static_cast<unsigned>(i));
            entry.deflated = benchDeflate(entry.data);
            entry.crc = benchCrc(entry.data);
            // Method 8 is deflate in the zip format. The sizes differ here, so the uncompressed
            // one is passed separately.
            writer.Add(entry.name, entry.deflated, 8, entry.crc, entry.data.size());
            m_bytes += entry.data.size();
            // The entry is moved away last, since the lines above still read its name, data and
            // size.
            m_entries.push_back(std::move(entry));
        }
        writer.WriteTo(m_folder.Path() + "/bench.zip");
    }

    const std::vector<Entry>& Entries() const { return m_entries; }
    size_t Bytes() const { return m_bytes; }
    const std::string& Folder() const { return m_folder.Path(); }

private:
    // Held as a member so that the folder lasts as long as the fixture, which is static and lives
    // to the end of the process.
    benchHostFolder m_folder;
    std::vector<Entry> m_entries;
    size_t m_bytes = 0;
};

// The first caller pays for compressing and writing the archive; later calls return the same
// object.
Archive& TheArchive()
{
    static Archive s_archive;
    return s_archive;
}

void BM_ZipRead(benchmark::State& state)
{
    // This has to come before the archive is opened, as the first call is what writes bench.zip.
    Archive& fixture = TheArchive();
    // Opened once, outside the timing, and kept open for the whole loop, because the entries are
    // then read as ordinary files by name.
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
            // With an item size of 1 the result is a count of bytes, so it can be checked against
            // the entry's uncompressed size.
            if (file.Read(buffer.data(), 1, static_cast<int>(buffer.size())) !=
                static_cast<int>(entry.data.size()))
                state.SkipWithError("short read");
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    // Counts uncompressed bytes, as BM_ZlibInflate does, so the two rates compare directly.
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
            // Negative window bits tell zlib to expect raw deflate data, without the header and
            // checksum of a zlib stream. With the positive value these entries would be refused.
            inflateInit2(&stream, -MAX_WBITS);
            // The cast only satisfies zlib's non-const field; inflate does not write to its input.
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entry.deflated.data()));
            stream.avail_in = static_cast<uInt>(entry.deflated.size());
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            // The buffer holds a whole entry, so a single call with Z_FINISH must reach the end of
            // the stream; any other result is a failure. The CRC is checked after that, over the
            // bytes actually produced.
            if (inflate(&stream, Z_FINISH) != Z_STREAM_END ||
                crc32(0, buffer.data(), static_cast<uInt>(stream.total_out)) != entry.crc)
                state.SkipWithError("inflate failed");
            // The state is set up and freed for each entry, inside the timing.
            inflateEnd(&stream);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.Bytes()));
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

// An archive of 65,535 small stored entries in one folder, opened through the file library (its
// entries registered in the zip file directory), against reading its central directory alone:
// every header and name read through the same file, as a reader of the directory must.
constexpr int c_manyEntries = 65535;

struct ManyEntries
{
    uint32_t centralOffset = 0;
    uint32_t centralBytes = 0;
};

const ManyEntries& ManyEntryArchive()
{
    // The lambda runs once, on the first call, and writes the file as a side effect.
    static ManyEntries s_many = []
    {
        ManyEntries many;
        benchZipWriter writer;
        for (int i = 0; i < c_manyEntries; ++i)
        {
            const std::string data = std::to_string(i);
            // Method 0 means stored, so the same bytes serve as the content and as the source of
            // the CRC and the size.
            writer.Add("many/entry" + std::to_string(i) + ".txt", data, 0, benchCrc(data), data.size());
        }
        // The central directory follows the local entries, so its offset is the size of what the
        // writer holds before WriteTo puts the archive together.
        many.centralOffset = static_cast<uint32_t>(writer.zip.size());
        many.centralBytes = static_cast<uint32_t>(writer.central.size());
        writer.WriteTo(TheArchive().Folder() + "/many.zip");
        return many;
    }();
    return s_many;
}

void BM_ZipOpenManyEntries(benchmark::State& state)
{
    // Called only for its effect: many.zip must exist before the first open.
    ManyEntryArchive();
    for (auto _ : state)
    {
        // On the heap so that the delete can be placed inside the paused stretch; a local would be
        // closed at the end of the scope, with the clock running.
        auto* archive = new hrZipArchive("many.zip", "");
        if (!archive->IsArchiveOpen())
            state.SkipWithError("archive did not open");
        // Closing is not part of opening.
        state.PauseTiming();
        delete archive;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * c_manyEntries);
}
BENCHMARK(BM_ZipOpenManyEntries)->Unit(benchmark::kMillisecond);

void BM_ZipReadCentralDirectory(benchmark::State& state)
{
    const ManyEntries& many = ManyEntryArchive();
    for (auto _ : state)
    {
        // Opened again on each pass, inside the timing, because opening the file is part of what
        // BM_ZipOpenManyEntries times as well.
        hrFile file("many.zip", "rb");
        file.Seek(static_cast<int>(many.centralOffset), hrSeekType_Start);
        uint32_t names = 0;
        for (int i = 0; i < c_manyEntries; ++i)
        {
            // The fixed part of a central directory header is 46 bytes; the name, the extra field
            // and the comment follow it.
            uint8_t header[46];
            char name[256];
            // The header is read as one item of 46 bytes, so success is 1 and not the byte count.
            if (file.Read(header, sizeof(header), 1) != 1)
                state.SkipWithError("short read");
            // Zip numbers are little-endian, low byte first. The name many/entry12345.txt has
            // bytes 19 and 0 here, giving 19.
            const int length = header[28] | header[29] << 8;
            const int skip = (header[30] | header[31] << 8) + (header[32] | header[33] << 8);
            // The length is checked before the read, so a longer name never reaches the 256-byte
            // buffer.
            if (length > 255 || file.Read(name, length, 1) != 1)
                state.SkipWithError("bad name");
            // Steps over the extra field and the comment; without it the next header would be read
            // from the wrong place whenever either is present.
            file.Seek(skip, hrSeekType_Current);
            // Using one byte of each name gives the loop a result that depends on the reads.
            names += static_cast<uint8_t>(name[0]);
        }
        benchmark::DoNotOptimize(names);
    }
    state.SetItemsProcessed(state.iterations() * c_manyEntries);
}
BENCHMARK(BM_ZipReadCentralDirectory)->Unit(benchmark::kMillisecond);

// A text data file of labelled floats read through the serialiser (byte by byte, as level files
// are), against strtof over the same text in memory.
constexpr int c_textLines = 20000;

const std::string& TextFile()
{
    static std::string s_text = []
    {
        // The layout is shared with both readers: the block name is what BeginBlock asks for, and
        // the label padded to 16 characters is what BM_StrtofParse steps over.
        std::string text = "~Bench\n{\n";
        for (int i = 0; i < c_textLines; ++i)
            text += "\tValue           " + std::to_string(i) + ".25\n";
        text += "}\n";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any benchmark opens it.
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
        // Opened within the timing. The stream is declared before the serialiser that uses it, so
        // it is destroyed after it.
        hrTextFileInputStream stream("bench.txt");
        hrSerialiser s(&stream);
        float sum = 0;
        s.BeginBlock("Bench");
        for (int i = 0; i < c_textLines; ++i)
        {
            float value = 0;
            // The calls follow the line exactly: label, number, end of line. Reading and writing
            // share Serialise, which here fills in the value.
            s.TextLabel("Value").Serialise(value).TextNewLine();
            sum += value;
        }
        s.EndBlock();
        // Checked once after the whole block, so an error in any line shows up here and not per
        // value.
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
        // Points at the newline after the brace, one character before the first line, whereas
        // later passes start on the tab itself.
        const char* at = std::strchr(text.c_str(), '{') + 1;
        for (int i = 0; i < c_textLines; ++i)
        {
            char* end = nullptr;
            // On the first pass this lands on the last space of the fill, which strtof skips; on
            // later passes it lands on the first digit.
            sum += std::strtof(at + 1 + 16, &end); // tab, label and fill
            // The number ends at the newline, so one more character reaches the tab of the next
            // line.
            at = end + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StrtofParse)->Unit(benchmark::kMillisecond);

// An object database of 10,000 instances of a type with eight stored fields on a base with four,
// about half of them not default, written as "bench.tdb" and "bench.bdb" with their dictionaries.
constexpr int c_instances = 10000;

// The order of the fields is a contract: the instance lines, the FileDictionary block and the
// label lists in Database all repeat it, Placed's four before Prop's eight.
const char c_benchDictionary[] = "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
                                 "\t~Placed\n\t{\n"
                                 "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                                 "\t\tQuaternion \"False\" \"Rotation\" 1 0 0 0 \"\"\n"
                                 "\t\tFloat \"False\" \"Scale\" 1 \"\"\n"
                                 "\t\tInteger \"False\" \"Health\" 100 \"\"\n"
                                 "\t}\n"
                                 "\t~Prop\n\t{\n\t\t:Placed\n"
                                 "\t\tEnum \"False\" \"Mode\" \"Idle\" \"[Idle,Patrol,Guard]\"\n"
                                 "\t\tString \"False\" \"Name\" \"prop\" \"\"\n"
                                 "\t\tLink \"False\" \"Target\" \"\"\n"
                                 "\t\tFloatArray \"False\" \"Weights\" 0 \"\"\n"
                                 "\t\tBool \"False\" \"Active\" true \"\"\n"
                                 "\t\tFloat \"False\" \"Speed\" 1.5 \"\"\n"
                                 "\t\tFlag \"False\" \"Sides\" \"\" \"[Left,Right]\"\n"
                                 "\t\tVectorArray \"False\" \"Path\" 0 \"\"\n"
                                 "\t}\n}\n";

// Writes the text files first, loads them through the library, and writes the binary files from
// the loaded objects, so both databases hold the same instances.
class Database
{
public:
    Database()
    {
        const std::string folder = TheArchive().Folder() + "/";
        // Written before the database is opened, because bench.tdb names it under IncludedFiles.
        std::ofstream(folder + "bench.tmd", std::ios::binary) << c_benchDictionary;
        std::string text =
            "3505\n~IncludedFiles\n{\n\t\"bench.tmd\"\n}\n~FileDictionary\n{\n"
            "\t~Placed\n\t{\n\t\t\"Position\"\n\t\t\"Rotation\"\n\t\t\"Scale\"\n\t\t\"Health\"\n\t}\n"
            "\t~Prop\n\t{\n\t\t\":Placed\"\n\t\t\"Mode\"\n\t\t\"Name\"\n\t\t\"Target\"\n\t\t\"Weights\"\n"
            "\t\t\"Active\"\n\t\t\"Speed\"\n\t\t\"Sides\"\n\t\t\"Path\"\n\t}\n}\n~Instances\n{\n";
        // Ids start at 1. Each instance has twelve field lines: six are NotDefault in every
        // instance, and the rest alternate by the remainder of i, so that neighbouring instances
        // differ in which fields they store.
        for (int i = 1; i <= c_instances; ++i)
        {
            const std::string n = std::to_string(i);
            text += "\t~Prop\n\t{\n\t\tObjectId:       " + n + "\n";
            text += "\t\tNotDefault " + n + ".5 " + std::to_string(i % 97) + " 2.25\n";
            text += i % 3 == 0 ? "\t\tNotDefault 0.7071 0 0 0.7071\n" : "\t\tDefault\n";
            text += i % 5 == 0 ? "\t\tNotDefault 2\n" : "\t\tDefault\n";
            // Gives 50 to 99, so the value never equals the default of 100.
            text += "\t\tNotDefault " + std::to_string(50 + i % 50) + "\n";
            text += "\t\tNotDefault " + std::to_string(i % 3) + "\n";
            text += "\t\tNotDefault \"prop" + n + "\"\n";
            // Each instance links to the next and the last back to the first: 1 to 2, 10000 to 1.
            // All but one link therefore name an instance that comes later in the file.
            text += "\t\tNotDefault " + std::to_string(i % c_instances + 1) + "\n";
            // Arrays are written with their count first: 3 and then three numbers here, and for
            // Path below 2 and then six numbers, three to a vector.
            text += i % 2 == 0 ? "\t\tNotDefault 3 0.25 0.5 0.75\n" : "\t\tDefault\n";
            text += i % 4 == 0 ? "\t\tNotDefault false\n" : "\t\tDefault\n";
            text += "\t\tNotDefault " + std::to_string(i % 7) + ".125\n";
            text += i % 6 == 0 ? "\t\tNotDefault 3\n" : "\t\tDefault\n";
            text += i % 8 == 0 ? "\t\tNotDefault 2 1 2 3 4 5 6\n" : "\t\tDefault\n";
            text += "\t}\n";
        }
        text += "}\n";
        std::ofstream(folder + "bench.tdb", std::ios::binary) << text;
        m_textBytes = text.size();

        // The binary files through the fields' own write paths, from the text files as loaded.
        dkDatabase database;
        // Loading the text also brings in its dictionary, which the GetObject calls below depend
        // on. There is no benchmark state to report to here, so a failure ends the process.
        if (!database.Open("bench.tdb", false, true))
            std::abort();
        // The base comes first, the same order as in the text dictionary, where Prop refers back
        // to Placed.
        std::vector<dkObject*> templates = {dkDictionaryManager::GetObject("Placed"),
                                            dkDictionaryManager::GetObject("Prop")};
        std::string dictionary = WriteBinary(
            [&](hrSerialiser& s)
            {
                // A variable and not the constant itself, because the same Serialise call fills in
                // its argument when reading.
                unsigned int version = dkDictionary::c_version;
                s.Serialise(version).BeginBlock("IncludedFiles").EndBlock().BeginBlock("Dictionary");
                for (dkObject* object : templates)
                    object->SerialiseDictionaryData(s, nullptr);
                s.EndBlock();
            });
        std::ofstream(folder + "bench.bmd", std::ios::binary) << dictionary;
        dkDatabase::FileDictionaryObject placed;
        placed.labels = {"Position", "Rotation", "Scale", "Health"};
        dkDatabase::FileDictionaryObject prop;
        prop.labels = {"Mode", "Name", "Target", "Weights", "Active", "Speed", "Sides", "Path"};
        // Points at a local, so placed must outlive every use of prop, including the writing of
        // the instances below.
        prop.base = &placed;
        std::string binary = WriteBinary(
            [&](hrSerialiser& s)
            {
                unsigned int version = dkDatabase::c_version;
                // The binary database includes the binary dictionary, so loading it doesn't touch
                // the text one.
                kswString include = "bench.bmd";
                s.Serialise(version).BeginBlock("IncludedFiles").StringData(include).EndBlock();
                s.BeginBlock("FileDictionary");
                for (auto [name, entry] : {std::pair{"Placed", &placed}, std::pair{"Prop", &prop}})
                {
                    s.BeginBlock(name);
                    if (entry->base != nullptr)
                    {
                        // The leading colon marks a base type, as in the text form of the same
                        // block, and it goes before the type's own labels.
                        kswString base = ":Placed";
                        s.StringData(base);
                    }
                    for (kswString& label : entry->labels)
                        s.StringData(label);
                    s.EndBlock();
                }
                s.EndBlock().BeginBlock("Instances");
                // Every instance is a Prop, so the one layout describes them all.
                for (dkObject* object = database.GetFirstObject(); object != nullptr;
                     object = database.GetNextObject())
                    object->SerialiseDatabaseData(s, &prop, true, false);
                s.EndBlock();
            });
        std::ofstream(folder + "bench.bdb", std::ios::binary) << binary;
        m_binaryBytes = binary.size();
        // Done after the last use of the templates. LoadDatabase expects to start with no
        // dictionary loaded, and would otherwise find these on its first pass.
        dkDictionaryManager::RemoveAllDictionaries();
    }

    size_t TextBytes() const { return m_textBytes; }
    size_t BinaryBytes() const { return m_binaryBytes; }

private:
    template <typename Body>
    static std::string WriteBinary(Body body)
    {
        // 16 MiB of room. The stream gets a fixed address and size, so the string must not be
        // resized until the writing is over.
        std::string buffer(16 << 20, '\0');
        hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
        {
            hrSerialiser s(&stream);
            body(s);
            if (!s.Good())
                std::abort();
        }
        // Cuts the buffer to the bytes written, after the serialiser's scope has ended; otherwise
        // the file would carry the unused zeros.
        buffer.resize(static_cast<size_t>(stream.Tell()));
        return buffer;
    }

    size_t m_textBytes = 0;
    size_t m_binaryBytes = 0;
};

// Built on first use, which writes all four bench files; the benchmarks below reach it by asking
// for a byte count.
Database& TheDatabase()
{
    static Database s_database;
    return s_database;
}

// Times a load from nothing: the dictionary is removed after each pass, so each pass reads it
// again. The caller's byte count is evaluated before the call, so the files exist by the time the
// loop starts.
void LoadDatabase(benchmark::State& state, const char* name, size_t bytes)
{
    uint64_t blocks = 0;
    for (auto _ : state)
    {
        // Sampled before the new, so the database object's own request is counted too.
        const uint64_t before = kswMemoryAllocator::GetRequestCount();
        dkDatabase* database = new dkDatabase;
        if (!database->Open(name, false, true) || database->GetObjectCount() != c_instances)
            state.SkipWithError("database did not load");
        state.PauseTiming();
        // Overwritten on each pass, so the counter reports the last load and not a sum. With
        // 120,000 requests it would show 12 per instance.
        blocks = kswMemoryAllocator::GetRequestCount() - before;
        // The objects go before the dictionaries that describe them, and both go while the clock
        // is stopped.
        delete database;
        dkDictionaryManager::RemoveAllDictionaries();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_instances);
    state.counters["heapBlocks/instance"] = static_cast<double>(blocks) / c_instances;
}

// The whole file in memory through stdio.
std::string ReadWhole(const std::string& path)
{
    std::string data;
    FILE* file = std::fopen(path.c_str(), "rb");
    // A file that can't be opened gives an empty string, the same as an empty file.
    if (file == nullptr)
        return data;
    char piece[65536];
    size_t got = 0;
    // A short last piece is appended with its real length; the loop ends when a read returns
    // nothing, at the end of the file or on an error.
    while ((got = std::fread(piece, 1, sizeof(piece), file)) > 0)
        data.append(piece, got);
    std::fclose(file);
    return data;
}

void BM_DatabaseTextLoad(benchmark::State& state)
{
    LoadDatabase(state, "bench.tdb", TheDatabase().TextBytes());
}
BENCHMARK(BM_DatabaseTextLoad)->Unit(benchmark::kMillisecond);

// Reference: the text read whole and every token that starts like a number converted with strtof.
void BM_DatabaseTextStrtof(benchmark::State& state)
{
    const std::string path = TheArchive().Folder() + "/bench.tdb";
    // Besides giving the size, this call makes sure that the file exists before the loop reads it.
    size_t bytes = TheDatabase().TextBytes();
    for (auto _ : state)
    {
        // The file is read inside the timing, as it is for the loader this is compared with.
        std::string text = ReadWhole(path);
        float sum = 0;
        const char* at = text.c_str();
        const char* end = at + text.size();
        while (at < end)
        {
            // Any digit starts a number, also inside a word: "prop12" is stepped over letter by
            // letter and then adds 12.
            if ((*at >= '0' && *at <= '9') || *at == '-')
            {
                char* next = nullptr;
                sum += std::strtof(at, &next);
                // If strtof takes nothing, as for a minus sign alone, the scan still moves one
                // character, so it can't stall.
                at = next > at ? next : at + 1;
            }
            else
                ++at;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_instances);
}
BENCHMARK(BM_DatabaseTextStrtof)->Unit(benchmark::kMillisecond);

void BM_DatabaseBinaryLoad(benchmark::State& state)
{
    LoadDatabase(state, "bench.bdb", TheDatabase().BinaryBytes());
}
BENCHMARK(BM_DatabaseBinaryLoad)->Unit(benchmark::kMillisecond);

// Reference: the binary file read whole and summed as 32-bit words, the least any decoder does.
void BM_DatabaseBinaryWords(benchmark::State& state)
{
    const std::string path = TheArchive().Folder() + "/bench.bdb";
    size_t bytes = TheDatabase().BinaryBytes();
    for (auto _ : state)
    {
        std::string data = ReadWhole(path);
        uint32_t sum = 0;
        // Adding to i rather than subtracting from the size keeps this right for an empty file.
        // One to three bytes left at the end are not summed: of 10 bytes, the words at 0 and 4 are
        // read.
        for (size_t i = 0; i + 4 <= data.size(); i += 4)
        {
            uint32_t word = 0;
            // Copied because the bytes are not promised to be aligned for a 32-bit read. The
            // unsigned sum may wrap, which is well defined.
            std::memcpy(&word, data.data() + i, 4);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_instances);
}
BENCHMARK(BM_DatabaseBinaryWords)->Unit(benchmark::kMillisecond);

} // namespace
