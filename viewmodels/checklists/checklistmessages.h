#pragma once

namespace vellora {

// The messages of the checklists and to-do lists; each is a plain value made by its sender.

// A list or its entries were created or changed; Id 0 when no single list is meant.
struct ChecklistChangedMessage
{
    int Id = 0;
};

// A list was removed.
struct ChecklistDeletedMessage
{
    int Id = 0;
};

// A to-do entry was ticked or unticked; Id is its list's.
struct ChecklistItemChangedMessage
{
    int Id = 0;
};

// The students picker is about to open over the checklists.
struct CloseChecklistsMessage
{};

// A creation or students dialog of the checklists has closed: Kind 2 after a student checklist or
// its students, 3 after a to-do list.
struct OpenChecklistsSettingsMessage
{
    int Kind = 0;
};

} // namespace vellora
