/*
 * Declares the service that answers course tree and term title queries from a DataService, caching
 * the trees between changes to its tables.
 */
#pragma once

#include "dataservice.h"
#include "tableswatch.h"

#include "contracts/icoursedataservice.h"

#include <QHash>

#include <functional>

namespace vellora {

class CourseDataService final : public ICourseDataService
{
public:
    // text gives the localized text of a key; English when empty.
    explicit CourseDataService(DataService& data, std::function<QString(const QString& key)> text = {});

    std::shared_ptr<const CourseTreeAggregate> GetCourseTree() override;
    std::shared_ptr<const CourseTreeAggregate> GetCourseTree(const Student& student) override;
    QString GetTermTitle(const Course& course) const override;
    void ClearCourseTree() override;
    void ClearStudentCourseTrees() override;

    // Null until first asked for; reading the field directly skips the staleness check that
    // GetCourseTree makes.
    std::shared_ptr<const CourseTreeAggregate> CourseTree;
    QHash<std::int32_t, std::shared_ptr<const CourseTreeAggregate>> StudentCourseTrees;

private:
    void DropStaleAnswers();

    // Held by reference, so it must outlive this service.
    DataService& m_data;
    std::function<QString(const QString& key)> m_text;
    TablesWatch m_watch;
};

} // namespace vellora
