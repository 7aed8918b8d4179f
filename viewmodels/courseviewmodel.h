#pragma once

#include "models/course.h"

#include <QObject>
#include <QString>

namespace vellora {

class IVelloraSettingsService;

// One course as the home page's tiles show it: its record and whether it is shown under the
// setting that hides hidden courses. The course pages extend it with their menu and commands.
class CourseViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int courseId READ CourseId NOTIFY courseChanged)
    Q_PROPERTY(QString title READ Title NOTIFY courseChanged)
    Q_PROPERTY(QString courseColor READ CourseColor NOTIFY courseChanged)
    Q_PROPERTY(bool isHidden READ IsHidden NOTIFY courseChanged)
    Q_PROPERTY(bool isVisibleInUI READ IsVisibleInUI NOTIFY isVisibleInUIChanged)

public:
    explicit CourseViewModel(IVelloraSettingsService& settings, QObject* parent = nullptr);

    const vellora::Course& Course() const { return m_course; }
    void SetCourse(const vellora::Course& course);

    int CourseId() const { return m_course.id; }
    QString Title() const { return m_course.title.value_or(QString()); }
    QString CourseColor() const { return m_course.courseColor.value_or(QString()); }
    bool IsHidden() const { return m_course.isHidden; }
    bool IsVisibleInUI() const { return m_isVisibleInUI; }

    // Shown unless the course is hidden while the setting HideCourses is on.
    Q_INVOKABLE void UpdateVisibility();

Q_SIGNALS:
    void courseChanged();
    void isVisibleInUIChanged();

private:
    IVelloraSettingsService& m_settings;
    vellora::Course m_course;
    bool m_isVisibleInUI = true;
};

} // namespace vellora
