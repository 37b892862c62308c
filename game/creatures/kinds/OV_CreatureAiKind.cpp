/*
 * Gives a kind's mode list its owner at construction, and at the start of play resets the modes
 * before the AI creature's own Initialise runs.
 */
#include "game/creatures/kinds/OV_CreatureAiKind.h"

#include "support/KSW_Fatal.h"

void ovCreatureAiKind::AdoptModes(std::initializer_list<ovAiMode*> modes, ovAiMode* triggerCallback)
{
    // A non-zero count marks the list as given, so a second call is caught only when the first
    // list was not empty.
    if (m_modeCount != 0 || modes.size() > static_cast<size_t>(c_maxModes))
        KSW_FATAL("ovCreatureAiKind::AdoptModes - %d modes given, room for %d, or given twice.\n",
                  static_cast<int>(modes.size()), static_cast<int>(c_maxModes));
    for (ovAiMode* mode : modes)
    {
        mode->SetOwner(this);
        m_modes[m_modeCount++] = mode;
    }
    m_triggerCallback = triggerCallback;
}

void ovCreatureAiKind::ResetAllModes()
{
    for (int32_t i = 0; i < m_modeCount; ++i)
        if (m_modes[i] != m_triggerCallback)
            m_modes[i]->Reset();
}

void ovCreatureAiKind::Initialise(ovActorBase* actor)
{
    // The call is virtual: a kind that overrides ResetAllModes gets its own order here.
    ResetAllModes();
    if (m_triggerCallback != nullptr)
        m_triggerCallback->Reset();
    ovCreatureAi2::Initialise(actor);
}
