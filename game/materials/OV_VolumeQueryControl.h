#pragma once
// Volume queries: one effect asks what lies at a point without knowing which effects can tell. A query
// object holds the question (and, once answered, the answer); resolvers register with the control while
// they live, and the control hands a query to them in the order they came until one answers. The
// effects manager's first start-up phase makes the control and its shutdown deletes it.

#include <vector>

class ovVolumeQuery
{
public:
    virtual ~ovVolumeQuery() = default;

    // The concrete class's tag, for resolvers to tell the queries they answer.
    const void* GetClassTag() const { return m_classTag; }

protected:
    explicit ovVolumeQuery(const void* classTag) : m_classTag(classTag) {}
    ovVolumeQuery(const ovVolumeQuery&) = default;
    ovVolumeQuery& operator=(const ovVolumeQuery&) = default;

private:
    const void* m_classTag;
};

class ovVolumeQueryResolver
{
public:
    // Appended to the control's list (nothing without a control).
    ovVolumeQueryResolver();
    // Its first entry in the control's list is removed.
    virtual ~ovVolumeQueryResolver();
    ovVolumeQueryResolver(const ovVolumeQueryResolver&) = delete;
    ovVolumeQueryResolver& operator=(const ovVolumeQueryResolver&) = delete;

    // Fills the answer into the query and returns true, or leaves it and returns false.
    virtual bool RunQuery(ovVolumeQuery& query) = 0;
    // Whether the query is of a kind this resolver can answer.
    virtual bool CanResolve(ovVolumeQuery& query) = 0;
};

class ovVolumeQueryControl
{
public:
    // Becomes the instance.
    ovVolumeQueryControl();
    // Clears the instance; resolvers still registered simply leave no list behind.
    ~ovVolumeQueryControl();
    ovVolumeQueryControl(const ovVolumeQueryControl&) = delete;
    ovVolumeQueryControl& operator=(const ovVolumeQueryControl&) = delete;

    static ovVolumeQueryControl* GetInstance() { return s_instance; }

    // Whether some registered resolver accepts the query.
    bool HasResolversFor(ovVolumeQuery& query);
    // The resolvers in the order they came, until one answers: true then, false when none does.
    bool RunQuery(ovVolumeQuery& query);

    int GetResolverCount() const { return static_cast<int>(m_resolvers.size()); }

private:
    friend class ovVolumeQueryResolver;

    std::vector<ovVolumeQueryResolver*> m_resolvers;

    static ovVolumeQueryControl* s_instance;
};
