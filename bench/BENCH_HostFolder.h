#pragma once
// For benchmarks that read files: a temporary folder that stands for the development host (host0:)
// while it lives, and zip archives written in memory.

#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <zlib.h>

// "/tmp/orv-bench-<tag>-XXXXXX", made the host folder (final media off); removed with its files.
class benchHostFolder
{
public:
    explicit benchHostFolder(const char* tag)
    {
        std::string pattern = std::string("/tmp/orv-bench-") + tag + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_path = pattern;
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s", m_path.c_str());
        hostSettings::Set(settings);
        g_kswUseFinalMedia = false;
    }
    ~benchHostFolder() { std::filesystem::remove_all(m_path); }
    benchHostFolder(const benchHostFolder&) = delete;
    benchHostFolder& operator=(const benchHostFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Writes the bytes as the named file of the folder.
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_path + "/" + name, std::ios::binary) << bytes;
    }

private:
    std::string m_path;
};

// Little-endian bytes of the value.
inline void benchPut(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// Raw deflate (no zlib header), as zip entries hold it.
inline std::string benchDeflate(const std::string& data)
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

// A zip archive made in memory: local headers and data, then the central directory and its end.
struct benchZipWriter
{
    std::string zip;
    std::string central;
    uint16_t count = 0;

    // stored: the entry's bytes as stored (deflated for method 8); size and crc: of its data.
    void Add(const std::string& name, const std::string& stored, uint16_t method, uint32_t crc, size_t size)
    {
        std::string fields;
        benchPut(fields, method, 2);
        benchPut(fields, 0, 4);
        benchPut(fields, crc, 4);
        benchPut(fields, static_cast<uint32_t>(stored.size()), 4);
        benchPut(fields, static_cast<uint32_t>(size), 4);
        benchPut(fields, static_cast<uint32_t>(name.size()), 2);
        benchPut(fields, 0, 2);
        benchPut(central, 0x02014B50, 4);
        benchPut(central, 20, 2);
        benchPut(central, 20, 2);
        benchPut(central, 0, 2);
        central += fields;
        central.append(2 + 2 + 2 + 4, '\0'); // comment length, disk, attributes
        benchPut(central, static_cast<uint32_t>(zip.size()), 4);
        central += name;
        benchPut(zip, 0x04034B50, 4);
        benchPut(zip, 20, 2);
        benchPut(zip, 0, 2);
        zip += fields + name + stored;
        ++count;
    }

    // The whole archive.
    std::string Bytes() const
    {
        std::string end;
        benchPut(end, 0x06054B50, 4);
        benchPut(end, 0, 4);
        benchPut(end, count, 2);
        benchPut(end, count, 2);
        benchPut(end, static_cast<uint32_t>(central.size()), 4);
        benchPut(end, static_cast<uint32_t>(zip.size()), 4);
        benchPut(end, 0, 2);
        return zip + central + end;
    }
    void WriteTo(const std::string& path) const { std::ofstream(path, std::ios::binary) << Bytes(); }
};

// CRC-32 of the bytes, as zip headers hold it.
inline uint32_t benchCrc(const std::string& data)
{
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}
