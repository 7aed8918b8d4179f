/*
 * Ties the members of the OneNote answer types to their JSON names. Each type hands out one table,
 * and a table whose member is itself such a type leads on to that type's table, so a whole answer
 * is described from its outermost object inwards. The tables are built on first use, stay
 * unchanged and are returned by reference.
 */
#include "onenote.h"

namespace vellora {

using WebApiJson::Bind;
// Shortens the return type that the header spells out in full. Both must remain the same type, or
// the definitions below no longer match their declarations.
template <class T>
using Members = std::vector<WebApiJson::Member<T>>;

const Members<OneNoteLink>& OneNoteLink::JsonMembers()
{
    static const Members<OneNoteLink> members{Bind<&OneNoteLink::Href>("Href")};
    return members;
}

const Members<OneNoteSection>& OneNoteSection::JsonMembers()
{
    static const Members<OneNoteSection> members{Bind<&OneNoteSection::DisplayName>("DisplayName"),
                                                 Bind<&OneNoteSection::Id>("Id")};
    return members;
}

const Members<OneNoteSectionGroup>& OneNoteSectionGroup::JsonMembers()
{
    // SectionGroups holds the type being described, so the description is recursive: a group
    // within a group uses this same table at every depth.
    static const Members<OneNoteSectionGroup> members{
        Bind<&OneNoteSectionGroup::DisplayName>("DisplayName"), Bind<&OneNoteSectionGroup::Id>("Id"),
        Bind<&OneNoteSectionGroup::Sections>("Sections"),
        Bind<&OneNoteSectionGroup::SectionGroups>("SectionGroups")};
    return members;
}

const Members<Notebook>& Notebook::JsonMembers()
{
    // The site and team members are bound like the others and so belong to the JSON form of a
    // notebook, although the service fills them in.
    static const Members<Notebook> members{
        Bind<&Notebook::DisplayName>("DisplayName"),
        Bind<&Notebook::Id>("Id"),
        Bind<&Notebook::Sections>("Sections"),
        Bind<&Notebook::SectionGroups>("SectionGroups"),
        Bind<&Notebook::IsSiteNotebook>("IsSiteNotebook"),
        Bind<&Notebook::IsTeamsNotebook>("IsTeamsNotebook"),
        Bind<&Notebook::SiteId>("SiteId"),
        Bind<&Notebook::TeamsId>("TeamsId"),
    };
    return members;
}

const Members<Notebooks>& Notebooks::JsonMembers()
{
    static const Members<Notebooks> members{Bind<&Notebooks::Value>("Value")};
    return members;
}

const Members<OneNotePageLinks>& OneNotePageLinks::JsonMembers()
{
    static const Members<OneNotePageLinks> members{
        Bind<&OneNotePageLinks::OneNoteClientUrl>("OneNoteClientUrl"),
        Bind<&OneNotePageLinks::OneNoteWebUrl>("OneNoteWebUrl")};
    return members;
}

const Members<OneNotePage>& OneNotePage::JsonMembers()
{
    static const Members<OneNotePage> members{
        Bind<&OneNotePage::Title>("Title"), Bind<&OneNotePage::Id>("Id"), Bind<&OneNotePage::Links>("Links"),
        Bind<&OneNotePage::Level>("Level"), Bind<&OneNotePage::Order>("Order")};
    return members;
}

const Members<PagePreviewLinks>& PagePreviewLinks::JsonMembers()
{
    static const Members<PagePreviewLinks> members{
        Bind<&PagePreviewLinks::PreviewImageUrl>("PreviewImageUrl")};
    return members;
}

const Members<PagePreview>& PagePreview::JsonMembers()
{
    static const Members<PagePreview> members{Bind<&PagePreview::PreviewText>("PreviewText"),
                                              Bind<&PagePreview::Links>("Links")};
    return members;
}

const Members<Pages>& Pages::JsonMembers()
{
    // This name is the OData annotation for the next part of a list. It cannot be formed from the
    // member's name, so it has to be written out exactly.
    static const Members<Pages> members{Bind<&Pages::NextLink>("@odata.nextLink"),
                                        Bind<&Pages::Value>("Value")};
    return members;
}

const Members<Sections>& Sections::JsonMembers()
{
    // Uses the same annotation as Pages, so long section lists continue in the same way.
    static const Members<Sections> members{Bind<&Sections::NextLink>("@odata.nextLink"),
                                           Bind<&Sections::Value>("Value")};
    return members;
}

} // namespace vellora
