#pragma once
// The memory-card service: starts and ends the card library and owns one card per port (slot 0).

#include "game/frontend/saves/OV_MemoryCard.h"

class ovMemoryCardPS2;

class ovMemoryCardManager
{
public:
    static constexpr int c_portCount = 2;

    // A second start-up, a shutdown without one and a refused library start are fatal.
    static void Startup();
    static void Shutdown();
    static bool IsStarted() { return s_instance != nullptr; }
    // Fatal when the service has not started.
    static ovMemoryCardManager* GetInstance();

    // The card of port 0 or 1, slot 0; any other is fatal, naming them.
    ovMemoryCard* GetMemoryCard(ovMemoryCardPort port, ovMemoryCardSlot slot) const;
    // True while either port's card runs an operation.
    bool OperationInProgress() const;

private:
    ovMemoryCardManager() = default;
    ~ovMemoryCardManager() = default;

    static ovMemoryCardManager* s_instance;

    ovMemoryCardPS2* m_card[c_portCount] = {};
};
