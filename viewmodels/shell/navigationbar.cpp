/*
 * Mirrors the page in front without storing its texts or flags: each getter asks the navigation
 * service for the current view model again, so views learn of new values only through changed().
 * The menu and the picture are held here instead and rebuilt on request. A navigation runs
 * FollowNavigation, while a step to another item takes the shorter path through UpdateTitles,
 * which leaves the menu alone.
 */
#include "viewmodels/shell/navigationbar.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"

#include "contracts/idispatcherservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/navigationeventargs.h"

#include <QPointer>

namespace vellora {

NavigationBar::NavigationBar(INavigationService& navigationService, IDispatcherService& dispatcherService,
                             Messenger& messenger, QObject* parent)
    : QObject(parent)
    , m_navigationService(navigationService)
    , m_dispatcherService(dispatcherService)
    , m_messenger(messenger)
{
    m_navigateBack = new Command([this]() { return m_navigationService.GoBack(); }, {}, this);
    m_navigateUp = new Command(
        [this]() {
            if (INavigationViewModel* page = CurrentPage()) {
                page->NavigateUp();
            }
        },
        {}, this);
    // The pages that show a current item step through their items on these messages.
    m_nextItem = new Command(
        [this]() {
            m_messenger.Send(NextItemMessage{});
            SteppedToAnotherItem();
        },
        {}, this);
    m_previousItem = new Command(
        [this]() {
            m_messenger.Send(PreviousItemMessage{});
            SteppedToAnotherItem();
        },
        {}, this);
    m_showSwitchContextUi = new Command(
        [this](QVariant anchor) { m_messenger.Send(ShowSwitchContextUiMessage{std::move(anchor)}); }, {},
        this);
}

INavigationViewModel* NavigationBar::CurrentPage() const
{
    // The cast gives null both when no page is open and when the current view model does not
    // implement INavigationViewModel, so callers need a single null check for the two cases.
    return dynamic_cast<INavigationViewModel*>(m_navigationService.CurrentViewModel());
}

QString NavigationBar::Title() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr ? page->Title() : QString();
}

QString NavigationBar::Subtitle() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr ? page->Subtitle() : QString();
}

QString NavigationBar::Initials() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr ? page->Initials() : QString();
}

QString NavigationBar::Color() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr ? page->Color() : QString();
}

bool NavigationBar::CanNavigateUp() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr && page->CanNavigateUp();
}

bool NavigationBar::CanNavigateLateral() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr && page->CanNavigateLateral();
}

bool NavigationBar::CanSwitchContext() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr && page->CanSwitchContext();
}

bool NavigationBar::CanNavigateBack() const
{
    // An empty count means no going back, the same as a stack of one; with two entries the result
    // is true.
    const std::optional<int> count = m_navigationService.NavigationStackCount();
    return count.has_value() && *count > 1;
}

void NavigationBar::FollowNavigation()
{
    // The menu has no signal of its own, so it must be rebuilt before changed() goes out;
    // otherwise views would read entries whose owner is about to be deleted.
    RefreshMenu();
    Q_EMIT changed();
    RefreshImage();
}

void NavigationBar::UpdateTitles()
{
    // The bar may be destroyed before the dispatcher runs the posted call; the QPointer is then
    // null and the call does nothing.
    QPointer<NavigationBar> self(this);
    m_dispatcherService.BeginInvoke([self] {
        if (self) {
            Q_EMIT self->changed();
            self->RefreshImage();
        }
    });
}

void NavigationBar::SteppedToAnotherItem()
{
    // Views read the texts at once here and a second time from the posted refresh, which also
    // loads the picture.
    Q_EMIT changed();
    UpdateTitles();
}

void NavigationBar::RefreshMenu()
{
    if (m_menuOwner != nullptr) {
        // Views may still hold the old entries until they read the new menu.
        m_menuOwner->deleteLater();
    }
    // Each menu gets a fresh owner, so deleting the old one later cannot take the new entries with
    // it. A page without IHasMenuItems leaves the list empty.
    m_menuOwner = new QObject(this);
    m_menuItems.clear();
    if (auto* page = dynamic_cast<IHasMenuItems*>(m_navigationService.CurrentViewModel())) {
        for (MenuItemViewModel* item : page->GetMenuItems(m_menuOwner)) {
            m_menuItems.append(item);
        }
    }
}

void NavigationBar::RefreshImage()
{
    INavigationViewModel* page = CurrentPage();
    // Without a page the picture is reset to an empty QVariant, so the last page's picture does
    // not stay behind.
    m_image = page != nullptr ? page->LoadImageSource() : QVariant();
    Q_EMIT imageChanged();
}

} // namespace vellora
