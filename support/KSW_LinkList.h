#pragma once
// Intrusive doubly linked lists: an element carries its own m_prev and m_next pointers and a list is
// nothing but its head pointer, so pools keep their free and used lists without allocating.

// Head insertion: the element becomes the head.
template <typename T>
void kswLinkListAdd(T*& head, T* element)
{
    element->m_prev = nullptr;
    element->m_next = head;
    if (head != nullptr)
    {
        head->m_prev = element;
    }
    head = element;
}

// Unlinks the element, updating the head when it was first, and clears the element's own links.
template <typename T>
void kswLinkListRemove(T*& head, T* element)
{
    if (element->m_prev != nullptr)
    {
        element->m_prev->m_next = element->m_next;
    }
    else if (head == element)
    {
        head = element->m_next;
    }
    if (element->m_next != nullptr)
    {
        element->m_next->m_prev = element->m_prev;
    }
    element->m_prev = nullptr;
    element->m_next = nullptr;
}
