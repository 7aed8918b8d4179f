#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QRasterWindow>
#include <QTimer>

namespace vellora {

// The first thing the program shows: the splash picture with a running bar in a small window of
// its own, painted by the window system's raster surface. It needs neither the QML engine, nor a
// graphics context, nor the services, so it is on the screen before any of them is made; the main
// window takes over once it has drawn its first frame.
class SplashWindow : public QRasterWindow
{
    Q_OBJECT
public:
    // The picture is decoded by Picture(), which a caller may run on another thread meanwhile: its
    // decoding and the image plugins' first lookup held the GUI thread on the way to the first frame.
    explicit SplashWindow(QImage picture = Picture(), QWindow* parent = nullptr);

    static QImage Picture();

    // Below 0 the bar runs; from 0 to 1 it shows how far the start has come.
    void SetProgress(double progress);
    double Progress() const { return m_progress; }

Q_SIGNALS:
    // Once, after the first picture has been handed to the window system.
    void FirstFramePainted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect PictureRect() const;
    QRect NameRect() const;
    QRect TrackRect() const;

    QImage m_picture;
    // The picture at the size it is drawn at.
    QImage m_fitted;
    QTimer m_animation;
    QElapsedTimer m_running;
    double m_progress = -1;
    bool m_painted = false;
};

} // namespace vellora
