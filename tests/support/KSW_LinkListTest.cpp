/*
 * Checks that the intrusive list functions keep the head and both neighbour links right when
 * elements are added and removed.
 */
#include "support/KSW_LinkList.h"

#include <gtest/gtest.h>

namespace
{

struct Node
{
    Node* m_prev = nullptr;
    Node* m_next = nullptr;
};

TEST(kswLinkListTest, AddsAtTheHeadAndUnlinksFromAnyPlace)
{
    Node a, b, c;
    Node* head = nullptr;
    kswLinkListAdd(head, &a);
    kswLinkListAdd(head, &b);
    kswLinkListAdd(head, &c);
    EXPECT_EQ(head, &c);
    EXPECT_EQ(c.m_next, &b);
    EXPECT_EQ(b.m_prev, &c);
    EXPECT_EQ(a.m_prev, &b);

    // Middle, then head, then the last one: neighbours close up and the removed links are cleared.
    kswLinkListRemove(head, &b);
    EXPECT_EQ(c.m_next, &a);
    EXPECT_EQ(a.m_prev, &c);
    EXPECT_EQ(b.m_prev, nullptr);
    EXPECT_EQ(b.m_next, nullptr);
    kswLinkListRemove(head, &c);
    EXPECT_EQ(head, &a);
    EXPECT_EQ(a.m_prev, nullptr);
    kswLinkListRemove(head, &a);
    EXPECT_EQ(head, nullptr);
}

// A lone element has two null links, just like the only element of the list. Only a comparison
// with the head tells them apart, and without it this removal would empty the list.
TEST(kswLinkListTest, UnlinkingALoneElementOfAnotherListLeavesTheHeadAlone)
{
    Node listed, alone;
    Node* head = nullptr;
    kswLinkListAdd(head, &listed);
    kswLinkListRemove(head, &alone);
    EXPECT_EQ(head, &listed);
}

} // namespace
