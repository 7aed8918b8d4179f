#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vellora {

// The one light theme of the program: the palette, the font sizes that follow the user's text
// size setting, and the fixed measures that pages and controls share. Pages never write a colour
// or a font size of their own; they read it here.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Backgrounds of pages, of the navigation pane and of dialogs and item cards.
    Q_PROPERTY(QColor pageBg MEMBER m_pageBg CONSTANT)
    Q_PROPERTY(QColor shellBg MEMBER m_shellBg CONSTANT)
    Q_PROPERTY(QColor dialogBg MEMBER m_dialogBg CONSTANT)
    // The banner of a cancelled appointment: opaque white drawn at 0.9 opacity, dark red text.
    Q_PROPERTY(QColor attentionBg MEMBER m_attentionBg CONSTANT)
    Q_PROPERTY(qreal attentionBgOpacity MEMBER m_attentionBgOpacity CONSTANT)
    Q_PROPERTY(QColor attentionFg MEMBER m_attentionFg CONSTANT)
    Q_PROPERTY(QColor gradeTextFg MEMBER m_gradeTextFg CONSTANT)
    Q_PROPERTY(QColor validationErrorFg MEMBER m_validationErrorFg CONSTANT)
    Q_PROPERTY(QColor navigationBarFg MEMBER m_navigationBarFg CONSTANT)
    Q_PROPERTY(QColor accentColor MEMBER m_accentColor CONSTANT)
    Q_PROPERTY(QColor accentColorLight1 MEMBER m_accentColorLight1 CONSTANT)
    // Tab headers: the selected one in the accent colour, hovered ones in its light shade, and no
    // bar under the selected header (the pipe is fully transparent).
    Q_PROPERTY(QColor tabItemHeaderForegroundSelected MEMBER m_accentColor CONSTANT)
    Q_PROPERTY(QColor tabItemHeaderForegroundSelectedPressed MEMBER m_accentColor CONSTANT)
    Q_PROPERTY(QColor tabItemHeaderForegroundUnselectedPointerOver MEMBER m_accentColorLight1 CONSTANT)
    Q_PROPERTY(QColor tabItemHeaderForegroundUnselectedPressed MEMBER m_accentColor CONSTANT)
    Q_PROPERTY(QColor tabItemHeaderForegroundSelectedPointerOver MEMBER m_accentColorLight1 CONSTANT)
    Q_PROPERTY(QColor tabItemHeaderSelectedPipeFill MEMBER m_tabItemHeaderSelectedPipeFill CONSTANT)
    Q_PROPERTY(QColor tabItemHeaderBackgroundSelected MEMBER m_tabItemHeaderBackgroundSelected CONSTANT)
    Q_PROPERTY(QColor dataGridCellFocusVisualPrimaryBrush MEMBER m_dataGridCellFocusVisualPrimary CONSTANT)
    Q_PROPERTY(
        QColor dataGridCellFocusVisualSecondaryBrush MEMBER m_dataGridCellFocusVisualSecondary CONSTANT)
    Q_PROPERTY(QColor dataGridColumnHeaderForeground MEMBER m_textColor CONSTANT)
    Q_PROPERTY(QColor dataGridColumnHeaderBackground MEMBER m_dataGridColumnHeaderBackground CONSTANT)
    Q_PROPERTY(QColor dataGridGridLines MEMBER m_dataGridGridLines CONSTANT)
    Q_PROPERTY(QColor dataGridRowSelected MEMBER m_dataGridRowSelected CONSTANT)
    // Selected list and tree items are light grey, never the accent colour.
    Q_PROPERTY(QColor listSelection MEMBER m_lightGrey CONSTANT)
    // Outlines of cards and hint boxes, hour cells and separators.
    Q_PROPERTY(QColor lightGrey MEMBER m_lightGrey CONSTANT)
    Q_PROPERTY(QColor cardBg MEMBER m_cardBg CONSTANT)
    // A plain white surface (empty-state boxes, the panel that dims the page behind the open pane).
    Q_PROPERTY(QColor surfaceBg MEMBER m_surfaceBg CONSTANT)
    // Text and glyphs on dark or accent-filled surfaces: the pane, avatars, a picked day.
    Q_PROPERTY(QColor onDarkFg MEMBER m_onDarkFg CONSTANT)
    // The veil behind a modal layer (dialogs, the sign-in and the camera), drawn at scrimOpacity.
    Q_PROPERTY(QColor scrimBg MEMBER m_scrimBg CONSTANT)
    Q_PROPERTY(qreal scrimOpacity MEMBER m_scrimOpacity CONSTANT)
    Q_PROPERTY(QColor avatarBg MEMBER m_avatarBg CONSTANT)
    Q_PROPERTY(QColor modifierFg MEMBER m_modifierFg CONSTANT)
    Q_PROPERTY(QColor seatSelectedBg MEMBER m_seatSelectedBg CONSTANT)
    // Behind a grade shown as a button in a student's grade list.
    Q_PROPERTY(QColor gradeButtonBg MEMBER m_gradeButtonBg CONSTANT)
    Q_PROPERTY(QColor textColor MEMBER m_textColor CONSTANT)
    Q_PROPERTY(QColor secondaryTextColor MEMBER m_secondaryTextColor CONSTANT)
    Q_PROPERTY(QColor buttonBg MEMBER m_buttonBg CONSTANT)
    Q_PROPERTY(QColor buttonPressedBg MEMBER m_buttonPressedBg CONSTANT)
    Q_PROPERTY(QColor buttonHoveredBg MEMBER m_buttonHoveredBg CONSTANT)
    // Buttons and separators on the dark navigation pane and bar: white laid thinly over the dark.
    Q_PROPERTY(QColor darkSurfacePressedBg MEMBER m_darkSurfacePressedBg CONSTANT)
    Q_PROPERTY(QColor darkSurfaceHoveredBg MEMBER m_darkSurfaceHoveredBg CONSTANT)
    Q_PROPERTY(QColor darkSurfaceSeparator MEMBER m_darkSurfaceSeparator CONSTANT)
    // The same on a pale bar (a pale course colour): black laid thinly over it.
    Q_PROPERTY(QColor paleSurfacePressedBg MEMBER m_paleSurfacePressedBg CONSTANT)
    Q_PROPERTY(QColor paleSurfaceHoveredBg MEMBER m_paleSurfaceHoveredBg CONSTANT)

    // The user's text size (setting UiScaling: 1 small … 4 largest, anything else the default),
    // handed in by the main window from the UI scaler, and the font sizes that follow it.
    Q_PROPERTY(int uiScaling READ uiScaling WRITE setUiScaling NOTIFY fontSizesChanged)
    Q_PROPERTY(qreal fontSize READ fontSize NOTIFY fontSizesChanged)
    Q_PROPERTY(qreal menuItemFontSize READ menuItemFontSize NOTIFY fontSizesChanged)
    Q_PROPERTY(qreal tabItemFontSize READ tabItemFontSize NOTIFY fontSizesChanged)
    Q_PROPERTY(qreal tabItemHeaderFontSize READ tabItemHeaderFontSize NOTIFY fontSizesChanged)
    // The user's avatar size, handed in by the main window from the UI scaler; views built
    // afterwards take it.
    Q_PROPERTY(qreal avatarControlSize READ avatarControlSize WRITE setAvatarControlSize NOTIFY
                   avatarControlSizeChanged)
    // Fixed measures.
    Q_PROPERTY(qreal timePickerMinWidth MEMBER m_pickerMinWidth CONSTANT)
    Q_PROPERTY(qreal datePickerMinWidth MEMBER m_pickerMinWidth CONSTANT)
    Q_PROPERTY(qreal iconFontSize MEMBER m_iconFontSize CONSTANT)
    // The large symbol over a hint that invites to a first step.
    Q_PROPERTY(qreal hintGlyphSize MEMBER m_hintGlyphSize CONSTANT)
    // The attendance marks of a student's lesson rows, smaller than the sums above them.
    Q_PROPERTY(qreal smallAttendanceIconFontSize MEMBER m_smallAttendanceIconFontSize CONSTANT)
    Q_PROPERTY(qreal smallFontSize MEMBER m_smallFontSize CONSTANT)
    // The mark ("?", "E") in the corner of an attendance or remark icon.
    Q_PROPERTY(qreal modifierFontSize MEMBER m_modifierFontSize CONSTANT)
    Q_PROPERTY(qreal dataGridHeaderFontSize MEMBER m_dataGridHeaderFontSize CONSTANT)
    Q_PROPERTY(qreal dataGridHeaderMinHeight MEMBER m_dataGridHeaderMinHeight CONSTANT)
    // The spacing scale: every gap, margin and padding of the pages is one of these.
    Q_PROPERTY(qreal tinySpacing MEMBER m_tinySpacing CONSTANT)
    Q_PROPERTY(qreal narrowSpacing MEMBER m_narrowSpacing CONSTANT)
    Q_PROPERTY(qreal smallSpacing MEMBER m_smallSpacing CONSTANT)
    Q_PROPERTY(qreal mediumSpacing MEMBER m_mediumSpacing CONSTANT)
    Q_PROPERTY(qreal spacing MEMBER m_spacing CONSTANT)
    Q_PROPERTY(qreal wideSpacing MEMBER m_wideSpacing CONSTANT)
    Q_PROPERTY(qreal pagePadding MEMBER m_pagePadding CONSTANT)
    Q_PROPERTY(qreal roundButtonSize MEMBER m_roundButtonSize CONSTANT)
    Q_PROPERTY(qreal whiteButtonSize MEMBER m_whiteButtonSize CONSTANT)
    Q_PROPERTY(qreal buttonHeight MEMBER m_buttonHeight CONSTANT)
    Q_PROPERTY(qreal smallRadius MEMBER m_smallRadius CONSTANT)
    Q_PROPERTY(qreal controlRadius MEMBER m_controlRadius CONSTANT)
    Q_PROPERTY(qreal cardRadius MEMBER m_cardRadius CONSTANT)
    // How far each level of a tree list stands in from its parent.
    Q_PROPERTY(qreal levelIndentation MEMBER m_levelIndentation CONSTANT)
    // The bottom tab bar of the narrow page layouts; toasts keep above it.
    Q_PROPERTY(qreal bottomAppBarHeight MEMBER m_bottomAppBarHeight CONSTANT)

