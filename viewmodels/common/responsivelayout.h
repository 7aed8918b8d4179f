#pragma once

#include <QObject>

#include <optional>

namespace vellora {

// The layout class of a view that changes its arrangement with the shape of its space. The class
// changes only when the shape crosses a boundary, and never while the on-screen keyboard is open
// (except for the first size, which always picks a layout).
class ResponsiveLayout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(WindowSize windowSize READ CurrentWindowSize NOTIFY windowSizeChanged)
    Q_PROPERTY(bool isLandscape READ IsLandscape NOTIFY isLandscapeChanged)
    Q_PROPERTY(bool isPortrait READ IsPortrait NOTIFY windowSizeChanged)
    Q_PROPERTY(bool inputPaneOpen MEMBER m_inputPaneOpen NOTIFY inputPaneOpenChanged)

public:
    enum WindowSize
    {
        Portrait = 0,
        Landscape = 1,
        Widescreen = 2,
    };
    Q_ENUM(WindowSize)

    explicit ResponsiveLayout(QObject* parent = nullptr);

    // Wider than twice the height is widescreen, wider than high landscape, else portrait.
    static WindowSize GetWindowSize(double width, double height);
    // The width of every card on a page of that width, as the settings pages lay them out: 20 up to
    // 50, else 30 less but at most 500; a width that is no number keeps the current one.
    static double CardWidth(double pageWidth, double current);

    // Classifies the new size; true when the layout class changed (its hook signal is emitted).
    Q_INVOKABLE bool sizeChanged(double width, double height);
    // True when the current layout was changed to the class.
    bool ChangeWindowSize(WindowSize size);

    std::optional<WindowSize> Current() const { return m_current; }
    WindowSize CurrentWindowSize() const { return m_current.value_or(Portrait); }
    bool IsLandscape() const { return m_current == Landscape; }
    // Also true before the first size.
    bool IsPortrait() const { return !m_current || *m_current == Portrait; }

Q_SIGNALS:
    void windowSizeChanged();
    void isLandscapeChanged();
    void inputPaneOpenChanged();
    void sizeChangedToLandscape();
    void sizeChangedToWidescreen();
    void sizeChangedToPortrait();

private:
    std::optional<WindowSize> m_current;
    bool m_inputPaneOpen = false;
};

} // namespace vellora
