#pragma once
// Generic model sparkles, lent by model identifier: the model and the sparkles over it. Here only
// what the sparkle manager calls: a model keeps its identifier (nothing is loaded yet, so it has no
// prototype whose effects could be stopped), and a generic sparkle keeps its model and a copy of the
// identifier and draws nothing.

#include "game/effects/OV_SparkleBase.h"
#include "game/effects/OV_SparkleManager.h"

class ovSparkleGenericModel
{
public:
    explicit ovSparkleGenericModel(const ovSparkleIdentifier& identifier) : m_identifier(identifier) {}

    // Takes the prototype's effects off the engine effect manager's update set; nothing without one.
    void KillPrototypeEffects() {}

    const ovSparkleIdentifier& GetIdentifier() const { return m_identifier; }

private:
    ovSparkleIdentifier m_identifier;
};

class ovSparkleGeneric : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovSparkleGeneric)

public:
    ovSparkleGeneric(ovSparkleManager* manager, ovSparkleGenericModel& model)
        : ovSparkleBase(manager), m_model(&model), m_identifier(model.GetIdentifier())
    {
    }

    const ovSparkleIdentifier& GetIdentifier() const { return m_identifier; }
    ovSparkleGenericModel* GetModel() const { return m_model; }

private:
    ovSparkleGenericModel* m_model;
    ovSparkleIdentifier m_identifier;
};