public:
    explicit Theme(QObject* parent = nullptr);

    int uiScaling() const { return m_uiScaling; }
    void setUiScaling(int scaling);
    qreal fontSize() const { return m_fontSize; }
    qreal menuItemFontSize() const { return m_menuItemFontSize; }
    qreal tabItemFontSize() const { return m_tabItemFontSize; }
    qreal tabItemHeaderFontSize() const { return m_tabItemHeaderFontSize; }
    qreal avatarControlSize() const { return m_avatarControlSize; }
    void setAvatarControlSize(qreal size);

    // The base font size of a text size setting: 1 → 12, 2 → 14, 3 → 18, 4 → 20, else 16.
    static qreal FontSizeForScaling(int scaling);

signals:
    void fontSizesChanged();
    void avatarControlSizeChanged();

private:
    const QColor m_pageBg{0xF0, 0xED, 0xE8};
    const QColor m_shellBg{0x3B, 0x3B, 0x3B};
    const QColor m_dialogBg{0xFF, 0xFF, 0xFF};
    const QColor m_attentionBg{0xFF, 0xFF, 0xFF};
    const qreal m_attentionBgOpacity = 0.9;
    const QColor m_attentionFg{0x8B, 0x00, 0x00};
    const QColor m_gradeTextFg{0xD3, 0xD3, 0xD3};
    const QColor m_validationErrorFg{0x8B, 0x00, 0x00};
    const QColor m_navigationBarFg{0xFF, 0xFF, 0xFF};
    const QColor m_accentColor{0xFF, 0x8C, 0x00};
    const QColor m_accentColorLight1{0xFF, 0xA5, 0x00};
    const QColor m_tabItemHeaderSelectedPipeFill{0xFF, 0xFF, 0xFF, 0x00};
    const QColor m_tabItemHeaderBackgroundSelected{0x4A, 0x4A, 0x4A};
    const QColor m_dataGridCellFocusVisualPrimary{0xCC, 0xCC, 0xCC};
    const QColor m_dataGridCellFocusVisualSecondary{0xFF, 0xFF, 0xFF};
    const QColor m_dataGridColumnHeaderBackground{0xF7, 0xF6, 0xF3};
    const QColor m_dataGridGridLines{0xD3, 0xD3, 0xD3};
    const QColor m_dataGridRowSelected{0xE6, 0xE6, 0xE6};
    const QColor m_lightGrey{0xD3, 0xD3, 0xD3};
    const QColor m_transparentWhite{0xFF, 0xFF, 0xFF, 0x00};
    const QColor m_cardBg{0xFE, 0xFE, 0xFE};
    const QColor m_surfaceBg{0xFF, 0xFF, 0xFF};
    const QColor m_onDarkFg{0xFF, 0xFF, 0xFF};
    const QColor m_scrimBg{0x00, 0x00, 0x00};
    const qreal m_scrimOpacity = 0.4;
    const QColor m_avatarBg{0x80, 0x80, 0x80};
    const QColor m_modifierFg{0xFF, 0xA0, 0x7A};
    const QColor m_seatSelectedBg{0xE0, 0xE0, 0xE0};
    const QColor m_gradeButtonBg{0xF5, 0xF5, 0xF5};
    const QColor m_textColor{0x1F, 0x1F, 0x1F};
    const QColor m_secondaryTextColor{0x5F, 0x5F, 0x5F};
    const QColor m_buttonBg{0xFF, 0xFF, 0xFF};
    const QColor m_buttonPressedBg{0xD3, 0xD3, 0xD3};
    const QColor m_buttonHoveredBg{0xEB, 0xEB, 0xEB};
    const QColor m_darkSurfacePressedBg{0xFF, 0xFF, 0xFF, 0x33};
    const QColor m_darkSurfaceHoveredBg{0xFF, 0xFF, 0xFF, 0x1A};
    const QColor m_paleSurfacePressedBg{0x00, 0x00, 0x00, 0x33};
    const QColor m_paleSurfaceHoveredBg{0x00, 0x00, 0x00, 0x1A};
    const QColor m_darkSurfaceSeparator{0xFF, 0xFF, 0xFF, 0x80};

    // The sizes of the normal text size, which the program starts with.
    static constexpr qreal NormalFontSize = 16;
    static constexpr qreal NormalTabItemFontSize = 14;
    static constexpr qreal NormalTabItemHeaderFontSize = 26;

    int m_uiScaling = 0;
    qreal m_fontSize = NormalFontSize;
    qreal m_menuItemFontSize = NormalFontSize;
    qreal m_tabItemFontSize = NormalTabItemFontSize;
    qreal m_tabItemHeaderFontSize = NormalTabItemHeaderFontSize;

    qreal m_avatarControlSize = 48;
    const qreal m_pickerMinWidth = 200;
    const qreal m_iconFontSize = 20;
    const qreal m_hintGlyphSize = 50;
    const qreal m_smallAttendanceIconFontSize = 24;
    const qreal m_smallFontSize = 12;
    const qreal m_modifierFontSize = 15;
    const qreal m_dataGridHeaderFontSize = 12;
    const qreal m_dataGridHeaderMinHeight = 32;
    const qreal m_tinySpacing = 2;
    const qreal m_narrowSpacing = 4;
    const qreal m_smallSpacing = 5;
    const qreal m_mediumSpacing = 8;
    const qreal m_spacing = 10;
    const qreal m_wideSpacing = 20;
    const qreal m_pagePadding = 12;
    const qreal m_roundButtonSize = 30;
    const qreal m_whiteButtonSize = 40;
    const qreal m_buttonHeight = 32;
    const qreal m_smallRadius = 2;
    const qreal m_controlRadius = 4;
    const qreal m_cardRadius = 5;
    const qreal m_levelIndentation = 20;
    const qreal m_bottomAppBarHeight = 64;
};

} // namespace vellora
