/*
 * Holds the answers about sites and teams as plain data whose fields are all optional, so a
 * missing key and a JSON null both end as no value and are written back as null. The static
 * JsonMembers of each class is what makes it usable with WebApiJson.
 */
#pragma once

#include "contracts/webapijson.h"

namespace vellora {

class Organization
{
public:
    std::optional<QString> Id;
    std::optional<QString> DisplayName;
    static const std::vector<WebApiJson::Member<Organization>>& JsonMembers();
};

// An empty object in the answers.
class Root
{
public:
    static const std::vector<WebApiJson::Member<Root>>& JsonMembers();
};

class SiteCollection
{
public:
    std::optional<QString> HostName;
    std::optional<QString> DataLocationCode;
    // The type is qualified because the field's own name hides it inside the class.
    std::optional<vellora::Root> Root;
    static const std::vector<WebApiJson::Member<SiteCollection>>& JsonMembers();
};

class Site
{
public:
    std::optional<QString> Id;
    std::optional<QString> DisplayName;
    std::optional<QString> Name;
    std::optional<QString> WebUrl;
    std::optional<vellora::SiteCollection> SiteCollection;
    std::optional<vellora::Root> Root;
    static const std::vector<WebApiJson::Member<Site>>& JsonMembers();
};

class Team
{
public:
    std::optional<QString> Id;
    std::optional<QString> DisplayName;
    static const std::vector<WebApiJson::Member<Team>>& JsonMembers();
};

// The Teams groups the user has joined.
class Teams
{
public:
    // No value for an absent or null list, but an empty vector for [].
    std::optional<std::vector<Team>> Value;
    static const std::vector<WebApiJson::Member<Teams>>& JsonMembers();
};

} // namespace vellora
