#pragma once

#include "viewmodels/common/facetteitemviewmodel.h"

#include "models/appointment.h"
#include "models/course.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

class DataService;
class ICommandService;
class ILogger;
class IMessageBoxService;
class Messenger;

// What the lesson plan tab works with.
struct LessonPlanningServices
{
    DataService& data;
    ICommandService& commands;
    IMessageBoxService& messageBoxes;
    Messenger& messenger;
    ILogger* logger = nullptr;
};

// The lesson plan tab of the lesson page: the lesson's topic and description. The boxes show them
// and hand their text back when they lose focus, before the page moves to another lesson and when
// they go; only a text that differs from the lesson's is stored, topic and description together.
// A new topic is announced to the pages that show the lesson.
class CourseAppointmentLessonPlanningViewModel : public vellora::FacetteItemViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(QString topic READ Topic NOTIFY topicChanged)
    Q_PROPERTY(QString description READ Description NOTIFY descriptionChanged)

public:
    explicit CourseAppointmentLessonPlanningViewModel(LessonPlanningServices services,
                                                      QObject* parent = nullptr);
    ~CourseAppointmentLessonPlanningViewModel() override;

    void Init(const vellora::Course& course, const vellora::Appointment& appointment);
    const vellora::Course& Course() const { return m_course; }
    const vellora::Appointment& Appointment() const { return m_appointment; }

    QString Title() const;
    // An absent text reads as empty, so that a box left empty stores nothing.
    QString Topic() const { return m_appointment.descriptionShort.value_or(QString()); }
    QString Description() const { return m_appointment.descriptionLong.value_or(QString()); }

    // Another lesson: its texts are read again. The same lesson again only takes the record.
    void UpdateSelectedItem(const QVariant& item) override;
    void UpdateUI();

    // The box's text: stored when it differs from the lesson's.
    Q_INVOKABLE void saveTopic(const QString& text);
    Q_INVOKABLE void saveDescription(const QString& text);
    // Both boxes, once the tab has loaded; before a move to another lesson and when the tab goes.
    Q_INVOKABLE void saveLessonPlanChanges(const QString& topic, const QString& description);

    QCoro::Task<void> UpdateTopic(QString text);
    QCoro::Task<void> UpdateDescription(QString text);

Q_SIGNALS:
    void topicChanged();
    void descriptionChanged();

private:
    // Stores both texts of the lesson as it is now; true when stored. A failure is shown, and the
    // lesson's text goes back to the stored one so that the box, which keeps the typed text,
    // differs from it and is stored at the next chance.
    QCoro::Task<bool> SaveChanges(vellora::Appointment lesson, bool topicChanged);

    LessonPlanningServices m_services;
    vellora::Course m_course;
    vellora::Appointment m_appointment;
};

} // namespace vellora
