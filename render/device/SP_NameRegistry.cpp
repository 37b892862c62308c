/*
 * Keeps one ordered set of names per category, which RegisterName fills and IsRegisteredName
 * searches after both have checked the category.
 */
#include "render/device/SP_NameRegistry.h"

#include "support/KSW_String.h"

#include <set>

namespace
{

std::set<kswString>* NameSets()
{
    // Built on the first call, so static constructors elsewhere can already register names.
    static std::set<kswString> s_nameRegistrySetArray[spNameRegistry::Category_Count];
    return s_nameRegistrySetArray;
}

bool ValidCategory(spNameRegistry::Category category)
{
    // With a count of 2, categories 0 and 1 pass while -1 and 2 fail.
    return category >= 0 && category < spNameRegistry::Category_Count;
}

} // namespace

void spNameRegistry::Shutdown()
{
    for (int i = 0; i < Category_Count; ++i)
        NameSets()[i].clear();
}

void spNameRegistry::RegisterName(Category category, const char* name)
{
    if (name != nullptr && ValidCategory(category))
        NameSets()[category].insert(kswString(name));
}

bool spNameRegistry::IsRegisteredName(Category category, const char* name)
{
    if (name == nullptr || name[0] == '\0' || !ValidCategory(category))
        return false;
    const std::set<kswString>& names = NameSets()[category];
    return names.find(kswString(name)) != names.end();
}
