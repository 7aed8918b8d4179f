#pragma once

#include "viewmodels/common/objectlistmodel.h"
#include "viewmodels/courses/courseviewmodel.h"

#include "common/naturalsortcomparer.h"
#include "models/course.h"

#include <QList>

#include <optional>

namespace vellora {

class IVelloraSettingsService;

// The course tiles of the home page: shown courses first, then hidden ones, each part in natural
// order of the titles ("Class 9" before "Class 10"). A course added or shown or hidden later takes
// the place that a full build would give it, so the order never depends on how a course came in.
class CourseListModel : public ObjectListModel<CourseViewModel>
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role
    {
        CourseViewModelRole = Qt::UserRole + 1,
        CourseIdRole,
        TitleRole,
        CourseColorRole,
        IsHiddenRole,
        IsVisibleInUIRole,
    };
    Q_ENUM(Role)

    explicit CourseListModel(IVelloraSettingsService& settings, QObject* parent = nullptr);

    // The entries made from now on can open, change and count their course (tiles that are tapped
    // and show their students); without, they only draw. The entries there are made anew.
    void SetServices(const CourseViewModelServices& services);

    // Replaces every entry by the courses given, in the list's order.
    void Reset(const QList<Course>& courses);
    // Adds the course at its place.
    void Insert(const Course& course);
    // Removes the entry of the course's id; false when there is none.
    bool Remove(int courseId);
    // Takes over the changed record of a listed course and moves the entry to its place; false when
    // the course is not listed.
    bool Update(const Course& course);
    // Every entry follows the setting HideCourses.
    void UpdateVisibility();

    CourseViewModel* At(int row) const { return m_rows.at(row); }
    bool HasActiveCourses() const;
    bool HasHiddenCourses() const;

Q_SIGNALS:
    void countChanged();

private:
    CourseViewModel* Create(const Course& course);
    // Negative when x comes first.
    int Compare(const Course& x, const Course& y);
    int SortedRow(const Course& course);
    int RowOf(int courseId) const;

    IVelloraSettingsService& m_settings;
    std::optional<CourseViewModelServices> m_services;
    NaturalSortComparer m_titleOrder;
};

} // namespace vellora
