/*
 * Works out the width of a text's longest word again when an input changes, and signals it only
 * when the number differs. Each setter stores its value, emits its own signal and calls Update(),
 * which does nothing before componentComplete(), so setting several properties at creation costs
 * one measurement. Update() hands the members to the static Measure(), which takes the word from
 * LongestWord() and the font metrics from a cache of one entry per thread.
 */
#include "longestwordmetrics.h"

#include <QFont>
#include <QFontMetricsF>

#include <optional>

namespace vellora {

namespace {

bool IsScriptWhiteSpace(char16_t c)
{
    switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

} // namespace

LongestWordMetrics::LongestWordMetrics(QObject* parent)
    : QObject(parent)
{}

void LongestWordMetrics::SetText(const QString& text)
{
    if (text == m_text) {
        return;
    }
    m_text = text;
    emit textChanged();
    Update();
}

void LongestWordMetrics::SetFamily(const QString& family)
{
    if (family == m_family) {
        return;
    }
    m_family = family;
    emit familyChanged();
    Update();
}

void LongestWordMetrics::SetWeight(int weight)
{
    if (weight == m_weight) {
        return;
    }
    m_weight = weight;
    emit weightChanged();
    Update();
}

void LongestWordMetrics::SetPixelSize(int pixelSize)
{
    if (pixelSize == m_pixelSize) {
        return;
    }
    m_pixelSize = pixelSize;
    emit pixelSizeChanged();
    Update();
}

void LongestWordMetrics::componentComplete()
{
    m_complete = true;
    Update();
}

void LongestWordMetrics::Update()
{
    if (!m_complete) {
        return;
    }
    const qreal width = Measure(m_text, m_family, m_weight, m_pixelSize);
    if (width == m_advanceWidth) {
        return;
    }
    m_advanceWidth = width;
    emit advanceWidthChanged();
}

QString LongestWordMetrics::LongestWord(const QString& text)
{
    qsizetype longestStart = 0;
    qsizetype longestLength = 0;
    qsizetype start = 0;
    // The loop runs one step past the end, so the last word is closed as if a space followed. For
    // "to school", i = 2 closes a word of length 2 and i = 9 one of length 6 that starts at 3.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsScriptWhiteSpace(text.at(i).unicode())) {
            // Spaces in a row give length 0 and never win, so an empty or blank text yields an
            // empty word.
            if (i - start > longestLength) {
                longestStart = start;
                longestLength = i - start;
            }
            start = i + 1;
        }
    }
    return text.mid(longestStart, longestLength);
}

qreal LongestWordMetrics::Measure(const QString& text, const QString& family, int weight, int pixelSize)
{
    // The metrics of the last font asked for: a week's texts all ask for the same one, and finding
    // a font's engine took longer than measuring the word.
    struct LastFont
    {
        QString family;
        int weight = -1;
        int pixelSize = -1;
        std::optional<QFontMetricsF> metrics;
    };
    thread_local LastFont last;
    // The empty optional makes the first call on a thread build the metrics, whatever the
    // arguments are.
    if (!last.metrics || last.family != family || last.weight != weight || last.pixelSize != pixelSize) {
        QFont font;
        font.setFamily(family);
        font.setWeight(static_cast<QFont::Weight>(weight));
        // Qt accepts only pixel sizes above zero; for others the font keeps its default size.
        if (pixelSize > 0) {
            font.setPixelSize(pixelSize);
        }
        last = LastFont{family, weight, pixelSize, QFontMetricsF(font)};
    }
    return last.metrics->horizontalAdvance(LongestWord(text));
}

} // namespace vellora
