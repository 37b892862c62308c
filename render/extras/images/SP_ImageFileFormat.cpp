/*
 * Supplies the pixel and index lookups a reader inherits when its rows run from the top, and
 * measures what is left of a stream.
 */
#include "render/extras/images/SP_ImageFileFormat.h"

#include "files/HR_Stream.h"

#include <climits>

uint32_t spxImageFileFormat::GetPixel(int x, int y)
{
    const uint32_t* pixels = GetImageData();
    if (pixels == nullptr || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return 0;
    return pixels[x + y * GetWidth()];
}

uint8_t spxImageFileFormat::GetPixelIndexed(int x, int y)
{
    const uint8_t* indices = GetImageDataIndexed();
    if (indices == nullptr || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return 0;
    return indices[x + y * GetWidth()];
}

int spxStreamBytesLeft(hrStream& stream)
{
    int position = stream.Tell();
    int size = stream.Size();
    if (size < 0)
    {
        // Seeks are clamped to the stream's end.
        stream.Seek(INT_MAX);
        size = stream.Tell();
        stream.Seek(position);
    }
    // A position at or past the end gives 0, so callers may cast the result to unsigned.
    return size > position ? size - position : 0;
}
