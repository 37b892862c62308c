#pragma once
// A projectile's trajectory logic: holds the projectile's position and orientation, moves them each
// step and tells when the flight is over. Its tuning record of each level is shared by every
// projectile of that level. A projectile's forward axis is its orientation applied to X.

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class hrSerialiser;

class ovProjectileLogicStaticData
{
public:
    ovProjectileLogicStaticData() = default;
    virtual ~ovProjectileLogicStaticData() = default;
    ovProjectileLogicStaticData(const ovProjectileLogicStaticData&) = delete;
    ovProjectileLogicStaticData& operator=(const ovProjectileLogicStaticData&) = delete;

    // Reads or writes the record's block, checking the stream before each value; false on a failure
    // (the owner then applies SetDefault).
    virtual bool Serialise(hrSerialiser& s) = 0;
    virtual void SetDefault() = 0;
};

class ovProjectileLogicBase
{
public:
    ovProjectileLogicBase() = default;
    virtual ~ovProjectileLogicBase() = default;
    ovProjectileLogicBase(const ovProjectileLogicBase&) = delete;
    ovProjectileLogicBase& operator=(const ovProjectileLogicBase&) = delete;

    // A flight starts at the place: active.
    virtual void Setup(const mlVector3D& position, const mlQuaternion& orientation)
    {
        m_position = position;
        m_orientation = orientation;
        m_active = true;
    }
    virtual void Cleanup() {}
    // One step; false when the flight is over.
    virtual bool Update(float dt) = 0;
    virtual void Go() { m_active = true; }
    virtual void Stop() { m_active = false; }
    virtual bool IsActive() const { return m_active; }
    // A new empty record of the logic's class; the caller owns it.
    virtual ovProjectileLogicStaticData* GetStaticStruct() = 0;

    const mlVector3D& GetPosition() const { return m_position; }
    const mlQuaternion& GetOrientation() const { return m_orientation; }
    void SetPosition(const mlVector3D& position) { m_position = position; }
    void SetOrientation(const mlQuaternion& orientation) { m_orientation = orientation; }
    // The record of the projectile's level (not owned), or null.
    void SetStaticData(ovProjectileLogicStaticData* data) { m_staticData = data; }
    ovProjectileLogicStaticData* GetStaticData() const { return m_staticData; }

protected:
    mlVector3D m_position = mlVector3DZero;
    mlQuaternion m_orientation = mlQuaternionIdentity;
    bool m_active = false;
    ovProjectileLogicStaticData* m_staticData = nullptr;
};
