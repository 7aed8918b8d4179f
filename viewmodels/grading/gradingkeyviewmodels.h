#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/grading/gradingservices.h"

#include "models/course.h"
#include "models/grading.h"
#include "models/gradingsystemenum.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

class AddGradingKeyViewModel;

// One grade of the key editor: its minimum points (or percentage), kept to two decimals.
class PointGradeViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int gradeIndex READ GradeIndex CONSTANT)
    Q_PROPERTY(QString displayGrade READ DisplayGrade CONSTANT)
    Q_PROPERTY(double minimum READ Minimum WRITE SetMinimum NOTIFY minimumChanged)
    // The minimum in the program's language; a text that is no number is refused.
    Q_PROPERTY(QString minimumText READ MinimumText WRITE SetMinimumText NOTIFY minimumChanged)
    Q_PROPERTY(double maximum READ Maximum NOTIFY maximumChanged)
    Q_PROPERTY(bool isLast READ IsLast CONSTANT)
    Q_PROPERTY(bool isEnabled READ IsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QString displayMode READ DisplayMode NOTIFY displayModeChanged)

public:
    PointGradeViewModel(AddGradingKeyViewModel& parent, int gradeIndex, bool isLast, double minimum);

    int GradeIndex() const { return m_gradeIndex; }
    QString DisplayGrade() const;
    double Minimum() const { return m_minimum; }
    // Rounded to two decimals, halves to the even digit.
    void SetMinimum(double minimum);
    QString MinimumText() const;
    void SetMinimumText(const QString& text);
    double Maximum() const { return m_maximum; }
    void SetMaximum(double maximum);
    bool IsLast() const { return m_isLast; }
    bool IsEnabled() const;
    QString DisplayMode() const;
    void AnnounceMode();

    static double RoundMinimum(double value);

Q_SIGNALS:
    void minimumChanged();
    void maximumChanged();
    void isEnabledChanged();
    void displayModeChanged();

private:
    AddGradingKeyViewModel& m_parent;
    int m_gradeIndex = 0;
    bool m_isLast = false;
    double m_minimum = 0;
    double m_maximum = 0;
};

// The editor of a new grading key of a course: name, points or percent, maximum points and one
// minimum per grade of the scale, proposed anew whenever the maximum or the kind changes.
class AddGradingKeyViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ Name WRITE SetName NOTIFY nameChanged)
    Q_PROPERTY(bool usePercent READ UsePercent WRITE SetUsePercent NOTIFY usePercentChanged)
    Q_PROPERTY(
        int maximumPoints READ MaximumPointsValue WRITE SetMaximumPointsValue NOTIFY maximumPointsChanged)
    Q_PROPERTY(QVariantList pointGrades READ PointGradeObjects NOTIFY pointGradesChanged)
    Q_PROPERTY(bool isValid READ IsValid NOTIFY isValidChanged)
    Q_PROPERTY(bool canChangeKind READ CanChangeKind CONSTANT)
    Q_PROPERTY(bool canChangePoints READ CanChangePoints NOTIFY usePercentChanged)
    // Why the key cannot be saved although its minimums are valid; empty otherwise.
    Q_PROPERTY(QString errorText READ ErrorText NOTIFY errorTextChanged)
    Q_PROPERTY(vellora::Command* savePointsKeyCommand READ SavePointsKeyCommand CONSTANT)

public:
    AddGradingKeyViewModel(GradingServices services, QObject* parent = nullptr);

    // Proposes the minimums for a new key of the course on the scale. Raises ArgumentError for a
    // scale without grades.
    void Init(const Course& course, GradingSystemEnum gradingSystem);

    QString Name() const { return m_name; }
    void SetName(const QString& name);
    bool UsePercent() const { return m_usePercent; }
    void SetUsePercent(bool usePercent);
    std::optional<int> MaximumPoints() const { return m_maximumPoints; }
    // None and negative values set 0.
    void SetMaximumPoints(std::optional<int> maximumPoints);
    int MaximumPointsValue() const { return m_maximumPoints.value_or(0); }
    void SetMaximumPointsValue(int value) { SetMaximumPoints(value); }
    const QList<PointGradeViewModel*>& PointGrades() const { return m_pointGrades; }
    bool IsValid() const { return m_isValid; }
    virtual bool CanChangeKind() const { return true; }
    virtual bool CanChangePoints() const { return true; }
    QString ErrorText() const;
    GradingSystemEnum GradingSystem() const { return m_gradingSystem; }
    const vellora::Course& Course() const { return m_course; }

    // The minimums best grade first, as the key stores them.
    QString LimitsText() const;
    Command* SavePointsKeyCommand();
    void Validate();

Q_SIGNALS:
    void nameChanged();
    void usePercentChanged();
    void maximumPointsChanged();
    void pointGradesChanged();
    void isValidChanged();
    void errorTextChanged();

protected:
    virtual QCoro::Task<void> SavePointsKeyCommandExecute();
    bool CanSave() const;
    void UpdateEntries();

    GradingServices m_services;

