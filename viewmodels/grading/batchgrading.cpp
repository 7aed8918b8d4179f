/*
 * Steps through the grade choosers of a class, letting the result left on the row by one chooser
 * decide which row comes next. Rows without a record are filtered out before a neighbour is looked
 * up.
 */
#include "viewmodels/grading/batchgrading.h"

#include "viewmodels/grading/choosegradeviewmodels.h"

namespace vellora {

namespace {

QList<BatchGrading::Row*> Graded(const QList<BatchGrading::Row*>& rows)
{
    QList<BatchGrading::Row*> graded;
    for (BatchGrading::Row* row : rows) {
        if (row->Record()) {
            graded << row;
        }
    }
    return graded;
}

} // namespace

BatchGrading::Row* BatchGrading::Next(const QList<Row*>& rows, Row* current)
{
    const QList<Row*> graded = Graded(rows);
    const qsizetype at = graded.indexOf(current);
    // A missing current row has index -1, so at + 1 is 0 and the first graded row is returned.
    // With three graded rows, index 2 gives null.
    return at + 1 < graded.size() ? graded.at(at + 1) : nullptr;
}

BatchGrading::Row* BatchGrading::Previous(const QList<Row*>& rows, Row* current)
{
    const QList<Row*> graded = Graded(rows);
    const qsizetype at = graded.indexOf(current);
    // Null both for the first row (0) and for a row not found (-1).
    return at > 0 ? graded.at(at - 1) : nullptr;
}

QCoro::Task<void> BatchGrading::Run(QPointer<QObject> owner, Row* first, std::function<QList<Row*>()> rows,
                                    std::function<void(Row*)> ended)
{
    QPointer<Row> current(first);
    while (current) {
        // A row can be visited twice, so the result of its earlier visit must not steer this one.
        current->SetChooseGradeResult(Row::NoResult);
        current->SetHasGradeChanged(false);
        current->SetAllowNavigation(true);
        const int result = co_await current->ExecuteChooseGradeCommandAsync();
        if (!owner || !current) {
            co_return;
        }
        if (ended) {
            ended(current.data());
            if (!owner || !current) {
                co_return;
            }
        }
        // A saved result without the change flag ends the batch.
        if (result == Row::NextStudent || (result == Row::GradeSaved && current->HasGradeChanged())) {
            current = Next(rows(), current);
        } else if (result == Row::PreviousStudent) {
            current = Previous(rows(), current);
        } else {
            current = nullptr;
        }
    }
}

} // namespace vellora
