/*
 * Owns the two card objects and the lifetime of the card library beneath them. Startup creates the
 * instance, then the library, then the cards, and Shutdown goes the other way; the remaining
 * methods only look at the cards.
 */
#include "game/frontend/saves/OV_MemoryCardManager.h"

#include "game/frontend/saves/OV_MemoryCardPS2.h"

#include "support/KSW_Fatal.h"

#include "platform/lib/MC_Library.h"

ovMemoryCardManager* ovMemoryCardManager::s_instance = nullptr;

void ovMemoryCardManager::Startup()
{
    if (s_instance != nullptr)
        KSW_FATAL("ovMemoryCardManager::Startup() -- Startup() has already been called");
    s_instance = new ovMemoryCardManager;
    if (sceMcInit() != 0)
        KSW_FATAL("ovMemoryCardManager::Startup() -- Error calling sceMcInit()");
    // Must follow sceMcInit, because each card's constructor already sends a request to the
    // library.
    for (int port = 0; port < c_portCount; ++port)
        s_instance->m_card[port] = new ovMemoryCardPS2(port, 0);
}

void ovMemoryCardManager::Shutdown()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovMemoryCardManager::Shutdown() -- Startup() has not been called");
    for (ovMemoryCardPS2*& card : s_instance->m_card)
    {
        delete card;
        card = nullptr;
    }
    sceMcEnd();
    delete s_instance;
    s_instance = nullptr;
}

ovMemoryCardManager* ovMemoryCardManager::GetInstance()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovMemoryCardManager::GetInstance() -- Instance does not exist");
    return s_instance;
}

// The manager keeps ownership, so the pointer is no longer valid after Shutdown.
ovMemoryCard* ovMemoryCardManager::GetMemoryCard(ovMemoryCardPort port, ovMemoryCardSlot slot) const
{
    if (port < 0 || port >= c_portCount || slot != 0)
        KSW_FATAL("ovMemoryCardManager::GetMemoryCard() -- No card at port %d, slot %d", port, slot);
    return m_card[port];
}

bool ovMemoryCardManager::OperationInProgress() const
{
    for (const ovMemoryCardPS2* card : m_card)
    {
        // The instance is published before its cards exist, so an entry can still be null.
        if (card != nullptr && card->OperationInProgress())
            return true;
    }
    return false;
}
