#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

namespace vellora {

class StudentInCourseAppointmentGradeViewModel;

// Grading a class one student after another: the chooser of each row that holds a record of the
// item, in the rows' order. A saved changed grade or "next" goes on to the next row, "previous"
// back to the one before; any other end stops the batch.
class BatchGrading
{
public:
    using Row = StudentInCourseAppointmentGradeViewModel;

    // The row after `current` among those with a record; the first one when `current` is not
    // among them.
    static Row* Next(const QList<Row*>& rows, Row* current);
    static Row* Previous(const QList<Row*>& rows, Row* current);

    // Runs the choosers from `first` on. `rows` is asked at each step, so that a row gone meanwhile
    // is not stepped to; `ended` hears of each chooser that closed. The batch stops when `owner`
    // or the row shown goes.
    static QCoro::Task<void> Run(QPointer<QObject> owner, Row* first, std::function<QList<Row*>()> rows,
                                 std::function<void(Row*)> ended = {});
};

} // namespace vellora
