/*
 * Checks how facets reload and how a facet page loads items, keeps a selection and passes it to
 * its facets. RecordingFacette writes flag changes and work into one log, so tests can compare
 * whole sequences. NumberPage serves a list the test can change and adds one such facet in Init,
 * which therefore comes before loading or selecting. Its step commands only queue their work, and
 * the selection moves when the QueuedDispatcher runs.
 */
#include "viewmodels/common/command.h"
#include "viewmodels/common/detailviewmodel.h"
#include "viewmodels/common/facetteitemviewmodel.h"
#include "viewmodels/common/facettelistviewmodel.h"

#include "common/error.h"
#include "contracts/platformerrors.h"
#include "fakedispatcher.h"
#include "waitfor.h"

#include <QSignalSpy>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;

namespace vellora {

// A facet whose reload waits for a short timer and records what it saw.
class RecordingFacette final : public FacetteItemViewModel
{
    Q_OBJECT
public:
    QStringList log;
    QVariantList selected;
    bool fail = false;

    // Null items are recorded too, so the size of the list counts the calls.
    void UpdateSelectedItem(const QVariant& item) override { selected << item; }

    // Logs each flag change as "name=value".
    void Trace()
    {
        // Connections within one thread are direct, so each entry is logged at the moment of the
        // change and in order with "work". The lambda reads the flag after it changed: true gives
        // "loading", false gives "idle".
        connect(this, &FacetteItemViewModel::isLoadingChanged, this,
                [this] { log << (IsLoading() ? u"loading"_s : u"idle"_s); });
        connect(this, &FacetteItemViewModel::isLoadedChanged, this,
                [this] { log << (IsLoaded() ? u"loaded"_s : u"stale"_s); });
    }

protected:
    QCoro::Task<void> UpdateInternalAsync() override
    {
        log << u"work"_s;
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(std::chrono::milliseconds(1));
        // This wait makes the reload really suspend, so a test can ask for a second one meanwhile.
        // The timer lives in the coroutine frame and survives the wait; a failure is thrown only
        // after it.
        co_await qCoro(timer).waitForTimeout();
        if (fail) {
            throw IoError(u"The lesson could not be read."_s);
        }
    }
};

// A facet page over a fixed list of numbers.
class NumberPage final : public FacetteListViewModel
{
    Q_OBJECT
public:
    using FacetteListViewModel::FacetteListViewModel;
    QVariantList source{1, 2, 3};
    QStringList log;
    // Null until Init has run.
    RecordingFacette* facette = nullptr;

