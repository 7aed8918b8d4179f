// Which store operation applies each grading event.

#include "dataservice.h"
#include "eventdispatch.h"

#include "contracts/v1.h"

namespace vellora {

namespace {

// Turns a missing text into an empty one for the store operations. They then cannot tell a field
// the event left out from one that was sent empty.
QString Text(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

// Does the same for id lists: missing and empty both arrive as a list without ids.
QList<int> Ids(const std::optional<QList<int>>& ids)
{
    return ids.value_or(QList<int>());
}

} // namespace

// Binds each event type below to one store operation. The lambdas capture nothing and are given
// the service as an argument, so they may outlive this call. Arguments are matched by position and
// many neighbours are ids, so a swapped pair may still compile: check the order against the
// DataService declaration when changing a call. A lambda with a return hands the operation's
// result to the dispatcher, one without hands over nothing.
void RegisterGradingEvents(EventDispatch& d)
{
    d.On<V1::GradingCategoryAdded>([](DataService& s, const V1::GradingCategoryAdded& e) {
        return s.AddChildGradingCategory(Text(e.Title), e.Weight, Text(e.Description),
                                         e.ParentGradingCategoryId, e.CourseId);
    });
    // The edit is keyed by a criteria id and goes to EditGrade. A title or description missing
    // from the event reaches it as empty text, so EditGrade is not told that the field was left
    // out.
    d.On<V1::GradingCategoryEdited>([](DataService& s, const V1::GradingCategoryEdited& e) {
        return s.EditGrade(e.GradingCriteriaId, Text(e.Title), Text(e.Description), e.ParentGradingCriteriaId,
                           e.GradingSystem, e.Weight);
    });
    d.On<V1::GradingCategoryMoved>([](DataService& s, const V1::GradingCategoryMoved& e) {
        s.MoveGradingCategory(e.GradingCategoryId, e.NewParentGradingCategoryId);
    });
    d.On<V1::GradeWeightChanged>([](DataService& s, const V1::GradeWeightChanged& e) {
        return s.UpdateGradingCriteriaWeight(e.GradingCriteriaId, e.Weight);
    });
    d.On<V1::GradeAdded>([](DataService& s, const V1::GradeAdded& e) {
        return s.AddGrade(e.GradingSystem, e.GradingCategoryId, Text(e.Title), Text(e.Description), e.Weight);
    });
    d.On<V1::GradingSchemeChanged>([](DataService& s, const V1::GradingSchemeChanged& e) {
        s.ChangeGradingScheme(e.CourseId, e.GradingSystemEnum);
    });
    d.On<V1::GradingDeleted>(
        [](DataService& s, const V1::GradingDeleted& e) { s.DeleteGradingCriteria(e.GradingCriteriaId); });
    d.On<V1::GradingKeyAdded>([](DataService& s, const V1::GradingKeyAdded& e) {
        return s.InsertGradingKey(e.CourseId, Text(e.GradingSystem), Text(e.Name), Text(e.Limits),
                                  e.MaxPoints, e.UsePercent, e.GradingKeyType);
    });
    // Unlike the insertion above, this call passes neither course nor grading system, so the event
    // cannot change them through it.
    d.On<V1::GradingKeyChanged>([](DataService& s, const V1::GradingKeyChanged& e) {
        s.UpdateGradingKey(e.GradingKeyId, Text(e.Name), Text(e.Limits), e.MaxPoints, e.UsePercent,
                           e.GradingKeyType);
    });
    d.On<V1::GradingKeyDeleted>(
        [](DataService& s, const V1::GradingKeyDeleted& e) { s.DeleteGradingKey(e.GradingKeyId); });

    d.On<V1::NewGradeAtAppointmentAdded>([](DataService& s, const V1::NewGradeAtAppointmentAdded& e) {
        return s.AddNewGrade(e.GradingCategoryId, Text(e.Title), e.AppointmentId, Ids(e.StudentIds),
                             e.CourseId, e.GradeMissingStudents, e.GradingKeyId, e.MaxPoints, e.Weight);
    });
    // The variant by date hands over no appointment, no students and no flag for missing students,
    // as the variant above does.
    d.On<V1::NewGradeAtDateAdded>([](DataService& s, const V1::NewGradeAtDateAdded& e) {
        return s.AddNewGradeAtDate(e.ParentGradingCategoryId, Text(e.Title), e.CourseId, e.Date,
                                   e.GradingKeyId, e.MaxPoints, e.Weight);
    });
    d.On<V1::GradeContinued>([](DataService& s, const V1::GradeContinued& e) {
        return s.ContinueGrade(e.GradingCategoryId, e.AppointmentId, Ids(e.StudentIds), e.CourseId,
                               e.GradeMissingStudents);
    });
    // The two lists are defaulted separately, so one can be empty while the other holds ids.
    d.On<V1::AdditionalStudentsGraded>([](DataService& s, const V1::AdditionalStudentsGraded& e) {
        s.GradeAdditionalStudents(Ids(e.StudentIds), Ids(e.AttendanceIds), e.CourseId, e.GradingCriteriaId,
                                  e.AppointmentId, e.PreallocatedGrade);
    });
    d.On<V1::BatchGradingPrepared>([](DataService& s, const V1::BatchGradingPrepared& e) {
        return s.PrepareBatchGrading(e.CourseId, e.GradingCriteriaId, Ids(e.StudentIds));
    });
    d.On<V1::GradeChanged>([](DataService& s, const V1::GradeChanged& e) {
        return s.UpdateGrade(e.GradingCriteriaId, e.GradingRecordId, e.CoursMembershipId, e.AttendanceId,
                             e.AppointmentId, e.Grade, e.Remark);
    });
    d.On<V1::GradePointsChanged>([](DataService& s, const V1::GradePointsChanged& e) {
        return s.UpdatePoints(e.GradingCriteriaId, e.GradingRecordId, e.CourseMembershipId, e.AttendanceId,
                              e.AppointmentId, e.Points, e.Remark);
    });
    // Membership comes before record here, the reverse of UpdateGrade and UpdatePoints, so their
    // argument lists cannot be copied over.
    d.On<V1::GradeRemarkChanged>([](DataService& s, const V1::GradeRemarkChanged& e) {
        return s.UpdateGradeRemark(e.GradingCategoryId, e.CourseMembershipId, e.GradingRecordId, e.Remark);
    });
    d.On<V1::GradeOverwritten>([](DataService& s, const V1::GradeOverwritten& e) {
        return s.OverwriteGrade(e.GradingCriteriaId, e.CourseMembershipId, e.Grade, e.Remarks);
    });
    // Nothing is calculated in this handler, despite the event's name: it asks the store to remove
    // the overwritten grade, found by record id and not by criteria and membership as in the event
    // above.
    d.On<V1::GradeCalculated>(
        [](DataService& s, const V1::GradeCalculated& e) { s.RemoveOverwrittenGrade(e.GradingRecordId); });
    d.On<V1::GradeDeleted>(
        [](DataService& s, const V1::GradeDeleted& e) { s.DeleteGradingRecord(e.GradingRecordId); });
}

} // namespace vellora
