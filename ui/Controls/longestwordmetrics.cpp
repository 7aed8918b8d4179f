#include "longestwordmetrics.h"

#include "ui/Converters/converters.h"

#include <QFont>
#include <QFontMetricsF>

#include <optional>

namespace vellora {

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
    if (!last.metrics || last.family != family || last.weight != weight || last.pixelSize != pixelSize) {
        QFont font;
        font.setFamily(family);
        font.setWeight(static_cast<QFont::Weight>(weight));
        if (pixelSize > 0) {
            font.setPixelSize(pixelSize);
        }
        last = LastFont{family, weight, pixelSize, QFontMetricsF(font)};
    }
    return last.metrics->horizontalAdvance(Converters::longestWord(text));
}

} // namespace vellora
