#pragma once
// The publisher texture reader of the native texture: format words "PS2" + code hold texels (and a
// palette) already in GS order, which are read straight into DMA memory and described in the
// texture's converter data; every other format goes to the generic reader.
//
//   code  GS format  depth  texture chunk                                  uploaded as
//   0x02  0          32     width x height x 4 bytes                       format 0
//   0x0C  1          24     width x height x 3 bytes                       format 1
//   0x07  2          16     width x height x 2 bytes                       format 2
//   0x0B  19         8      1024 bytes of palette, width x height bytes    format 19
//   0x8B  19         8      as 0x0B, texels pre-arranged                   format 0, half width and height
//   0x0A  20         4      64 bytes of palette, width x height / 2 bytes  format 20
//   0x8A  20         4      as 0x0A, texels pre-arranged                   format 2, half width and height

#include "render/extras/textures/SP_BellwetherTextureFormat.h"

struct spPS2ConverterData;

// On: only the native formats are read; any other is fatal. Copied from the ini key
// "m_disableBTFNonNativeTexFormats" by the shell's configuration step.
extern bool g_disableBTFNonNativeTextureFormats;

class spxBellwetherTextureFormatPS2 : public spxBellwetherTextureFormat
{
public:
    spxBellwetherTextureFormatPS2(hrBinaryInputStream& stream, spPS2ConverterData* converterData);

    // A native format fills the converter data and its blocks; the rest is read generically. A
    // native texture chunk shorter than its data, or sides the layout cannot hold, reads nothing.
    bool ReadTexture(const Header& header, int dataBytes) override;

    // The image was read into the converter data.
    bool IsNative() const { return m_native; }

    // The format word of a native code.
    static constexpr uint32_t NativeFormat(uint32_t code) { return 'P' | 'S' << 8 | '2' << 16 | code << 24; }

private:
    bool m_native = false;
    spPS2ConverterData* m_converterData;
};
