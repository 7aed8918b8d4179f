#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/ipage.h"
#include "viewmodels/common/objectlistmodel.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/students/studentservices.h"

#include "contracts/navigationeventargs.h"
#include "models/course.h"
#include "models/seat.h"

#include "contracts/storereads.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vellora {

class ICommandService;
class ILogger;
class IMessageBoxService;
class IModelFactory;
class INavigationService;
class IVelloraSettingsService;
class Messenger;

// The students of the strip: appended at the end, removed from anywhere; rows are not owned.
class SeatingStudentsModel : public ObjectListModel<StudentInCourseViewModel>
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles
    {
        StudentRole = Qt::UserRole + 1,
    };

    explicit SeatingStudentsModel(QObject* parent = nullptr);

    const QList<StudentInCourseViewModel*>& Students() const { return m_rows; }
    void Reset(const QList<StudentInCourseViewModel*>& students);
    void Append(StudentInCourseViewModel* student);
    bool Remove(StudentInCourseViewModel* student);

Q_SIGNALS:
    void countChanged();
};

// The cells of the editor's grid, row by row from the top left: GlobalConstants' columns times
// rows, each empty or holding one student. A change of one seat updates that row alone.
class EditSeatsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int columns READ Columns CONSTANT)
    Q_PROPERTY(int rows READ Rows CONSTANT)

public:
    enum Roles
    {
        StudentRole = Qt::UserRole + 1,
        ColumnRole,
        RowRole,
    };

    explicit EditSeatsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static int Columns();
    static int Rows();
    static bool Contains(int column, int row);
    // None outside the grid or on an empty seat.
    StudentInCourseViewModel* At(int column, int row) const;
    void Set(int column, int row, StudentInCourseViewModel* student);
    void Clear();

private:
    QList<StudentInCourseViewModel*> m_cells;
};

// What the editor works with.
struct EditSeatingPlanServices
{
    StoreReads<StudentReads, CourseReads, ChecklistReads> data;
    ICommandService& commands;
    const IModelFactory& models;
    IVelloraSettingsService& settings;
    INavigationService& navigation;
    IMessageBoxService& messageBoxes;
    Messenger& messenger;
    // For the student entries it makes.
    StudentServices students;
    ILogger* logger = nullptr;
};

// The seating-plan editor of one course: the students without a seat in a strip, the others on a
// grid of GlobalConstants' columns and rows. A student is placed by selecting the student and then
// a seat; a selected seated student moves to an empty seat or changes places with the student on
// an occupied one, and goes back to the strip by Remove. Nothing is stored before Save, which
// replaces the course's plan by one seat per seated student in the order of Students.
class EditSeatingPlanViewModel : public QObject, public IPage, public INavigationViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(QString subtitle READ Subtitle NOTIFY courseChanged)
    Q_PROPERTY(QString color READ Color NOTIFY courseChanged)
    Q_PROPERTY(vellora::SeatingStudentsModel* unseatedStudents READ UnseatedStudents CONSTANT)
    Q_PROPERTY(vellora::EditSeatsModel* seats READ Seats CONSTANT)
    Q_PROPERTY(vellora::StudentInCourseViewModel* selectedUnseatedStudent READ SelectedUnseatedStudent WRITE
                   SetSelectedUnseatedStudent NOTIFY selectedUnseatedStudentChanged)
    Q_PROPERTY(vellora::StudentInCourseViewModel* selectedSeatedStudent READ SelectedSeatedStudent WRITE
                   SetSelectedSeatedStudent NOTIFY selectedSeatedStudentChanged)
    Q_PROPERTY(bool isLoaded READ IsLoaded NOTIFY isLoadedChanged)
    Q_PROPERTY(QString errorText READ ErrorText NOTIFY errorTextChanged)
    Q_PROPERTY(vellora::Command* saveCommandGoBack READ SaveCommandGoBack CONSTANT)
    Q_PROPERTY(vellora::Command* cancelSaveCommand READ CancelSaveCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showHelpCommand READ ShowHelpCommand CONSTANT)

public:
    explicit EditSeatingPlanViewModel(EditSeatingPlanServices services, QObject* parent = nullptr);
    ~EditSeatingPlanViewModel() override;

    const vellora::Course& Course() const { return m_course; }
    void SetCourse(const vellora::Course& course);

    // The parameter is the course id. A parameter that is no course id, or names no course, keeps
    // the page from opening; so does a course without students, after telling the teacher.
    QCoro::Task<void> Init(QVariant parameter) override;

    // Reads the course's students and plan and places every student that has a seat on the grid.
    // A plan that cannot be read leaves everyone where they were and shows why in ErrorText.
    QCoro::Task<void> Load();
    // Asks before storing an empty or incomplete plan; only Yes goes on. True when the plan was
    // stored; a failure to store it keeps the students as placed and shows why in ErrorText.
    QCoro::Task<bool> Save();

    // The course's students in the student order, made by the first Load.
    const QList<StudentInCourseViewModel*>& Students() const { return m_students; }
    QList<StudentInCourseViewModel*> SeatedStudents() const;
    SeatingStudentsModel* UnseatedStudents() const { return m_unseated; }
    EditSeatsModel* Seats() const { return m_seats; }

    StudentInCourseViewModel* SelectedUnseatedStudent() const { return m_selectedUnseated; }
    void SetSelectedUnseatedStudent(StudentInCourseViewModel* student);
    StudentInCourseViewModel* SelectedSeatedStudent() const { return m_selectedSeated; }
    void SetSelectedSeatedStudent(StudentInCourseViewModel* student);
    void DeselectAllStudents();

    // A tap or a drop on the seat: places the selected strip student there (its occupant goes to
    // the end of the strip), moves or exchanges the selected seated student, or selects the
    // seat's student when nothing is selected.
    Q_INVOKABLE void seatAction(int column, int row);
    // A drag starts from the student's tile or seat: that student alone is selected.
    Q_INVOKABLE void beginDrag(vellora::StudentInCourseViewModel* student);
    // The selected seated student goes back to the end of the strip.
    Q_INVOKABLE void removeStudent();
    void MoveSeat(StudentInCourseViewModel* selected, int column, int row);
    void ExchangeSeat(StudentInCourseViewModel* selected, StudentInCourseViewModel* target, int column,
                      int row);

    bool IsLoaded() const { return m_isLoaded; }
    QString ErrorText() const { return m_errorText; }

    QString Title() const override;
    QString Subtitle() const override;
    QString Color() const override;
    QString Initials() const override { return QString(); }

    Command* SaveCommandGoBack();
    Command* CancelSaveCommand();
    Command* ShowHelpCommand();

Q_SIGNALS:
    void courseChanged();
    void selectedUnseatedStudentChanged();
    void selectedSeatedStudentChanged();
    void isLoadedChanged();
    void errorTextChanged();

private:
    void PlaceOnSeat(StudentInCourseViewModel* student, int column, int row);
    void ClearSeat(int column, int row);
    void SetErrorText(const QString& text);

    EditSeatingPlanServices m_services;
    vellora::Course m_course;
    QList<StudentInCourseViewModel*> m_students;
    SeatingStudentsModel* m_unseated;
    EditSeatsModel* m_seats;
    StudentInCourseViewModel* m_selectedUnseated = nullptr;
    StudentInCourseViewModel* m_selectedSeated = nullptr;
    bool m_isLoaded = false;
    QString m_errorText;
    Command* m_save = nullptr;
    Command* m_cancel = nullptr;
    Command* m_help = nullptr;
};

} // namespace vellora
