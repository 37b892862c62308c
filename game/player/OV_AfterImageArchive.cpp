/*
 * Owns a fixed set of full-screen effect nodes and publishes itself as the instance through which
 * other code looks them up by class. Reset goes through the same lookup to reach the two flashes.
 */
#include "game/player/OV_AfterImageArchive.h"

#include "game/effects/OV_FrameControls.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/player/OV_ScreenFlash.h"

ovAfterImageArchive* ovAfterImageArchive::s_instance = nullptr;

ovAfterImageArchive::ovAfterImageArchive(int32_t transformCount)
    : m_effects{new ovPlayerDamageScreenFlash, new ovPickupScreenFlash, new ovFrameCombineControl, new ovFrameTransformControl(transformCount),
                new ovFrameColorTransformControl(transformCount), new ovCommonFrameDistortionControl}
{
    // Without a manager the effects still exist and FindEffect still returns them; they just have
    // no parent.
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        for (spSceneNode* effect : m_effects)
            tree->AttachNode(*effect, ovManagedNodeType_AfterImage);
    s_instance = this;
}

ovAfterImageArchive::~ovAfterImageArchive()
{
    // An archive built later has taken over the pointer, and the end of this one must not clear
    // it.
    if (s_instance == this)
        s_instance = nullptr;
    for (spSceneNode*& effect : m_effects)
    {
        delete effect;
        effect = nullptr;
    }
}

spSceneNode* ovAfterImageArchive::FindEffect(const spTypeInformation& type) const
{
    // The comparison is with the node's own class, so asking for a base class finds nothing. That
    // exact match is what lets callers cast the result down.
    for (spSceneNode* effect : m_effects)
        if (effect != nullptr && effect->GetTypeInformation() == type)
            return effect;
    return nullptr;
}

void ovAfterImageArchive::Reset()
{
    if (auto* damage = static_cast<ovScreenFlash*>(FindEffect(ovPlayerDamageScreenFlash::GetStaticTypeInformation())))
        damage->Reset();
    if (auto* pickup = static_cast<ovScreenFlash*>(FindEffect(ovPickupScreenFlash::GetStaticTypeInformation())))
        pickup->Reset();
}
