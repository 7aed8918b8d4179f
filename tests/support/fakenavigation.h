#pragma once

#include "common/error.h"
#include "contracts/inavigationservice.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace vellora::test {

// A page stack of keys without pages, recording every navigation.
class FakeNavigation final : public INavigationService
{
public:
    struct Page
    {
        QString key;
        QVariant parameter;
    };
    std::vector<Page> stack;
    QStringList calls; // "NavigateTo <key>", "InternalNavigate <key> <parameter>"
    bool fail = false; // every navigation fails, as a page that cannot be opened

    QCoro::Task<void> NavigateTo(QString pageKey, QVariant parameter = QVariant()) override
    {
        calls << QStringLiteral("NavigateTo ") + pageKey;
        if (fail) {
            throw Error(QStringLiteral("The page cannot be opened"));
        }
        stack.clear();
        stack.push_back({pageKey, parameter});
        co_return;
    }
    QCoro::Task<void> InternalNavigate(QString pageKey, QVariant parameter = QVariant()) override
    {
        calls << QStringLiteral("InternalNavigate ") + pageKey + u' ' + parameter.toString();
        if (fail) {
            throw Error(QStringLiteral("The page cannot be opened"));
        }
        stack.push_back({pageKey, parameter});
        co_return;
    }
    // As the window decides it: the top page's name contains the key without its "Views." prefix.
    bool IsCurrentPage(const QString& pageKey) const override
    {
        if (stack.empty()) {
            return false;
        }
        QString name = pageKey;
        if (name.startsWith(QStringLiteral("Views."))) {
            name.remove(0, 6);
        }
        return stack.back().key.contains(name);
    }
    QCoro::Task<void> GoBack() override
    {
        calls << QStringLiteral("GoBack");
        if (stack.size() > 1) {
            stack.pop_back();
        }
        co_return;
    }
    // False: no main view has given navigation its page host yet, as while the program starts.
    bool hasHost = true;
    std::optional<int> NavigationStackCount() const override
    {
        return hasHost ? std::optional<int>(static_cast<int>(stack.size())) : std::nullopt;
    }
    // The view model of the page in front, as a test sets it.
    QObject* current = nullptr;
    QObject* CurrentViewModel() const override { return current; }
    void NavigateToCourse(int courseId, const QString& extra, bool replace) override
    {
        calls << QStringLiteral("NavigateToCourse %1 %2 %3").arg(courseId).arg(extra).arg(replace);
    }
    void NavigateToStudent(int studentId) override
    {
        calls << QStringLiteral("NavigateToStudent %1").arg(studentId);
    }
    void NavigateToStudent(int courseId, int studentId, const QString& extra) override
    {
        calls << QStringLiteral("NavigateToStudent %1 %2 %3").arg(courseId).arg(studentId).arg(extra);
    }
    void OnNavigation(QObject*, std::function<void(const NavigationEventArgs&)>) override {}
    QStringList Keys() const
    {
        QStringList keys;
        for (const Page& page : stack) {
            keys << page.key;
        }
        return keys;
    }
};

} // namespace vellora::test
