#pragma once

#include "contracts/navigationeventargs.h"
#include "models/course.h"
#include "models/student.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace vellora {

// The page stack of the main window. Pages are named by keys such as "Views.HomeView"; opening one
// initialises it with the parameter and completes when it is shown. Several values of a parameter
// are joined by "___".
class INavigationService
{
public:
    virtual ~INavigationService() = default;

    // Clears the page stack, then opens the page.
    virtual QCoro::Task<void> NavigateTo(QString pageKey, QVariant parameter = QVariant()) = 0;
    // Opens the page on top of the stack; the pages below stay. An unknown key raises
    // "Navigation aborted: X not found." and leaves the stack as it was.
    virtual QCoro::Task<void> InternalNavigate(QString pageKey, QVariant parameter = QVariant()) = 0;
    // Closes the top page; nothing on the home page or the last page.
    virtual QCoro::Task<void> GoBack() = 0;
    // Whether the program has the page of the key, so that navigating to it can succeed.
    virtual bool HasPage(const QString& pageKey) const
    {
        Q_UNUSED(pageKey);
        return true;
    }
    // Whether the top page is the page of the key.
    virtual bool IsCurrentPage(const QString& pageKey) const = 0;
    // The number of open pages; empty without a host.
    virtual std::optional<int> NavigationStackCount() const = 0;
    // The view model of the top page, when it has one.
    virtual QObject* CurrentViewModel() const = 0;

    // Opens the course page; replace puts it in place of the current page. Not awaited.
    virtual void NavigateToCourse(int courseId, const QString& extra = QString(), bool replace = false) = 0;
    // Opens the students page of the student. Not awaited.
    virtual void NavigateToStudent(int studentId) = 0;
    // Opens the student in the course, on the page that fits the window's width. Not awaited.
    virtual void NavigateToStudent(int courseId, int studentId, const QString& extra = QString()) = 0;

    // The same for records.
    void NavigateToCourse(const Course& course, const QString& extra = QString(), bool replace = false)
    {
        NavigateToCourse(course.id, extra, replace);
    }
    void NavigateToStudent(const Student& student) { NavigateToStudent(student.id); }
    // Without a course, the students page of the student alone; extra then goes unused.
    void NavigateToStudent(const std::optional<Course>& course, const Student& student,
                           const QString& extra = QString())
    {
        if (course) {
            NavigateToStudent(course->id, student.id, extra);
        } else {
            NavigateToStudent(student);
        }
    }

    // Called after every page opened (mode 0) and closed by going back (mode 1), while the
    // context object lives.
    virtual void OnNavigation(QObject* context, std::function<void(const NavigationEventArgs&)> handler) = 0;
};

} // namespace vellora
