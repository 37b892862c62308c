/*
 * Keeps pools of sparkles built up front and lends them out: one array per kind, indexed by the
 * kind's number, and one list of generic sparkles searched by identifier. A request takes the
 * first inactive sparkle, attaches, places and activates it. Being active is the whole record of
 * the loan, so there is no call to give one back. Update steps the active sparkles, and one that
 * has gone inactive is free for the next request. Preloading has to come before requests, since an
 * empty pool yields null.
 */
#include "game/effects/OV_SparkleManager.h"

#include "game/effects/OV_BallExplosionSparkle.h"
#include "game/effects/OV_BlastWaveSparkle.h"
#include "game/effects/OV_GenericExplosionSparkle.h"
#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/effects/OV_LightningSparkles.h"
#include "game/effects/OV_ParticleRingSparkle.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/effects/OV_RibbonCircleSparkle.h"
#include "game/effects/OV_SparkleGeneric.h"
#include "game/effects/OV_SphereBurstSparkles.h"
#include "game/materials/OV_SceneTreeManager.h"

ovSparkleManager* ovSparkleManager::m_instance = nullptr;

namespace
{

using Maker = ovSparkleBase* (*)(ovSparkleManager*);

// Wraps each constructor in a function of one signature, since a constructor's address cannot be
// taken, so that the classes can sit in a table indexed by kind.
template <typename T>
ovSparkleBase* Make(ovSparkleManager* manager)
{
    return new T(manager);
}

// The class of each kind; the two explosion kinds are made over their generic models instead.
constexpr Maker c_makers[ovSparkleBase::c_sparkleTypeCount] = {
    &Make<ovBallExplosionSparkle>,
    &Make<ovParticleRingSparkle>,
    &Make<ovSphereLineSparkle>,
    &Make<ovSphereStretchSpriteSparkle>,
    &Make<ovSphereSpriteSparkle>,
    &Make<ovHemiSphereStretchSpriteSparkle>,
    &Make<ovRadialLightning>,
    &Make<ovCreatureLightning>,
    &Make<ovGeometryCircleSparkle>,
    &Make<ovRandomMultipleGeometryCircleSparkle>,
    &Make<ovGeometryCircleSegmentSparkle>,
    &Make<ovRibbonCircleSparkle>,
    &Make<ovBlastWaveSparkle>,
    &Make<ovQuinZidoderImpactSparkle>,
    nullptr,
    nullptr,
};

// Guards the use of a kind as an array index: the pool arrays and the maker table have
// c_sparkleTypeCount entries.
bool InRange(int32_t type)
{
    return type >= 0 && type < ovSparkleBase::c_sparkleTypeCount;
}

// The generic model of an explosion kind, or null for the other kinds.
const char* ExplosionModelName(int32_t type)
{
    switch (type)
    {
    case ovSparkleBase::SparkleType_GenericExplosionSparkle:
        return "explosion";
    case ovSparkleBase::SparkleType_GenericExplosionSparkle2:
        return "otasiboom";
    default:
        return nullptr;
    }
}

bool Matches(const ovSparkleIdentifier& a, const ovSparkleIdentifier& b)
{
    // The qualifier takes part too, so two models from the same file can be told apart by it
    // alone.
    return kswStringCompareNoCase(a.m_name, b.m_name) == 0 &&
           kswStringCompareNoCase(a.m_directory, b.m_directory) == 0 &&
           kswStringCompareNoCase(a.m_qualifier, b.m_qualifier) == 0;
}

} // namespace

bool ovSparkleManager::Startup()
{
    if (m_instance != nullptr)
        return false;
    m_instance = new ovSparkleManager;
    return true;
}

bool ovSparkleManager::Shutdown()
{
    if (m_instance == nullptr)
        return false;
    delete m_instance;
    m_instance = nullptr;
    return true;
}

ovSparkleManager::ovSparkleManager()
{
    m_genericModels.reserve(c_genericModelReserve);
    m_genericSparkles.reserve(c_genericSparkleReserve);
}

ovSparkleManager::~ovSparkleManager()
{
    // Kinds never preloaded have size 0, so their null arrays are not indexed. Switching off comes
    // first, while the generic sparkles, pools and models still exist.
    for (int32_t type = 0; type < ovSparkleBase::c_sparkleTypeCount; ++type)
        for (uint32_t i = 0; i < m_poolSizes[type]; ++i)
            m_pools[type][i]->SetActive(false);
    for (ovSparkleGeneric* sparkle : m_genericSparkles)
        delete sparkle;
    m_genericSparkles.clear();
    for (int32_t type = 0; type < ovSparkleBase::c_sparkleTypeCount; ++type)
    {
        for (uint32_t i = 0; i < m_poolSizes[type]; ++i)
            delete m_pools[type][i];
        delete[] m_pools[type];
        m_pools[type] = nullptr;
        m_poolSizes[type] = 0;
    }
    // The explosion kinds' actors go before the models they were made from.
    for (ovSparkleGenericModel* model : m_genericModels)
        delete model;
    m_genericModels.clear();
}

bool ovSparkleManager::IsKindBuilt(ovSparkleBase::SparkleType type)
{
    // The explosion kinds have null makers and count as built through their model name.
    // PreloadSparkle relies on this: a kind that passes has one or the other.
    return InRange(type) && (c_makers[type] != nullptr || ExplosionModelName(type) != nullptr);
}

uint32_t ovSparkleManager::GetPoolSize(ovSparkleBase::SparkleType type) const
{
    return InRange(type) ? m_poolSizes[type] : 0;
}

