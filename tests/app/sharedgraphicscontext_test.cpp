#include "app/sharedgraphicscontext.h"

#include <QOpenGLContext>
#include <QThread>

#include <gtest/gtest.h>

namespace vellora {
namespace {

// The web view draws through the context every window's context shares; the program makes it on a
// worker. Left on the worker's thread it would be freed there with the application object's
// clean-up, and a window made before it is settled would share nothing.
TEST(SharedGraphicsContext, IsSharedOnceSettledAndBelongsToTheGuiThread)
{
    // The test program asks the application object for no shared context.
    ASSERT_EQ(QOpenGLContext::globalShareContext(), nullptr);
    SharedGraphicsContext graphics;
    graphics.Begin();
    graphics.Settle();
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->thread(), QThread::currentThread());
    // A later call waits for nothing and keeps the context.
    graphics.Settle();
    EXPECT_EQ(QOpenGLContext::globalShareContext(), shared);
}

} // namespace
} // namespace vellora
