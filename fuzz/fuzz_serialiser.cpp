// library: orv_files
// Arbitrary bytes as a binary serialiser stream in memory and as a text serialiser file on the host,
// read by a data class whose calls follow the block types it meets: every read must end in a bad
// stream at worst, never in a crash, a read outside the data, a hang or a heap block left behind.

#include "fuzz/FUZZ_Harness.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "files/OV_Serialise.h"

#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"
#include "support/ML_Transform.h"
#include "support/SP_BoundingBox.h"
#include "support/SP_Color.h"

#include "platform/host/HOST_Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{

constexpr int c_maxDepth = 6;
constexpr int c_maxBlocks = 256;

void Walk(hrSerialiser& s, int depth, int& budget);

// The block type's letters choose what the block holds.
void Contents(hrSerialiser& s, const kswString& type, int depth, int& budget)
{
    size_t letters = type.size() < 8 ? type.size() : 8;
    for (size_t i = 0; i < letters; ++i)
    {
        unsigned letter = static_cast<unsigned char>(type[i]);
        switch (letter % 13)
        {
        case 0:
        {
            int value = 0;
            s.Serialise(value).TextNewLine();
            break;
        }
        case 1:
        {
            float value = 0;
            unsigned short half = 0;
            s.TextLabel("Value").Serialise(value).Serialise(half);
            break;
        }
        case 2:
        {
            bool value = false;
            ovSerialise(s, value, "Flag");
            break;
        }
        case 3:
        {
            double value = 0;
            long wide = 0;
            char narrow = 0;
            s.Serialise(value).Serialise(wide).Serialise(narrow);
            break;
        }
        case 4:
        {
            kswString value;
            ovSerialise(s, value, letter & 16 ? "Name" : nullptr);
            break;
        }
        case 5:
        {
            kswString value;
            s.Word(value).TextNewLine();
            break;
        }
        case 6:
        {
            uint8_t bytes[48];
            s.BinaryData(bytes, static_cast<int>(letter % 49), sizeof(bytes));
            break;
        }
        case 7:
            s.SetLabelWidth(static_cast<int>(letter % 24) - 2).TextLabel("Label");
            break;
        case 8:
        {
            mlVector3D vector(0, 0, 0);
            mlVector2D flat(0, 0);
            ovSerialise(s, vector, "Position");
            ovSerialise(s, flat);
            break;
        }
        case 9:
        {
            spColor colour(0, 0, 0, 0);
            ovSerialise(s, colour, "Colour");
            break;
        }
        case 10:
        {
            mlTransform transform;
            spBoundingBox box({0, 0, 0}, {0, 0, 0});
            ovSerialise(s, transform);
            ovSerialise(s, box);
            break;
        }
        case 11:
            if (depth < c_maxDepth)
                Walk(s, depth + 1, budget);
            break;
        default:
            s.Comment("comment").TextFormatting("( ").Indent(letter & 1 ? 1 : -1);
            break;
        }
    }
}

void Walk(hrSerialiser& s, int depth, int& budget)
{
    while (!s.BlockEnded() && --budget > 0)
    {
        kswString type;
        kswString name;
        s.PeekBlockInfo(type, name);
        if (!s.Good())
            return;
        if (type.size() % 4 == 3)
        {
            s.SkipBlock();
            continue;
        }
        s.BeginBlock(type, type.size() % 2 ? &name : nullptr);
        Contents(s, type, depth, budget);
        if (type.size() % 3 == 0)
            s.ExitBlock();
        else
            s.EndBlock(hrSerialiser::c_defaultComment);
    }
}

void Read(hrStream& stream)
{
    hrSerialiser s(&stream);
    int budget = c_maxBlocks;
    Walk(s, 0, budget);
}

void Setup()
{
    fuzz::HostFolder::Make("serialiser");
    // Everything made once on first use (the string pools, the file repositories) exists from here on.
    static const uint8_t c_warmUp[] = "~A\n{\n}\n";
    fuzz::ReadBinaryThenText("fuzz.txt", c_warmUp, sizeof(c_warmUp) - 1, Read);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunBinaryThenText(Setup, "fuzz.txt", data, size, Read);
}
