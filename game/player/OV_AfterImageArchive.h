#pragma once
// The full-screen after-image effects, made by the effects manager's first start-up phase and destroyed
// at its shutdown. It holds no effect yet.

class ovAfterImageArchive
{
public:
    ovAfterImageArchive() = default;
    ~ovAfterImageArchive() = default;

    ovAfterImageArchive(const ovAfterImageArchive&) = delete;
    ovAfterImageArchive& operator=(const ovAfterImageArchive&) = delete;
};
