#include "game/actors/OV_ActorPool.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/frontend/saves/OV_TransientOptions.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

ovActorPool::ovActorPool(const kswString& basePath)
{
    kswString fileName = basePath + ".pol";
    ovGameContext context = ovTransientOptions::GetGameContext();
    if (context != ovGameContext_OpeningCinematic && context != ovGameContext_InGame)
        return;
    hrTextFileInputStream stream(fileName);
    if (!stream.Good())
        KSW_FATAL("ovActorPool::ovActorPool\t -- Unable to serialise %s", fileName.c_str());
    hrSerialiser serialiser(&stream);
    serialiser.BeginBlock("PoolData");
    int count = 0;
    serialiser.Serialise(count);
    serialiser.TextNewLine();
    for (int i = 0; i < count && serialiser.Good(); ++i)
    {
        Pool pool;
        pool.count = 0;
        serialiser.StringData(pool.name);
        serialiser.Serialise(pool.count);
        if (!serialiser.Good())
            break;
        if (ovActorFactory::FindName(pool.name) < 0)
        {
            // Tools that check untrusted files stop at the name instead.
            if (!kswDamageIsFatal())
                break;
            KSW_FATAL("ovActorFactory::NewOVActor unknown ovActorBase name %s\n", pool.name.c_str());
        }
        if (pool.count < 0)
            pool.count = 0;
        m_pools.push_back(pool);
    }
    serialiser.EndBlock();
}

int ovActorPool::GetActorPoolCount(const kswString& actorName) const
{
    for (const Pool& pool : m_pools)
        if (pool.name == actorName)
            return pool.count;
    return 0;
}
