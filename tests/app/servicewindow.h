/*
 * Lets a test start a coroutine, work the program's window while it is pending and then collect
 * its outcome. Show comes first; the task then goes into a Running, Dialog and Click drive the
 * window, and Finish must return true before Result is read. The value or the exception travels
 * through one state that the awaiting coroutine fills.
 */
#pragma once

#include "app/callbackschemes.h"
#include "app/camerarequests.h"
#include "app/composition/compositionroot.h"
#include "app/filepickerservice.h"
#include "app/mainwindow.h"
#include "app/serviceprovider.h"
#include "app/webviewbroker.h"

#include "common/error.h"
#include "common/guithreadcall.h"
#include "contracts/icameracaptureservice.h"
#include "contracts/ifileopenpickerservice.h"
#include "contracts/ifilesavepickerservice.h"
#include "contracts/ifolderpickerservice.h"
#include "contracts/ipicturepickerservice.h"
#include "contracts/iwebauthenticationservice.h"
#include "localization/localizedstrings.h"
#include "programwindow.h"
#include "qmlwarnings.h"
#include "waitfor.h"

#include <QCameraDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMediaDevices>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebEngineUrlScheme>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// A task that runs while the test drives the window; Finish waits a bounded time for its end.
template <typename T>
struct Running
{
    explicit Running(QCoro::Task<T> task)
        : runner(test::detail::Await(std::move(task), state))
    {}
    bool Finish(int milliseconds = 15000)
    {
        // Events are processed during the wait, so the task can advance; false means it was still
        // pending at the limit.
        return QTest::qWaitFor([this] { return state.done; }, milliseconds);
    }
    T Result()
    {
        if (state.error) {
            std::rethrow_exception(state.error);
        }
        // Moved out, so a second call would not get the value again.
        return std::move(*state.result);
    }
    bool FailedWith(const std::function<bool(std::exception_ptr)>& is) const
    {
        // False as well when the task succeeded or is still pending; the predicate, such as Is<E>,
        // never sees a null pointer.
        return state.error && is(state.error);
    }

    // Declared before runner: it must exist when Await receives it, and outlive the coroutine on
    // destruction.
    test::detail::WaitState<T> state;
    QCoro::Task<> runner;
};

template <typename E>
bool Is(std::exception_ptr error)
{
    try {
        // Rethrowing reveals the type; classes derived from E match too. The pointer must not be
        // null.
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The program's window with its real services in a scratch home, without the start-up steps:
// the sign-in, the pickers and the camera need only the window.
class ServiceWindow : public ProgramWindow
{
protected:
    void Show(const QString& language = u"en"_s, QSize size = {1024, 720})
    {
        LocalizedStrings::SetLanguage(language);
        Load();
        window->Window()->resize(size);
        window->Window()->show();
        // A failure returns from Show only, so the test itself runs on unless it checks for it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
    }

    QObject* Dialog(const QString& name) const { return window->Window()->findChild<QObject*>(name); }
    // Hides the base class's Click overloads within this class.
    void Click(const QString& name)
    {
        QQuickItem* item = Item(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window->Window(), Qt::LeftButton, {}, centre.toPoint());
    }
};

} // namespace
} // namespace vellora
