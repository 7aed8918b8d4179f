#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"
#include "viewmodels/common/objectlistmodel.h"

#include "contracts/onenote.h"
#include "models/appointment.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class CourseAppointmentLessonPlanningViewModel;
class ICachingService;
class ICommandService;
class IOauthLoginService;
class IOneNoteService;
class IVelloraSettingsService;
class OneNoteNotebookViewModel;

// One row of a notebook's section list: a section, or a group of sections that opens and closes.
class OneNoteSectionViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString id READ Id CONSTANT)
    Q_PROPERTY(QString displayName READ DisplayName CONSTANT)
    Q_PROPERTY(int level READ Level CONSTANT)
    Q_PROPERTY(bool isGroup READ IsGroup CONSTANT)
    Q_PROPERTY(bool isExpanded READ IsExpanded NOTIFY isExpandedChanged)
    Q_PROPERTY(bool isSelected READ IsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(vellora::Command* expandCollapseCommand READ ExpandCollapseCommand CONSTANT)

public:
    explicit OneNoteSectionViewModel(QObject* parent = nullptr);

    // A group row with its whole tree below it; its children sorted by name.
    void Init(OneNoteNotebookViewModel* notebook, const OneNoteSectionGroup& group, int level);
    // A plain section row.
    void InitSection(OneNoteNotebookViewModel* notebook, const OneNoteSection& section, int level);

    const std::optional<OneNoteSection>& Section() const { return m_section; }
    const std::optional<OneNoteSectionGroup>& Group() const { return m_group; }
    OneNoteNotebookViewModel* NotebookViewModel() const { return m_notebook; }
    const QList<OneNoteSectionViewModel*>& Children() const { return m_children; }

    QString Id() const;
    QString DisplayName() const;
    int Level() const { return m_level; }
    bool IsGroup() const { return m_group.has_value(); }
    bool IsExpanded() const { return m_isExpanded; }
    void SetIsExpanded(bool expanded);
    bool IsSelected() const { return m_isSelected; }
    void SetIsSelected(bool selected);
    Command* ExpandCollapseCommand();

Q_SIGNALS:
    void isExpandedChanged();
    void isSelectedChanged();

private:
    std::optional<OneNoteSection> m_section;
    std::optional<OneNoteSectionGroup> m_group;
    QPointer<OneNoteNotebookViewModel> m_notebook;
    int m_level = 0;
    QList<OneNoteSectionViewModel*> m_children;
    bool m_isExpanded = false;
    bool m_isSelected = false;
    Command* m_expandCollapse = nullptr;
};

// The rows of a notebook that show now, in order; opening a group inserts its children after it,
// closing it removes every row below it that lies deeper.
class OneNoteSectionRows : public ObjectListModel<OneNoteSectionViewModel>
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles
    {
        RowRole = Qt::UserRole + 1
    };
    explicit OneNoteSectionRows(QObject* parent = nullptr);

    const QList<OneNoteSectionViewModel*>& Rows() const { return m_rows; }
    Q_INVOKABLE vellora::OneNoteSectionViewModel* at(int row) const;
    void Reset(QList<OneNoteSectionViewModel*> rows);
    void Insert(qsizetype at, const QList<OneNoteSectionViewModel*>& rows);
    void Remove(qsizetype at, qsizetype count);

Q_SIGNALS:
    void countChanged();
};

class OneNoteNotebookViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayName READ DisplayName CONSTANT)
    Q_PROPERTY(vellora::OneNoteSectionRows* sections READ Sections CONSTANT)

public:
    explicit OneNoteNotebookViewModel(QObject* parent = nullptr);

    void Init(const vellora::Notebook& notebook);
    const vellora::Notebook& Notebook() const { return m_notebook; }
    QString DisplayName() const { return m_notebook.DisplayName.value_or(QString()); }
    OneNoteSectionRows* Sections() const { return m_sections; }

    void ExpandSection(const QString& id);
    void CollapseSection(const QString& id);

Q_SIGNALS:
    // Rows went away when a group closed (the chooser drops a selection among them).
    void rowsCollapsed(const QList<vellora::OneNoteSectionViewModel*>& rows);

private:
    vellora::Notebook m_notebook;
    OneNoteSectionRows* m_sections;
};

class OneNotePageViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayName READ DisplayName CONSTANT)
    Q_PROPERTY(int pageLevel READ PageLevel CONSTANT)
    Q_PROPERTY(bool isSelected READ IsSelected NOTIFY isSelectedChanged)

public:
    explicit OneNotePageViewModel(const OneNotePage& page, QObject* parent = nullptr);

    const OneNotePage& Page() const { return m_page; }
    QString DisplayName() const;
    int PageLevel() const { return m_page.Level; }
    bool IsSelected() const { return m_isSelected; }
    void SetIsSelected(bool selected);

Q_SIGNALS:
    void isSelectedChanged();

private:
    OneNotePage m_page;
    bool m_isSelected = false;
};

struct SelectOneNotePageServices
{
    IOneNoteService& oneNote;
    IVelloraSettingsService& settings;
    ICachingService& cache;
    ICommandService& commands;
    IOauthLoginService& oauth;
};

