#include "glyphs.h"
#include "iconfont.h"

#include <QFontDatabase>
#include <QStringList>

namespace vellora {

Glyphs::Glyphs(QObject* parent)
    : QObject(parent)
{}

QString Glyphs::fontFamily()
{
    // Loaded once for the process; a font that failed to load leaves the family's name, so texts
    // fall back to boxes that the gallery shows at once.
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/Vellora/UI/Assets/VelloraIcons.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Vellora Icons") : families.first();
    }();
    return family;
}

void RegisterIconFont()
{
    Glyphs::fontFamily();
}

QString Glyphs::glyph(const QString& key)
{
    for (const GlyphEntry& entry : Entries) {
        if (key == QStringView(entry.key))
            return QString(QChar(entry.codePoint));
    }
    return QString();
}

} // namespace vellora
