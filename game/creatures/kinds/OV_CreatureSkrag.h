#pragma once
// The Skrag: a Vivizore that fights alone. It runs straight at the player, stops within 3 units,
// turns to face it and leaps with a glow of power; when the player is still close after the leap it
// carries on 3.5 units forwards before it starts again. Only the charge differs from the Vivizore's:
// the flock charge it inherits is never selected, so its boid stays out of the flocks.

#include "game/creatures/kinds/OV_CreatureVivizore2.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovCreatureBase;

class ovAiModeVivizoreCharge : public ovAiModeActionOptionBase
{
public:
    enum State : int32_t
    {
        State_Run = 0,
        State_Face = 1,
        State_Attack = 2,
        State_FollowThrough = 3,
        State_Unused = 4,
        State_Reset = 5,
    };
    // Closer than 3 units (flat, squared) is near.
    static constexpr float c_nearSquared = 9.0f;
    // After the leap, this far on along the facing; reached within 0.2 units.
    static constexpr float c_followThrough = 3.5f;
    static constexpr float c_followThroughReachedSquared = 0.04f;

    void Call(ovAiMode* caller) override;
    void Reset() override;
    // Fatal after a Reset without a Call.
    void Update(float dt) override;
    void DoReturn(float dt) override;

    int32_t GetState() const { return m_state; }
    int32_t GetResumeState() const { return m_resumeState; }
    ovCreatureBase* GetPlayer() const { return m_player; }

private:
    int32_t m_state = State_Reset;
    int32_t m_resumeState = State_Reset;
    ovCreatureBase* m_player = nullptr;
};

class ovCreatureSkrag : public ovCreatureVivizore2
{
    OV_CREATURE_TYPE(ovCreatureSkrag)
public:
    static const kswString s_skragActorName;

    explicit ovCreatureSkrag(const dkObject* placement);

    // The Skrag's charge reset, then the Vivizore's modes.
    void ResetAllModes() override;
    const kswString& GetActorName() const override { return s_skragActorName; }
    ovAiModeActionOptionBase* GetModeCharge() override { return &m_skragCharge; }

    ovAiModeVivizoreCharge& GetSkragCharge() { return m_skragCharge; }

private:
    ovAiModeVivizoreCharge m_skragCharge;
};
