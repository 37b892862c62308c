#pragma once
// A debug button that calls a member function of its page when clicked.

#include "game/shell/UT_DebugControls.h"

template <typename T>
class utNotificationButton : public utDebugButton
{
public:
    using Notification = void (T::*)();

    // The button over the helper's current line, added to the helper's page; the helper moves on a line.
    utNotificationButton(T* page, Notification notification, const char* label, utDebugScreenCreationHelper& helper)
        : utDebugButton(label, helper.TopLeft(), helper.BottomRight()), m_page(page), m_notification(notification)
    {
        helper.AddChild(this);
        ++helper;
    }
    ~utNotificationButton() override = default;

    // Calls the notification on the page.
    void Click() override
    {
        if (m_page != nullptr && m_notification != nullptr)
            (m_page->*m_notification)();
    }

private:
    T* m_page;
    Notification m_notification;
};
