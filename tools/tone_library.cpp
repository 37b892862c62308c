// library: orv_tools_sound
// Packs WAV files into a tone library: tone_library OUTPUT FILE.wav[:loop] ... names each tone after its
// file (without folder and extension); ":loop" marks a tone that loops.

#include "tools/CT3_ToneLibraryWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// Returns 2 for wrong usage and 1 when a file or the packing fails. The inputs are all read and
// packed before OUTPUT is opened, so a failure up to then leaves an existing OUTPUT untouched.
int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: tone_library OUTPUT FILE.wav[:loop] ...\n");
        return 2;
    }
    std::vector<ctToneLibraryWriter::Tone> tones;
    for (int i = 2; i < argc; ++i)
    {
        std::string path = argv[i];
        ctToneLibraryWriter::Tone tone;
        const std::string suffix = ":loop";
        // The path has to be longer than the suffix, so a bare ":loop" is taken as a file name.
        // "sfx/hum.wav:loop" sets the flag and leaves "sfx/hum.wav" to be opened.
        if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        {
            tone.m_loops = true;
            path.resize(path.size() - suffix.size());
        }
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        if (!file)
        {
            std::fprintf(stderr, "tone_library: %s cannot be read\n", path.c_str());
            return 1;
        }
        tone.m_image = bytes.str();
        const size_t slash = path.find_last_of('/');
        tone.m_name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        // Cuts at the first dot, so "sfx/door.open.wav" becomes "door". The folder has to be gone
        // by now, or the dots of "../sfx/door.wav" would leave an empty name.
        tone.m_name = tone.m_name.substr(0, tone.m_name.find('.'));
        tones.push_back(std::move(tone));
    }
    std::string library;
    kswString error;
    if (!ctToneLibraryWriter::Pack(tones, library, error))
    {
        std::fprintf(stderr, "tone_library: %s\n", error.c_str());
        return 1;
    }
    std::ofstream output(argv[1], std::ios::binary);
    output << library;
    if (!output)
    {
        std::fprintf(stderr, "tone_library: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
