#pragma once

#include "demoschool.h"
#include "fakenavigation.h"
#include "nullshellservices.h"

#include "contracts/iemailservice.h"
#include "contracts/imessageboxservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/coursepageviewmodel.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"
#include "viewmodels/grading/gradingservices.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"

#include <QObject>

#include <memory>
#include <vector>

namespace vellora::gallery {

// The outward services the dialogs are given but never reach while they are drawn.
class Silent final : public IMessageBoxService, public IEmailService
{
public:
    QCoro::Task<void> ShowAsync(QString, QString) override { co_return; }
    QCoro::Task<MessagingResult> ShowAsync(QString, QString, MessageBoxButtons) override
    {
        co_return MessagingResult::OK;
    }
    QCoro::Task<void> Send(QString, QString) override { co_return; }
    QCoro::Task<void> Send(QString) override { co_return; }
    QCoro::Task<void> Send(QString, QString, std::vector<IStorageFileWrapper*>) override { co_return; }
    QCoro::Task<void> Send(QStringList) override { co_return; }
};

// The demo school with the services the course and grading view models are given, kept as long as
// the owner of the page.
class CourseGradingDemo final : public DemoSchool, public QObject
{
public:
    explicit CourseGradingDemo(QObject& owner)
        : QObject(&owner)
    {}

    GradingServices Grading()
    {
        return GradingServices{*data, *commands, dialogs, outside, settings, navigation, messenger};
    }

    // The course page's grading tabs over this store.
    CourseGradingFactories GradingFactories()
    {
        CourseGradingFactories factories;
        factories.gradingTree = [this] { return std::make_unique<GradingTreeViewModel>(Grading()); };
        factories.gradingKeys = [this] { return std::make_unique<GradingKeysViewModel>(Grading()); };
        // The students tab shows each student's grades and remark sums.
        factories.studentsPerformance = [this](QObject* parent) {
            return new StudentsPerformanceViewModel(StudentsPerformanceServices{Grading(), {}}, parent);
        };
        return factories;
    }

    Silent outside;
    Messenger messenger;
    test::NoDialogs dialogs;
    test::FakeNavigation navigation;
    // Last: it leaves the messenger before the messenger goes.
    std::unique_ptr<CoursePageViewModel> page;
    // The view models of a page that follow the messenger, gone before it for the same reason.
    std::vector<std::unique_ptr<QObject>> kept;

    template <class ViewModel>
    ViewModel* Keep(std::unique_ptr<ViewModel> viewModel)
    {
        ViewModel* raw = viewModel.get();
        kept.push_back(std::move(viewModel));
        return raw;
    }
};

} // namespace vellora::gallery
