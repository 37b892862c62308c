#pragma once
// One animation of the player's body as a control drives it: a weight of its own scaled by the
// control's weight, and a weight tween (linear, or eased as the square of the linear value). A slot
// whose animation the model lacks holds no controller; every operation on it does nothing.

#include "animation/BK_AnimationController.h"

class ovAnimationController
{
public:
    explicit ovAnimationController(bkAnimationController* controller) : m_controller(controller) {}

    // Sets the weight and stops any tween.
    void SetWeight(float weight);
    float GetWeight() const { return m_weight; }
    // False stops any tween; starts or stops the animation.
    void SetPlaying(bool playing);
    // From the current weight to the target over the duration (0 or less: the target at the next
    // update). The animation starts unless both ends are 0.
    void StartTween(bkAnimationTweenType type, float target, float duration);
    // Advances the tween and hands weight x weight scale to the animation. A tween that reaches
    // exactly 0 stops the animation and keeps the weight it had.
    void Update(float dt);
    // Takes over the other slot's playing state, time, weight, priority, speed, direction, playback
    // type and tween, so a swapped-in animation goes on where the other was.
    void MatchControllerSettings(const ovAnimationController& other);

    void SetWeightScale(float scale) { m_weightScale = scale; }
    float GetWeightScale() const { return m_weightScale; }
    bool IsTweening() const { return m_tweenType != bkAnimationTweenType::none; }
    bkAnimationController* GetController() const { return m_controller; }
    // The animation's length; 0 without one.
    float GetLength() const { return m_controller != nullptr ? m_controller->GetLength() : 0.0f; }

private:
    bkAnimationTweenType m_tweenType = bkAnimationTweenType::none;
    float m_tweenProgress = 0.0f;
    float m_tweenStart = 0.0f;
    float m_tweenEnd = 0.0f;
    float m_tweenRate = 0.0f;
    float m_weight = 0.0f;
    bkAnimationController* m_controller;
    float m_weightScale = 1.0f;
};
