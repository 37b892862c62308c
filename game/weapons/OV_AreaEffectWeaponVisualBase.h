#pragma once
// What draws an area effect (a grenade's splash, a bomb's blast) and the records behind it: the
// visual, its built record per projectile level, its tuning record, and the record of the area
// effect's timing logic. The area effect sets the visual's radius and time scalar every update.

#include "render/scene/SP_BoundingVolume.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class hrSerialiser;

class ovAreaEffectWeaponVisualTraitsBase
{
public:
    ovAreaEffectWeaponVisualTraitsBase() = default;
    virtual ~ovAreaEffectWeaponVisualTraitsBase() = default;
    ovAreaEffectWeaponVisualTraitsBase(const ovAreaEffectWeaponVisualTraitsBase&) = delete;
    ovAreaEffectWeaponVisualTraitsBase& operator=(const ovAreaEffectWeaponVisualTraitsBase&) = delete;

    // True when the kind's block was read or written.
    virtual bool Serialise(hrSerialiser& s) = 0;
    virtual void SetDefault() = 0;
};

class ovAreaEffectWeaponVisualStaticData
{
public:
    ovAreaEffectWeaponVisualStaticData() = default;
    virtual ~ovAreaEffectWeaponVisualStaticData() = default;
    ovAreaEffectWeaponVisualStaticData(const ovAreaEffectWeaponVisualStaticData&) = delete;
    ovAreaEffectWeaponVisualStaticData& operator=(const ovAreaEffectWeaponVisualStaticData&) = delete;

    // Builds the render resources once the traits were read.
    virtual void Construct() = 0;
    // True when its block was read; the owner applies SetDefault otherwise.
    virtual bool Serialise(hrSerialiser& s) = 0;
    virtual void SetDefault() = 0;
};

class ovAreaEffectLogicStaticData
{
public:
    ovAreaEffectLogicStaticData() = default;
    virtual ~ovAreaEffectLogicStaticData() = default;
    ovAreaEffectLogicStaticData(const ovAreaEffectLogicStaticData&) = delete;
    ovAreaEffectLogicStaticData& operator=(const ovAreaEffectLogicStaticData&) = delete;

    // True when its block was read; the owner applies SetDefault otherwise.
    virtual bool Serialise(hrSerialiser& s) = 0;
    virtual void SetDefault() = 0;
};

class ovAreaEffectWeaponVisualBase
{
public:
    ovAreaEffectWeaponVisualBase() = default;
    virtual ~ovAreaEffectWeaponVisualBase() = default;
    ovAreaEffectWeaponVisualBase(const ovAreaEffectWeaponVisualBase&) = delete;
    ovAreaEffectWeaponVisualBase& operator=(const ovAreaEffectWeaponVisualBase&) = delete;

    // Hooks around Render; nothing here.
    virtual void PreRender() {}
    virtual void PostRender() {}
    virtual void Render(const mlVector3D& position, const mlQuaternion& orientation) const = 0;
    // A new record of the visual's kind; the caller owns it.
    virtual ovAreaEffectWeaponVisualStaticData* GetStaticStruct() = 0;
    // A new traits record of the kind; the caller owns it.
    virtual ovAreaEffectWeaponVisualTraitsBase* GetTraitStruct() = 0;

    // The record of the projectile's level (not owned), or null.
    void SetStaticData(ovAreaEffectWeaponVisualStaticData* data) { m_staticData = data; }
    ovAreaEffectWeaponVisualStaticData* GetStaticData() const { return m_staticData; }
    void SetRadius(float radius) { m_radius = radius; }
    float GetRadius() const { return m_radius; }
    // How far the area effect has run, 0 to 1.
    void SetTimeScalar(float t) { m_timeScalar = t; }
    float GetTimeScalar() const { return m_timeScalar; }
    const spBoundingVolume& GetBoundingVolume() const { return m_boundingVolume; }

protected:
    spBoundingVolume m_boundingVolume;
    ovAreaEffectWeaponVisualStaticData* m_staticData = nullptr;
    float m_radius = 0.0f;
    float m_timeScalar = 0.0f;
};
