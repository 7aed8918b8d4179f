#pragma once

#include "contracts/storereads.h"

namespace vellora {

class ICommandService;
class IContentDialogService;
class IGradeCalculationService;
class IGradingDataService;
class IMessageBoxService;
class IRequestScopeFactory;
class INavigationService;
class IVelloraSettingsService;
class Messenger;

// What the grading view models read, change and open. The grading data and calculation services
// are needed only by the student detail grades; without a factory a node makes its new
// sub-category itself.
struct GradingServices
{
    using Reads = StoreReads<StudentReads, CourseReads, AppointmentReads, GradingReads, AttendanceReads,
                             ChecklistReads>;
    Reads data;
    ICommandService& commands;
    IContentDialogService& dialogs;
    IMessageBoxService& messageBox;
    IVelloraSettingsService& settings;
    INavigationService& navigation;
    Messenger& messenger;
    IGradingDataService* gradingData = nullptr;
    IGradeCalculationService* gradeCalculation = nullptr;
    IRequestScopeFactory* factory = nullptr;
};

} // namespace vellora
