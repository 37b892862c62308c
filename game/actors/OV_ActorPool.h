#pragma once
// The pre-built actors of a sub-level, by actor class name, as its pool file (".pol") lists them.
// Other systems read the counts to size their own reservations.
//
// Pool file (serialiser text stream):
//   ~PoolData
//   {
//   <entry count>
//   "<actor class name>" <count>     one line per entry, in order
//   }

#include "support/KSW_String.h"

#include <vector>

class ovActorPool
{
public:
    // Reads base + ".pol" in the opening cinematic and in game (other contexts: an empty pool).
    // Fatal ("ovActorPool::ovActorPool\t -- Unable to serialise %s") when the file does not open,
    // and for a class name the actor factory does not know (with the serialiser's damage not fatal,
    // reading stops there instead). Reading stops at a damaged entry.
    explicit ovActorPool(const kswString& basePath);
    ~ovActorPool() = default;
    ovActorPool(const ovActorPool&) = delete;
    ovActorPool& operator=(const ovActorPool&) = delete;

    // How many actors the first pool of that class name holds; 0 when there is none.
    int GetActorPoolCount(const kswString& actorName) const;
    int GetPoolCount() const { return static_cast<int>(m_pools.size()); }
    // How many of the pool's actors are lent out; the pool lends none yet.
    int TotalAllocatedActorCount() const { return m_allocatedCount; }

private:
    struct Pool
    {
        kswString name;
        int count;
    };

    std::vector<Pool> m_pools;
    int m_allocatedCount = 0;
};
