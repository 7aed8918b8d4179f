#include "viewmodels/courses/coursepageviewmodel.h"

#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/coursemessages.h"
#include "viewmodels/courses/courseviewmodel.h"

#include "common/error.h"
#include "contracts/inavigationservice.h"
#include "core/dataservice.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace vellora {

CoursePageViewModel::CoursePageViewModel(DataService& data, INavigationService& navigation,
                                         Messenger& messenger, CourseFactory createCourse, QObject* parent)
    : QObject(parent)
    , m_data(data)
    , m_navigation(navigation)
    , m_messenger(messenger)
    , m_createCourse(std::move(createCourse))
{
    m_messenger.Register<SelectCourseTermMessage>(this, [this](const SelectCourseTermMessage& message) {
        // Only the page of the course the term was chosen for: a course page further down the
        // stack must not replace the top page a second time.
        if (m_course && message.Current.id == m_course->CourseId()) {
            m_navigation.NavigateToCourse(message.Chosen.id, QString(), true);
        }
    });
}

CoursePageViewModel::~CoursePageViewModel()
{
    m_messenger.UnregisterAll(this);
}

int CoursePageViewModel::CourseIdOf(const QVariant& parameter)
{
    const QString text = parameter.toString();
    const QString first = text.section(u"___"_s, 0, 0).trimmed();
    bool ok = false;
    const qlonglong id = first.toLongLong(&ok);
    if (!ok || id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) {
        throw FormatError(u"The course page cannot open \"%1\": it names no course."_s.arg(text));
    }
    return static_cast<int>(id);
}

QCoro::Task<void> CoursePageViewModel::Init(QVariant parameter)
{
    const int id = CourseIdOf(parameter);
    std::unique_ptr<CourseViewModel> course;
    if (const std::optional<vellora::Course> record = m_data.GetCourse(id)) {
        course = m_createCourse();
        course->SetCourse(*record);
        course->UpdateVisibility();
    }
    m_course = std::move(course);
    Q_EMIT courseChanged();
    if (m_course) {
        // The tabs show what the course holds once it is read; the lessons tab then scrolls to
        // the nearest lesson.
        co_await m_course->LoadAgendaAppointments();
        if (StudentsPerformanceViewModel* students = m_course->StudentsPerformance()) {
            co_await students->LoadStudents(false);
        }
    }
}

QString CoursePageViewModel::Title() const
{
    return m_course ? m_course->Title() : QString();
}

QString CoursePageViewModel::Subtitle() const
{
    return m_course ? m_course->Subtitle() : QString();
}

QString CoursePageViewModel::Color() const
{
    // The home page's bar colour when the course is gone.
    return m_course ? m_course->Color() : u"#3B3B3B"_s;
}

QList<MenuItemViewModel*> CoursePageViewModel::GetMenuItems(QObject* owner)
{
    return m_course ? m_course->GetMenuItems(owner) : QList<MenuItemViewModel*>();
}

QCoro::Task<void> CoursePageViewModel::Reinit()
{
    // Back from a student's or a lesson's page: the cards show what was changed there.
    if (m_course) {
        if (StudentsPerformanceViewModel* students = m_course->StudentsPerformance()) {
            co_await students->LoadStudents(true);
        }
    }
}

} // namespace vellora
