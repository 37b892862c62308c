/*
 * Writes PNG and Targa pictures and reads PNGs into the caller's buffer. Reading goes in stages:
 * ReadWhole loads the file within a size limit, CheckChunks walks its framing and CRCs, and only
 * then does libpng decode it from memory; the stage that refuses a file sets the fault. Targa
 * output passes through a sink callback, and WriteTargaFile supplies a sink over a stdio file. No
 * state is kept between calls.
 */
#include "platform/host/HOST_Image.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

// RGBA words reach libpng as bytes and Targa words go out unconverted; both byte orders are right
// only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "picture words are stored little-endian");

namespace host
{

bool WritePng(const char* path, int width, int height, const uint32_t* rgba)
{
    if (width <= 0 || height <= 0)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Captures and test pictures are read back, not shipped: written for speed (no row filters, light
    // compression), a program run's captures cost a fifth of what they did, in files half as large again.
    image.flags = PNG_IMAGE_FLAG_FAST;
    // The stride, width * 4, counts components, which here are single bytes; the 0 before the
    // pixels asks for no conversion to 8 bits, since they are 8-bit already.
    bool written = png_image_write_to_file(&image, path, 0, rgba, width * 4, nullptr) != 0;
    png_image_free(&image);
    return written;
}

namespace
{

uint32_t BigEndian32(const uint8_t* p)
{
    // Bytes 00 00 01 02 give 258. Each shifted byte is widened first, so a top byte of 0x80 or
    // more does not overflow a signed int.
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The whole file, at most c_maxPngFileBytes; false with the fault otherwise.
bool ReadWhole(const char* path, std::vector<uint8_t>& bytes, hostPngFault& fault)
{
    // Set ahead, so that the early returns for a failed open, a wrong file type or a short read
    // all report Unreadable.
    fault = hostPngFault::Unreadable;
    // O_NONBLOCK keeps open from hanging on a FIFO that has no writer; the fstat check then
    // refuses everything but regular files.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(descriptor);
        return false;
    }
    if (static_cast<uint64_t>(info.st_size) > c_maxPngFileBytes)
    {
        close(descriptor);
        fault = hostPngFault::TooLarge;
        return false;
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t at = 0;
    while (at < bytes.size())
    {
        const ssize_t n = read(descriptor, bytes.data() + at, bytes.size() - at);
        if (n <= 0)
            break;
        at += static_cast<size_t>(n);
    }
    close(descriptor);
    if (at != bytes.size())
        return false;
    fault = hostPngFault::None;
    return true;
}

// Walks the chunks:
//   8 bytes signature, then chunks of length (4, big-endian, at most 2^31 - 1), type (4), data
//   (length), CRC (4) of type and data; IHDR first (width 4, height 4, ...), IEND last.
hostPngFault CheckChunks(const std::vector<uint8_t>& bytes, size_t capacity)
{
    static const uint8_t c_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), c_signature, 8) != 0)
        return hostPngFault::NotPng;
    size_t at = 8;
    bool first = true;
    for (;;)
    {
        // An empty chunk takes 12 bytes: length, type and CRC. A file that ends without IEND stops
        // here. The offset never passes the size, so the subtraction cannot wrap.
        if (bytes.size() - at < 12)
            return hostPngFault::Truncated;
        const uint32_t length = BigEndian32(&bytes[at]);
        if (length > 0x7FFFFFFFu)
            return hostPngFault::Damaged;
        if (bytes.size() - at - 12 < length)
            return hostPngFault::Truncated;
        const uint8_t* type = &bytes[at + 4];
        // The CRC covers type and data: for an IHDR of 13 data bytes, 17 bytes are summed and the
        // stored CRC is read at type + 17.
        const uLong crc = crc32(crc32(0, nullptr, 0), type, length + 4);
        if (crc != BigEndian32(type + 4 + length))
            return hostPngFault::BadCrc;
        if (first)
        {
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 8)
                return hostPngFault::Damaged;
            // The product is taken in 64 bits: in 32 bits a picture of 65536 x 65536 would come
            // out as 0 and pass the check. This refuses an oversized picture before libpng sees
            // it.
            const uint64_t pixels = static_cast<uint64_t>(BigEndian32(type + 4)) * BigEndian32(type + 8);
            if (pixels > capacity)
                return hostPngFault::TooLarge;
            first = false;
        }
        at += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0)
            return hostPngFault::None;
    }
}

} // namespace

