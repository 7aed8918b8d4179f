#include "viewmodels/common/objectlistmodel.h"

#include <QAbstractItemModelTester>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

class Pupil : public QObject
{
    Q_OBJECT

public:
    explicit Pupil(QString name)
        : m_name(std::move(name))
    {}
    QString Name() const { return m_name; }
    bool IsAbsent() const { return m_name.startsWith(u'A'); }

private:
    QString m_name;
};

enum PupilRole
{
    PupilObjectRole = Qt::UserRole + 1,
    NameRole,
    IsAbsentRole,
};

const ObjectListRole<Pupil> PupilRoles[] = {
    {PupilObjectRole, "pupil", RowObject},
    {Qt::DisplayRole, nullptr, ValueOf<&Pupil::Name>},
    {NameRole, "name", ValueOf<&Pupil::Name>},
    {IsAbsentRole, "isAbsent", ValueOf<&Pupil::IsAbsent>},
};

class PupilList : public ObjectListModel<Pupil>
{
public:
    explicit PupilList(const QList<Pupil*>& rows)
        : ObjectListModel(PupilRoles)
    {
        m_rows = rows;
    }
};

class LessonList : public ObjectListModel<Pupil>
{
public:
    explicit LessonList(const QList<Pupil*>& rows)
        : ObjectListModel(PupilObjectRole, "lesson")
    {
        m_rows = rows;
    }
};

class ObjectListModelTest : public ::testing::Test
{
protected:
    Pupil ada{u"Ada"_s};
    Pupil ben{u"Ben"_s};
};

// A view finds a role by the names roleNames() offers: each named role of the table is offered, the
// display role (which only plain views and tests read) is not, and no role of the base's defaults.
TEST_F(ObjectListModelTest, OffersTheNamedRolesOfItsTableOnly)
{
    PupilList list({&ada, &ben});

    const QHash<int, QByteArray> names = list.roleNames();

    EXPECT_EQ(names, (QHash<int, QByteArray>{
                         {PupilObjectRole, "pupil"}, {NameRole, "name"}, {IsAbsentRole, "isAbsent"}}));
}

struct ValueCase
{
    const char* name;
    int row;
    int role;
    QVariant expected;
};

class ObjectListModelValue : public ObjectListModelTest, public ::testing::WithParamInterface<ValueCase>
{};

// Each role answers from its own row; a role the table does not name answers nothing.
TEST_P(ObjectListModelValue, AnswersEachRoleFromItsRow)
{
    const ValueCase& c = GetParam();
    PupilList list({&ada, &ben});

    EXPECT_EQ(list.data(list.index(c.row), c.role), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectListModelValue,
                         ::testing::Values(ValueCase{"Name", 1, NameRole, QVariant(u"Ben"_s)},
                                           ValueCase{"Display", 0, Qt::DisplayRole, QVariant(u"Ada"_s)},
                                           ValueCase{"Flag", 0, IsAbsentRole, QVariant(true)},
                                           ValueCase{"OtherFlag", 1, IsAbsentRole, QVariant(false)},
                                           ValueCase{"Unknown", 0, Qt::DecorationRole, QVariant()}),
                         [](const ::testing::TestParamInfo<ValueCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ObjectListModelTest, GivesTheRowObjectItself)
{
    PupilList list({&ada, &ben});

    EXPECT_EQ(list.data(list.index(1), PupilObjectRole).value<Pupil*>(), &ben);
}

// A delegate that outlives its row (or a test) may ask for an index the list does not have: it
// reads nothing instead of a row beyond the end, and a child of a row has no rows.
TEST_F(ObjectListModelTest, ReadsNothingOutsideItsRows)
{
    PupilList list({&ada});

    EXPECT_FALSE(list.data(list.index(1), NameRole).isValid());
    EXPECT_FALSE(list.data(QModelIndex(), NameRole).isValid());
    EXPECT_EQ(list.rowCount(list.index(0)), 0);
    EXPECT_EQ(list.rowCount(), 1);
}

TEST_F(ObjectListModelTest, ListOfOneRoleOffersTheObjectUnderItsName)
{
    LessonList list({&ada, &ben});

    EXPECT_EQ(list.roleNames(), (QHash<int, QByteArray>{{PupilObjectRole, "lesson"}}));
    EXPECT_EQ(list.data(list.index(0), PupilObjectRole).value<Pupil*>(), &ada);
    EXPECT_FALSE(list.data(list.index(0), NameRole).isValid());
}

TEST_F(ObjectListModelTest, KeepsTheRulesOfAListModel)
{
    PupilList list({&ada, &ben});
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(list.rowCount(), 2);
}

} // namespace
} // namespace vellora

#include "objectlistmodel_test.moc"
