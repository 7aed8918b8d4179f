#pragma once

#include "viewmodels/common/ipage.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/schedule/optionssettingsviewmodel.h"

#include "contracts/navigationeventargs.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace vellora {

class DataService;
class INavigationService;
class Messenger;

// The course page: the course named by the navigation parameter, whose tabs bind to its course
// view model; none when the course does not exist (any more). Choosing another term of the course
// shown replaces the page by the page of that term. The navigation bar shows the course in its
// colour with its code and offers the course's menu.
class CoursePageViewModel : public QObject, public IPage, public INavigationViewModel, public IHasMenuItems
{
    Q_OBJECT
    Q_PROPERTY(vellora::CourseViewModel* course READ Course NOTIFY courseChanged)
    // The application's options, whose grade settings the students tab offers; may be null.
    Q_PROPERTY(vellora::OptionsSettingsViewModel* optionsSettings READ OptionsSettings CONSTANT)

public:
    // Makes the view model of a course, with its services, ready to be given the record.
    using CourseFactory = std::function<std::unique_ptr<CourseViewModel>()>;

    CoursePageViewModel(DataService& data, INavigationService& navigation, Messenger& messenger,
                        CourseFactory createCourse, QObject* parent = nullptr);
    ~CoursePageViewModel() override;

    // The course id of a page parameter: the text before the first "___", blanks around it and a
    // sign allowed. Raises FormatError for anything else, also for a number beyond 32 bits.
    static int CourseIdOf(const QVariant& parameter);

    QCoro::Task<void> Init(QVariant parameter) override;
    QCoro::Task<void> Reinit() override;

    CourseViewModel* Course() const { return m_course.get(); }
    OptionsSettingsViewModel* OptionsSettings() const { return m_options; }
    // Set before the page is shown.
    void SetOptionsSettings(OptionsSettingsViewModel* options) { m_options = options; }

    // The course's title and code in its colour; the bar's own colour without a course.
    QString Title() const override;
    QString Subtitle() const override;
    QString Color() const override;
    QString Initials() const override { return QString(); }
    // Choose, continue or delete a term, export, mail; nothing without a course.
    QList<MenuItemViewModel*> GetMenuItems(QObject* owner) override;

Q_SIGNALS:
    void courseChanged();

private:
    DataService& m_data;
    INavigationService& m_navigation;
    Messenger& m_messenger;
    CourseFactory m_createCourse;
    std::unique_ptr<CourseViewModel> m_course;
    OptionsSettingsViewModel* m_options = nullptr;
};

} // namespace vellora
