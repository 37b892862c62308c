#pragma once
// The generic visuals of the weapon prototype files: a camera-facing sprite, a camera-facing kite
// with a blunt head and a long tail, and a loaded model. Each has a traits record with its block in
// the prototype file and a static-data record that embeds it. The sprite and kite records build no
// state block themselves: visuals derived from them build one in their own Construct.

#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class spSceneNode;
struct spPrimitiveVertex;

// "SpriteVisualBlock": "SpriteRadius:" (0.25).
class ovSpriteBoltVisualTraits : public ovWeaponVisualTraitsBase
{
public:
    ovSpriteBoltVisualTraits() { SetDefault(); }
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override { m_radius = 0.25f; }

    float m_radius;
};

// "KiteVisualBlock": "KiteRadius:" (0.25), "KiteTailLength:" (3.5).
class ovSpriteKiteBoltVisualTraits : public ovWeaponVisualTraitsBase
{
public:
    ovSpriteKiteBoltVisualTraits() { SetDefault(); }
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override
    {
        m_radius = 0.25f;
        m_tailLength = 3.5f;
    }

    float m_radius;
    float m_tailLength;
};

// "ModelVisualBlock": "ModelDirectory:", "ModelFile:" (empty), "ModelScale:" (1).
class ovProjectileModelVisualTraits : public ovWeaponVisualTraitsBase
{
public:
    ovProjectileModelVisualTraits() { SetDefault(); }
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override;

    kswString GetDirectory() const { return m_directory; }
    kswString GetFileName() const { return m_fileName; }

    kswString m_directory;
    kswString m_fileName;
    float m_scale;
};

class ovSpriteBoltVisualStaticData : public ovWeaponVisualStaticData
{
public:
    ovSpriteBoltVisualStaticData() = default;
    // Deletes the state block.
    ~ovSpriteBoltVisualStaticData() override;
    bool Serialise(hrSerialiser& s) override { return m_traits.Serialise(s); }
    void SetDefault() override { m_traits.SetDefault(); }

    ovSpriteBoltVisualTraits m_traits;
    // Owned; null unless a derived record builds one.
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
};

class ovSpriteKiteVisualStaticData : public ovWeaponVisualStaticData
{
public:
    ovSpriteKiteVisualStaticData() = default;
    ~ovSpriteKiteVisualStaticData() override;
    bool Serialise(hrSerialiser& s) override { return m_traits.Serialise(s); }
    void SetDefault() override { m_traits.SetDefault(); }

    ovSpriteKiteBoltVisualTraits m_traits;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
};

class ovProjectileModelVisualStaticData : public ovWeaponVisualStaticData
{
public:
    ovProjectileModelVisualStaticData() = default;
    // Gives the model back to the model archive.
    ~ovProjectileModelVisualStaticData() override;
    // Loads the model of the traits (flags 16, no partition); null when it cannot be loaded.
    void Construct() override;
    // False, with nothing read, when the stream is not good.
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override { m_traits.SetDefault(); }

    ovProjectileModelVisualTraits m_traits;
    spSceneNode* m_model = nullptr;
};

// One sprite in full white at the position, SpriteRadius in size.
class ovSpriteBoltVisual : public ovWeaponVisualBase
{
public:
    // The native colour of full white at full alpha.
    static constexpr uint32_t c_white = 0x7F7F7F7F;

    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovSpriteBoltVisualStaticData; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return new ovSpriteBoltVisualTraits; }
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // The turn of the sprite about the view (radians, 0 at first); spinning bolts write it each step.
    void SetRotation(float angle) { m_rotation = angle; }
    float GetRotation() const { return m_rotation; }

protected:
    float m_rotation = 0.0f;
};

// Two white strips facing the camera: the head of KiteRadius ahead of the position across the
// screen, the tail stretched KiteTailLength behind it. Which of four mirror images of the texture
// it shows is fixed by the noise at its place. Fatal without a rendering info.
class ovSpriteKiteBoltVisual : public ovWeaponVisualBase
{
public:
    static constexpr uint32_t c_white = 0xFFFFFFFF;

    // Texture corners (ua, va)-(ub, vb) for the noise value n: k = int(2 (1 + n)) picks one of four
    // mirrorings; any other k collapses to (0, 0)-(0, 0).
    static void TextureCorners(float noise, float& ua, float& va, float& ub, float& vb);
    // The eight vertices, tail strip then head strip, for the view from the camera position with the
    // camera's Z axis for a kite seen along its flight.
    static void BuildVertices(const mlVector3D& position, const mlQuaternion& orientation, float radius,
                              float tailLength, const mlVector3D& cameraPosition, const mlVector3D& cameraZ,
                              float noise, spPrimitiveVertex* vertices);

    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovSpriteKiteVisualStaticData; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return new ovSpriteKiteBoltVisualTraits; }
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;
};

// The loaded model at the projectile's place, ModelScale in size; nothing without a model.
class ovProjectileModelVisual : public ovWeaponVisualBase
{
public:
    static constexpr float c_collisionRadius = 0.1f;

    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return new ovProjectileModelVisualStaticData; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return new ovProjectileModelVisualTraits; }
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;
};
