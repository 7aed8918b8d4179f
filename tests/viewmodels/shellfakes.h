/*
 * Fakes for testing the shell without real pages, dialogs or files: they record what they are
 * asked and answer as the test has set them. The page stack changes its pages first and then calls
 * the registered handlers, so a handler sees the new state. Dialogs suspend their caller until the
 * test sends a result through Finish, or through Confirm for confirmations told to wait. View
 * models and commands are held by plain or guarded pointers and are not deleted here, so the test
 * has to keep them alive.
 */
#pragma once

#include "common/awaitsignal.h"
#include "common/error.h"
#include "contracts/ifileopenpickerservice.h"
#include "contracts/inavigationservice.h"
#include "fakedispatcher.h"
#include "tests/support/dialogservicestub.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/idialogviewmodel.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace vellora::test {

// A page's view model as the navigation bar reads it, with a menu of two entries.
class FakePage final : public QObject, public INavigationViewModel, public IHasMenuItems
{
public:
    explicit FakePage(QString title, QString colour = QStringLiteral("#112233"))
        : m_title(std::move(title))
        , m_colour(std::move(colour))
    {}
    QString Title() const override { return m_title; }
    QString Subtitle() const override { return QStringLiteral("Subtitle of ") + m_title; }
    QString Color() const override { return m_colour; }
    // The first two characters, so "Maths" gives "Ma"; a shorter title is returned whole.
    QString Initials() const override { return m_title.left(2); }
    QVariant LoadImageSource() override { return QStringLiteral("picture of ") + m_title; }
    bool CanNavigateUp() const override { return true; }
    void NavigateUp() override { ++upCount; }
    QList<MenuItemViewModel*> GetMenuItems(QObject* owner) override
    {
        // Two new entries are made at each call and handed the caller's owner; this page keeps no
        // pointer to them.
        return {new MenuItemViewModel(QStringLiteral("Edit"), nullptr, {}, owner),
                new MenuItemViewModel(QStringLiteral("Export"), nullptr, {}, owner)};
    }

    QString m_title;
    QString m_colour;
    int upCount = 0;
};

// A page stack of view models that raises the navigation event after every push and pop.
class PageStack final : public INavigationService
{
public:
    // The view model each key's page gets; the home page's is set by the test (the main view model).
    std::function<QObject*(const QString& key)> viewModelOf = [](const QString&) { return nullptr; };
    // The last entry is the current page. The view models are not owned, so clearing or popping
    // leaves them alive.
    std::vector<std::pair<QString, QObject*>> pages;
    QStringList calls;
    // The parameter of the last NavigateTo.
    QVariant lastParameter;
    // Keys of pages the program does not have, and of pages that fail to open.
    QStringList missing;
    // Looked at by NavigateTo only; InternalNavigate opens such a page all the same.
    QStringList failing;

