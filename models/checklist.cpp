/*
 * Describes checklists and their entries to the record layer and recognises the one checklist per
 * course that stores a seating plan. Such a plan has no type of its own; it is an ordinary
 * checklist told apart by fixed values in its fields.
 */
#include "checklist.h"

namespace vellora {

const RecordDescriptor<Checklist>& Checklist::Descriptor()
{
    using C = Checklist;
    // Course, lesson and due date may be absent, while title and type are marked NotNull even
    // though their members are optionals.
    static const RecordDescriptor<C> descriptor(QStringLiteral("Checklist"), QStringLiteral("Checklist"), 0,
                                                FieldListBuilder<C>()
                                                    .Int("courseFK", &C::courseFK)
                                                    .Int("appointmentFK", &C::appointmentFK)
                                                    .String("title", &C::title, NotNull)
                                                    .Date("dueDate", &C::dueDate)
                                                    .String("checklisttypeFK", &C::checklisttypeFK, NotNull)
                                                    .Id()
                                                    .Build());
    return descriptor;
}

const RecordDescriptor<ChecklistEntry>& ChecklistEntry::Descriptor()
{
    using C = ChecklistEntry;
    static const RecordDescriptor<C> descriptor(QStringLiteral("ChecklistEntry"),
                                                QStringLiteral("ChecklistEntry"), 0,
                                                FieldListBuilder<C>()
                                                    .Int("checklistFK", &C::checklistFK)
                                                    .Int("studentFK", &C::studentFK)
                                                    .String("remark", &C::remark)
                                                    .Bool("completed", &C::completed)
                                                    .Id()
                                                    .Build());
    return descriptor;
}

bool Checklist::IsSeatingPlanOf(std::int32_t courseId) const
{
    // A null courseFK equals no id, so a list without a course fails at once. dueDate is tested
    // before it is dereferenced, and the order must stay so. For course 7 the list needs courseFK
    // 7, the fixed title and type, and exactly 1 January 2000 at midnight; the same day at 08:00
    // does not match.
    return courseFK == courseId && title == SeatingPlanTitle() && checklisttypeFK == ChecklistType() &&
           dueDate && dueDate->Ticks() == SeatingPlanDueDate().Ticks();
}

} // namespace vellora
