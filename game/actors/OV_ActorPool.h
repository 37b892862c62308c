#pragma once
// The pre-built actor bodies of a sub-level, by actor class name, as its pool file (".pol") lists
// them, and the player bodies. Every body is built at load and belongs to the pool for its whole
// life; creatures borrow and return them. Lending takes the last free body and returning puts the
// body first, so the free bodies are lent in turn. Lending and returning allocate nothing. Other
// systems read the counts to size their own reservations.
//
// Pool file (serialiser text stream):
//   ~PoolData
//   {
//   <entry count>
//   "<actor class name>" <count>     one line per entry, in order
//   }

#include "support/KSW_String.h"

#include <vector>

class ovActorBase;
class ovPlayerAnimationHandler;

class ovActorPool
{
public:
    // The most bodies of one class a pool file may ask for.
    static constexpr int c_maxClassCount = 1024;
    // Actor classes a pool file may list.
    static constexpr int c_maxPoolCount = 1024;

    // Reads base + ".pol" in the opening cinematic and in game and builds its bodies and one player
    // body (two with m_multiplayer; none while the agent's model is not loaded); other contexts: an
    // empty pool without player bodies. Fatal
    // ("ovActorPool::ovActorPool\t -- Unable to serialise %s") when the file does not open, and for
    // a class name the actor factory cannot make. A damaged entry, or a count above 1,024, is damage:
    // fatal, or with damage not fatal reading stops there.
    explicit ovActorPool(const kswString& basePath);
    // Deletes every body, lent or free.
    ~ovActorPool();
    ovActorPool(const ovActorPool&) = delete;
    ovActorPool& operator=(const ovActorPool&) = delete;

    // A free body of the first pool of that class name, now lent; null without such a pool or when
    // it has none free. The body comes as it was left: the borrower initialises it.
    ovActorBase* GetActorFromPool(const kswString& actorName);
    // Takes the body out of play and back. Fatal: "ovActorPool::ReturnActorToPool no pool for %s.\n",
    // "ovActorPool::ReturnActorToPool   Actor %s not in allocated list.".
    void ReturnActorToPool(const kswString& actorName, ovActorBase* actor);
    // A free player body, now lent; null when none is free.
    ovPlayerAnimationHandler* GetPlayerActorFromPool();
    // Fatal when the body is not lent: "ovActorPool::ReturnPlayerActorToPool   Player Animation
    // Handler not in allocated list.".
    void ReturnPlayerActorToPool(ovPlayerAnimationHandler* body);

    // Bodies lent out, player bodies included.
    int TotalAllocatedActorCount() const;
    // How many bodies the first pool of that class name holds, lent or free; 0 when there is none.
    int GetActorPoolCount(const kswString& actorName) const;
    int GetPoolCount() const { return static_cast<int>(m_pools.size()); }

private:
    struct Pool
    {
        kswString name;
        std::vector<ovActorBase*> free;
        std::vector<ovActorBase*> lent;
    };

    Pool* FindPool(const kswString& actorName);
    const Pool* FindPool(const kswString& actorName) const;

    std::vector<Pool> m_pools;
    std::vector<ovPlayerAnimationHandler*> m_freePlayers;
    std::vector<ovPlayerAnimationHandler*> m_lentPlayers;
};
