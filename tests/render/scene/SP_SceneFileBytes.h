#pragma once
// The bytes of binary scene files, built by hand: block frames, raw floats, bounding-volume blocks
// and base node records, for tests that compare what a node writes or read what it was given.

#include "tests/files/HR_SerialiserFixture.h"

#include "render/scene/SP_BoundingVolume.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace spTest
{

using hrTest::Int32;
using hrTest::Raw;

// A block as the serialiser writes it: marker, type, NUL, name flag, name, length, contents.
inline std::string Block(const std::string& type, const char* name, const std::string& contents)
{
    std::string out = "~" + type + std::string(1, '\0');
    if (name != nullptr)
        out += Raw({1}) + Int32(static_cast<int32_t>(std::strlen(name))) + name;
    else
        out += Raw({0});
    return out + Int32(static_cast<int32_t>(contents.size() + 4)) + contents;
}

inline std::string Float(float value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

inline std::string Volume(float radius, int version = 1, bool has = true, float x = 0.0f)
{
    std::string contents = Int32(version) + Raw({has ? 1 : 0});
    if (has && version == 1)
        contents += Int32(1) + Float(x) + Float(0) + Float(0) + Float(radius);
    return Block("BoundingVolume", nullptr, contents);
}

// The base node record of the given version with the transform flags byte and an optional position.
inline std::string Record(int version, int flags, const std::string& position, uint32_t attributes,
                          float nodeRadius, float treeRadius, const std::string& children = "")
{
    std::string out = Int32(version) + Raw({flags}) + position;
    if (version >= 3)
        out += Int32(static_cast<int32_t>(attributes));
    out += Volume(nodeRadius);
    if (version >= 2)
        out += Volume(treeRadius);
    return out + children;
}

inline const float c_infinite = spBoundingVolume::c_infiniteRadius;

// The text of a plain node record one level in: version 3, identity transform, no attributes, an empty
// volume and an infinite tree volume.
inline std::string PlainNodeText()
{
    return "\tVersion\t3\n"
           "\tposition        ( 0 0 0 )\n"
           "\trotation        ( 0 0 0 1 )\n"
           "\tscale           1\n"
           "\tattributes      0\n"
           "\t~BoundingVolume\n"
           "\t{\n"
           "\t\tVersion\t1\n"
           "\t\tHasBoundingVolume\ttrue\n"
           "\t\tType\t1\n"
           "\t\tSphere Centre\t( 0 0 0 )\n"
           "\t\t\n"
           "\t\tSphere Radius\t-1\n"
           "\t}\n"
           "\t~BoundingVolume\n"
           "\t{\n"
           "\t\tVersion\t1\n"
           "\t\tHasBoundingVolume\ttrue\n"
           "\t\tType\t1\n"
           "\t\tSphere Centre\t( 0 0 0 )\n"
           "\t\t\n"
           "\t\tSphere Radius\t3.4028235e37\n"
           "\t}\n";
}

} // namespace spTest
