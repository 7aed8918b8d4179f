/*
 * Holds the answers of the OneNote web service as plain value types that own their contents. Lists
 * arrive in a wrapper with a Value member, and notebooks lead through section groups to sections.
 * Each type publishes its JSON names through JsonMembers, so a new member also needs an entry in
 * that table.
 */
#pragma once

#include "contracts/webapijson.h"

namespace vellora {

class OneNoteLink
{
public:
    std::optional<QString> Href;
    static const std::vector<WebApiJson::Member<OneNoteLink>>& JsonMembers();
};

class OneNoteSection
{
public:
    std::optional<QString> DisplayName;
    std::optional<QString> Id;
    static const std::vector<WebApiJson::Member<OneNoteSection>>& JsonMembers();
};

// Contains groups of its own kind. This compiles because a vector may name a type that is still
// incomplete; a plain optional of the group itself would not.
class OneNoteSectionGroup
{
public:
    std::optional<QString> DisplayName;
    std::optional<QString> Id;
    // Optional around the list keeps a missing list apart from an empty one, so test it before
    // going through the sections.
    std::optional<std::vector<OneNoteSection>> Sections;
    std::optional<std::vector<OneNoteSectionGroup>> SectionGroups;
    static const std::vector<WebApiJson::Member<OneNoteSectionGroup>>& JsonMembers();
};

class Notebook
{
public:
    std::optional<QString> DisplayName;
    std::optional<QString> Id;
    std::optional<std::vector<OneNoteSection>> Sections;
    std::optional<std::vector<OneNoteSectionGroup>> SectionGroups;
    // Set by the OneNote service, not by the answer.
    bool IsSiteNotebook = false;
    bool IsTeamsNotebook = false;
    std::optional<QString> SiteId;
    std::optional<QString> TeamsId;
    static const std::vector<WebApiJson::Member<Notebook>>& JsonMembers();
};

class Notebooks
{
public:
    std::optional<std::vector<Notebook>> Value;
    static const std::vector<WebApiJson::Member<Notebooks>>& JsonMembers();
};

// Each address sits one object deeper than its name: the web address of a page is Links, then
// OneNoteWebUrl, then Href, and each of the three steps can be empty.
class OneNotePageLinks
{
public:
    std::optional<OneNoteLink> OneNoteClientUrl;
    std::optional<OneNoteLink> OneNoteWebUrl;
    static const std::vector<WebApiJson::Member<OneNotePageLinks>>& JsonMembers();
};

class OneNotePage
{
public:
    std::optional<QString> Title;
    std::optional<QString> Id;
    std::optional<OneNotePageLinks> Links;
    // Not optional, unlike the texts: 0 can be a given level or just the default.
    std::int32_t Level = 0;
    std::int32_t Order = 0;
    static const std::vector<WebApiJson::Member<OneNotePage>>& JsonMembers();
};

class PagePreviewLinks
{
public:
    std::optional<OneNoteLink> PreviewImageUrl;
    static const std::vector<WebApiJson::Member<PagePreviewLinks>>& JsonMembers();
};

class PagePreview
{
public:
    std::optional<QString> PreviewText;
    std::optional<PagePreviewLinks> Links;
    static const std::vector<WebApiJson::Member<PagePreview>>& JsonMembers();
};

// One part of a long list of pages; NextLink addresses the next part (none on the last).
class Pages
{
public:
    std::optional<QString> NextLink;
    std::optional<std::vector<OneNotePage>> Value;
    static const std::vector<WebApiJson::Member<Pages>>& JsonMembers();
};

class Sections
{
public:
    std::optional<QString> NextLink;
    std::optional<std::vector<OneNoteSection>> Value;
    static const std::vector<WebApiJson::Member<Sections>>& JsonMembers();
};

} // namespace vellora
