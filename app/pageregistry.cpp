/*
 * Holds the fixed table of page keys with the view names they open and, apart from it, the map of
 * pages registered with their definitions. A key in the table need not be registered: PageNameOf
 * looks only in the table and throws for an unknown key, while Find looks only in the map and
 * returns an empty optional.
 */
#include "pageregistry.h"

#include "common/error.h"

using namespace Qt::StringLiterals;

namespace vellora {

const std::vector<PageRegistry::KnownPage>& PageRegistry::KnownPages()
{
    // Two keys open a view of another name: the course editor and the grades of a student.
    static const std::vector<KnownPage> pages{
        {u"Views.HomeView"_s, u"HomeView"_s},
        {u"Views.CourseView"_s, u"CourseView"_s},
        {u"Views.GradingTreeView"_s, u"GradingTreeView"_s},
        {u"Views.NewStudentsPage"_s, u"NewStudentsPage"_s},
        {u"Views.LegacyStudentsView"_s, u"LegacyStudentsView"_s},
        {u"Views.ImportStudentsView"_s, u"ImportStudentsView"_s},
        {u"Views.NewCoursesPage"_s, u"NewCoursesPage"_s},
        {u"Views.LessonView"_s, u"LessonView"_s},
        {u"Views.EditStudentView"_s, u"EditStudentView"_s},
        {u"Views.StudentView"_s, u"StudentView"_s},
        {u"Views.EditCourseView"_s, u"EditCourseControl"_s},
        {u"Views.OptionsView"_s, u"OptionsView"_s},
        {u"Views.ScheduleView"_s, u"ScheduleView"_s},
        {u"Views.ChecklistsView"_s, u"ChecklistsView"_s},
        {u"Views.SettingsView"_s, u"SettingsView"_s},
        {u"Views.EditSeatingPlanView"_s, u"EditSeatingPlanView"_s},
        {u"Views.StudentInCourseGradesView"_s, u"StudentGradesView"_s},
        {u"Views.SyncView"_s, u"SyncView"_s},
        {u"Views.ManageOnlineBackupsView"_s, u"ManageOnlineBackupsView"_s},
    };
    return pages;
}

QString PageRegistry::PageNameOf(const QString& key)
{
    for (const KnownPage& page : KnownPages()) {
        if (page.Key == key) {
            return page.PageName;
        }
    }
    throw ArgumentError(u"%1 is not a page of the program."_s.arg(key));
}

void PageRegistry::Register(const QString& key, PageDefinition definition)
{
    // A second registration of a key replaces the first.
    m_pages.insert_or_assign(key, std::move(definition));
}

std::optional<PageDefinition> PageRegistry::Find(const QString& key) const
{
    const auto found = m_pages.find(key);
    if (found == m_pages.end()) {
        return std::nullopt;
    }
    // The definition is copied out, so InternalNavigate can hold it across its awaits even if the
    // key is registered anew meanwhile.
    return found->second;
}

QStringList PageRegistry::Keys() const
{
    // The map is sorted by key, so the keys come out in string order, not in the order of
    // registration or of the table.
    QStringList keys;
    for (const auto& [key, definition] : m_pages) {
        keys << key;
    }
    return keys;
}

} // namespace vellora