    void Init(const QVariant&) override
    {
        facette = new RecordingFacette;
        AddFacette(facette);
    }

protected:
    QCoro::Task<QVariantList> GetItems() override { co_return source; }
    // QList::value returns a null QVariant for an empty list, where at(0) would be out of range.
    void SetInitialSelectedItem() override { SetSelectedItem(Items().value(0)); }
    void UpdateSelectedItem(const QVariant& item) override
    {
        // The call before the change is made for every item, the one after it only for an item
        // that is not null. A null selection thus gives one beforeSelectedItemChange and no
        // afterSelectedItemChange.
        CallBeforeSelectedItemChange();
        log << u"select %1"_s.arg(item.toString());
        if (!item.isNull()) {
            CallSelectedItemChanged();
        }
    }
};

namespace {

TEST(Facette, RunsReloadsOneAfterAnotherAndHidesStaleContentAtOnce)
{
    RecordingFacette facette;
    facette.Trace();
    // The facet has to be loaded first, or the reload would have no loaded state to drop and
    // "stale" would be missing from the log.
    test::WaitFor(facette.LoadAsync());
    facette.log.clear();

    auto first = facette.UpdateAsync();
    auto second = facette.UpdateAsync();
    test::WaitFor(std::move(first));
    // The second reload still waits: what shows is not yet current.
    EXPECT_FALSE(facette.IsLoaded());
    EXPECT_TRUE(facette.IsLoading());
    test::WaitFor(std::move(second));

    // The flags span the whole queue, not each reload: loading is announced once before the first
    // "work", loaded and idle once after the second. No "loaded" may stand between the two.
    EXPECT_EQ(facette.log,
              (QStringList{u"stale"_s, u"loading"_s, u"work"_s, u"work"_s, u"loaded"_s, u"idle"_s}));
    EXPECT_TRUE(facette.IsLoaded());
    EXPECT_FALSE(facette.IsLoading());
}

TEST(Facette, TheDefaultFirstLoadStillReportsLoadingAndLoaded)
{
    RecordingFacette facette;
    facette.Trace();
    test::WaitFor(facette.LoadAsync());
    // No "stale", because a new facet is not loaded yet, and no "work", because the default first
    // load does not call UpdateInternalAsync.
    EXPECT_EQ(facette.log, (QStringList{u"loading"_s, u"loaded"_s, u"idle"_s}));
}

TEST(Facette, AFailedReloadLeavesTheFacetUnloadedAndFree)
{
    RecordingFacette facette;
    facette.fail = true;
    EXPECT_THROW(test::WaitFor(facette.UpdateAsync()), IoError);
    EXPECT_FALSE(facette.IsLoading());
    EXPECT_FALSE(facette.IsLoaded());
    facette.fail = false;
    // The failed reload must give up its place in the queue, or this one would wait behind it.
    test::WaitFor(facette.UpdateAsync());
    EXPECT_TRUE(facette.IsLoaded());
}

TEST(Facette, WhatASubclassLeftOutRaisesNotImplemented)
{
    FacetteItemViewModel facette;
    EXPECT_THROW(facette.UpdateSelectedItem(1), NotImplementedError);
    // An error in a coroutine is stored in its task and comes out only when the task is awaited,
    // hence the WaitFor inside EXPECT_THROW.
    EXPECT_THROW(test::WaitFor(facette.UpdateAsync()), NotImplementedError);
    test::QueuedDispatcher dispatcher;
    FacetteListViewModel page(dispatcher);
    EXPECT_THROW(page.Init(QVariant()), NotImplementedError);
    EXPECT_THROW(test::WaitFor(page.LoadItems(false)), NotImplementedError);
    // The loading flag has to be reset on the error path as well.
    EXPECT_FALSE(page.IsLoadingItems());
}

TEST(FacettePage, LoadsItemsAndPicksTheFirst)
{
    test::QueuedDispatcher dispatcher;
    NumberPage page(dispatcher);
    page.Init(QVariant());
    test::WaitFor(page.LoadItems(true));
    EXPECT_EQ(page.SelectedItem(), QVariant(1));
    EXPECT_TRUE(page.IsLoadedHasItems());
    EXPECT_EQ(page.facette->selected, QVariantList{1});

    page.source.clear();
    test::WaitFor(page.LoadItems(false));
    EXPECT_TRUE(page.Items().isEmpty());
    EXPECT_FALSE(page.IsLoadedHasItems());
    // A reload with false leaves the selection alone, even when the item is no longer listed.
    // SelectedItem stays 1 while its index is -1, so an index must be checked before use.
    EXPECT_EQ(page.SelectedItem(), QVariant(1));
    EXPECT_EQ(page.SelectedItemIndex(), -1);
}

TEST(FacettePage, StepsThroughTheItemsAfterTheInputWasHandled)
{
    test::QueuedDispatcher dispatcher;
    NumberPage page(dispatcher);
    page.Init(QVariant());
    test::WaitFor(page.LoadItems(true));
    Command* next = page.NextItemCommand();
    Command* previous = page.PreviousItemCommand();
    EXPECT_TRUE(next->canExecute());
    EXPECT_FALSE(previous->canExecute());

    next->execute();
    // Still the first item: the command has only queued the step.
    EXPECT_EQ(page.SelectedItem(), QVariant(1));
    dispatcher.RunAll();
    EXPECT_EQ(page.SelectedItem(), QVariant(2));
    EXPECT_TRUE(previous->canExecute());

    page.SetSelectedItem(3);
    EXPECT_FALSE(next->canExecute());
    // A null item has no place in the list, so there is no neighbour in either direction.
    page.SetSelectedItem(QVariant());
    EXPECT_FALSE(next->canExecute());
    EXPECT_FALSE(previous->canExecute());
}

TEST(FacettePage, ANullItemStillReachesEveryFacet)
{
    test::QueuedDispatcher dispatcher;
    NumberPage page(dispatcher);
    page.Init(QVariant());
    QSignalSpy before(&page, &FacetteListViewModel::beforeSelectedItemChange);
    QSignalSpy after(&page, &FacetteListViewModel::afterSelectedItemChange);
    page.SetSelectedItem(QVariant());
    EXPECT_EQ(page.facette->selected.size(), 1);
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(after.count(), 0);
}

class CountingMaster final : public IMasterDetail
{
public:
    int next = 0;
    int previous = 0;
    void SelectNextItem() override { ++next; }
    void SelectPreviousItem() override { ++previous; }
};

TEST(DetailViewModel, StepsThroughItsMaster)
{
    DetailViewModel detail;
    CountingMaster master;
    // Without a master the step does nothing and is not made up for later: next is 1 at the end,
    // not 2.
    detail.SelectNextItemCommand()->execute();
    detail.SetMaster(&master);
    EXPECT_EQ(detail.SelectNextItemCommand(), detail.SelectNextItemCommand());
    detail.SelectNextItemCommand()->execute();
    detail.SelectPreviousItemCommand()->execute();
    detail.Update();
    EXPECT_EQ(master.next, 1);
    EXPECT_EQ(master.previous, 1);
}

} // namespace
} // namespace vellora

#include "facette_test.moc"
