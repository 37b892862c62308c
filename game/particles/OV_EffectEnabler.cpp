/*
 * Walks a node tree once to note the effects then running, and afterwards moves exactly those off
 * and onto the effect manager's update list. An effect that was idle at construction is not
 * recorded, so switching on never starts it.
 */
#include "game/particles/OV_EffectEnabler.h"

#include "game/particles/OV_SceneNodeUtil.h"

#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneUtil.h"

ovEffectEnabler::ovEffectEnabler(spSceneNode& root)
{
    for (spSceneNode* node = &root; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&root, node))
        if (const spxEffectGroup* group = ovSceneNodeUtil::CastToEffectGroup(*node))
            for (int i = 0; i < group->GetEffectCount(); ++i)
            {
                spxEffectBase* effect = group->GetEffect(i);
                if (effect != nullptr && spxEffectManager::IsInUpdateList(effect))
                    m_effects.push_back(effect);
            }
    m_enabled = true;
}

void ovEffectEnabler::Enable(bool on)
{
    // Without this return a repeated call would add each effect to the list twice, or reset it
    // again.
    if (on == m_enabled)
        return;
    for (spxEffectBase* effect : m_effects)
        if (on)
            spxEffectManager::AddToUpdateList(effect);
        else
        {
            spxEffectManager::RemoveFromUpdateList(effect);
            effect->Reset();
        }
    m_enabled = on;
}
