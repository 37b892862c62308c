/*
 * Builds a small glTF 2.0 asset in memory. Each array added is appended to m_bin on a four-byte
 * boundary and described by one buffer view and one accessor, both kept as finished JSON objects.
 * Text() joins those objects with the caller's body and states m_bin's size, so it is called after
 * the last Add(), and m_bin has to be stored under the URI the text names.
 */
#pragma once
// A glTF text model and its ".bin" buffer for tests, assembled accessor by accessor.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bkTest
{

struct TestGltfModel
{
    std::string m_bin;
    std::vector<std::string> m_views;
    std::vector<std::string> m_accessors;

    int Add(const void* data, size_t bytes, int count, const char* type, int componentType)
    {
        // Keeps every view aligned for four-byte components: three shorts take 6 bytes, so the
        // next view starts at 8. The padding belongs to no view's byteLength.
        while (m_bin.size() % 4 != 0)
            m_bin += '\0';
        m_views.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(m_bin.size()) +
                          ",\"byteLength\":" + std::to_string(bytes) + "}");
        m_bin.append(static_cast<const char*>(data), bytes);
        m_accessors.push_back("{\"bufferView\":" + std::to_string(m_views.size() - 1) + ",\"componentType\":" +
                              std::to_string(componentType) + ",\"count\":" + std::to_string(count) +
                              ",\"type\":\"" + type + "\"}");
        return static_cast<int>(m_accessors.size()) - 1;
    }
    int Floats(const std::vector<float>& values, int count, const char* type)
    {
        // The count is in elements of the type, not in floats: 12 values as "VEC3" are a count of
        // 4.
        return Add(values.data(), values.size() * 4, count, type, 5126);
    }
    int Shorts(const std::vector<uint16_t>& values, int count, const char* type)
    {
        return Add(values.data(), values.size() * 2, count, type, 5123);
    }

    // The whole text; the body holds the named arrays, the buffer named by the URI.
    std::string Text(const std::string& body, const std::string& uri = "model.bin") const
    {
        std::string text = "{\"asset\":{\"version\":\"2.0\"}," + body + ",\"buffers\":[{\"uri\":\"" + uri +
                           "\",\"byteLength\":" + std::to_string(m_bin.size()) + "}],\"bufferViews\":[";
        for (size_t i = 0; i < m_views.size(); ++i)
            text += (i > 0 ? "," : "") + m_views[i];
        text += "],\"accessors\":[";
        for (size_t i = 0; i < m_accessors.size(); ++i)
            text += (i > 0 ? "," : "") + m_accessors[i];
        return text + "]}";
    }
};

} // namespace bkTest
