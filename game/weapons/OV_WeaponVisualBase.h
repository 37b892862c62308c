#pragma once
// What draws a projectile: the visual (one per projectile), its static-data record (one per
// projectile level, holding the render resources built from the traits) and the traits record (the
// tuning values of the prototype file, embedded in the static data).

#include "render/scene/SP_BoundingVolume.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class hrSerialiser;
class mlMatrix4x4;
class ovGenericInterfaceReduced_RenderStateBlock;
class spRenderDeviceBase;
class spSceneNode;
class spTexture;

class ovWeaponVisualTraitsBase
{
public:
    ovWeaponVisualTraitsBase() = default;
    virtual ~ovWeaponVisualTraitsBase() = default;
    ovWeaponVisualTraitsBase(const ovWeaponVisualTraitsBase&) = delete;
    ovWeaponVisualTraitsBase& operator=(const ovWeaponVisualTraitsBase&) = delete;

    // True when the kind's block was read or written completely.
    virtual bool Serialise(hrSerialiser& s) = 0;
    virtual void SetDefault() = 0;
};

class ovWeaponVisualStaticData
{
public:
    ovWeaponVisualStaticData() = default;
    virtual ~ovWeaponVisualStaticData() = default;
    ovWeaponVisualStaticData(const ovWeaponVisualStaticData&) = delete;
    ovWeaponVisualStaticData& operator=(const ovWeaponVisualStaticData&) = delete;

    // Builds the render resources once the traits were read.
    virtual void Construct() {}
    // True on success; the owner applies SetDefault otherwise.
    virtual bool Serialise(hrSerialiser& s) = 0;
    virtual void SetDefault() = 0;
};

class ovWeaponVisualBase
{
public:
    ovWeaponVisualBase() = default;
    virtual ~ovWeaponVisualBase() = default;
    ovWeaponVisualBase(const ovWeaponVisualBase&) = delete;
    ovWeaponVisualBase& operator=(const ovWeaponVisualBase&) = delete;

    // Copies the other visual's bounding volume, nothing else.
    virtual void Clone(const ovWeaponVisualBase& other) { m_boundingVolume = other.m_boundingVolume; }
    virtual void PreRender() {}
    virtual void PostRender() {}
    virtual void Render(const mlVector3D& position, const mlQuaternion& orientation) const = 0;
    // A new record of the visual's kind, or null for a kind without one; the caller owns it.
    virtual ovWeaponVisualStaticData* GetStaticStruct() = 0;
    // A new traits record of the kind, or null; the caller owns it.
    virtual ovWeaponVisualTraitsBase* GetTraitStruct() = 0;
    // The collision sphere the projectile's node is fitted to: its offset from the projectile and
    // its radius.
    virtual void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) = 0;

    // The record of the projectile's level (not owned), or null until the projectile is built from
    // its level's record.
    void SetStaticData(ovWeaponVisualStaticData* data) { m_staticData = data; }
    ovWeaponVisualStaticData* GetStaticData() const { return m_staticData; }
    const spBoundingVolume& GetBoundingVolume() const { return m_boundingVolume; }

protected:
    spBoundingVolume m_boundingVolume;
    ovWeaponVisualStaticData* m_staticData = nullptr;
};

// Drawing shared by the visuals.
class ovWeaponVisualUtility
{
public:
    ovWeaponVisualUtility() = delete;

    // The device's world-to-camera transform after the placement of position, orientation and scale.
    static void ConstructLocalToCameraMatrix(mlMatrix4x4& out, const mlVector3D& position,
                                             const mlQuaternion& orientation, float scale,
                                             spRenderDeviceBase& device);
    // Draws the tree placed there, with the device's model-to-camera transform restored afterwards;
    // nothing for a null node or without a device.
    static void RenderSceneNodeAtPosition(spSceneNode* node, const mlVector3D& position,
                                          const mlQuaternion& orientation, float scale);
    // Draws every node of the tree whose attribute bit 0 is set, between its render behaviour's
    // PreRender and PostRender; children are visited whatever their parent's bit.
    static void RenderSceneNodeRecursive(spSceneNode* node);
    // The glowing look of weapon effects: a new block adding the texture (may be null) with its
    // alpha (default material, pixel blend 10, filter 1, texture blend 2); the caller owns it.
    static ovGenericInterfaceReduced_RenderStateBlock* BuildAdditiveStateBlock(spTexture* texture);
};
