#pragma once
// The volume queries of fog and other effects, made by the effects manager's first start-up phase and
// destroyed at its shutdown. It answers no query yet.

class ovVolumeQueryControl
{
public:
    ovVolumeQueryControl() = default;
    ~ovVolumeQueryControl() = default;

    ovVolumeQueryControl(const ovVolumeQueryControl&) = delete;
    ovVolumeQueryControl& operator=(const ovVolumeQueryControl&) = delete;
};
