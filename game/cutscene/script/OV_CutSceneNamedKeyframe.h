#pragma once
// A named pose of a cut-scene script (position, orientation, field of view) that keyframe statements
// take an actor or the camera to. Source line: "keyframeDef" name x y z w qx qy qz fov, brackets
// allowed around the vector and the quaternion.

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"

class hrSerialiser;

class ovCutSceneNamedKeyframe
{
public:
    // Reads the line that starts at position; false (logged, compile-error flag set) unless it holds
    // exactly ten words.
    bool LoadSource(const kswString& text, size_t position);
    void Serialise(hrSerialiser& s);

    const char* GetName() const { return m_name.c_str(); }
    const mlVector3D& GetPosition() const { return m_position; }
    const mlQuaternion& GetOrientation() const { return m_orientation; }
    float GetFov() const { return m_fov; }
    // Frees the name once the script no longer looks keyframes up by it.
    void DeleteName() { m_name = kswString(); }

private:
    kswString m_name;
    mlVector3D m_position = mlVector3DZero;
    mlQuaternion m_orientation = mlQuaternionIdentity;
    float m_fov = 90.0f;
};
