#pragma once

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

namespace vellora {

// The page stack of the main window. Pages are named by keys such as "Views.HomeView"; opening one
// initialises it with the parameter and completes when it is initialised.
class INavigationService
{
public:
    virtual ~INavigationService() = default;

    // Clears the page stack, then opens the page.
    virtual QCoro::Task<void> NavigateTo(QString pageKey, QVariant parameter) = 0;
    // Opens the page on top of the stack; the pages below stay.
    virtual QCoro::Task<void> InternalNavigate(QString pageKey, QVariant parameter) = 0;
    // Whether the top page is the page of the key.
    virtual bool IsCurrentPage(const QString& pageKey) const = 0;
};

} // namespace vellora
