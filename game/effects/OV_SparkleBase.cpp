/*
 * Switches a reusable scene node on and off, keeping its active flag, enabled attribute and effect
 * enabler in step. Switching off runs through the virtual Reset, so a derived class's own clean-up
 * runs too.
 */
#include "game/effects/OV_SparkleBase.h"

#include "game/particles/OV_EffectEnabler.h"

ovSparkleBase::ovSparkleBase(ovSparkleManager* manager) : m_manager(manager)
{
    SetAttribute(c_enabled, false);
}

ovSparkleBase::~ovSparkleBase()
{
    delete m_effectEnabler;
    m_effectEnabler = nullptr;
}

void ovSparkleBase::Reset()
{
    SetParent(nullptr, 0);
    m_updated = 0;
    m_time = 0.0f;
}

void ovSparkleBase::UpdateSparkle(float dt)
{
    m_time += dt;
    m_updated = 1;
    SetAttribute(c_drawsItself, true);
}

void ovSparkleBase::SetActive(bool on)
{
    m_active = on ? 1 : 0;
    if (on)
        m_updated = 1;
    else
        Reset();
    SetAttribute(c_enabled, on);
    if (m_effectEnabler != nullptr)
        m_effectEnabler->Enable(m_active != 0);
}

void ovSparkleBase::FindUpdateListEffects()
{
    // Replaces any earlier enabler, so this can be called again after the tree has changed.
    delete m_effectEnabler;
    m_effectEnabler = new ovEffectEnabler(*this);
    m_effectEnabler->Enable(false);
}
