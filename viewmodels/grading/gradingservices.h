#pragma once

namespace vellora {

class DataService;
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
    DataService& data;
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
