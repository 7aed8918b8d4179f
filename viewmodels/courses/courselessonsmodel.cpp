/*
 * Swaps the shown lessons for a fresh list while telling the views of as little change as
 * possible. If either list is empty, one removal or insertion covers everything. Otherwise lessons
 * are matched by appointment id, unchanged ones keep the object already shown, and
 * ChangeKeyedObjects brings the rows to the new order. Objects that lose their row are freed
 * later, since views may still use them.
 */
#include "viewmodels/courses/courselessonsmodel.h"

#include "viewmodels/common/keyedrows.h"
#include "viewmodels/schedule/appointmentviewmodel.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Whether a row may keep its lesson for the fresh one: everything the card shows comes from these.
bool ShowsTheSame(const AppointmentViewModel& shown, const AppointmentViewModel& fresh)
{
    return shown.Appointment() == fresh.Appointment() && shown.AppointmentRule() == fresh.AppointmentRule() &&
           shown.Course() == fresh.Course() && shown.HasGrades() == fresh.HasGrades() &&
           shown.GradeText() == fresh.GradeText();
}

} // namespace

CourseLessonsModel::CourseLessonsModel(QObject* parent)
    : ObjectListModel(
          LessonRole, "lesson",
          [](AppointmentViewModel* lesson) { return QVariant::fromValue<QObject*>(lesson); }, parent)
{}

void CourseLessonsModel::SetLessons(QList<AppointmentViewModel*> lessons)
{
    // Two empty lists also end here, without any signal.
    if (m_rows.isEmpty() || lessons.isEmpty()) {
        // All new or all gone: one step for the whole list.
        QList<AppointmentViewModel*> gone;
        if (!m_rows.isEmpty()) {
            beginRemoveRows({}, 0, static_cast<int>(m_rows.size() - 1));
            // The rows must be emptied between the begin and end calls; gone keeps the pointers so
            // that they can be freed after the views were told.
            gone = std::exchange(m_rows, {});
            endRemoveRows();
        }
        if (!lessons.isEmpty()) {
            beginInsertRows({}, 0, static_cast<int>(lessons.size() - 1));
            for (AppointmentViewModel* lesson : std::as_const(lessons)) {
                lesson->setParent(this);
            }
            m_rows = std::move(lessons);
            endInsertRows();
        }
        for (AppointmentViewModel* lesson : gone) {
            lesson->deleteLater();
        }
        return;
    }
    // The hash finds a shown lesson by its id, while rows keeps the same ids in row order.
    QHash<int, AppointmentViewModel*> shown;
    QList<int> rows;
    for (AppointmentViewModel* lesson : std::as_const(m_rows)) {
        shown.insert(lesson->Appointment().id, lesson);
        rows.append(lesson->Appointment().id);
    }
    QList<int> keys;
    // The loop variable is a reference to the pointer, so a kept lesson takes the fresh one's
    // place in the list itself. With ids 3 and 5 shown and 5 and 7 given, an unchanged 5 stays the
    // old object, 7 is adopted and 3 loses its row.
    for (AppointmentViewModel*& lesson : lessons) {
        keys.append(lesson->Appointment().id);
        AppointmentViewModel* old = shown.value(keys.last());
        if (old != nullptr && ShowsTheSame(*old, *lesson)) {
            // Never shown: nothing binds it yet.
            delete lesson;
            lesson = old;
        } else {
            lesson->setParent(this);
        }
    }
    // A row whose lesson changed takes the fresh one.
    const KeyedObjectChange<AppointmentViewModel> change =
        ChangeKeyedObjects(*this, m_rows, rows, lessons, keys);
    // Sent after the rows were changed, so a view that reads at once gets the fresh lesson.
    for (const int row : change.replaced) {
        Q_EMIT dataChanged(index(row), index(row), {LessonRole});
    }
    for (AppointmentViewModel* lesson : change.gone) {
        lesson->deleteLater();
    }
}

} // namespace vellora