    // Only answers the question: NavigateTo does not check the missing keys itself.
    bool HasPage(const QString& pageKey) const override { return !missing.contains(pageKey); }
    QCoro::Task<void> NavigateTo(QString pageKey, QVariant parameter = QVariant()) override
    {
        calls << QStringLiteral("NavigateTo ") + pageKey;
        lastParameter = parameter;
        // Comes after the recording but before the stack is touched. A failed call is therefore
        // seen in calls and lastParameter, while the old pages stay and no handler runs.
        if (failing.contains(pageKey)) {
            throw Error(QStringLiteral("The page cannot be opened"));
        }
        // Replaces the whole stack, while InternalNavigate puts a page on top. From two open
        // pages, NavigateTo leaves one and InternalNavigate makes three. The clearing itself
        // raises no event, so handlers hear of one change.
        pages.clear();
        Push(pageKey);
        co_return;
    }
    // The parameter is dropped here, so lastParameter still holds that of the last NavigateTo.
    QCoro::Task<void> InternalNavigate(QString pageKey, QVariant = QVariant()) override
    {
        calls << QStringLiteral("InternalNavigate ") + pageKey;
        Push(pageKey);
        co_return;
    }
    QCoro::Task<void> GoBack() override
    {
        calls << QStringLiteral("GoBack");
        // The last page stays: going back from it is recorded, but nothing is popped and no event
        // is raised.
        if (pages.size() > 1) {
            pages.pop_back();
            Raise(1);
        }
        co_return;
    }
    bool IsCurrentPage(const QString& pageKey) const override
    {
        return !pages.empty() && pages.back().first == pageKey;
    }
    // Has a value even for an empty stack, namely 0.
    std::optional<int> NavigationStackCount() const override { return static_cast<int>(pages.size()); }
    QObject* CurrentViewModel() const override { return pages.empty() ? nullptr : pages.back().second; }
    void NavigateToCourse(int courseId, const QString&, bool replace) override
    {
        // For course 7 this records "NavigateToCourse 7", with " replacing" added if replace is
        // set. No page is pushed and no event raised, so the current page stays what it was.
        calls << QStringLiteral("NavigateToCourse %1%2")
                     .arg(courseId)
                     .arg(replace ? QStringLiteral(" replacing") : QString());
        navigatedCourses << courseId;
    }
    // Records nothing; only the form with a course can be checked through navigatedStudents.
    void NavigateToStudent(int) override {}
    void NavigateToStudent(int courseId, int studentId, const QString&) override
    {
        navigatedStudents << std::pair{courseId, studentId};
    }
    QList<int> navigatedCourses;
    // Course and student of each student opened in a course.
    QList<std::pair<int, int>> navigatedStudents;
    void OnNavigation(QObject* context, std::function<void(const NavigationEventArgs&)> handler) override
    {
        handlers.push_back({context, std::move(handler)});
    }

private:
    void Push(const QString& key)
    {
        // The page is on the stack before the event goes out, so a handler that asks for
        // CurrentViewModel gets the new one.
        pages.emplace_back(key, viewModelOf(key));
        Raise(0);
    }
    // Handlers get mode 0 after a push and 1 after a pop.
    void Raise(int mode)
    {
        for (const auto& [context, handler] : handlers) {
            // A handler whose context has been deleted is skipped, as it may refer to that object.
            // Its entry stays in the list.
            if (context) {
                handler(NavigationEventArgs{mode});
            }
        }
    }
    std::vector<std::pair<QPointer<QObject>, std::function<void(const NavigationEventArgs&)>>> handlers;
};

// Dialogs that stay open until the test closes them, recording what each showed.
class FakeDialogs final : public QObject, public DialogServiceStub
{
    Q_OBJECT

public:
    using DialogServiceStub::ShowAsync;
    // A copy of the request as it was when the dialog opened. Commands are reduced to whether one
    // was given, and dataContext turns null once its object is deleted.
    struct Shown
    {
        QString title;
        QString templateName;
        QString primaryText;
        bool primaryCommand = false;
        QString secondaryText;
        bool secondaryCommand = false;
        bool keepOpenOnPrimary = false;
        QPointer<QObject> dataContext;
    };
    // Grows with each dialog and keeps closed ones too; openDialogs tells how many are still open.
    std::vector<Shown> shown;
    QStringList confirmations; // "<title> | <primary> | <secondary>"
    QStringList confirmationMessages;
    int confirmationAnswer = 2; // the button that closes every confirmation
    // Confirmations wait for Confirm, as the teacher's answer comes later.
    bool confirmationsWait = false;
    int openDialogs = 0;
    bool failNext = false;

    QCoro::Task<int> ShowRequest(DialogRequest request) override
    {
        if (failNext) {
            // Reset before throwing, so just one request fails. That request is neither recorded
            // nor counted as open.
            failNext = false;
            throw Error(QStringLiteral("The dialog cannot be shown"));
        }
        shown.push_back({request.Title, request.Template, request.PrimaryText,
                         !request.PrimaryCommand.isNull(), request.SecondaryText,
                         !request.SecondaryCommand.isNull(), request.KeepOpenOnPrimary, request.DataContext});
        ++openDialogs;
        // Recording and counting are done before this wait, so a test can inspect the dialog while
        // its caller is suspended. The count drops only once a result has arrived.
        const int result = co_await AwaitSignal(this, &FakeDialogs::Finished);
        --openDialogs;
        co_return result;
    }
    // Closes the dialog on top with the button, and lets its caller go on.
    void Finish(int result)
    {
        // The dialog has to be open already, as a signal nobody waits for is lost. Processing
        // events afterwards lets queued follow-up work run before the test goes on.
        Q_EMIT Finished(result);
        QCoreApplication::processEvents();
    }