// The dialog that links one OneNote page to a lesson: the notebooks the account reaches (its own,
// then its teams' and its organisation's), the chosen notebook's sections as an opening tree, and
// the chosen section's pages. The notebook chosen last is remembered per course and for all.
class SelectOneNotePageViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QVariantList notebooks READ NotebookObjects NOTIFY notebooksChanged)
    Q_PROPERTY(int selectedNotebookIndex READ SelectedNotebookIndex WRITE SetSelectedNotebookIndex NOTIFY
                   selectedNotebookChanged)
    Q_PROPERTY(vellora::OneNoteNotebookViewModel* selectedNotebook READ SelectedNotebook NOTIFY
                   selectedNotebookChanged)
    Q_PROPERTY(int selectedSectionIndex READ SelectedSectionIndex NOTIFY selectedSectionChanged)
    Q_PROPERTY(QVariantList pages READ PageObjects NOTIFY pagesChanged)
    Q_PROPERTY(int selectedPageIndex READ SelectedPageIndex NOTIFY selectedPageChanged)
    Q_PROPERTY(bool isLoadingNotebooks READ IsLoadingNotebooks NOTIFY isLoadingNotebooksChanged)
    Q_PROPERTY(bool isLoadingPages READ IsLoadingPages NOTIFY isLoadingPagesChanged)
    Q_PROPERTY(bool noNotebooksFound READ NoNotebooksFound NOTIFY isLoadingNotebooksChanged)
    Q_PROPERTY(vellora::Command* refreshCommand READ RefreshCommand CONSTANT)
    Q_PROPERTY(vellora::Command* confirmOneNoteSelectionCommand READ ConfirmOneNoteSelectionCommand CONSTANT)

public:
    explicit SelectOneNotePageViewModel(SelectOneNotePageServices services, QObject* parent = nullptr);
    ~SelectOneNotePageViewModel() override;

    void SetAppointment(const vellora::Appointment& appointment) { m_appointment = appointment; }
    void SetCourseId(int courseId) { m_courseId = courseId; }

    const QList<OneNoteNotebookViewModel*>& Notebooks() const { return m_notebooks; }
    QVariantList NotebookObjects() const;
    OneNoteNotebookViewModel* SelectedNotebook() const { return m_selectedNotebook; }
    // A choice of the teacher: remembered for the course and for all courses.
    void SetSelectedNotebook(OneNoteNotebookViewModel* notebook);
    int SelectedNotebookIndex() const;
    void SetSelectedNotebookIndex(int index);

    OneNoteSectionViewModel* SelectedSection() const { return m_selectedSection; }
    void SetSelectedSection(OneNoteSectionViewModel* section);
    int SelectedSectionIndex() const;
    Q_INVOKABLE void selectSection(int row);

    const QList<OneNotePageViewModel*>& Pages() const { return m_pages; }
    QVariantList PageObjects() const;
    OneNotePageViewModel* SelectedPage() const { return m_selectedPage; }
    void SetSelectedPage(OneNotePageViewModel* page);
    int SelectedPageIndex() const;
    Q_INVOKABLE void selectPage(int row);

    bool IsLoadingNotebooks() const { return m_isLoadingNotebooks; }
    bool IsLoadingPages() const { return m_isLoadingPages; }
    bool NoNotebooksFound() const { return !m_isLoadingNotebooks && m_notebooks.isEmpty(); }

    QCoro::Task<void> LoadNotebooks(bool forceRefresh);
    QCoro::Task<void> LoadPages();
    // Stores the chosen page's link on the lesson; the lesson as stored. Errors reach the caller.
    QCoro::Task<std::optional<vellora::Appointment>> SavePage();
    // The link the chosen page gets: its id, with "|site|" or "|team|" and where it lives.
    QString PageLink() const;
    QString GetNotebookCourseCacheId() const;

    Command* RefreshCommand();
    Command* ConfirmOneNoteSelectionCommand();

    // IDialogViewModel
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return ConfirmOneNoteSelectionCommand(); }

Q_SIGNALS:
    void notebooksChanged();
    void selectedNotebookChanged();
    void selectedSectionChanged();
    void pagesChanged();
    void selectedPageChanged();
    void isLoadingNotebooksChanged();
    void isLoadingPagesChanged();

private:
    void SetIsLoadingNotebooks(bool loading);
    void SetIsLoadingPages(bool loading);
    void ReplacePages(QList<OneNotePageViewModel*> pages);
    void ReplaceNotebooks(QList<OneNoteNotebookViewModel*> notebooks);

    SelectOneNotePageServices m_services;
    vellora::Appointment m_appointment;
    int m_courseId = 0;
    QList<OneNoteNotebookViewModel*> m_notebooks;
    QPointer<OneNoteNotebookViewModel> m_selectedNotebook;
    QPointer<OneNoteSectionViewModel> m_selectedSection;
    QList<OneNotePageViewModel*> m_pages;
    QPointer<OneNotePageViewModel> m_selectedPage;
    bool m_isLoadingNotebooks = false;
    bool m_isLoadingPages = false;
    // Counts page loads, so that only the one for the section chosen last fills the list.
    int m_pageLoad = 0;
    Command* m_refresh = nullptr;
    Command* m_confirm = nullptr;
};

} // namespace vellora
