#pragma once
// Effects: light drawable objects (particle emitters, sprites) that are not scene nodes themselves.
// Each lives in the list of one effect group (a scene node) that updates, culls, draws, bounds and
// stores it. Stored effects are rebuilt by type name through the effect factories, one static
// factory object per effect class.

#include "render/scene/SP_BoundingVolume.h"

#include "support/ML_Transform.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class hrSerialiser;
class mlMatrix3x4;
class spxParticleEmitterBase;
class spxParticleEmitterBallistic;
class spTexture;
class spxEffectGroup;

class spxEffectBase
{
public:
    // Position 0, radius 1, white, no texture, opaque, enabled, in no group.
    spxEffectBase();
    // Leaves its group and is forgotten by the effect manager.
    virtual ~spxEffectBase();

    spxEffectBase(const spxEffectBase&) = delete;
    spxEffectBase& operator=(const spxEffectBase&) = delete;

    // Returns the effect to its starting state; the base has nothing to reset.
    virtual void Reset() {}
    // Position through the transform as a point, radius times its scale.
    virtual void TransformCoordinates(const mlTransform& transform);
    // The name its factory is found by.
    virtual const char* GetEffectType() const { return "spxEffectBase"; }
    // The effect as a particle emitter (of any kind) or as a ballistic emitter; null when it is not one.
    virtual spxParticleEmitterBase* AsParticleEmitter() { return nullptr; }
    virtual spxParticleEmitterBallistic* AsBallisticEmitter() { return nullptr; }
    // Copies position, radius, colour, texture, pixel blend and the disabled flag; the target stays
    // in its own group.
    virtual void CloneData(spxEffectBase& target) const;
    // Reads or writes the effect; a stored version other than the code's skips the rest of the block.
    virtual void SerialiseData(hrSerialiser& s);
    virtual int GetCodeVersion() const { return 1; }
    // Draws the effect; camera is the camera's matrix in the effect's space (X row the viewing
    // direction, translation the camera's position).
    virtual void Render(const mlMatrix3x4& camera) = 0;
    // One simulation step (s_timeStep).
    virtual void Update() {}
    virtual void Cull() {}
    // Whether the effect's own coordinates are world coordinates wherever its group is.
    virtual bool RenderInWorldSpace() const { return false; }
    // A sphere at the position of twice the radius.
    virtual spBoundingVolume GetBoundingVolume() const;

    // The group's local-to-world transform (identity outside a scene); valid until the next call.
    const mlTransform& GetLocalToWorld() const;
    // The camera's motion since the display's previous frame in the effect's space; valid until the
    // next call. Zero outside a scene display.
    const mlVector3D& GetCameraDeltaLinear() const;
    const mlVector3D& GetCameraDeltaAngular() const;

    const mlVector3D& GetPosition() const { return m_position; }
    void SetPosition(const mlVector3D& position) { m_position = position; }
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    const spColor& GetColor() const { return m_colour; }
    void SetColor(const spColor& colour) { m_colour = colour; }
    spTexture* GetTexture() const { return m_texture; }
    void SetTexture(spTexture* texture) { m_texture = texture; }
    int GetPixelBlend() const { return m_pixelBlend; }
    void SetPixelBlend(int blend) { m_pixelBlend = blend; }
    bool IsDisabled() const { return m_disabled; }
    void SetDisabled(bool disabled) { m_disabled = disabled; }
    spxEffectGroup* GetGroup() const { return m_group; }
    spxEffectBase* GetNextEffect() const { return m_nextEffect; }

    // "Version\t" and the version; false when a read version differs from the code's (the rest of the
    // block is skipped) or the stream is bad.
    static bool SerialiseVersion(hrSerialiser& s, int codeVersion);
    // label, the values, ")" and a line break (binary: the values alone).
    static void SerialiseFloats(hrSerialiser& s, const char* label, float* values, int count);
    // A vector's three values as SerialiseFloats; read values replace it only while the stream is good.
    static void SerialiseVector(hrSerialiser& s, const char* label, mlVector3D& v);

    // The step of every effect update, seconds (1/30 until set).
    static float s_timeStep;
    // Set by whoever updates or draws an effect just before the call: true when the effect's
    // coordinates need no local-to-world transform.
    static bool s_isRootLevel;

protected:
    // The effect base's part of SerialiseData; false when a version mismatch skipped the block.
    bool SerialiseEffectData(hrSerialiser& s);
    // The effect colour packed (alpha, red, green, blue).
    uint32_t GetPackedColor() const;

    mlVector3D m_position;
    float m_radius = 1.0f;
    spColor m_colour;
    spTexture* m_texture = nullptr;
    int m_pixelBlend = 0;
    bool m_disabled = false;

private:
    friend class spxEffectGroup;

    // The display's linear or angular camera delta in the effect's space.
    const mlVector3D& CameraDelta(bool angular) const;

    spxEffectGroup* m_group = nullptr;
    spxEffectBase* m_nextEffect = nullptr;
};

// Makes the effects of one class by its type name. Factories are static objects, each put at the
// head of one list when constructed; a new effect class adds its own (spxEffectFactoryOf below).
class spxEffectFactory
{
public:
    spxEffectFactory();
    virtual ~spxEffectFactory();

    spxEffectFactory(const spxEffectFactory&) = delete;
    spxEffectFactory& operator=(const spxEffectFactory&) = delete;

    // A new effect, owned by the caller.
    virtual spxEffectBase* CreateInstance() const = 0;
    // The type name of the effects it makes.
    virtual const char* GetEffectName() const = 0;

    // The factory of the name, or null.
    static const spxEffectFactory* Find(const char* name);
    // A new effect of the named type, or null when no factory makes it.
    static spxEffectBase* Create(const char* name);
    static const spxEffectFactory* GetFirst() { return s_firstFactory; }
    const spxEffectFactory* GetNext() const { return m_next; }

private:
    spxEffectFactory* m_next;
    static spxEffectFactory* s_firstFactory;
};

// The factory of an effect class made by its default constructor.
template <class T>
class spxEffectFactoryOf final : public spxEffectFactory
{
public:
    explicit spxEffectFactoryOf(const char* name) : m_name(name) {}
    spxEffectBase* CreateInstance() const override { return new T; }
    const char* GetEffectName() const override { return m_name; }

private:
    const char* m_name;
};
