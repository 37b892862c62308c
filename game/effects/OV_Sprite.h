#pragma once
// The game's pool of camera-facing sprites. Short effects (flashes, glows, lens flares) borrow one sprite
// at a time and drive it with one behaviour: the behaviour's Begin puts the sprite into the world-space
// effect group, where it is drawn, and onto the effect manager's update set, where the behaviour is
// called once per step; its End gives the sprite back. A borrowed sprite keeps whatever its previous
// user left in it (position, colour, radius, texture, blend, type) until the new user sets them.

#include "render/extras/effects/SP_Sprite.h"

#include <cstdint>

class ovSpriteBehaviour;

enum ovSpriteType : int32_t
{
    // The engine sprite's quad.
    ovSpriteType_Standard = 0,
    // The texture mirrored into the four quarters: texture (1, 1) at the centre, (0, 0) at each corner.
    ovSpriteType_MirroredQuarters = 1,
    // Any other value draws nothing.
};

class ovSprite : public spxSprite
{
public:
    // A standard sprite without a behaviour.
    ovSprite();
    // A behaviour still holding the sprite is left holding none.
    ~ovSprite() override;

    // How the sprite is drawn from its next Render on.
    void SetType(ovSpriteType type) { m_type = type; }
    ovSpriteType GetType() const { return m_type; }
    ovSpriteBehaviour* GetBehaviour() const { return m_behaviour; }

    // The behaviour's update; nothing without one.
    void Update() override;
    // Without a behaviour the engine quad; with one its PreRender, the drawing of the type, its
    // PostRender.
    void Render(const mlMatrix3x4& camera) override;

private:
    friend class ovSpriteBehaviour;

    // Two triangle strips of six vertices over the camera's Y and Z rows times the radius.
    void RenderMirroredQuarters(const mlMatrix3x4& camera);

    ovSpriteBehaviour* m_behaviour = nullptr;
    ovSpriteType m_type = ovSpriteType_Standard;
};

class ovSpriteArchive
{
public:
    // The game's pool size.
    static constexpr int32_t c_gameSpriteCount = 200;

    // Becomes the instance with count free sprites, made once and never moved.
    explicit ovSpriteArchive(int32_t count);
    // Destroys every sprite (their behaviours are left holding none) and clears the instance.
    ~ovSpriteArchive();

    ovSpriteArchive(const ovSpriteArchive&) = delete;
    ovSpriteArchive& operator=(const ovSpriteArchive&) = delete;

    static ovSpriteArchive* GetInstance() { return s_instance; }

    // The free sprite of the lowest index, now lent out and otherwise unchanged; null when all are lent.
    ovSprite* CaptureSprite();
    // Frees the sprite and takes it out of its effect group; a sprite not of the pool is then deleted.
    // Nothing for null.
    void ReleaseSprite(ovSprite* sprite);

    int32_t GetCount() const { return m_count; }
    ovSprite& GetSprite(int32_t index) { return m_sprites[index]; }
    bool IsLent(int32_t index) const { return m_used[index] != 0; }
    // The pool index of the sprite, or -1.
    int32_t IndexOf(const ovSprite* sprite) const;

private:
    int32_t m_count;
    ovSprite* m_sprites;
    uint8_t* m_used;

    static ovSpriteArchive* s_instance;
};

// Drives one borrowed sprite. Subclasses add a Begin with their own arguments that calls this one, change
// the sprite in Update and call End when the effect is over.
class ovSpriteBehaviour
{
public:
    // Holds no sprite.
    ovSpriteBehaviour() = default;
    // Gives back the sprite it holds.
    virtual ~ovSpriteBehaviour();

    ovSpriteBehaviour(const ovSpriteBehaviour&) = delete;
    ovSpriteBehaviour& operator=(const ovSpriteBehaviour&) = delete;

    // Gives back a sprite still held, then binds this one: on the update set, shown, standard type, at the
    // end of the world-space effect group.
    void Begin(ovSprite& sprite);
    // Unbinds the sprite: off the update set, hidden, given back to the archive. Nothing without one.
    void End();

    // Per step while the sprite is bound; nothing in the base.
    virtual void Update() {}
    // Around the sprite's drawing: depth write off, then back to what the regulations ask.
    virtual void PreRender(const mlMatrix3x4& camera);
    virtual void PostRender(const mlMatrix3x4& camera);

    ovSprite* GetSprite() const { return m_sprite; }

protected:
    ovSprite* m_sprite = nullptr;

private:
    friend class ovSprite;
};
