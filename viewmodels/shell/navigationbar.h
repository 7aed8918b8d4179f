#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

namespace vellora {

class Command;
class IDispatcherService;
class INavigationService;
class INavigationViewModel;
class Messenger;

// The navigation bar: the title block, colour, picture and menu of the page in front, and the
// bar's buttons (back, up, next, previous, the chooser of the current item). The texts and flags
// are read from the page at each read; the picture and the menu are taken when the page changes.
class NavigationBar : public QObject
{
    Q_OBJECT

public:
    NavigationBar(INavigationService& navigationService, IDispatcherService& dispatcherService,
                  Messenger& messenger, QObject* parent = nullptr);

    // The page's own texts; none without a page.
    QString Title() const;
    QString Subtitle() const;
    QString Initials() const;
    QString Color() const;
    bool CanNavigateUp() const;
    bool CanNavigateLateral() const;
    bool CanSwitchContext() const;
    // More than the home page is open.
    bool CanNavigateBack() const;
    QVariant Image() const { return m_image; }
    // The menu of the page when it offers one, made anew at every navigation.
    QList<QObject*> MenuItems() const { return m_menuItems; }

    Command* NavigateBackCommand() const { return m_navigateBack; }
    Command* NavigateUpCommand() const { return m_navigateUp; }
    Command* NextItemCommand() const { return m_nextItem; }
    Command* PreviousItemCommand() const { return m_previousItem; }
    Command* ShowSwitchContextUiCommand() const { return m_showSwitchContextUi; }

    // On the GUI thread after a page opened or closed: the new page's menu, texts and picture.
    void FollowNavigation();
    // Posts a refresh of the page's texts and picture, for an item that changed without a
    // navigation; returns at once.
    void UpdateTitles();

Q_SIGNALS:
    // Every text, flag and the menu may have changed.
    void changed();
    void imageChanged();

private:
    INavigationViewModel* CurrentPage() const;
    // The page shows another item: its texts and picture follow.
    void SteppedToAnotherItem();
    void RefreshMenu();
    void RefreshImage();

    INavigationService& m_navigationService;
    IDispatcherService& m_dispatcherService;
    Messenger& m_messenger;
    QVariant m_image;
    // Parent of the current menu's entries, replaced with the menu.
    QObject* m_menuOwner = nullptr;
    QList<QObject*> m_menuItems;

    Command* m_navigateBack = nullptr;
    Command* m_navigateUp = nullptr;
    Command* m_nextItem = nullptr;
    Command* m_previousItem = nullptr;
    Command* m_showSwitchContextUi = nullptr;
};

} // namespace vellora
