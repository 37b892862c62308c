#pragma once
// The effects of a scene-node tree that were on the engine effect manager's update set when the
// enabler was built, switched off and on again together (sparkles pause the effects of their models
// this way).

#include <vector>

class spSceneNode;
class spxEffectBase;

class ovEffectEnabler
{
public:
    // Records every effect of every effect group of the root's tree, in pre-order, that is on the
    // update set now; enabled afterwards.
    explicit ovEffectEnabler(spSceneNode& root);

    // Nothing when the state is already so. Off takes every recorded effect off the update set and
    // resets it; on puts them back.
    void Enable(bool on);
    bool IsEnabled() const { return m_enabled; }
    const std::vector<spxEffectBase*>& GetEffects() const { return m_effects; }

private:
    std::vector<spxEffectBase*> m_effects;
    bool m_enabled = true;
};
