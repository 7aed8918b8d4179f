#pragma once

#include "viewmodels/common/objectlistmodel.h"
#include "viewmodels/students/studentcsvimport.h"

#include <QList>
#include <QObject>
#include <QSet>

namespace vellora {

// One preview row of a student import: the values of one line of the file and its tick.
class StudentToImportViewModel : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString displayName READ DisplayName CONSTANT)
    Q_PROPERTY(bool isSelected READ IsSelected WRITE SetIsSelected NOTIFY isSelectedChanged)

public:
    explicit StudentToImportViewModel(StudentImportRow row, QObject* parent = nullptr);

    const StudentImportRow& Row() const { return m_row; }
    QString FirstName() const { return m_row.FirstName; }
    QString LastName() const { return m_row.LastName; }
    QString DisplayName() const { return m_row.FirstName + u' ' + m_row.LastName; }
    bool IsSelected() const { return m_isSelected; }
    void SetIsSelected(bool selected);

Q_SIGNALS:
    void isSelectedChanged();

private:
    StudentImportRow m_row;
    bool m_isSelected = false;
};

// The preview rows in their shown order; the list owns them.
class StudentToImportListModel : public ObjectListModel<StudentToImportViewModel>
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role
    {
        RowRole = Qt::UserRole + 1,
        DisplayNameRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    explicit StudentToImportListModel(QObject* parent = nullptr);

    void Reset(const QList<StudentImportRow>& rows);
    void Remove(StudentToImportViewModel* row);
    // Removes these rows with one change per run of neighbouring rows.
    void Remove(const QSet<StudentToImportViewModel*>& rows);
    // Ticks or unticks every row with one change for the list.
    void SetAllSelected(bool selected);
    const QList<StudentToImportViewModel*>& Rows() const { return m_rows; }
    StudentToImportViewModel* At(int row) const { return m_rows.at(row); }

Q_SIGNALS:
    void countChanged();

private:
    bool m_settingAll = false;
};

} // namespace vellora
