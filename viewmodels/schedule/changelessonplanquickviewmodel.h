/*
 * Holds the two texts of a lesson while they are edited, as properties a view can bind to. Init
 * fills them from an appointment, the setters take the edits, and nothing here writes back to the
 * appointment, so the edited values have to be read from Topic and Description.
 */
#pragma once

#include "viewmodels/common/assignandnotify.h"

#include "models/appointment.h"

#include <QObject>
#include <QString>

namespace vellora {

// The content of the quick edit of a lesson's topic and plan text; the opener stores the values.
class ChangeLessonPlanQuickViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString topic READ Topic WRITE SetTopic NOTIFY topicChanged)
    Q_PROPERTY(QString description READ Description WRITE SetDescription NOTIFY descriptionChanged)

public:
    explicit ChangeLessonPlanQuickViewModel(QObject* parent = nullptr)
        : QObject(parent)
    {}

    // The topic is the record's short description and the plan text its long one. A missing text
    // becomes an empty one, so the two cases can't be told apart afterwards.
    void Init(const Appointment& appointment)
    {
        SetTopic(appointment.descriptionShort.value_or(QString()));
        SetDescription(appointment.descriptionLong.value_or(QString()));
    }

    QString Topic() const { return m_topic; }
    void SetTopic(const QString& topic)
    {
        AssignAndNotify(m_topic, topic, this, &ChangeLessonPlanQuickViewModel::topicChanged);
    }
    QString Description() const { return m_description; }
    void SetDescription(const QString& description)
    {
        AssignAndNotify(m_description, description, this,
                        &ChangeLessonPlanQuickViewModel::descriptionChanged);
    }

Q_SIGNALS:
    void topicChanged();
    void descriptionChanged();

private:
    QString m_topic;
    QString m_description;
};

} // namespace vellora
