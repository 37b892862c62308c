/*
 * Packing runs in two passes: the first checks the tones and sums their sizes, the second writes
 * header, index and images. Since nothing is written until every tone has passed, a refusal leaves
 * the caller's output as it was and sets only the message.
 */
#include "tools/CT3_ToneLibraryWriter.h"

#include "platform/lib/IOP_SoundData.h"

#include <cstdint>
#include <strings.h>

namespace
{

constexpr size_t c_nameBytes = 32;
// The 32 name bytes plus three 32-bit fields.
constexpr size_t c_entryBytes = 44;
constexpr uint64_t c_maxLibraryBytes = 0x80000000u;

// Shifting puts the low byte first whatever the host's byte order.
void Append(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i));
}

} // namespace

bool ctToneLibraryWriter::Pack(const std::vector<Tone>& tones, std::string& out, kswString& error)
{
    if (tones.size() > iopSoundData::c_maxTones)
    {
        error = kswFormatString("%zu tones, more than %u", tones.size(), iopSoundData::c_maxTones);
        return false;
    }
    // Summed in 64 bits so that it cannot wrap before the limit check.
    uint64_t total = 8 + c_entryBytes * tones.size();
    for (size_t i = 0; i < tones.size(); ++i)
    {
        const Tone& tone = tones[i];
        if (tone.m_name.empty() || tone.m_name.size() >= c_nameBytes ||
            tone.m_name.find('\0') != std::string::npos)
        {
            error = kswFormatString("tone %zu: the name \"%s\" is not 1 to 31 characters", i, tone.m_name.c_str());
            return false;
        }
        for (size_t j = 0; j < i; ++j)
            if (strcasecmp(tones[j].m_name.c_str(), tone.m_name.c_str()) == 0)
            {
                error = kswFormatString("tone \"%s\" is named twice", tone.m_name.c_str());
                return false;
            }
        total += tone.m_image.size();
        // Tested before the 32-bit size casts below, which therefore lose nothing.
        if (total > c_maxLibraryBytes)
        {
            error = "the library would be larger than 2 GiB";
            return false;
        }
        // The decoded sound is dropped; only success counts, and the image is stored unchanged.
        iopSound sound;
        if (!iopSoundData::DecodeSound(reinterpret_cast<const uint8_t*>(tone.m_image.data()),
                                       static_cast<uint32_t>(tone.m_image.size()), sound))
        {
            error = kswFormatString("tone \"%s\" is not a 16-bit PCM WAV or VAGp sound the driver reads",
                                    tone.m_name.c_str());
            return false;
        }
    }
    out.clear();
    out.reserve(static_cast<size_t>(total));
    out += "CTL1";
    Append(out, static_cast<uint32_t>(tones.size()));
    // Images follow the index without padding: with two tones the first starts at 8 + 88 = 96, and
    // if it holds 100 bytes the second starts at 196.
    uint32_t offset = static_cast<uint32_t>(8 + c_entryBytes * tones.size());
    for (const Tone& tone : tones)
    {
        std::string name = tone.m_name;
        name.resize(c_nameBytes, '\0');
        out += name;
        Append(out, offset);
        Append(out, static_cast<uint32_t>(tone.m_image.size()));
        Append(out, tone.m_loops ? 1u : 0u);
        offset += static_cast<uint32_t>(tone.m_image.size());
    }
    // Must keep the index's order, or the offsets point at the wrong images.
    for (const Tone& tone : tones)
        out += tone.m_image;
    return true;
}
