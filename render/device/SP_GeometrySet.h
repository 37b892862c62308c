#pragma once
// The platform-free base of a device-compiled mesh element: one vertex set and one face set turned
// into the device's own data for one vertex format, drawn under one shader-block word. The device
// builds and draws the data; this base only carries the words the scene code sets and reads.

#include "render/device/SP_SharedResource.h"

#include <cstdint>

class hrSerialiser;

// How much geometry a set sends: the count of vertex references.
struct spGeometryDescription
{
    uint32_t m_vertexReferenceCount = 0;
};

// Sets the count to 0.
void spGeometryDescriptionReset(spGeometryDescription& description);
// Adds the other's count to the description's.
void spGeometryDescriptionAccumulate(spGeometryDescription& description, const spGeometryDescription& other);

// What a mesh element tells the device when its geometry set is built: the surface attribute bits
// 0x1, 0x4 and 0x8, and an attribute mask.
struct spGeometrySetInfo
{
    uint32_t m_flags = 0;
    uint32_t m_attributeMask = 0;
};

// Layout of the device vertex data.
enum spVertexFormat : int32_t
{
    spVertexFormat_None = 0,
};

class spGeometrySet : public spSharedResource<5>
{
public:
    static constexpr uint32_t c_defaultShaderBlock = 0x80000001u;

    ~spGeometrySet() override = default;

    // Fills the description with what the set sends.
    virtual void GetDescription(spGeometryDescription& description) const = 0;
    // Stores the shader-block word the set is drawn under.
    virtual void SetShaderBlock(uint32_t block) { m_shaderBlock = block; }
    // Reads or writes the device data; the base has none.
    virtual void Serialise(hrSerialiser&) {}

    uint32_t GetShaderBlock() const { return m_shaderBlock; }
    void SetVertexFormat(spVertexFormat format) { m_vertexFormat = format; }
    spVertexFormat GetVertexFormat() const { return m_vertexFormat; }
    void SetVertexAttributeGroup(uint32_t flags) { m_vertexAttributeGroup = flags; }
    uint32_t GetVertexAttributeGroup() const { return m_vertexAttributeGroup; }

    // Drops one reference. At 0 the set is deleted; when only the creation's reference is left the
    // device's DeleteGeometrySet drops that one too, so a creator and one holder release it in one
    // call. Without a device the set is deleted here.
    void Release();

protected:
    spGeometrySet() = default;

private:
    uint32_t m_shaderBlock = c_defaultShaderBlock;
    spVertexFormat m_vertexFormat = spVertexFormat_None;
    uint32_t m_vertexAttributeGroup = 0;
};