    int OpenDialogCount() const override { return openDialogs; }
    QCoro::Task<int> ShowConfirmationDialog(QString title, QString message, QString primaryText,
                                            QString secondaryText) override
    {
        confirmations << title + QStringLiteral(" | ") + primaryText + QStringLiteral(" | ") + secondaryText;
        confirmationMessages << message;
        // Read at the time of the call, so it must be set before the confirmation is asked for.
        // The texts are recorded either way.
        if (confirmationsWait) {
            // Here the answer comes from Confirm, and confirmationAnswer plays no part.
            co_return co_await AwaitSignal(this, &FakeDialogs::Confirmed);
        }
        co_return confirmationAnswer;
    }
    // Answers the waiting confirmation with the button.
    void Confirm(int answer)
    {
        // Uses a signal of its own, so answering a confirmation leaves a dialog that waits for
        // Finished open.
        Q_EMIT Confirmed(answer);
        QCoreApplication::processEvents();
    }

Q_SIGNALS:
    void Finished(int result);
    void Confirmed(int answer);
};

// A file dialog that answers with the file set by the test, or with none (cancelled).
class FakeFilePicker final : public IFileOpenPickerService
{
public:
    // Called at each pick, so a test can hand out a new file every time. The default returns no
    // file, which stands for a cancelled dialog.
    std::function<std::unique_ptr<IStorageFileWrapper>()> answer = [] { return nullptr; };
    std::vector<FilePickerFileType> lastFilter;

    std::unique_ptr<IFileOpenPicker> CreateFileOpenPicker() override
    {
        // The picker keeps a reference to this fake, which therefore has to outlive it.
        return std::make_unique<Picker>(*this);
    }

private:
    class Picker final : public IFileOpenPicker
    {
    public:
        explicit Picker(FakeFilePicker& owner)
            : m_owner(owner)
        {}
        std::vector<FilePickerFileType>& FileTypeFilter() override { return m_filter; }
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> PickSingleFileAsync(QMap<QString, QString>) override
        {
            // Copied at the moment of picking, so filters the caller added after creating the
            // picker are included.
            m_owner.lastFilter = m_filter;
            co_return m_owner.answer();
        }

    private:
        FakeFilePicker& m_owner;
        std::vector<FilePickerFileType> m_filter;
    };
};

// A dialog's view model with the commands the shell hands to the dialog's buttons.
class FakeDialogViewModel final : public QObject, public IAddStudentDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QObject* saveCommand READ Save CONSTANT)
    Q_PROPERTY(QObject* cancelSaveCommand READ Save CONSTANT)
    Q_PROPERTY(QObject* addCommand READ Save CONSTANT)
    Q_PROPERTY(QObject* cancelCommand READ Save CONSTANT)
    Q_PROPERTY(QString displayTitle MEMBER displayTitle)
    Q_PROPERTY(bool showCourseSelection MEMBER showCourseSelection)
    Q_PROPERTY(QObject* selectedCourse MEMBER selectedCourse)

public:
    explicit FakeDialogViewModel(QObject* command)
        : m_command(command)
    {}
    // All four command properties read this one object, so a test can tell that a command was
    // wired up, but not which of them it was.
    QObject* Save() const { return m_command; }

    QObject* DialogContext() override { return this; }
    // Null if the object passed in is not a Command, although the properties still show it.
    Command* DialogSaveCommand() override { return qobject_cast<Command*>(m_command); }
    Command* DialogCancelCommand() override { return qobject_cast<Command*>(m_command); }
    QString DialogTitle() const override { return displayTitle; }
    void SetShowCourseSelection(bool show) override { showCourseSelection = show; }
    std::optional<Course> SelectedCourse() const override
    {
        // A null pointer and an object of another type both fail the cast and count as no course
        // selected.
        const auto* course = qobject_cast<CourseViewModel*>(selectedCourse);
        return course != nullptr ? std::optional<Course>(course->Course()) : std::nullopt;
    }

    QString displayTitle;
    bool showCourseSelection = false;
    QObject* selectedCourse = nullptr;

private:
    // Not owned, so it has to outlive this view model.
    QObject* m_command;
};

} // namespace vellora::test