ovSparkleBase* ovSparkleManager::GetSparkle(ovSparkleBase::SparkleType type, uint32_t index) const
{
    return InRange(type) && index < m_poolSizes[type] ? m_pools[type][index] : nullptr;
}

void ovSparkleManager::PreloadSparkle(ovSparkleBase::SparkleType type, uint32_t count)
{
    // A second preload would lose the first pool's sparkles.
    if (!IsKindBuilt(type) || count == 0 || m_pools[type] != nullptr)
        return;
    auto** pool = new ovSparkleBase*[count];
    if (const char* name = ExplosionModelName(type))
    {
        auto* model = new ovSparkleGenericModel({kswString("sparkle"), kswString(name), kswString()});
        // Sharing the list with the generic sparkles' models brings this model under
        // FinishPreloading and the destructor as well.
        m_genericModels.push_back(model);
        for (uint32_t i = 0; i < count; ++i)
            pool[i] = new ovGenericExplosionSparkle(this, *model);
    }
    else
        for (uint32_t i = 0; i < count; ++i)
            pool[i] = c_makers[type](this);
    // The pool is published once each slot is filled, and its size with it, because the loops
    // elsewhere test the size alone before indexing.
    m_pools[type] = pool;
    m_poolSizes[type] = count;
    for (uint32_t i = 0; i < count; ++i)
        pool[i]->SetPosition(mlVector3D(0.0f, 0.0f, 0.01f));
}

void ovSparkleManager::PreloadSparkle(const ovSparkleIdentifier& identifier, uint32_t count)
{
    // Repeats are not checked: a second preload of an identifier loads another model and adds its
    // sparkles to the supply. A count of 0 still loads the model.
    auto* model = new ovSparkleGenericModel(identifier);
    m_genericModels.push_back(model);
    // Grows the list at most once per preload: with a capacity of 64, 60 sparkles held and 10
    // wanted, room for 70 is reserved before the loop.
    if (m_genericSparkles.capacity() < m_genericSparkles.size() + count)
        m_genericSparkles.reserve(m_genericSparkles.size() + count);
    for (uint32_t i = 0; i < count; ++i)
        m_genericSparkles.push_back(new ovSparkleGeneric(this, *model));
}

void ovSparkleManager::FinishPreloading()
{
    // Covers the explosion models too. A model preloaded later is not reached unless this is
    // called again.
    for (ovSparkleGenericModel* model : m_genericModels)
        model->KillPrototypeEffects();
    m_preloadingFinished = true;
}

void ovSparkleManager::Lend(ovSparkleBase& sparkle, const mlVector3D& position,
                            const mlQuaternion& orientation, float scale, spSceneNode* parent)
{
    // With neither a parent nor a scene tree manager, the sparkle keeps whatever attachment it had
    // and is still switched on.
    if (parent != nullptr)
        sparkle.SetParent(parent, spSceneNode::c_last);
    else if (ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance())
        trees->AttachNode(sparkle, ovManagedNodeType_Sparkle);
    sparkle.SetPosition(position);
    sparkle.SetOrientation(orientation);
    sparkle.SetScale(scale);
    // Activation comes last, so SetActive runs on a sparkle already attached and placed. The
    // previous loan's placement is overwritten by then; a kind's own fields are not touched here
    // and are left to the borrower.
    sparkle.SetActive(true);
}

ovSparkleBase* ovSparkleManager::RequestSparkle(ovSparkleBase::SparkleType type, const mlVector3D& position,
                                                const mlQuaternion& orientation, float scale,
                                                spSceneNode* parent) const
{
    if (!InRange(type))
        return nullptr;
    // The lowest free index wins. An active sparkle is not taken back early, so a fully lent pool
    // gives null.
    for (uint32_t i = 0; i < m_poolSizes[type]; ++i)
    {
        ovSparkleBase* sparkle = m_pools[type][i];
        if (sparkle->IsActive())
            continue;
        Lend(*sparkle, position, orientation, scale, parent);
        return sparkle;
    }
    return nullptr;
}

ovSparkleGeneric* ovSparkleManager::RequestSparkle(const ovSparkleIdentifier& identifier,
                                                   const mlVector3D& position,
                                                   const mlQuaternion& orientation, float scale,
                                                   spSceneNode* parent) const
{
    if (identifier.m_name.empty())
        return nullptr;
    for (ovSparkleGeneric* sparkle : m_genericSparkles)
    {
        // Testing activity first spares busy sparkles the string comparisons.
        if (sparkle->IsActive() || !Matches(sparkle->GetIdentifier(), identifier))
            continue;
        Lend(*sparkle, position, orientation, scale, parent);
        return sparkle;
    }
    return nullptr;
}

void ovSparkleManager::Update(float dt)
{
    // Requests do not resize the pools, so a sparkle lent from inside an UpdateSparkle leaves
    // these bounds alone; it is stepped in this same pass if its slot lies further on.
    for (int32_t type = 0; type < ovSparkleBase::c_sparkleTypeCount; ++type)
        for (uint32_t i = 0; i < m_poolSizes[type]; ++i)
        {
            ovSparkleBase* sparkle = m_pools[type][i];
            if (!sparkle->IsActive())
                continue;
            // Clearing comes before the step, so that this pass does not wipe a mark set by
            // UpdateSparkle.
            sparkle->ClearUpdated();
            sparkle->UpdateSparkle(dt);
        }
    for (ovSparkleGeneric* sparkle : m_genericSparkles)
    {
        if (!sparkle->IsActive())
            continue;
        sparkle->ClearUpdated();
        sparkle->UpdateSparkle(dt);
    }
}
