/*
 * Keeps one global reader pointer that loads are passed to; with none installed, the block is
 * skipped so that the stream still moves past it.
 */
#include "render/device/SP_GeometrySetReader.h"

#include "files/HR_Serialiser.h"

namespace
{

spGeometrySetReader s_reader = nullptr;

} // namespace

spGeometrySetReader spSetGeometrySetReader(spGeometrySetReader reader)
{
    spGeometrySetReader previous = s_reader;
    s_reader = reader;
    return previous;
}

spGeometrySet* spInternal_CreateGeometrySetFromSerialiser(hrSerialiser& s)
{
    if (s_reader != nullptr)
        return s_reader(s);
    s.SkipBlock();
    return nullptr;
}
