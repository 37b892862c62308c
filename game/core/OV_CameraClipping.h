#pragma once
// Keeps a player-following camera out of walls: the camera a script wants is pulled in along the
// line of sight from the player's eye point to the first world face or collision entity in the way,
// nudged sideways off a face it grazes, and its distance smoothed (closing in fast, backing out
// slowly). Very close to the eye the player is drawn see-through.

#include "support/ML_Vector.h"

class ovPlayerCreature;

// The smoothed camera distance of one view; unset until the first clip.
struct ovCameraClipDistance
{
    float m_distance = 0.0f;
    bool m_set = false;
};

// Writes the position to use into out. The collision library's face thickness and geometry ignore
// mask are changed for the call and restored.
void ClipCameraToCollisionScene(ovCameraClipDistance& smoothed, ovPlayerCreature* player,
                                const mlVector3D& wanted, mlVector3D& out);

// Whether the clipping scripts clip at all; starts set.
extern bool g_ovEnableClipCameraAgainstCollisionScene;
// The switch above and the "disableCameraClipping" setting of the game configuration together.
bool ovCameraClippingEnabled();
