#pragma once

#include "courseviewmodel.h"
#include "ipage.h"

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
// shown replaces the page by the page of that term.
class CoursePageViewModel : public QObject, public IPage
{
    Q_OBJECT
    Q_PROPERTY(vellora::CourseViewModel* course READ Course NOTIFY courseChanged)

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

Q_SIGNALS:
    void courseChanged();

private:
    DataService& m_data;
    INavigationService& m_navigation;
    Messenger& m_messenger;
    CourseFactory m_createCourse;
    std::unique_ptr<CourseViewModel> m_course;
};

} // namespace vellora
