#pragma once

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <memory>
#include <string>

// The bytes `serialise(hrSerialiser&)` writes, in the binary or the text form, into a buffer that grows until
// they fit (`most` bytes at most, 64 MiB unless told); empty when they do not fit or the serialiser fails.
template <typename Serialise>
std::string hrSerialisedBytes(bool binary, Serialise serialise, size_t most = size_t{1} << 26)
{
    for (size_t size = 1 << 16; size <= most; size *= 2)
    {
        std::string buffer(size, '\0');
        std::unique_ptr<hrStream> stream;
        if (binary)
            stream = std::make_unique<hrBinaryMemoryOutputStream>(buffer.data(), static_cast<int>(size));
        else
            stream = std::make_unique<hrTextMemoryOutputStream>(buffer.data(), static_cast<int>(size));
        bool good = false;
        {
            hrSerialiser s(stream.get());
            serialise(s);
            good = s.Good();
        }
        if (good && stream->Good() && stream->Tell() < static_cast<int>(size))
        {
            buffer.resize(static_cast<size_t>(stream->Tell()));
            return buffer;
        }
    }
    return {};
}
