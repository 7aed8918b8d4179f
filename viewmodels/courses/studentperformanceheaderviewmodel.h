#pragma once

#include "viewmodels/courses/studentperformanceviewmodel.h"
#include "viewmodels/grading/gradingservices.h"

#include "models/course.h"
#include "models/grading.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

class Command;
class MenuItemViewModel;

// One column header of the performance grid: an attendance count (glyph, mark and name), a remark
// status (its name) or a grade (the node's title in the course's colour, lighter the deeper the
// node lies, with the menu that adds, weighs, deletes or batch-grades).
class StudentPerformanceHeaderViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayName READ DisplayName CONSTANT)
    Q_PROPERTY(QString iconText READ IconText CONSTANT)
    Q_PROPERTY(QString iconModifier READ IconModifier CONSTANT)
    Q_PROPERTY(QString color READ Color CONSTANT)
    Q_PROPERTY(double opacity READ Opacity CONSTANT)
    Q_PROPERTY(int kind READ KindValue CONSTANT)
    Q_PROPERTY(int width READ Width CONSTANT)
    Q_PROPERTY(bool isCategory READ IsCategory CONSTANT)
    Q_PROPERTY(bool hasSubCategories READ HasSubCategories CONSTANT)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)

public:
    StudentPerformanceHeaderViewModel(GradingServices services, StudentPerformanceKind kind,
                                      QObject* parent = nullptr);

    QString DisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& name) { m_displayName = name; }
    QString IconText() const { return m_iconText; }
    void SetIconText(const QString& glyph) { m_iconText = glyph; }
    QString IconModifier() const { return m_iconModifier; }
    void SetIconModifier(const QString& mark) { m_iconModifier = mark; }
    QString Color() const { return m_color; }
    double Opacity() const { return m_opacity; }
    StudentPerformanceKind Kind() const { return m_kind; }
    int KindValue() const { return static_cast<int>(m_kind); }
    // The column's width: a grade column as wide as its cells, the others 50.
    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    bool IsCategory() const { return m_criteria && m_criteria->isCategory; }
    bool HasSubCategories() const { return m_hasSubCategories; }
    const std::optional<GradingCriteria>& Criteria() const { return m_criteria; }
    // A grade header: the node, the course (whose colour it takes) and whether a direct child is a
    // category.
    void SetGrade(const vellora::Course& course, const GradingCriteria& criteria, bool hasSubCategories);

    // Add grade (categories), change weight, delete and grade all students (graded items).
    const QList<MenuItemViewModel*>& MenuItems();
    Command* AddGradeCommand();
    Command* EditGradeWeightCommand();
    Command* DeleteGradeCommand();
    Command* BatchGradeStudentsCommand();

private:
    QVariantList MenuItemObjects();
    QCoro::Task<void> AddGrade();
    QCoro::Task<void> EditGradeWeight();
    QCoro::Task<void> DeleteGrade();

    GradingServices m_services;
    StudentPerformanceKind m_kind;
    QString m_displayName;
    QString m_iconText;
    QString m_iconModifier;
    QString m_color;
    double m_opacity = 1.0;
    int m_width = 50;
    vellora::Course m_course;
    std::optional<GradingCriteria> m_criteria;
    bool m_hasSubCategories = false;
    std::optional<QList<MenuItemViewModel*>> m_menuItems;
    Command* m_addGrade = nullptr;
    Command* m_editWeight = nullptr;
    Command* m_delete = nullptr;
    Command* m_batch = nullptr;
};

} // namespace vellora
