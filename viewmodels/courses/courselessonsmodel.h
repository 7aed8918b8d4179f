#pragma once

#include "viewmodels/common/keyedrows.h"
#include "viewmodels/common/objectlistmodel.h"

#include <QList>

namespace vellora {

class AppointmentViewModel;

// The lessons of the course page, one row each in the order given, role `lesson`. A new list
// changes the rows it touches: a lesson that stays keeps its row (and its view model while its
// records are the same), a changed lesson changes its row, a moved one moves, and only the
// lessons added or gone are inserted or removed. The model owns the lessons it shows; a lesson
// whose row is gone is freed once the views let go of it.
class CourseLessonsModel : public ObjectListModel<AppointmentViewModel>
{
    Q_OBJECT

public:
    enum Roles
    {
        LessonRole = Qt::UserRole + 1,
    };

    explicit CourseLessonsModel(QObject* parent = nullptr);

    const QList<AppointmentViewModel*>& Lessons() const { return m_rows; }
    // Takes the lessons, each known by its appointment id; a fresh lesson that shows the same as
    // the row of its id is freed at once.
    void SetLessons(QList<AppointmentViewModel*> lessons);

private:
    template <typename Model, typename T>
    friend KeyedObjectChange<T> ChangeKeyedObjects(Model& model, QList<T*>& rows, const QList<int>& rowKeys,
                                                   const QList<T*>& fresh, const QList<int>& freshKeys);
};

} // namespace vellora
