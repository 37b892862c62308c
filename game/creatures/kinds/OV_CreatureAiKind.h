#pragma once
// The shape every AI-creature kind shares. A kind holds its modes as members (no allocation),
// lists them once, in member order, through AdoptModes from its constructor body, and overrides the
// GetMode... accessors of the modes it has; this class gives the listed modes their owner, resets
// them in that order and runs the start of play. The members are destroyed in reverse order by the
// language, before the AI-creature part.
//
// A kind also keeps its body's class name as a static kswString named s_actorName, answered by
// GetActorName.

#include "game/creatures/OV_CreatureAi2.h"

#include <cstdint>
#include <initializer_list>

class ovCreatureAiKind : public ovCreatureAi2
{
public:
    // Room for the modes of the largest kind.
    static constexpr int32_t c_maxModes = 24;

    // Every listed mode reset, then the trigger callback, then the AI creature's start of play.
    void Initialise(ovActorBase* actor) override;
    // Resets every listed mode in list order, except the trigger callback.
    void ResetAllModes() override;

    int32_t GetModeCount() const { return m_modeCount; }

protected:
    explicit ovCreatureAiKind(const dkObject* placement) : ovCreatureAi2(placement) {}

    // Keeps the modes in member order and makes this creature their owner. The trigger callback
    // (null: none) is one of them; it is reset by Initialise, not by ResetAllModes. Fatal when the
    // list is longer than c_maxModes or is given twice.
    void AdoptModes(std::initializer_list<ovAiMode*> modes, ovAiMode* triggerCallback);

private:
    ovAiMode* m_modes[c_maxModes] = {};
    int32_t m_modeCount = 0;
    ovAiMode* m_triggerCallback = nullptr;
};
