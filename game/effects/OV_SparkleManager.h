#pragma once
// The one owner of every sparkle of an in-game run. The in-game start-up starts it after the level
// has loaded, preloads a pool per kind (counts from the level's budgets) and the sub-level's generic
// model sparkles, then finishes preloading; each step updates the active sparkles; shutdown deletes
// them all. Game code borrows a sparkle with RequestSparkle (usually through a kind's Occur) and the
// sparkle parks itself when its time is up. Nothing is allocated after the preloads.

#include "game/effects/OV_SparkleBase.h"

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <vector>

class ovSparkleGeneric;
class ovSparkleGenericModel;

// The key of a generic sparkle: the model's directory under the model archive's root, its file name
// (an empty name matches nothing) and a third string compared but not used for loading.
struct ovSparkleIdentifier
{
    kswString m_directory;
    kswString m_name;
    kswString m_qualifier;
};

struct ovGenericSparkleDefinition
{
    ovSparkleIdentifier m_identifier;
    uint32_t m_count = 0;
};

class ovSparkleManager
{
public:
    static constexpr uint32_t c_genericSparkleReserve = 64;
    static constexpr uint32_t c_genericModelReserve = 16;

    // Creates the manager; false, keeping the one there is, when it exists already.
    static bool Startup();
    // Deletes the manager; false when there is none.
    static bool Shutdown();
    static ovSparkleManager* GetInstance() { return m_instance; }

    // Builds the pool of a kind: count parked sparkles at (0, 0, 0.01). Out-of-range kinds, kinds
    // whose class is not built and a second preload of a kind are ignored. The explosion kinds 14 and 15
    // first load their generic model ("sparkle" "explosion" or "otasiboom").
    void PreloadSparkle(ovSparkleBase::SparkleType type, uint32_t count);
    // One generic model and count generic sparkles over it.
    void PreloadSparkle(const ovSparkleIdentifier& identifier, uint32_t count);
    // The generic models' prototypes stop animating.
    void FinishPreloading();
    void ValidateManager() const {}

    // The first inactive sparkle of the kind, attached under the parent (last child) or the Sparkle
    // partition, placed and switched on; null for an out-of-range kind or when all are active.
    ovSparkleBase* RequestSparkle(ovSparkleBase::SparkleType type, const mlVector3D& position,
                                  const mlQuaternion& orientation, float scale, spSceneNode* parent) const;
    // The first inactive generic sparkle whose identifier matches (letter case aside), lent as above;
    // null for an empty name or no match.
    ovSparkleGeneric* RequestSparkle(const ovSparkleIdentifier& identifier, const mlVector3D& position,
                                     const mlQuaternion& orientation, float scale, spSceneNode* parent) const;
    // Steps every active sparkle: the pools by kind and index, then the generic sparkles.
    void Update(float dt);

    // Whether the kind's class is built (its pool can be preloaded).
    static bool IsKindBuilt(ovSparkleBase::SparkleType type);
    uint32_t GetPoolSize(ovSparkleBase::SparkleType type) const;
    ovSparkleBase* GetSparkle(ovSparkleBase::SparkleType type, uint32_t index) const;
    const std::vector<ovSparkleGeneric*>& GetGenericSparkles() const { return m_genericSparkles; }
    const std::vector<ovSparkleGenericModel*>& GetGenericModels() const { return m_genericModels; }
    bool IsPreloadingFinished() const { return m_preloadingFinished; }

    static ovSparkleManager* m_instance;

private:
    ovSparkleManager();
    // Every pooled sparkle switched off, then the generic sparkles, the pools and the models deleted.
    ~ovSparkleManager();
    ovSparkleManager(const ovSparkleManager&) = delete;
    ovSparkleManager& operator=(const ovSparkleManager&) = delete;

    // Attaches, places and switches on a lent sparkle.
    static void Lend(ovSparkleBase& sparkle, const mlVector3D& position, const mlQuaternion& orientation,
                     float scale, spSceneNode* parent);

    ovSparkleBase** m_pools[ovSparkleBase::c_sparkleTypeCount] = {};
    uint32_t m_poolSizes[ovSparkleBase::c_sparkleTypeCount] = {};
    std::vector<ovSparkleGeneric*> m_genericSparkles;
    std::vector<ovSparkleGenericModel*> m_genericModels;
    bool m_preloadingFinished = false;
};
