#pragma once
// Streams of many small immediate primitives written straight into the device's VU1 microcode
// primitive: point sprites, and quads (each its own four-vertex strip), with camera-facing and
// cylindrical quads on top. A stream is opened on the stack, fed in a loop and closes its batch when
// it goes; only one stream of a kind may be open, and none may be nested with other immediate drawing.
// "LocalEqualsWorld": positions are world positions drawn with the device transform unchanged.

#include "render/device/ps2/SP_PS2MicrocodePrimitive.h"

#include "support/ML_Matrix.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class spPrimitiveRenderer;

// The native colour of a packed one: every channel halved, red and blue exchanged.
uint32_t ovNativeColour(uint32_t packedColour);

// Saves the device's model-to-camera transform and replaces it by the world-to-camera rotation with
// the saved translation: positions become offsets along the world axes from the model's origin.
void ovTurnModelToCameraToWorldAxes(mlMatrix4x4& saved);

class ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld
{
public:
    // Applies the block when given and starts a sprite set; the two floats have no effect. Opening a
    // second sprite stream is fatal.
    explicit ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld(
        const ovGenericInterfaceReduced_RenderStateBlock* block = nullptr, float = 0.0f, float = 0.0f);
    // Ends the set.
    ~ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld();

    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld(
        const ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld&) = delete;
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld&
    operator=(const ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld&) = delete;

    // One sprite; the second colour is not used.
    void AddNativeColor(const mlVector3D& position, float size, uint32_t nativeColour, uint32_t = 0)
    {
        m_primitive->PrimitiveAddSpriteVertexNative(position.x, position.y, position.z, nativeColour, size);
    }

private:
    spPrimitiveRenderer* m_primitive;

    static bool s_open;
};

class ovPrimitiveDevicePS2_QuadStream
{
public:
    // Applies the block when given. Unless the positions are world positions, the device's
    // model-to-camera transform is replaced by the world-to-camera rotation with the model's
    // translation (positions become offsets along the world axes from the model's origin) until the
    // stream closes. Opening a second quad stream is fatal.
    explicit ovPrimitiveDevicePS2_QuadStream(
        const ovGenericInterfaceReduced_RenderStateBlock* block = nullptr, bool worldPositions = false);
    virtual ~ovPrimitiveDevicePS2_QuadStream();

    ovPrimitiveDevicePS2_QuadStream(const ovPrimitiveDevicePS2_QuadStream&) = delete;
    ovPrimitiveDevicePS2_QuadStream& operator=(const ovPrimitiveDevicePS2_QuadStream&) = delete;

    // One quad as a strip: centre - a - b, + a - b, - a + b, + a + b with the four texture
    // coordinates in that order; the second colour is not used.
    void AddNativeColor(const mlVector3D& centre, const mlVector3D& a, const mlVector3D& b,
                        const mlVector2D* uv, uint32_t nativeColour, uint32_t = 0);

    static const mlVector2D s_defaultUVArray[4];

protected:
    spPrimitiveRenderer* m_primitive;

private:
    mlMatrix4x4 m_savedModelToCamera;
    bool m_replacedTransform = false;

    static bool s_open;
};

class ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld : public ovPrimitiveDevicePS2_QuadStream
{
public:
    // Copies the camera's left and up axes; fatal without a current rendering info.
    explicit ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld(
        const ovGenericInterfaceReduced_RenderStateBlock* block = nullptr, float = 0.0f, float = 0.0f);

    // A square spanned by size·a and size·b; packed colour.
    void Add(const mlVector3D& centre, const mlVector3D& a, const mlVector3D& b, float size, uint32_t colour);
    // A camera-facing square turned by the angle (radians).
    void AddRotated(const mlVector3D& centre, float size, float angle, uint32_t colour);
    // A square turned by the angle about the axis: size times the turned y and z axes.
    void AddRotated(const mlVector3D& centre, float size, const mlVector3D& axis, float angle,
                    uint32_t colour);

private:
    mlVector3D m_left;
    mlVector3D m_up;
};

class ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld : public ovPrimitiveDevicePS2_QuadStream
{
public:
    enum SpriteOrientation : int
    {
        SpriteOrientation_UAlongBand = 0,
        SpriteOrientation_VAlongBand = 1,
    };

    // Copies the camera position and up axis; fatal without a current rendering info.
    explicit ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld(
        const ovGenericInterfaceReduced_RenderStateBlock* block = nullptr);

    // A band of half-width width from start along length·direction (direction not normalised), turned
    // towards the camera; a band pointing at the camera lies along the camera's up axis. Packed colour.
    void Add(const mlVector3D& start, const mlVector3D& direction, float width, float length,
             uint32_t colour);
    // 0: u along the band; 1: v along the band (1 at the start). Other values change nothing.
    void SetSpriteOrientation(SpriteOrientation orientation);

private:
    mlVector3D m_cameraPosition;
    mlVector3D m_up;
    mlVector2D m_uv[4];
};
