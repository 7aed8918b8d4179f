#include "sharedgraphicscontext.h"

#include "common/startuptimeline.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>

#include <memory>

// Qt's own setter of the context every later context shares, which the application object and the
// web engine call; Qt Gui exports it without a public header.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace vellora {

namespace {

// Made by Begin, freed by the application object's clean-up after the web engine's.
QOpenGLContext* made = nullptr;

void Release()
{
    if (made != nullptr) {
        qt_gl_set_global_share_context(nullptr);
        delete made;
        made = nullptr;
        // The context's share group deletes itself later, with its last context; no event loop
        // runs any more to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QOpenGLContext* MakeContext(QThread* owner)
{
    StartupTimeline::Mark("shared graphics context begun");
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(QSurfaceFormat::defaultFormat());
    // A context that cannot be made is shared all the same, as the application object does: the
    // web engine then tells why it cannot draw.
    context->create();
    if (context->thread() != owner) {
        context->moveToThread(owner);
    }
    // The share group was made here too, and its deletion is posted to the thread it belongs to:
    // this one ends now.
    if (QOpenGLContextGroup* group = context->shareGroup(); group != nullptr && group->thread() != owner) {
        group->moveToThread(owner);
    }
    StartupTimeline::Mark("shared graphics context made");
    return context.release();
}

} // namespace

SharedGraphicsContext::~SharedGraphicsContext()
{
    if (m_making.joinable()) {
        m_making.join();
    }
}

void SharedGraphicsContext::Begin()
{
    if (m_begun) {
        return;
    }
    m_begun = true;
    QThread* gui = QThread::currentThread();
    // Clean-ups run in the reverse order of their adding: the web engine's, added at its first
    // page, runs before this one.
    qAddPostRoutine(&Release);
    // Not asked whether the window system makes contexts on other threads: on X the question
    // itself loads the driver, on the GUI thread. The context is only made there, never made
    // current, and the windows' contexts, which share it, are made after it.
    m_making = std::thread([gui] { made = MakeContext(gui); });
}

void SharedGraphicsContext::Settle()
{
    if (m_settled) {
        return;
    }
    Begin();
    if (m_making.joinable()) {
        m_making.join();
    }
    if (made != nullptr) {
        qt_gl_set_global_share_context(made);
    }
    m_settled = true;
    StartupTimeline::Mark("shared graphics context settled");
}

} // namespace vellora
