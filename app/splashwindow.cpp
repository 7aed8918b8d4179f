#include "splashwindow.h"

#include "ui/Theme/theme.h"

#include <QFont>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

constexpr int PictureWidth = 300;
constexpr int PictureHeight = 180;
constexpr int BarHeight = 4;
constexpr int Margin = 24;

} // namespace

QImage SplashWindow::Picture()
{
    return QImage(u":/Vellora/App/Assets/splash.png"_s);
}

SplashWindow::SplashWindow(QImage picture, QWindow* parent)
    : QRasterWindow(parent)
    , m_picture(std::move(picture))
{
    setFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setTitle(u"Vellora"_s);
    const QSize size(PictureWidth + 2 * Margin, PictureHeight + 3 * Margin + 48 + BarHeight);
    resize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->availableGeometry().center());
        setPosition(frame.topLeft());
    }
    m_running.start();
    // The running bar moves about 25 times a second: enough to show life, little to draw. A tick
    // draws the bar alone: the window is shown while the database loads, on the processors the
    // load needs.
    m_animation.setInterval(40);
    connect(&m_animation, &QTimer::timeout, this, [this] { update(TrackRect()); });
    m_animation.start();
}

void SplashWindow::SetProgress(double progress)
{
    if (progress == m_progress) {
        return;
    }
    m_progress = progress;
    update(TrackRect());
}

QRect SplashWindow::PictureRect() const
{
    return {(width() - PictureWidth) / 2, Margin, PictureWidth, PictureHeight};
}

QRect SplashWindow::NameRect() const
{
    return {0, PictureRect().bottom() + Margin / 2, width(), 48};
}

QRect SplashWindow::TrackRect() const
{
    return {(width() - PictureWidth) / 2, NameRect().bottom() + Margin / 2, PictureWidth, BarHeight};
}

void SplashWindow::paintEvent(QPaintEvent* event)
{
    const Theme theme;
    QPainter painter(this);
    // The backing store keeps what lies outside the region; only the region is shown anew.
    const QRegion& region = event->region();
    painter.setClipRegion(region);
    painter.fillRect(QRect(QPoint(), size()), theme.property("pageBg").value<QColor>());
    const QRect picture = PictureRect();
    if (!m_picture.isNull() && region.intersects(picture)) {
        const QSize fitted = m_picture.size().scaled(picture.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), fitted);
        target.moveCenter(picture.center());
        // Scaled once for the screen's density, and drawn pixel for pixel from then on.
        const QSize pixels = fitted * devicePixelRatio();
        if (m_fitted.size() != pixels) {
            m_fitted = m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_fitted.setDevicePixelRatio(devicePixelRatio());
        }
        painter.drawImage(target.topLeft(), m_fitted);
    }
    const QColor accent = theme.property("accentColor").value<QColor>();
    const QRect name = NameRect();
    if (region.intersects(name)) {
        QFont font = painter.font();
        font.setPixelSize(40);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(accent);
        painter.drawText(name, Qt::AlignCenter, u"Vellora"_s);
    }
    const QRect track = TrackRect();
    QColor trackColour = accent;
    trackColour.setAlphaF(0.25);
    painter.fillRect(track, trackColour);
    if (m_progress >= 0) {
        const int filled = int(std::lround(std::clamp(m_progress, 0.0, 1.0) * track.width()));
        painter.fillRect(QRect(track.topLeft(), QSize(filled, track.height())), accent);
    } else {
        // A third of the track sweeps across it once a second and a half.
        const double phase = double(m_running.elapsed() % 1500) / 1500.0;
        const int chunk = track.width() / 3;
        const int left = track.left() + int(phase * (track.width() + chunk)) - chunk;
        painter.fillRect(QRect(left, track.top(), chunk, track.height()).intersected(track), accent);
    }
    painter.end();
    if (!m_painted) {
        m_painted = true;
        Q_EMIT FirstFramePainted();
    }
}

} // namespace vellora
