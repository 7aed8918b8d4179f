#pragma once

#include <QObject>

namespace vellora {

class IVelloraSettingsService;
class MasterDetailViewModel;

// The sorting panel of the course list: whether archived (hidden) courses are listed. The choice is
// the setting HideCourses, inverted, so that every list of courses follows it.
class CourseSortingViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showHiddenCourses READ ShowHiddenCourses WRITE SetShowHiddenCourses NOTIFY
                   showHiddenCoursesChanged)

public:
    CourseSortingViewModel(IVelloraSettingsService& settings, MasterDetailViewModel& owner,
                           QObject* parent = nullptr);

    bool ShowHiddenCourses() const;
    // Stores the setting and sorts and filters the owner's list again; the same value does nothing.
    void SetShowHiddenCourses(bool show);

Q_SIGNALS:
    void showHiddenCoursesChanged();

private:
    IVelloraSettingsService& m_settings;
    MasterDetailViewModel& m_owner;
};

} // namespace vellora
