#pragma once

#include "models/course.h"

#include <QObject>

#include <optional>

namespace vellora {

class CourseListModel;
class ICourseStore;
class IVelloraSettingsService;

// The course tiles of the home page: every course of the current terms, hidden ones included, and
// whether the hidden ones show. The list follows the courses added, deleted, shown or hidden
// elsewhere without being read again.
class HomeCourses : public QObject
{
    Q_OBJECT

public:
    HomeCourses(ICourseStore& dataService, IVelloraSettingsService& settingsService,
                QObject* parent = nullptr);

    CourseListModel* List() const { return m_list; }
    bool HasCourses() const;
    bool HasActiveCourses() const;
    bool HasHiddenCourses() const;
    bool ShowHiddenCourses() const;
    // None counts as false: hidden courses are then hidden.
    void SetShowHiddenCourses(std::optional<bool> show);

    // Reads the courses anew.
    void Build();
    void Add(const Course& course);
    void Remove(const Course& course);
    // The course was shown or hidden: its tile takes its new place.
    void ShowOrHide(const Course& course);

Q_SIGNALS:
    // Which courses there are, and which of them are hidden or shown, may have changed.
    void changed();
    void showHiddenCoursesChanged();

private:
    ICourseStore& m_dataService;
    IVelloraSettingsService& m_settingsService;
    CourseListModel* m_list;
};

} // namespace vellora
