/*
 * Decodes the merged image of a Photoshop document into pixel words while the reader is being
 * constructed. Read takes the sections strictly in file order, because m_parser and m_stream work
 * on one stream and share its position. The colour table has to be in place before the image
 * resources, which may change its entry count or make one entry transparent, and both come before
 * the pixels. ReadImageData yields separate channel planes, Read merges them into words, and for
 * an indexed document DecodePalettedImage then swaps the words for palette colours. The
 * decompression functions at the end work on memory alone.
 */
#include "render/extras/images/SP_PhotoshopFileFormat.h"

#include "files/HR_Stream.h"

#include "support/KSW_Fatal.h"

#include <algorithm>
#include <cstring>

// Photoshop document, big-endian:
//
//   offset   bytes  field
//   0        4      signature (not checked)
//   4        2      version (not checked)
//   6        6      reserved
//   12       2      channel count: channels 0-3 are red, green, blue, alpha
//   14       4      height
//   18       4      width
//   22       2      bits per channel (only 8)
//   24       2      colour mode: 2 indexed, 3 RGB
//   26       4      colour-mode data length L
//   30       L      indexed: 256 red bytes, 256 green, 256 blue
//   ...      4+R    image resources: signature 4, id 2, Pascal name padded to even, size 4, data
//                   (padded to an even file position); 0x416 colour count, 0x417 transparent index
//   ...      4+M    layer and mask information (skipped)
//   ...      2      compression: 0 raw, else PackBits
//   ...             merged image: each channel's rows in turn; PackBits data starts with a table of
//                   height x channel-count 16-bit row sizes

