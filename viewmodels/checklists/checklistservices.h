#pragma once

#include "contracts/storereads.h"
#include "models/student.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>

namespace vellora {

class ICommandService;
class IContentDialogService;
class ILogger;
class IMessageBoxService;
class IVelloraSettingsService;
class Messenger;
class StudentsPickerViewModel;
class StudentViewModel;

// What the lists, their entries and their dialogs work with.
struct ChecklistServices
{
    using Reads = StoreReads<CourseReads, AppointmentReads, AttendanceReads, ChecklistReads>;
    Reads data;
    ICommandService& commands;
    IContentDialogService& dialogs;
    IMessageBoxService& messageBoxes;
    IVelloraSettingsService& settings;
    Messenger& messenger;
    ILogger* logger = nullptr;
    // The avatar of an entry's student; none leaves entries without one.
    std::function<std::unique_ptr<StudentViewModel>(const Student&)> createStudent;
    // The picker that adds students to a student checklist; none makes that command unavailable.
    std::function<std::unique_ptr<StudentsPickerViewModel>()> createStudentsPicker;
};

// Shows a failed change to the teacher and logs it; the caller has already put the view back to
// what is stored.
void TellChecklistFailure(const ChecklistServices& services, const std::exception& error);

// The list an entry belongs to, as the entry asks it: the services it shares, the stored list's id
// and a new read of its entries.
class IChecklistItemOwner
{
public:
    virtual ~IChecklistItemOwner() = default;
    virtual const ChecklistServices& Services() const = 0;
    // The stored list's id; 0 for a list that is not stored.
    virtual int ChecklistId() const = 0;
    // (Re)reads the entries.
    virtual QCoro::Task<void> DispatchLoadItems() = 0;
};

} // namespace vellora
