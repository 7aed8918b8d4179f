#pragma once

#include <thread>

class QOpenGLContext;

namespace vellora {

// The graphics context every window's context shares, which the web view of the lesson planning
// and of the sign-in draws its pages through. Qt makes it in the application object when asked
// before it (Qt::AA_ShareOpenGLContexts), on the GUI thread, where loading the graphics driver and
// its shader compiler held the start for some 40 ms; here it is made on a thread of its own while
// the database loads, and settled before the first window that draws through the graphics context
// is made.
class SharedGraphicsContext
{
public:
    SharedGraphicsContext() = default;
    // Waits for the worker. The context itself goes with the application object, after the web
    // engine that draws through it, as the one the application object makes does.
    ~SharedGraphicsContext();
    SharedGraphicsContext(const SharedGraphicsContext&) = delete;
    SharedGraphicsContext& operator=(const SharedGraphicsContext&) = delete;

    // After the application object: begins making the context on a worker; once. Its loading holds
    // the threads other work makes meanwhile.
    void Begin();
    // Before the first Qt Quick window is made: waits for the context and makes it the one every
    // later context shares, begun here when it was not. Only the first call waits.
    void Settle();

private:
    std::thread m_making;
    bool m_begun = false;
    bool m_settled = false;
};

} // namespace vellora
