#pragma once
// Areas of lasting damage left by enemy weapons. No area kind exists yet: it holds nothing, counts its
// steps and records the areas asked for.

#include "support/ML_Vector.h"

#include <cstdint>

class ovLocalDamage
{
public:
    ovLocalDamage() = delete;

    // One request of the sphere form.
    struct Request
    {
        mlVector3D m_position;
        float m_radius;
        float m_duration;
        float m_damagePerSecond;
    };
    // One request of the box form.
    struct BoxRequest
    {
        mlVector3D m_minimum;
        mlVector3D m_maximum;
        float m_lifetime;
        float m_value;
    };

    // Room for areas of the two kinds.
    static void Startup(int32_t first, int32_t second);
    static void Update(float dt);
    static void Shutdown();

    // A sphere of damage per second at the position for the duration; recorded, and null while no
    // area exists.
    static ovLocalDamage* Occur(const mlVector3D& position, float radius, float duration, float damagePerSecond);
    // The axis-aligned box between the corners for the lifetime; recorded, and null while no area
    // exists.
    static ovLocalDamage* Occur(const mlVector3D& minimum, const mlVector3D& maximum, float lifetime, float value);

    // Steps since Startup.
    static int32_t GetUpdateCount() { return s_updateCount; }
    // Requests since the last ResetRecord, and the last of them.
    static int32_t GetRequestCount() { return s_requestCount; }
    static const Request& GetLastRequest() { return s_lastRequest; }
    static void ResetRecord()
    {
        s_requestCount = 0;
        s_boxRequestCount = 0;
    }
    // Box requests since the last ResetRecord, and the last of them.
    static int32_t GetBoxRequestCount() { return s_boxRequestCount; }
    static const BoxRequest& GetLastBoxRequest() { return s_lastBoxRequest; }

private:
    static int32_t s_updateCount;
    static int32_t s_requestCount;
    static Request s_lastRequest;
    static int32_t s_boxRequestCount;
    static BoxRequest s_lastBoxRequest;
};
