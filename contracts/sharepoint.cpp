/*
 * Ties the fields of the site and team classes to their JSON keys, in the tables that WebApiJson
 * walks both to read and to write. Each table is a function-local static: built on the first call,
 * then returned by reference, so it is ready even if called during static initialisation. Entry
 * order is the order in which keys are written, and a field without an entry is neither read nor
 * written.
 */
#include "sharepoint.h"

namespace vellora {

using WebApiJson::Bind;
// Names the same type that the header spells out, so these definitions match their declarations.
template <class T>
using Members = std::vector<WebApiJson::Member<T>>;

const Members<Organization>& Organization::JsonMembers()
{
    static const Members<Organization> members{Bind<&Organization::Id>("Id"),
                                               Bind<&Organization::DisplayName>("DisplayName")};
    return members;
}

const Members<Root>& Root::JsonMembers()
{
    // With no entries, reading skips whatever keys the object has and writing gives {}.
    static const Members<Root> members;
    return members;
}

const Members<SiteCollection>& SiteCollection::JsonMembers()
{
    static const Members<SiteCollection> members{Bind<&SiteCollection::HostName>("HostName"),
                                                 Bind<&SiteCollection::DataLocationCode>("DataLocationCode"),
                                                 Bind<&SiteCollection::Root>("Root")};
    return members;
}

const Members<Site>& Site::JsonMembers()
{
    static const Members<Site> members{Bind<&Site::Id>("Id"),
                                       Bind<&Site::DisplayName>("DisplayName"),
                                       Bind<&Site::Name>("Name"),
                                       Bind<&Site::WebUrl>("WebUrl"),
                                       Bind<&Site::SiteCollection>("SiteCollection"),
                                       Bind<&Site::Root>("Root")};
    return members;
}

const Members<Team>& Team::JsonMembers()
{
    static const Members<Team> members{Bind<&Team::Id>("Id"), Bind<&Team::DisplayName>("DisplayName")};
    return members;
}

const Members<Teams>& Teams::JsonMembers()
{
    static const Members<Teams> members{Bind<&Teams::Value>("Value")};
    return members;
}

} // namespace vellora
