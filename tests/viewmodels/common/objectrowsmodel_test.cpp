#include "viewmodels/common/objectrowsmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vellora {
namespace {

using Range = std::optional<std::pair<int, int>>;

// Rows given as positions in a pool of objects.
struct RowsCase
{
    const char* name;
    std::vector<int> before;
    std::vector<int> after;
    Range changed;
    Range inserted;
    Range removed;
};

class ObjectRowsModelChange : public ::testing::TestWithParam<RowsCase>
{
protected:
    QVariantList Objects(const std::vector<int>& positions)
    {
        QVariantList list;
        for (int position : positions) {
            list.append(QVariant::fromValue<QObject*>(&pool.at(position)));
        }
        return list;
    }

    QObject* At(int row) const
    {
        return model.data(model.index(row), ObjectRowsModel::ObjectRole).value<QObject*>();
    }

    // The rows of the first signal: dataChanged names them by index, the others by number.
    static Range RangeOf(const QSignalSpy& spy, bool byIndex = false)
    {
        if (spy.isEmpty()) {
            return std::nullopt;
        }
        const QList<QVariant>& call = spy.first();
        if (byIndex) {
            return std::make_pair(call.at(0).toModelIndex().row(), call.at(1).toModelIndex().row());
        }
        return std::make_pair(call.at(1).toInt(), call.at(2).toInt());
    }

    std::array<QObject, 6> pool;
    ObjectRowsModel model;
};

// A new list changes the rows in place, so that a view keeps its row items: rows at positions in
// both lists change, the rest is inserted or removed, and nothing is reset.
TEST_P(ObjectRowsModelChange, ChangesRowsInPlace)
{
    const RowsCase& c = GetParam();
    model.SetObjects(Objects(c.before));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy objects(&model, &ObjectRowsModel::objectsChanged);

    model.SetObjects(Objects(c.after));

    EXPECT_EQ(RangeOf(changed, true), c.changed);
    EXPECT_EQ(RangeOf(inserted), c.inserted);
    EXPECT_EQ(RangeOf(removed), c.removed);
    EXPECT_LE(changed.size(), 1);
    EXPECT_LE(inserted.size(), 1);
    EXPECT_LE(removed.size(), 1);
    EXPECT_TRUE(reset.isEmpty());
    EXPECT_EQ(objects.size(), c.before == c.after ? 0 : 1);
    ASSERT_EQ(model.rowCount(), static_cast<int>(c.after.size()));
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(At(row), &pool.at(c.after.at(row))) << row;
    }
    EXPECT_EQ(model.Objects(), Objects(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ObjectRowsModelChange,
    ::testing::Values(RowsCase{"AsLongWithOtherObjects", {0, 1, 2}, {3, 4, 5}, {{0, 2}}, {}, {}},
                      RowsCase{"LongerKeepsItsFirstRow", {0, 1}, {0, 2, 3, 4}, {{1, 1}}, {{2, 3}}, {}},
                      RowsCase{"ShorterWithTheSameFirstRows", {0, 1, 2, 3}, {0, 1}, {}, {}, {{2, 3}}},
                      RowsCase{"ShorterWithOtherObjects", {0, 1, 2}, {3}, {{0, 0}}, {}, {{1, 2}}},
                      RowsCase{"Emptied", {0, 1}, {}, {}, {}, {{0, 1}}},
                      RowsCase{"Filled", {}, {0, 1}, {}, {{0, 1}}, {}},
                      RowsCase{"Unchanged", {0, 1}, {0, 1}, {}, {}, {}}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// While the next list is read the rows stay, even once their objects are freed, and the list that
// comes changes them in place; a list given as loaded objects is taken like any other.
TEST(ObjectRowsModel, KeepsItsRowsWhileTheLoadedObjectsAreNull)
{
    ObjectRowsModel model;
    auto former = std::make_unique<QObject>();
    QObject other;
    model.SetObjects({QVariant::fromValue<QObject*>(former.get()), QVariant::fromValue<QObject*>(&other)});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy objects(&model, &ObjectRowsModel::objectsChanged);

    for (const QVariant& reading : {QVariant(), QVariant::fromValue(nullptr)}) {
        model.SetLoadedObjects(reading);
    }
    former.reset();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(removed.isEmpty());
    EXPECT_TRUE(objects.isEmpty());

    QObject next;
    model.SetLoadedObjects(QVariantList{QVariant::fromValue<QObject*>(&next)});
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0), ObjectRowsModel::ObjectRole).value<QObject*>(), &next);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(objects.size(), 1);
    model.SetLoadedObjects(QVariantList{});
    EXPECT_EQ(model.rowCount(), 0);
}

// A view may still read a row whose object its owner already freed: it reads no object then.
TEST(ObjectRowsModel, RowOfAFreedObjectReadsNoObject)
{
    ObjectRowsModel model;
    QObject kept;
    auto gone = std::make_unique<QObject>();
    model.SetObjects({QVariant::fromValue<QObject*>(&kept), QVariant::fromValue<QObject*>(gone.get())});
    gone.reset();
    EXPECT_EQ(model.data(model.index(0), ObjectRowsModel::ObjectRole).value<QObject*>(), &kept);
    EXPECT_EQ(model.data(model.index(1), ObjectRowsModel::ObjectRole).value<QObject*>(), nullptr);
    EXPECT_EQ(model.roleNames().value(ObjectRowsModel::ObjectRole), QByteArray("object"));
}

} // namespace
} // namespace vellora
