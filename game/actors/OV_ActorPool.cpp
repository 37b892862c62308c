/*
 * Builds a sub-level's bodies up front from a text file and then only moves pointers between free
 * and lent lists. The constructor does all the reading and building; after it no pool is added,
 * and the number of bodies stays fixed until the destructor. Borrowing takes from the back of a
 * free list and returning inserts at its front, and both lists have room for every body from the
 * start. Actors are found by class name, while player bodies have their own pair of lists.
 */
#include "game/actors/OV_ActorPool.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/OV_ActorFactory.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/player/OV_PlayerAnimationHandler.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_GameConfig.h"

#include "support/KSW_Fatal.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace
{

// Where every body waits until a creature places it.
const mlVector3D c_waitingPosition(1.0f, 1.0f, 1.0f);

// Fatal while damage is fatal; otherwise the reading stops.
void Damaged(const char* message, const kswString& fileName)
{
    // When damage is not fatal this returns, so each caller must itself bring the bad value into
    // range or leave the loop.
    if (kswDamageIsFatal())
        KSW_FATAL("ovActorPool::ovActorPool\t -- %s in %s", message, fileName.c_str());
}

// A count of the file: one whole number as the text reader takes numbers (0x hexadecimal, leading-0
// octal), nothing after it. "1e20" or "12abc" is not a count; a number beyond 64 bits reads as -1, out of
// every limit.
bool ReadCount(hrSerialiser& s, long& count)
{
    char word[hrSerialiser::c_maxToken + 1];
    s.TextWord(word);
    if (!s.Good() || word[0] == '\0')
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // turn a good count into -1.
    errno = 0;
    char* end = nullptr;
    // Base 0 lets the prefix choose the base: "10" reads as 10, "0x10" as 16 and "010" as 8.
    const long long value = std::strtoll(word, &end, 0);
    // The first test catches a word without digits, the second one with something after them: for
    // "12abc" end stops at the 'a'.
    if (end == word || *end != '\0')
        return false;
    count = errno == ERANGE ? -1 : static_cast<long>(value);
    return true;
}

// The pointer is copied out first because erase shifts the later elements down and invalidates the
// iterator. The caller must pass a valid position in from, not its end.
template <typename T>
void MoveToFront(std::vector<T*>& from, typename std::vector<T*>::iterator at, std::vector<T*>& to)
{
    T* item = *at;
    from.erase(at);
    // Within the capacity reserved at load: no allocation.
    to.insert(to.begin(), item);
}

} // namespace

ovActorPool::ovActorPool(const kswString& basePath)
{
    kswString fileName = basePath + ".pol";
    // Other contexts leave before the file is opened, so all lists stay empty: borrowing gives
    // null and returning a body is fatal.
    ovGameContext context = ovTransientOptions::GetGameContext();
    if (context != ovGameContext_OpeningCinematic && context != ovGameContext_InGame)
        return;
    // The game's bodies the file may name.
    ovRegisterActorKinds();
    hrTextFileInputStream stream(fileName);
    if (!stream.Good())
        KSW_FATAL("ovActorPool::ovActorPool\t -- Unable to serialise %s", fileName.c_str());
    hrSerialiser serialiser(&stream);
    serialiser.BeginBlock("PoolData");
    // Counts are read wide so that a value beyond 32 bits is seen as such, not wrapped.
    long count = 0;
    if (!ReadCount(serialiser, count))
    {
        Damaged("Pool count is not a whole number", fileName);
        count = 0;
    }
    serialiser.TextNewLine();
    // 0 and 1024 are accepted, -1 and 1025 are not. The -1 that ReadCount gives for an overflowing
    // number is caught here too.
    if (count < 0 || count > c_maxPoolCount)
    {
        Damaged("Pool count outside 0 to 1024", fileName);
        count = 0;
    }

    const bool multiplayer = shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_multiplayer;
    // A level without the agent's model (tools, tests) gets no player body: its player stands alone.
    const ovMetaGameCharacter character = ovMetaGameTransientData::GetCharacter(0);
    // Without a configuration the game counts as single player. When there are two bodies, both
    // are made for the character of player 0.
    const int players = !ovPlayerAnimationHandler::IsModelLoaded(character) ? 0 : multiplayer ? 2 : 1;
    m_freePlayers.reserve(players);
    m_lentPlayers.reserve(players);
    for (int i = 0; i < players; ++i)
        m_freePlayers.push_back(new ovPlayerAnimationHandler(character));

    for (long i = 0; i < count && serialiser.Good(); ++i)
    {
        kswString name;
        long classCount = 0;
        serialiser.StringData(name);
        if (!serialiser.Good())
            break;
        if (!ReadCount(serialiser, classCount))
        {
            // If the stream itself went bad, reading just ends; a word that was read but is not a
            // number is reported as damage.
            if (serialiser.Good())
                Damaged("Class count is not a whole number", fileName);
            break;
        }
        // Every body is built now: a count past the limit is a damaged file, not a request.
        if (classCount > c_maxClassCount || classCount < 0)
        {
            Damaged("Class count outside 0 to 1024", fileName);
            break;
        }
        // This spares a run with non-fatal damage from the fatal error in NewOVActor. Entries
        // already read keep their bodies.
        if (!ovActorFactory::HasMaker(name) && !kswDamageIsFatal())
            break;
        if (classCount < 0)
            classCount = 0;
        // The reference taken next stays valid while the bodies are built, because nothing is
        // added to m_pools until the next entry.
        m_pools.push_back(Pool{name, {}, {}});
        Pool& pool = m_pools.back();
        pool.free.reserve(static_cast<size_t>(classCount));
        pool.lent.reserve(static_cast<size_t>(classCount));
        for (long k = 0; k < classCount; ++k)
        {
            ovActorBase* actor = ovActorFactory::NewOVActor(name);
            // A failed allocation leaves the pool smaller than the file asked, and
            // GetActorPoolCount reports the bodies really built.
            if (actor == nullptr)
                continue;
            pool.free.push_back(actor);
            if (spSceneNode* node = actor->GetNode())
                node->SetPosition(c_waitingPosition);
        }
    }
    serialiser.EndBlock(hrSerialiser::c_defaultComment);
}

