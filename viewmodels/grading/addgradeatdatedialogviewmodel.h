#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/grading/gradingkeychoice.h"
#include "viewmodels/grading/gradingservices.h"

#include "common/datetime.h"
#include "models/course.h"
#include "models/grading.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

class GradingKeySelectionViewModel;

// A new graded item below one category of a course, dated a day instead of a lesson: every student
// of the course gets an ungraded record of that day. Opened from a category of the performance grid.
class AddGradeAtDateDialogViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY titleChanged)
    Q_PROPERTY(QString watermarkTitle READ WatermarkTitle CONSTANT)
    Q_PROPERTY(
        QDateTime selectedDate READ SelectedQDateTime WRITE SetSelectedQDateTime NOTIFY selectedDateChanged)
    Q_PROPERTY(int weight READ Weight WRITE SetWeight NOTIFY weightChanged)
    Q_PROPERTY(QVariantList gradingKeys READ GradingKeyObjects NOTIFY gradingKeysChanged)
    Q_PROPERTY(int selectedGradingKeyIndex READ SelectedGradingKeyIndex WRITE SetSelectedGradingKeyIndex
                   NOTIFY selectedGradingKeyChanged)
    Q_PROPERTY(vellora::GradingKeySelectionViewModel* selectedGradingKey READ SelectedGradingKey NOTIFY
                   selectedGradingKeyChanged)
    Q_PROPERTY(int maxPoints READ MaxPoints WRITE SetMaxPoints NOTIFY maxPointsChanged)
    Q_PROPERTY(QString errorText READ ErrorText NOTIFY maxPointsChanged)
    Q_PROPERTY(vellora::Command* saveNewGradeCommand READ SaveNewGradeCommand CONSTANT)

public:
    explicit AddGradeAtDateDialogViewModel(GradingServices services, QObject* parent = nullptr);

    vellora::Course Course;
    GradingCriteria ParentCategory;

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    // "Grade for" the category's title: the title of an item left untitled.
    QString WatermarkTitle() const;
    DateTime SelectedDate() const { return m_selectedDate; }
    void SetSelectedDate(const DateTime& date);
    QDateTime SelectedQDateTime() const;
    void SetSelectedQDateTime(const QDateTime& date);
    int Weight() const { return m_weight; }
    void SetWeight(std::optional<int> weight);
    void SetWeight(int weight) { SetWeight(std::optional<int>(weight)); }

    // Fills the keys and selects the no-key entry.
    const QList<GradingKeySelectionViewModel*>& LoadGradingKeys();
    const QList<GradingKeySelectionViewModel*>& GradingKeys() const { return m_keyChoice.Keys(); }
    GradingKeySelectionViewModel* SelectedGradingKey() const { return m_keyChoice.Selected(); }
    // A key takes over its maximum, also when chosen again; the no-key entry keeps the maximum.
    void SetSelectedGradingKey(GradingKeySelectionViewModel* key);
    int SelectedGradingKeyIndex() const { return m_keyChoice.SelectedIndex(); }
    void SetSelectedGradingKeyIndex(int index);
    int MaxPoints() const { return m_keyChoice.MaxPoints(); }
    void SetMaxPoints(std::optional<int> maxPoints);
    void SetMaxPoints(int maxPoints) { SetMaxPoints(std::optional<int>(maxPoints)); }
    QString ErrorText() const;

    // Stores the item; runs once at a time, and a dialog closes only after the store has it.
    Command* SaveNewGradeCommand() const { return m_save; }
    const std::optional<GradingCriteria>& Saved() const { return m_saved; }

Q_SIGNALS:
    void titleChanged();
    void selectedDateChanged();
    void weightChanged();
    void gradingKeysChanged();
    void selectedGradingKeyChanged();
    void maxPointsChanged();

private:
    QVariantList GradingKeyObjects() const { return m_keyChoice.KeyObjects(); }
    QCoro::Task<void> SaveNewGrade();

    GradingServices m_services;
    QString m_title;
    DateTime m_selectedDate;
    int m_weight = 1;
    GradingKeyChoice m_keyChoice;
    std::optional<GradingCriteria> m_saved;
    Command* m_save = nullptr;
};

} // namespace vellora
