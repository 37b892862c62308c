/*
 * Builds the contents of sound-level files, as text and as binary, from the same list of batches.
 * Both forms write a batch in the same order: unload count, load count, then a Load block with the
 * label and the names. The functions return strings and leave writing them to the caller.
 */
#pragma once
// Test support of the tone-library batches: sound-level files written in both forms.

#include "tests/game/sound/OV_SoundLayerFixture.h"

#include <string>
#include <vector>

namespace ovSoundTest
{

struct Batch
{
    int unload = 0;
    std::vector<std::string> names;
    // Can be set apart from the names to describe a file whose count does not match its contents.
    int load = -1; // the load count written; -1: the number of names
    std::string label = "batch";
};

inline int LoadCountOf(const Batch& batch)
{
    // Zero is a count of its own; only a negative value falls back. Two names with load -1 give 2,
    // with load 0 give 0.
    return batch.load >= 0 ? batch.load : static_cast<int>(batch.names.size());
}

// The text form of a sound-level file.
inline std::string LevelText(const std::vector<Batch>& batches)
{
    std::string text = "~SoundLevel\n{\n";
    // Holds only the fixed labels and two numbers; batch labels and names are appended to text
    // directly, so their length is not bound by it.
    char line[160];
    for (const Batch& batch : batches)
    {
        std::snprintf(line, sizeof(line), "%-16s\t%d\n%-16s\t%d\n~Load\n{\n", "ToUnload:", batch.unload,
                      "ToLoad:", LoadCountOf(batch));
        text += line;
        text += "\"" + batch.label + "\"\n";
        for (const std::string& name : batch.names)
            text += "\"" + name + "\"\n";
        text += "}\n";
    }
    return text + "}\n";
}

// The binary form of a sound-level file.
inline std::string LevelBinary(const std::vector<Batch>& batches)
{
    std::string buffer(65536, '\0');
    hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    {
        hrSerialiser s(&stream);
        s.BeginBlock("SoundLevel");
        for (const Batch& batch : batches)
        {
            int32_t unload = batch.unload;
            int32_t load = LoadCountOf(batch);
            s.Serialise(unload).Serialise(load);
            s.BeginBlock("Load");
            // The label comes first in the block and is not part of the load count.
            kswString label(batch.label.c_str());
            s.StringData(label);
            for (const std::string& name : batch.names)
            {
                kswString text(name.c_str());
                s.StringData(text);
            }
            s.EndBlock();
        }
        s.EndBlock();
    }
    // Cut to what was written; the serialiser's scope has ended by now, so its output is complete
    // when Tell() is read.
    buffer.resize(static_cast<size_t>(stream.Tell()));
    return buffer;
}

} // namespace ovSoundTest
