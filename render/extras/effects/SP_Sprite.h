#pragma once
// Sprites: single textured quads drawn as effects. A plain sprite faces the camera, a cylinder sprite
// turns about a fixed axis towards the camera (beams, shafts), an ellipse sprite shows the outline of
// an ellipsoid seen from the camera. Colour, radius, texture and pixel blend are the effect's.

#include "render/extras/effects/SP_EffectBase.h"

#include "support/ML_Vector.h"

struct spPrimitiveVertex;

class spxSprite : public spxEffectBase
{
public:
    // Fills the texture coordinates of the quad's four corners.
    using TextureUVFunction = void (spxSprite::*)(spPrimitiveVertex* vertices) const;

    // The factory of "Sprite"; the cylinder's and the ellipse's are linked with it.
    static const spxEffectFactory& GetFactory();

    // The effect's defaults, no depth bias, the default texture mapping.
    spxSprite();
    ~spxSprite() override = default;

    // Distance by which the quad is moved towards the camera (0: none).
    void SetDepthBias(float bias) { m_depthBias = bias; }
    float GetDepthBias() const { return m_depthBias; }
    // Maps the sub-rectangle from a to b of the texture onto the quad.
    void FrameTexture(const mlVector2D& a, const mlVector2D& b);
    // The spinning mapping, turned by the vector (cos, sin) times a half-size.
    void SpinTexture(const mlVector2D& vector);
    TextureUVFunction GetTextureUVFunction() const { return m_textureUVFunction; }
    // The stored code of the texture-coordinate function: 0 default, 1 spinning, 2 framed.
    int GetTextureUVFunctionCode() const;
    const mlVector2D& GetUVDataA() const { return m_uvDataA; }
    const mlVector2D& GetUVDataB() const { return m_uvDataB; }

    const char* GetEffectType() const override { return "Sprite"; }
    // The effect's copy plus depth bias, texture mapping and both UV parameters.
    void CloneData(spxEffectBase& target) const override;
    void SerialiseData(hrSerialiser& s) override;
    int GetCodeVersion() const override { return 1; }
    // A quad spanned by the camera's Y and Z rows times the radius.
    void Render(const mlMatrix3x4& camera) override;
    // A sphere at the position of 1.415 times the radius.
    spBoundingVolume GetBoundingVolume() const override;

    void TextureUVFunction_Default(spPrimitiveVertex* vertices) const;
    void TextureUVFunction_Spinning(spPrimitiveVertex* vertices) const;
    void TextureUVFunction_Framed(spPrimitiveVertex* vertices) const;

    static constexpr int c_textureUVFunctionCount = 3;
    static const TextureUVFunction c_textureUVFunctions[c_textureUVFunctionCount];

protected:
    // Draws the quad of corners P - a - b, P + a - b, P - a + b, P + a + b (moved towards the camera by
    // the depth bias) as one quad; nothing when the bias is set and the camera sits on the position.
    void RenderQuad(const mlMatrix3x4& camera, const mlVector3D& a, const mlVector3D& b);
    // The sprite's part of SerialiseData; false when the block was left.
    bool SerialiseSpriteData(hrSerialiser& s);

    float m_depthBias = 0.0f;
    TextureUVFunction m_textureUVFunction = &spxSprite::TextureUVFunction_Default;
    mlVector2D m_uvDataA{0.0f, 0.0f};
    mlVector2D m_uvDataB{0.0f, 0.0f};
};

class spxSpriteCylinder : public spxSprite
{
public:
    spxSpriteCylinder() = default;

    // The half-length vector of the quad along the axis.
    void SetAxis(const mlVector3D& axis) { m_axis = axis; }
    const mlVector3D& GetAxis() const { return m_axis; }

    const char* GetEffectType() const override { return "SpriteCylinder"; }
    // The effect's copy and the axis (depth bias and texture mapping stay the target's).
    void CloneData(spxEffectBase& target) const override;
    void SerialiseData(hrSerialiser& s) override;
    // The effect's, then the axis turned as a vector.
    void TransformCoordinates(const mlTransform& transform) override;
    // Nothing when seen exactly along the axis.
    void Render(const mlMatrix3x4& camera) override;
    spBoundingVolume GetBoundingVolume() const override;

private:
    mlVector3D m_axis{0.0f, 0.0f, 0.0f};
};

class spxSpriteEllipse : public spxSprite
{
public:
    spxSpriteEllipse() = default;

    // The ellipsoid's axis directions and its half-lengths along them.
    void SetAxes(const mlVector3D& u, const mlVector3D& v, const mlVector3D& w)
    {
        m_uAxis = u;
        m_vAxis = v;
        m_wAxis = w;
    }
    void SetScale(const mlVector3D& scale) { m_scale = scale; }
    const mlVector3D& GetUAxis() const { return m_uAxis; }
    const mlVector3D& GetVAxis() const { return m_vAxis; }
    const mlVector3D& GetWAxis() const { return m_wAxis; }
    const mlVector3D& GetScale() const { return m_scale; }

    const char* GetEffectType() const override { return "SpriteEllipse"; }
    // The effect's copy, the axes and the scale.
    void CloneData(spxEffectBase& target) const override;
    void SerialiseData(hrSerialiser& s) override;
    // Nothing when the outline's directions have no length (camera on the position or on the
    // camera's Z line through it).
    void Render(const mlMatrix3x4& camera) override;
    // A sphere at the position of radius |scale|.
    spBoundingVolume GetBoundingVolume() const override;

private:
    mlVector3D m_uAxis{1.0f, 0.0f, 0.0f};
    mlVector3D m_vAxis{0.0f, 1.0f, 0.0f};
    mlVector3D m_wAxis{0.0f, 0.0f, 1.0f};
    mlVector3D m_scale{1.0f, 1.0f, 1.0f};
};
