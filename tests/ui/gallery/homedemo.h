#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora {
class StudentImageStore;
}

namespace vellora::gallery {

// The pictures of the students the pages show; every rendered page's engine reads them.
StudentImageStore& GalleryImageStore();

// The home page over the demo school (its week is the week of "now", Wednesday 4 March 2026), or
// over an empty course book.
QVariantMap HomeProperties(QObject& owner, bool empty);
// The home page's student list alone: filled, filtered (filter panel open, active courses, "an") or
// empty.
QVariantMap LegacyStudentsProperties(QObject& owner, bool empty, bool filtered);

// The "Enter attendance" dialog over the shell, on Thursday 5 March with its two lessons.
QVariantMap AddAttendanceDialogProperties(QObject& owner);

// The course page on the demo school's second course, with its students beside the list.
QVariantMap CoursesPageProperties(QObject& owner);
// The course list in multiple selection, two courses ticked.
QVariantMap CoursesMultipleSelectionProperties(QObject& owner);
// The second course's grid with every grade shown.
QVariantMap CoursesAllGradesProperties(QObject& owner);
// A course without students selected.
QVariantMap CoursesEmptyCourseProperties(QObject& owner);

// The student page opened on a student of the demo school's second course, filtered to it.
QVariantMap StudentsPageProperties(QObject& owner);

// The dialogs of the student pane over the shell: the name, a new e-mail address filled in, and the
// student's e-mail address being changed.
enum class StudentPaneDialog
{
    Name,
    AddContact,
    EditContact,
};
QVariantMap StudentPaneDialogProperties(QObject& owner, StudentPaneDialog dialog);

} // namespace vellora::gallery
