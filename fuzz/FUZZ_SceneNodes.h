#pragma once
// Scene trees written to and read from memory, for the scene-file fuzz targets' round trips.

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <vector>

namespace fuzz
{

// Writes the tree into buffer; the bytes written, or 0 when they did not fit.
inline int WriteSceneTree(spSceneNode& root, std::vector<char>& buffer)
{
    hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    hrSerialiser s(&stream);
    root.Serialise(s);
    return s.Good() ? stream.Tell() : 0;
}

// The tree the stream holds, or null when the read failed anywhere.
inline spSceneNode* ReadSceneTree(hrStream& stream)
{
    hrSerialiser s(&stream);
    if (!s.Good())
        return nullptr;
    spSceneNode* root = spInternal_CreateSceneNodeFromSerialiser(s);
    if (!s.Good())
    {
        delete root;
        return nullptr;
    }
    return root;
}

} // namespace fuzz
