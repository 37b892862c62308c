#include "platform/host/HOST_Image.h"

#include <png.h>

#include <bit>
#include <cstdio>
#include <cstring>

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
    bool written = png_image_write_to_file(&image, path, 0, rgba, width * 4, nullptr) != 0;
    png_image_free(&image);
    return written;
}

bool ReadPng(const char* path, uint32_t* rgba, size_t capacity, int& width, int& height)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0)
        return false;
    if (static_cast<uint64_t>(image.width) * image.height > capacity)
    {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    bool read =
        png_image_finish_read(&image, nullptr, rgba, static_cast<png_int_32>(image.width * 4), nullptr) != 0;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return read;
}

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
    return std::fclose(file) == 0 && written;
}

} // namespace host
