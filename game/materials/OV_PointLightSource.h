#pragma once
// Short-lived point lights (muzzle flashes, explosions, glows): in each lighting domain a few pooled
// behaviours, each mixing its live sub-sources every step into one light that the dynamic lighting
// control draws. Game code starts timed sub-sources by domain mask and behaviour number, or keeps a
// retained light that it moves, recolours and finally lets fade.

#include "game/materials/OV_DynamicLightingControl.h"

#include <cstdint>

// The behaviour number that names a domain's ambience instead of a point-light slot.
extern int32_t ovMainPointLightSourceBehaviour_Ambient;

class ovMultiPointLightSourceBehaviour : public ovDynamicPointLightBehaviour
{
public:
    static constexpr int c_defaultCapacity = 16;

    // 0, 1: volume sum (0 averages the colour); 2: weighted blend; 3: the latest sub-source only.
    enum MixMode : int32_t
    {
        MixMode_VolumeAverage = 0,
        MixMode_VolumeSum = 1,
        MixMode_WeightedBlend = 2,
        MixMode_Latest = 3,
    };

    struct SubSource
    {
        mlVector3D m_position;
        spColor m_colour;
        float m_radius;
        int32_t m_identifier;
        float m_fadeIn, m_hold, m_fadeOut;
        float m_age; // negative: free
    };

    // count sub-sources (16 when not above 0), all free; blend mode, fade shape 0, idle.
    explicit ovMultiPointLightSourceBehaviour(int count);
    ~ovMultiPointLightSourceBehaviour() override;
    ovMultiPointLightSourceBehaviour(const ovMultiPointLightSourceBehaviour&) = delete;
    ovMultiPointLightSourceBehaviour& operator=(const ovMultiPointLightSourceBehaviour&) = delete;

    // The behaviour of the number in the domain (its ambience for the ambient number); null when none.
    static ovMultiPointLightSourceBehaviour* GetInstance(int domain, int number);

    // The new sub-source's identifier, -1 when every one is live.
    int CreateSubSource(const mlVector3D& position, const spColor& colour, float radius, float fadeIn,
                        float hold, float fadeOut);
    // Unknown identifiers are ignored; times and age stay.
    void SetSubSource(int identifier, const mlVector3D& position, const spColor& colour, float radius);
    // Frees a live sub-source of the identifier; whether there was one.
    bool KillSubSource(int identifier);
    // Whether a sub-source is live (idle counts as none).
    bool AnyLive() const;

    void SetMixMode(int mode) { m_mixMode = mode; }
    int GetMixMode() const { return m_mixMode; }
    void SetFadeShape(int shape) { m_fadeShape = shape; }
    bool IsIdle() const { return m_idle; }
    int GetCapacity() const { return m_capacity; }

    // Ages the sub-sources by the game's step time and mixes the live ones.
    void Update() override;
    const spColor& GetColor() const override { return m_colour; }
    const mlVector3D& GetPosition() const override { return m_position; }
    float GetRadius() const override { return m_radius; }
    float GetIntensity() const override { return 1.0f; }
    ovMultiPointLightSourceBehaviour* AsMultiPointLightSource() override { return this; }

    // The weight of a sub-source at its age.
    float Weight(const SubSource& sub) const;

private:
    static bool IsLive(const SubSource& sub)
    {
        return sub.m_age >= 0.0f && sub.m_age < sub.m_fadeIn + sub.m_hold + sub.m_fadeOut;
    }

    SubSource* m_subSources;
    int32_t m_capacity;
    int32_t m_nextIdentifier = 0;
    int32_t m_mixMode = MixMode_WeightedBlend;
    int32_t m_fadeShape = 0;
    mlVector3D m_position = mlVector3DZero;
    spColor m_colour = spColor(0.0f, 0.0f, 0.0f, 0.0f);
    float m_radius = 0.0f;
    bool m_idle = true;
};

// The default attack, hold and decay times of a player muzzle light, seconds.
extern float g_ovPlayerMuzzleLightDefaultAttackTime;
extern float g_ovPlayerMuzzleLightDefaultHoldTime;
extern float g_ovPlayerMuzzleLightDefaultDecayTime;

// A timed sub-source in every domain of the mask that has a behaviour of the number.
void ovCreatePointLightSource(int domainMask, int number, const mlVector3D& position, const spColor& colour,
                              float radius, float fadeIn, float hold, float fadeOut);
// Behaviour 0: the background colour in "Background", the character colour in "PlayerCharacter" and
// "Creatures".
void ovCreatePlayerMuzzlePointLightSource(const mlVector3D& position, const spColor& backgroundColour,
                                          const spColor& characterColour, float radius, float fadeIn,
                                          float hold, float fadeOut);
// The same on behaviour 2.
void ovCreateAlienMuzzlePointLightSource(const mlVector3D& position, const spColor& backgroundColour,
                                         const spColor& characterColour, float radius, float fadeIn,
                                         float hold, float fadeOut);
// The first alien light (2 up to the ambient number - 1) of the domain with nothing live; -1 when all are
// busy.
int ovFindInactiveAlienLightSourceBehaviour(int domain);

// A light one object keeps while it lives: one sub-source per domain.
class ovRetainedPointSubSource
{
public:
    ovRetainedPointSubSource();
    // Removes the light from every domain.
    ~ovRetainedPointSubSource();
    ovRetainedPointSubSource(const ovRetainedPointSubSource&) = delete;
    ovRetainedPointSubSource& operator=(const ovRetainedPointSubSource&) = delete;

    // Removes the light, then holds it (1000 s) in every domain of the mask with a behaviour of the number.
    void Start(int domainMask, int number, const mlVector3D& position, const spColor& colour, float radius);
    void SetPosition(const mlVector3D& position);
    void SetColor(const spColor& colour);
    void SetRadius(float radius);
    // Frees the light; with a fade time above 0, a sub-source of the same light fades out over it.
    void End(float fadeTime);

    int GetIdentifier(int domainIndex) const { return m_identifiers[domainIndex]; }
    const spColor& GetColor() const { return m_colour; }
    const mlVector3D& GetPosition() const { return m_position; }

private:
    void Remove();
    void Refresh();

    int32_t m_number = 3;
    int32_t m_identifiers[c_ovDynamicLightingDomainCount];
    spColor m_colour = spColorWhite;
    mlVector3D m_position = mlVector3DZero;
    float m_radius = 0.0f;
};
