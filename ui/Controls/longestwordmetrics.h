#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQmlIntegration>

namespace vellora {

// The advance of a text's longest word in a font of a family, weight and pixel size, as a
// TextMetrics measures it: a wrapped text (WordWrapText) shrinks until that word fits its line.
// An object the text holds rather than a function it calls: a week of the schedule shows two such
// texts in each of its hundred items and more, and a call from a binding went through the script
// engine with its arguments copied into it at every page turn.
class LongestWordMetrics : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text READ Text WRITE SetText NOTIFY textChanged FINAL)
    Q_PROPERTY(QString family READ Family WRITE SetFamily NOTIFY familyChanged FINAL)
    Q_PROPERTY(int weight READ Weight WRITE SetWeight NOTIFY weightChanged FINAL)
    Q_PROPERTY(int pixelSize READ PixelSize WRITE SetPixelSize NOTIFY pixelSizeChanged FINAL)
    Q_PROPERTY(qreal advanceWidth READ AdvanceWidth NOTIFY advanceWidthChanged FINAL)

public:
    explicit LongestWordMetrics(QObject* parent = nullptr);

    const QString& Text() const { return m_text; }
    void SetText(const QString& text);
    const QString& Family() const { return m_family; }
    void SetFamily(const QString& family);
    int Weight() const { return m_weight; }
    void SetWeight(int weight);
    int PixelSize() const { return m_pixelSize; }
    void SetPixelSize(int pixelSize);
    qreal AdvanceWidth() const { return m_advanceWidth; }

    // The word of a text with the most characters, the first of equally long ones; words are parted
    // by white space as JavaScript's \s parts them (tabs, line breaks, no-break and other Unicode
    // spaces, the byte order mark).
    static QString LongestWord(const QString& text);
    // The advance of the text's longest word in that font.
    static qreal Measure(const QString& text, const QString& family, int weight, int pixelSize);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void textChanged();
    void familyChanged();
    void weightChanged();
    void pixelSizeChanged();
    void advanceWidthChanged();

private:
    // Measured once all of the members are set, then after each change.
    void Update();

    QString m_text;
    QString m_family;
    int m_weight = 400;
    int m_pixelSize = 0;
    qreal m_advanceWidth = 0;
    bool m_complete = false;
};

} // namespace vellora
