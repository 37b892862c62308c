#pragma once
// Library-wide settings of the sound library's scene helpers.

class ctxUtility
{
public:
    // The frame rate with which node motion is turned into velocity (60 at program start; 0 turns
    // velocities off).
    static float GetFrameRate() { return s_frameRate; }
    static void SetFrameRate(float frameRate) { s_frameRate = frameRate; }

private:
    static float s_frameRate;
};