// Lent bodies are deleted as well, so no borrower may use one after the pool is gone.
ovActorPool::~ovActorPool()
{
    for (Pool& pool : m_pools)
    {
        for (ovActorBase* actor : pool.lent)
            delete actor;
        for (ovActorBase* actor : pool.free)
            delete actor;
    }
    m_pools.clear();
    for (ovPlayerAnimationHandler* body : m_lentPlayers)
        delete body;
    for (ovPlayerAnimationHandler* body : m_freePlayers)
        delete body;
}

// The pointer stays good for the pool's life, since m_pools changes only in the constructor and
// destructor.
ovActorPool::Pool* ovActorPool::FindPool(const kswString& actorName)
{
    for (Pool& pool : m_pools)
        if (pool.name == actorName)
            return &pool;
    return nullptr;
}

const ovActorPool::Pool* ovActorPool::FindPool(const kswString& actorName) const
{
    for (const Pool& pool : m_pools)
        if (pool.name == actorName)
            return &pool;
    return nullptr;
}

ovActorBase* ovActorPool::GetActorFromPool(const kswString& actorName)
{
    Pool* pool = FindPool(actorName);
    if (pool == nullptr || pool->free.empty())
        return nullptr;
    // With free bodies A, B, C this lends C; once C is returned the list is C, A, B, and B is
    // next.
    ovActorBase* actor = pool->free.back();
    pool->free.pop_back();
    pool->lent.insert(pool->lent.begin(), actor);
    return actor;
}

void ovActorPool::ReturnActorToPool(const kswString& actorName, ovActorBase* actor)
{
    Pool* pool = FindPool(actorName);
    if (pool == nullptr)
        KSW_FATAL("ovActorPool::ReturnActorToPool no pool for %s.\n", actorName.c_str());
    // Only the lent list of the named pool is searched, so returning a body twice, or under
    // another class's name, is fatal.
    auto found = std::find(pool->lent.begin(), pool->lent.end(), actor);
    if (found == pool->lent.end())
        KSW_FATAL("ovActorPool::ReturnActorToPool   Actor %s not in allocated list.", actorName.c_str());
    // The body is shut down before it can be lent again, as ovActorSimple::Initialise is fatal on
    // a body that is still initialised.
    actor->Uninitialise();
    MoveToFront(pool->lent, found, pool->free);
}

ovPlayerAnimationHandler* ovActorPool::GetPlayerActorFromPool()
{
    if (m_freePlayers.empty())
        return nullptr;
    ovPlayerAnimationHandler* body = m_freePlayers.back();
    m_freePlayers.pop_back();
    m_lentPlayers.insert(m_lentPlayers.begin(), body);
    return body;
}

// Unlike ReturnActorToPool this calls nothing on the body, which goes back in whatever state the
// borrower left it.
void ovActorPool::ReturnPlayerActorToPool(ovPlayerAnimationHandler* body)
{
    auto found = std::find(m_lentPlayers.begin(), m_lentPlayers.end(), body);
    if (found == m_lentPlayers.end())
        KSW_FATAL("ovActorPool::ReturnPlayerActorToPool   Player Animation Handler not in allocated list.");
    MoveToFront(m_lentPlayers, found, m_freePlayers);
}

int ovActorPool::TotalAllocatedActorCount() const
{
    // One lent player body and two pools lending 3 and 2 actors give 6.
    size_t count = m_lentPlayers.size();
    for (const Pool& pool : m_pools)
        count += pool.lent.size();
    return static_cast<int>(count);
}

int ovActorPool::GetActorPoolCount(const kswString& actorName) const
{
    const Pool* pool = FindPool(actorName);
    return pool != nullptr ? static_cast<int>(pool->free.size() + pool->lent.size()) : 0;
}
