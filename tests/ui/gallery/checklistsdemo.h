#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// The checklists page over the demo school two weeks back from "now": a late and an absent student
// of a lesson, a student checklist, a course's to-do list and a general one, every card opened; or
// the page of a course without lists, showing its hint.
enum class ChecklistsShot
{
    Cards,
    Empty,
};
QVariantMap ChecklistsPageProperties(QObject& owner, ChecklistsShot shot);

// The page under one of its dialogs.
enum class ChecklistsDialog
{
    AddChecklist,
    AddTodoList,
    EditChecklist,
};
QVariantMap ChecklistsDialogProperties(QObject& owner, ChecklistsDialog dialog);

// The lesson page on its preparations tab: the hint, the to-do list, or older free text.
enum class PreparationsShot
{
    Hint,
    List,
    FreeText,
};
QVariantMap PreparationsProperties(QObject& owner, PreparationsShot shot);

} // namespace vellora::gallery