bool ReadPng(const char* path, uint32_t* rgba, size_t capacity, int& width, int& height, hostPngFault& fault)
{
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path, bytes, fault))
        return false;
    fault = CheckChunks(bytes, capacity);
    if (fault != hostPngFault::None)
        return false;
    // The chunks are whole by now, so a libpng failure is put down to the picture data; the fault
    // is cleared only once the decode has succeeded.
    fault = hostPngFault::Damaged;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return false;
    // Checked again on the size libpng itself will use, because png_image_finish_read is told the
    // row stride but not how many words rgba can hold.
    if (static_cast<uint64_t>(image.width) * image.height > capacity)
    {
        png_image_free(&image);
        fault = hostPngFault::TooLarge;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    bool read =
        png_image_finish_read(&image, nullptr, rgba, static_cast<png_int_32>(image.width * 4), nullptr) != 0;
    // Set even when the decode fails; the earlier refusals leave width and height untouched.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    if (read)
        fault = hostPngFault::None;
    return read;
}

bool ReadPng(const char* path, uint32_t* rgba, size_t capacity, int& width, int& height)
{
    hostPngFault fault;
    return ReadPng(path, rgba, capacity, width, height, fault);
}

const char* PngFaultText(hostPngFault fault)
{
    switch (fault)
    {
    case hostPngFault::None:
        return "read";
    case hostPngFault::Unreadable:
        return "cannot be read";
    case hostPngFault::NotPng:
        return "not a PNG";
    case hostPngFault::Truncated:
        return "truncated";
    case hostPngFault::TooLarge:
        return "too large";
    case hostPngFault::BadCrc:
        return "bad CRC";
    case hostPngFault::Damaged:
        break;
    }
    return "damaged picture data";
}

// A width of 640 is stored as 0x80, 0x02. Only the low 16 bits of each size are kept, which is why
// WriteTarga refuses sizes above 65535 before calling this.
void TargaHeader(uint8_t header[c_targaHeaderBytes], int width, int height)
{
    std::memset(header, 0, c_targaHeaderBytes);
    header[2] = 2;
    header[12] = static_cast<uint8_t>(width);
    header[13] = static_cast<uint8_t>(width >> 8);
    header[14] = static_cast<uint8_t>(height);
    header[15] = static_cast<uint8_t>(height >> 8);
    header[16] = 32;
    header[17] = 8;
}

bool WriteTarga(ImageSink sink, void* context, int width, int height, const uint32_t* argbBottomUp)
{
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    uint8_t header[c_targaHeaderBytes];
    TargaHeader(header, width, height);
    if (!sink(context, header, sizeof(header)))
        return false;
    // Little-endian words are already blue, green, red, alpha.
    for (int row = 0; row < height; ++row)
        if (!sink(context, argbBottomUp + static_cast<size_t>(row) * width, static_cast<size_t>(width) * 4))
            return false;
    return true;
}

bool WriteTargaFile(const char* path, int width, int height, const uint32_t* argbBottomUp)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    auto sink = [](void* context, const void* data, size_t bytes)
    { return std::fwrite(data, 1, bytes, static_cast<std::FILE*>(context)) == bytes; };
    bool written = WriteTarga(sink, file, width, height, argbBottomUp);
    // fclose comes first so that the file is closed even after a failed write, and its result
    // counts because buffered bytes may fail only at that point. A file cut short by a failure
    // stays on the disc.
    return std::fclose(file) == 0 && written;
}

} // namespace host
