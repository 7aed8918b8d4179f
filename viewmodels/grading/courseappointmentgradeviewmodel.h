#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/grading/gradingservices.h"

#include "models/appointment.h"
#include "models/course.h"
#include "models/grading.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

// One graded item of a lesson as the lesson's grading tab lists and acts on it: its texts, and
// editing, re-weighting and deleting it.
class CourseAppointmentGradeViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString color READ Color CONSTANT)
    Q_PROPERTY(QString selectionDisplayTitle READ SelectionDisplayTitle NOTIFY textsChanged)
    Q_PROPERTY(QString displayTitle READ DisplayTitle NOTIFY textsChanged)
    Q_PROPERTY(QString categoryDisplayTitle READ CategoryDisplayTitle NOTIFY textsChanged)
    Q_PROPERTY(QString description READ Description NOTIFY textsChanged)
    Q_PROPERTY(QString displayGradingKey READ DisplayGradingKey CONSTANT)
    Q_PROPERTY(vellora::Command* editCommand READ EditCommand CONSTANT)
    Q_PROPERTY(vellora::Command* editWeightCommand READ EditWeightCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showDeleteFlyoutCommand READ ShowDeleteFlyoutCommand CONSTANT)

public:
    explicit CourseAppointmentGradeViewModel(GradingServices services, QObject* parent = nullptr);

    // What Init takes over: read on a worker thread, so that the item itself is made on the thread
    // it lives on.
    struct Loaded
    {
        vellora::GradingCriteria Criteria;
        std::optional<vellora::GradingCriteria> Parent;
        std::optional<vellora::GradingKey> Key;
    };
    // Reads the item's parent and key.
    static Loaded Read(const GradingServices::Reads& data, const vellora::Course& course,
                       const vellora::GradingCriteria& criteria);

    // Reads the item's parent and key.
    void Init(const vellora::Course& course, const vellora::Appointment& appointment,
              const vellora::GradingCriteria& criteria);
    void Init(const vellora::Course& course, const vellora::Appointment& appointment, Loaded loaded);

    const vellora::GradingCriteria& GradingCriteria() const { return m_criteria; }
    const std::optional<vellora::GradingCriteria>& Parent() const { return m_parent; }
    const std::optional<vellora::GradingKey>& GradingKey() const { return m_key; }
    // The course colour, white without one.
    QString Color() const;
    // "<category> -> <item>".
    QString SelectionDisplayTitle() const;
    QString DisplayTitle() const { return m_criteria.title.value_or(QString()); }
    QString CategoryDisplayTitle() const
    {
        return m_parent ? m_parent->title.value_or(QString()) : QString();
    }
    QString Description() const { return m_criteria.description.value_or(QString()); }
    // "% - 20 Points", "20 Points", "% " or empty.
    QString DisplayGradingKey() const;
    QString DeleteMessage() const;

    Command* EditCommand();
    Command* EditWeightCommand();
    Command* ShowDeleteFlyoutCommand();
    Command* DeleteCommand();

Q_SIGNALS:
    void textsChanged();

private:
    QCoro::Task<void> ShowEditGradingCategoryDialog();
    QCoro::Task<void> EditWeight();
    QCoro::Task<void> ShowDeleteFlyout();
    QCoro::Task<void> Delete();

    GradingServices m_services;
    vellora::Course m_course;
    vellora::Appointment m_appointment;
    vellora::GradingCriteria m_criteria;
    std::optional<vellora::GradingCriteria> m_parent;
    std::optional<vellora::GradingKey> m_key;
    Command* m_edit = nullptr;
    Command* m_editWeight = nullptr;
    Command* m_showDelete = nullptr;
    Command* m_delete = nullptr;
};

} // namespace vellora
