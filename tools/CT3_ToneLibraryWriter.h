#pragma once
// Packs whole sound files into a "CTL1" tone library, the format the host sound driver reads:
//
//   offset  bytes   field
//   0       4       "CTL1"
//   4       4       tone count n (at most 1,024)
//   8       n x 44  tone name (32 bytes, NUL-padded), offset of its image from the start (4), size (4),
//                   flags (4: bit 0 = the tone loops)
//   ...             the images, in index order
//
// All numbers little-endian.

#include "support/KSW_String.h"

#include <string>
#include <vector>

namespace ctToneLibraryWriter
{

struct Tone
{
    std::string m_name;  // 1 to 31 characters, no NUL
    std::string m_image; // a whole RIFF WAV or VAGp file
    bool m_loops = false;
};

// The library of the tones in order; false with a message naming the tone when a name is empty, too
// long or repeated (case ignored, as the driver finds them), an image does not decode as the driver
// decodes it, there are more than 1,024 tones or the library would pass 2 GiB.
bool Pack(const std::vector<Tone>& tones, std::string& out, kswString& error);

} // namespace ctToneLibraryWriter
