#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace vellora {

// The attributes of one element, in the order the element gives them.
struct HtmlTag
{
    QList<QPair<QString, QString>> Attributes;

    // The value of the attribute; empty when the element has none of that name.
    QString Value(QStringView name) const
    {
        for (const auto& attribute : Attributes) {
            if (attribute.first == name) {
                return attribute.second;
            }
        }
        return QString();
    }
    bool Has(QStringView name) const
    {
        for (const auto& attribute : Attributes) {
            if (attribute.first == name) {
                return true;
            }
        }
        return false;
    }
};

// Reads HTML as a browser does.
class IHtmlParserService
{
public:
    virtual ~IHtmlParserService() = default;

    // Every element of the tag name (lower case, as HTML names them) in document order.
    virtual QList<HtmlTag> GetAllTags(const QString& tagName, const QString& html) const = 0;
};

} // namespace vellora