private:
    QVariantList PointGradeObjects() const;

    vellora::Course m_course;
    GradingSystemEnum m_gradingSystem = GradingSystemEnum::Unknown;
    QString m_name;
    bool m_usePercent = true;
    std::optional<int> m_maximumPoints = 50;
    QList<PointGradeViewModel*> m_pointGrades;
    bool m_isValid = false;
    Command* m_save = nullptr;
};

// The editor of a stored key: only the name of a points key; the maximum and minimums of a
// percent key too.
class EditGradingKeyViewModel : public AddGradingKeyViewModel
{
    Q_OBJECT

public:
    using AddGradingKeyViewModel::AddGradingKeyViewModel;

    // Fills the editor from the key. Raises ArgumentError without course or key, FormatError for a
    // threshold that is no number and ArgumentError for more thresholds than grades.
    void Init(const std::optional<vellora::Course>& course, const std::optional<GradingKey>& key);

    bool CanChangeKind() const override { return false; }
    bool CanChangePoints() const override { return UsePercent(); }
    const GradingKey& Key() const { return m_key; }

protected:
    QCoro::Task<void> SavePointsKeyCommandExecute() override;

private:
    GradingKey m_key;
};

// One key of a course in the key list.
class GradingKeyViewModel : public QObject, public IHasMenuItems
{
    Q_OBJECT
    Q_PROPERTY(QString displayName READ DisplayName NOTIFY gradingKeyChanged)
    Q_PROPERTY(QString displayInfo READ DisplayInfo NOTIFY gradingKeyChanged)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(vellora::Command* editGradingKeyCommand READ EditGradingKeyCommand CONSTANT)
    Q_PROPERTY(vellora::Command* deleteGradingKeyCommand READ DeleteGradingKeyCommand CONSTANT)

public:
    GradingKeyViewModel(GradingServices services, QObject* parent = nullptr);

    void SetGradingKey(const vellora::GradingKey& key, const vellora::Course& course);
    const vellora::GradingKey& GradingKey() const { return m_key; }
    QString DisplayName() const { return m_key.name.value_or(QString()); }
    // "50 Points", "% - 40 Points", or "% " for a percent key without maximum.
    QString DisplayInfo() const;
    QList<MenuItemViewModel*> MenuItems();
    QList<MenuItemViewModel*> GetMenuItems(QObject*) override { return MenuItems(); }

    Command* EditGradingKeyCommand();
    Command* DeleteGradingKeyCommand();
    QCoro::Task<void> EditGradingKeyCommandExecute();
    QCoro::Task<void> DeleteGradingKeyCommandExecute();

Q_SIGNALS:
    void gradingKeyChanged();

private:
    QVariantList MenuItemObjects();

    GradingServices m_services;
    vellora::GradingKey m_key;
    vellora::Course m_course;
    QList<MenuItemViewModel*> m_menuItems;
    Command* m_edit = nullptr;
    Command* m_delete = nullptr;
};

// The grading keys of one course.
class GradingKeysViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList allGradingKeys READ AllGradingKeyObjects NOTIFY allGradingKeysChanged)
    Q_PROPERTY(bool hasGradingKeys READ HasGradingKeys NOTIFY allGradingKeysChanged)
    Q_PROPERTY(vellora::Command* addGradingKeyCommand READ AddGradingKeyCommand CONSTANT)

public:
    GradingKeysViewModel(GradingServices services, QObject* parent = nullptr);
    ~GradingKeysViewModel() override;

    const vellora::Course& Course() const { return m_course; }
    void SetCourse(const vellora::Course& course) { m_course = course; }
    // Reads the course's keys of its final score's scale anew.
    Q_INVOKABLE void updateGradingKeys() { UpdateGradingKeys(); }
    void UpdateGradingKeys();
    // Follows GradingKeysChangedMessage while a view shows the list.
    Q_INVOKABLE void startListening();
    Q_INVOKABLE void stopListening();

    const QList<GradingKeyViewModel*>& AllGradingKeys() const { return m_keys; }
    bool HasGradingKeys() const { return !m_keys.isEmpty(); }
    Command* AddGradingKeyCommand();
    QCoro::Task<void> AddGradingKeyCommandExecute();

Q_SIGNALS:
    void allGradingKeysChanged();

private:
    QVariantList AllGradingKeyObjects() const;

    GradingServices m_services;
    vellora::Course m_course;
    QList<GradingKeyViewModel*> m_keys;
    Command* m_add = nullptr;
};

// One entry of the key choosers of the grade dialogs: a key, or grading without one.
class GradingKeySelectionViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayName READ DisplayName CONSTANT)
    Q_PROPERTY(bool isReal READ IsReal CONSTANT)
    Q_PROPERTY(bool usePercent READ UsePercent CONSTANT)

public:
    explicit GradingKeySelectionViewModel(std::optional<vellora::GradingKey> key, QObject* parent = nullptr);

    const std::optional<vellora::GradingKey>& GradingKey() const { return m_key; }
    QString DisplayName() const;
    bool IsReal() const { return m_key.has_value(); }
    bool UsePercent() const { return m_key && m_key->usePercent; }

private:
    std::optional<vellora::GradingKey> m_key;
};

} // namespace vellora
