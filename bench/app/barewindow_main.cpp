// vellora-barewindow: shows a plain window that fills itself with one colour and prints "frame: N
// ms", counted from the start of main(), once its first picture has been handed to the window
// system; then it ends. The start-up benchmark runs it as the floor of the program's splash: no
// window of any program on that display can appear sooner.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

#include <cstdio>

namespace {

class BareWindow : public QRasterWindow
{
public:
    explicit BareWindow(const QElapsedTimer& started)
        : m_started(started)
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), QColor(0xF0, 0xED, 0xE8));
        if (!m_told) {
            m_told = true;
            std::printf("frame: %lld ms\n", static_cast<long long>(m_started.elapsed()));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QGuiApplication::quit);
        }
    }

private:
    const QElapsedTimer& m_started;
    bool m_told = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer started;
    started.start();
    QGuiApplication app(argc, argv);
    BareWindow window(started);
    window.resize(348, 308);
    window.show();
    return QGuiApplication::exec();
}