namespace
{

uint16_t BigEndian16(uint16_t value)
{
    // The shift is done in int, so 0x1604 first gives 0x160416; the cast drops the upper bits and
    // leaves 0x0416.
    return static_cast<uint16_t>(value >> 8 | value << 8);
}

uint16_t ReadBigEndian16(const uint8_t* bytes)
{
    // Built from single bytes, so the result does not depend on the byte order of the machine.
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

} // namespace

uint32_t ConvertBigEndian32ToNative(uint32_t value)
{
    // A stored length of 768 (bytes 00 00 03 00) loads as 0x00030000 on a little-endian machine
    // and comes out as 0x00000300.
    return value >> 24 | (value >> 8 & 0xFF00) | (value << 8 & 0xFF0000) | value << 24;
}

// The value is handed back still in file byte order; a caller that uses it has to swap it first.
// The same holds for the 16-bit overload.
bool spxPhotoshopFileFormat::ResourceParser::Get(uint32_t& value)
{
    if (BytesLeft() < 4)
        return false;
    m_stream.SerialiseData(&value, 4);
    return m_stream.Good();
}

bool spxPhotoshopFileFormat::ResourceParser::Get(uint16_t& value)
{
    if (BytesLeft() < 2)
        return false;
    m_stream.SerialiseData(&value, 2);
    return m_stream.Good();
}

bool spxPhotoshopFileFormat::ResourceParser::GetPascalString(kswString& text)
{
    uint8_t length = 0;
    if (BytesLeft() < 1)
        return false;
    m_stream.SerialiseData(&length, 1);
    if (BytesLeft() < length)
        return false;
    // The length is a single byte, at most 255, so the name always fits. The pad byte after it is
    // left to the caller.
    char characters[256];
    m_stream.SerialiseData(characters, length);
    text.assign(characters, length);
    return m_stream.Good();
}

// Returns a new array that the caller must delete[], with the stream moved past the bytes read. A
// size of 0 still allocates one byte, so null only ever means failure.
uint8_t* spxPhotoshopFileFormat::ResourceParser::AccessData(int size)
{
    if (size < 0 || BytesLeft() < size)
        return nullptr;
    uint8_t* data = new uint8_t[size > 0 ? size : 1];
    m_stream.SerialiseData(data, size);
    if (!m_stream.Good())
    {
        delete[] data;
        return nullptr;
    }
    return data;
}

// The 64-bit parameter lets an unsigned 32-bit length from the file arrive without turning
// negative. Once it is known not to exceed BytesLeft, it fits the cast to int.
bool spxPhotoshopFileFormat::ResourceParser::Skip(int64_t bytes)
{
    if (bytes < 0 || bytes > BytesLeft())
        return false;
    m_stream.Seek(m_stream.Tell() + static_cast<int>(bytes));
    return m_stream.Good();
}

int spxPhotoshopFileFormat::ResourceParser::BytesLeft()
{
    return spxStreamBytesLeft(m_stream);
}

int spxPhotoshopFileFormat::ResourceParser::Tell() const
{
    return m_stream.Tell();
}

spxPhotoshopFileFormat::spxPhotoshopFileFormat(hrBinaryInputStream& stream)
    : m_parser(stream), m_stream(stream)
{
    m_valid = Read();
    // A read that fails halfway may already have filled some buffers, so they are emptied here.
    if (!m_valid)
    {
        m_image.m_imageData.clear();
        m_image.m_indexedData.clear();
        m_image.m_palette.clear();
        m_image.m_paletteEntryCount = 0;
    }
}

const uint8_t* spxPhotoshopFileFormat::GetImageDataIndexed()
{
    // The index buffer is filled only for indexed documents, so an RGB document gives null even
    // when valid.
    return m_valid && !m_image.m_indexedData.empty() ? m_image.m_indexedData.data() : nullptr;
}

const uint32_t* spxPhotoshopFileFormat::GetPaletteEntryArray() const
{
    return m_valid && !m_image.m_palette.empty() ? m_image.m_palette.data() : nullptr;
}

bool spxPhotoshopFileFormat::Read()
{
    // The fixed fields up to and including the colour mode: 4 + 2 + 6 + 2 + 4 + 4 + 2 + 2 = 26
    // bytes.
    uint8_t header[26];
    if (m_parser.BytesLeft() < static_cast<int>(sizeof(header)))
        return false;
    m_stream.SerialiseData(header, sizeof(header));
    if (!m_stream.Good())
        return false;
    auto word = [&header](int at)
    { return static_cast<uint32_t>(ReadBigEndian16(header + at)) << 16 | ReadBigEndian16(header + at + 2); };
    m_header.m_signature = word(0);
    m_header.m_version = ReadBigEndian16(header + 4);
    m_header.m_channelCount = ReadBigEndian16(header + 12);
    m_header.m_height = word(14);
    m_header.m_width = word(18);
    m_header.m_depth = ReadBigEndian16(header + 22);
    m_header.m_colorMode = ReadBigEndian16(header + 24);

    // Sizes are refused before anything is allocated for them.
    uint32_t width = m_header.m_width;
    uint32_t height = m_header.m_height;
    if (width == 0 || height == 0 || width > c_spxMaxImageSize || height > c_spxMaxImageSize ||
        m_header.m_channelCount == 0 || m_header.m_depth != 8)
        return false;
    // At most 1024 x 1024 = 1048576, so the byte counts derived from it for up to four channels
    // also fit an int.
    size_t pixels = static_cast<size_t>(width) * height;
    // Starting from opaque black gives channels the file lacks a defined value: with three
    // channels the alpha stays 255.
    m_image.m_imageData.assign(pixels, 0xFF000000);
    if (m_header.m_colorMode == c_colorModeIndexed)
        m_image.m_indexedData.assign(pixels, 0);

    // The order matters: ReadResource recognises an indexed document by the palette that
    // ReadColorModeData has filled.
    if (!ReadColorModeData() || !ReadImageResources())
        return false;

    uint32_t layerBytes = 0;
    if (!m_parser.Get(layerBytes) || !m_parser.Skip(ConvertBigEndian32ToNative(layerBytes)))
        return false;

    int channels = m_header.m_channelCount;
    int channelsUsed = std::min(channels, 4);
    // A fourth channel counts as alpha whatever it holds; its values are not examined to see
    // whether they are all 255.
    if (channelsUsed == 4)
        m_image.m_opaque = false;
    // Only a file that stops exactly here can raise the fatal error; one cut off later, inside the
    // image data, just makes the read fail.
    if (m_parser.BytesLeft() == 0)
    {
        if (kswDamageIsFatal())
            KSW_FATAL("unexpected end of file -- IllegalFormat");
        return false;
    }
    std::vector<uint8_t> planes;
    if (!ReadImageData(channelsUsed, planes))
        return false;

    static constexpr int c_shifts[4] = {16, 8, 0, 24};
    for (int k = 0; k < channelsUsed; ++k)
    {
        const uint8_t* plane = planes.data() + k * pixels;
        uint32_t shift = c_shifts[k];
        // Clears just this channel's byte before the new value goes in: for red, 0xFF000000 with
        // plane byte 0x12 becomes 0xFF120000.
        uint32_t keep = ~(0xFFu << shift);
        for (size_t i = 0; i < pixels; ++i)
            m_image.m_imageData[i] = (m_image.m_imageData[i] & keep) | static_cast<uint32_t>(plane[i])
                                                                           << shift;
    }
    if (m_header.m_colorMode == c_colorModeIndexed)
        DecodePalettedImage();
    return true;
}

bool spxPhotoshopFileFormat::ReadColorModeData()
{
    uint32_t length = 0;
    if (!m_parser.Get(length))
        return false;
    length = ConvertBigEndian32ToNative(length);
    // Other modes have no use for this data, but it must be skipped for the next section to be
    // found.
    if (m_header.m_colorMode != c_colorModeIndexed)
        return m_parser.Skip(length);
    // An indexed document's table is 256 red, then 256 green, then 256 blue bytes.
    if (length < 768 || length > static_cast<uint32_t>(m_parser.BytesLeft()))
        return false;
    uint8_t* table = m_parser.AccessData(768);
    if (table == nullptr)
        return false;
    m_image.m_palette.resize(256);
    // The three colours of an entry lie 256 bytes apart: entry 1 is made from table[1], table[257]
    // and table[513].
    for (int i = 0; i < 256; ++i)
        m_image.m_palette[i] = 0xFF000000 | table[i] << 16 | table[256 + i] << 8 | table[512 + i];
    delete[] table;
    m_image.m_paletteEntryCount = 256;
    // Passes over whatever follows the 768 table bytes, so that the stream stands at the image
    // resources.
    return m_parser.Skip(length - 768);
}

bool spxPhotoshopFileFormat::ReadImageResources()
{
    uint32_t length = 0;
    if (!m_parser.Get(length))
        return false;
    length = ConvertBigEndian32ToNative(length);
    // Compared as unsigned before the cast below, so a huge length is refused instead of becoming
    // a negative end.
    if (length > static_cast<uint32_t>(m_parser.BytesLeft()))
        return false;
    int end = m_parser.Tell() + static_cast<int>(length);
    // The loop always advances, since a successful ReadResource consumes at least 12 bytes:
    // signature 4, id 2, empty name with its pad 2, size 4.
    while (m_parser.Tell() < end)
    {
        if (!ReadResource(end))
            return false;
    }
    // A last pad byte may pass the section's end; the layer section starts at the end regardless.
    m_stream.Seek(end);
    return m_stream.Good();
}

bool spxPhotoshopFileFormat::ReadResource(int sectionEnd)
{
    uint32_t signature = 0;
    uint16_t id = 0;
    kswString name;
    if (!m_parser.Get(signature) || !m_parser.Get(id) || !m_parser.GetPascalString(name))
        return false;
    // The length byte counts towards the even size: an empty name takes 1 + 1 pad bytes, while a
    // name of three characters takes 4 and has no pad.
    if ((name.size() + 1) % 2 != 0 && !m_parser.Skip(1))
        return false;
    uint32_t size = 0;
    if (!m_parser.Get(size))
        return false;
    size = ConvertBigEndian32ToNative(size);
    int dataStart = m_parser.Tell();
    // The first test keeps the subtraction from going negative, which as unsigned would let almost
    // any size through.
    if (dataStart > sectionEnd || size > static_cast<uint32_t>(sectionEnd - dataStart))
        return false;
    id = BigEndian16(id);
    // Both resources only mean something for an indexed document, whose palette exists.
    bool indexed = !m_image.m_palette.empty();
    if (indexed && size >= 2 && (id == c_resourceColorCount || id == c_resourceTransparentIndex))
    {
        uint16_t value = 0;
        if (!m_parser.Get(value))
            return false;
        value = BigEndian16(value);
        // The count limits the transparent index only if its resource comes first; until then the
        // limit is the 256 entries of the table.
        if (id == c_resourceColorCount)
            m_image.m_paletteEntryCount = std::min<int>(value, 256);
        else if (value < m_image.m_paletteEntryCount)
            SetTransparentIndex(value);
    }
    // Seeks from the start of the data, so it does not matter whether the two value bytes were
    // read above.
    m_stream.Seek(dataStart + static_cast<int>(size));
    if (m_stream.Tell() % 2 != 0)
        m_parser.Skip(1);
    return m_stream.Good();
}

// The index must be below m_paletteEntryCount, which ReadResource checks. Entries past that count
// stay out of the average.
void spxPhotoshopFileFormat::SetTransparentIndex(int index)
{
    // The transparent entry takes the average colour of the others, so filtering at its edges
    // does not bleed a stray colour.
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    int others = m_image.m_paletteEntryCount - 1;
    for (int i = 0; i < m_image.m_paletteEntryCount; ++i)
    {
        if (i == index)
            continue;
        uint32_t entry = m_image.m_palette[i];
        red += entry >> 16 & 0xFF;
        green += entry >> 8 & 0xFF;
        blue += entry & 0xFF;
    }
    // With a single entry there is nothing to average; the sums stay 0 and the entry becomes
    // transparent black.
    if (others > 0)
    {
        red /= others;
        green /= others;
        blue /= others;
    }
    // No alpha bits are set, which is what makes the entry transparent. With others of red 100 and
    // 200, its red is 150.
    m_image.m_palette[index] = red << 16 | green << 8 | blue;
    m_image.m_opaque = false;
    m_image.m_alphaThreshold = true;
}

// Fills planes with the used channels one after another, width x height bytes apiece. The input
// buffer is laid out as DecompressChannelData expects it: raw pixels, or the row-size table
// directly followed by the packed rows.
bool spxPhotoshopFileFormat::ReadImageData(int channelsUsed, std::vector<uint8_t>& planes)
{
    uint16_t compression = 0;
    if (!m_parser.Get(compression))
        return false;
    compression = BigEndian16(compression);
    int64_t width = m_header.m_width;
    int64_t height = m_header.m_height;
    int64_t channels = m_header.m_channelCount;
    int64_t left = m_parser.BytesLeft();
    int64_t planeBytes = width * height * channelsUsed;
    std::vector<uint8_t> input;
    if (compression == 0)
    {
        // Every channel the header names must be there, though only the first four are used.
        if (width * height * channels > left)
            return false;
        input.resize(static_cast<size_t>(planeBytes));
        m_stream.SerialiseData(input.data(), static_cast<int>(planeBytes));
    }
    else
    {
        int64_t tableBytes = height * channels * 2;
        if (tableBytes > left)
            return false;
        // The table covers all channels, but only the rows of the used ones are wanted. With
        // height 10 and five channels it has 100 bytes: 80 are kept and 20 skipped to reach the
        // row data.
        int64_t usedTableBytes = height * channelsUsed * 2;
        input.resize(static_cast<size_t>(usedTableBytes));
        m_stream.SerialiseData(input.data(), static_cast<int>(usedTableBytes));
        if (!m_parser.Skip(tableBytes - usedTableBytes))
            return false;
        int64_t rowBytes = 0;
        // The sum is at most 4096 rows x 65535 bytes, which still fits the int cast of the read
        // below.
        for (int64_t row = 0; row < height * channelsUsed; ++row)
            rowBytes += ReadBigEndian16(input.data() + 2 * row);
        if (rowBytes > m_parser.BytesLeft())
            return false;
        // Growing the vector keeps the table at its front; the rows go in behind it.
        input.resize(static_cast<size_t>(usedTableBytes + rowBytes));
        m_stream.SerialiseData(input.data() + usedTableBytes, static_cast<int>(rowBytes));
    }
    if (!m_stream.Good())
        return false;
    planes.resize(static_cast<size_t>(planeBytes));
    return DecompressChannelData(planes.data(), planeBytes, compression, input.data(),
                                 static_cast<int64_t>(input.size()), static_cast<int>(width),
                                 static_cast<int>(height), channelsUsed, false);
}

void spxPhotoshopFileFormat::DecodePalettedImage()
{
    // Channel 0 of an indexed document holds the index, now in the red byte of each pixel word.
    int largest = -1;
    for (size_t i = 0; i < m_image.m_imageData.size(); ++i)
    {
        uint8_t index = static_cast<uint8_t>(m_image.m_imageData[i] >> 16);
        // The index was taken out of the word before this overwrites it. The palette has 256
        // entries, so any byte is a valid index.
        m_image.m_imageData[i] = m_image.m_palette[index];
        m_image.m_indexedData[i] = index;
        largest = std::max<int>(largest, index);
    }
    // Replaces the count from the file with the highest index in use plus one: pixels using only 0
    // to 9 give 10.
    m_image.m_paletteEntryCount = largest + 1;
}

// Output receives height x channelCount rows of width bytes without gaps. For packed data the
// input must begin with the table of row sizes; false means that the sizes do not fit or a row is
// damaged, and output may then be partly written.
bool DecompressChannelData(uint8_t* output, int64_t outputSize, int compression, const uint8_t* input,
                           int64_t inputSize, int width, int height, int channelCount, bool padRows)
{
    int64_t rows = static_cast<int64_t>(height) * channelCount;
    if (width < 0 || rows < 0 || rows * width > outputSize)
        return false;
    if (compression == 0)
    {
        if (inputSize < outputSize)
            return false;
        std::memcpy(output, input, static_cast<size_t>(outputSize));
        return true;
    }
    // Packed rows begin right after the table, which has two bytes for each row.
    int64_t position = rows * 2;
    if (position > inputSize)
        return false;
    for (int64_t row = 0; row < rows; ++row)
    {
        int64_t count = ReadBigEndian16(input + 2 * row);
        if (count > inputSize - position ||
            !DecompressRLEData(output + row * width, input + position, width, count))
            return false;
        position += count;
        // With padRows, a row of 5 bytes moves the position by 6. If that passes the end of the
        // input, the remainder becomes -1 and a following row fails the size test, even one of
        // size 0.
        if (padRows && (count & 1) != 0)
            ++position;
    }
    return true;
}

// Unpacks one PackBits row and succeeds once exactly rowLength bytes are written; input left over
// is ignored. For example, 02 0A 0B 0C FE 07 with a row length of 6 gives 0A 0B 0C 07 07 07.
bool DecompressRLEData(uint8_t* output, const uint8_t* input, int rowLength, int64_t inputSize)
{
    int produced = 0;
    int64_t position = 0;
    while (produced < rowLength)
    {
        if (position >= inputSize)
            return false;
        // Read as signed: 0 to 127 copies the next n + 1 bytes, -1 to -127 repeats the next byte 1
        // - n times, and -128 does nothing.
        int n = static_cast<int8_t>(input[position++]);
        if (n >= 0)
        {
            int count = n + 1;
            // A run may neither cross the end of the row nor read beyond the row's own input.
            if (count > rowLength - produced || count > inputSize - position)
                return false;
            std::memcpy(output + produced, input + position, static_cast<size_t>(count));
            position += count;
            produced += count;
        }
        else if (n != -128)
        {
            int count = 1 - n;
            if (count > rowLength - produced || position >= inputSize)
                return false;
            std::memset(output + produced, input[position++], static_cast<size_t>(count));
            produced += count;
        }
    }
    return true;
}
