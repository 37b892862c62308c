#pragma once
// The animated body of a playable character. The actor pool builds one or two at level load and
// lends them to the player creatures. It holds only its character yet.

#include "game/core/OV_MetaGameTypes.h"

class ovPlayerAnimationHandler
{
public:
    explicit ovPlayerAnimationHandler(ovMetaGameCharacter character) : m_character(character) {}
    virtual ~ovPlayerAnimationHandler() = default;
    ovPlayerAnimationHandler(const ovPlayerAnimationHandler&) = delete;
    ovPlayerAnimationHandler& operator=(const ovPlayerAnimationHandler&) = delete;

    ovMetaGameCharacter GetCharacter() const { return m_character; }

private:
    ovMetaGameCharacter m_character;
};
