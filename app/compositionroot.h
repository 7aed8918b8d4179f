#pragma once

#include "serviceprovider.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

namespace vellora {

class CourseViewModel;

// The one place where the program's services come together. Its table lists every registration
// in the program's order, with its lifetime; rows whose implementation belongs to a part of the
// program not built yet name what they wait for and register nothing.
class CompositionRoot
{
public:
    enum class Group
    {
        UserInterface,
        Desktop,
        Shared,
        ViewModel,
        // What the shell adds for itself (the messenger, the page registry); not one of the
        // program's contracts.
        Shell,
    };

    struct Row
    {
        QString Contract;
        QString Implementation;
        vellora::Lifetime Lifetime;
        CompositionRoot::Group Group;
        // Empty when the row registers; else what it waits for.
        QString WaitsFor;
        void (*Register)(ServiceProvider&) = nullptr;
    };

    static const std::vector<Row>& Registrations();

    // Registers every row that can register, in table order, then builds the logger in the
    // temporary folder's "logs" and registers it, so that services made later log through it.
    static void Init(ServiceProvider& provider);
    // Only the registrations, without the logger (for tests that must not touch the log folder).
    static void RegisterAll(ServiceProvider& provider);

    // A course view model with the services of the course page (its lessons' menu, its dialogs,
    // its student cards), ready to be given its course.
    static std::unique_ptr<CourseViewModel> CreateCourseViewModel(ServiceProvider& provider);
    // The add-course dialog's view model (the shell's add-course command shows it).
    static std::unique_ptr<QObject> CreateAddCourseViewModel(ServiceProvider& provider);

    // The QML file of a type of the UI module, from the module's type list.
    static QUrl LocateUiType(const QString& typeName);
};

} // namespace vellora
