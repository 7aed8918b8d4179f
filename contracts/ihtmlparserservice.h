#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace vellora {

// The attributes of one element, in the order the element gives them.
struct HtmlTag
{
    QList<QPair<QString, QString>> Attributes;
    // Where each attribute's value stands in the parsed text, as written (quotes included): the
    // first index and the index after it, parallel to Attributes; (-1, -1) for an attribute
    // without a value. A caller rewrites one tag's attribute there, and nothing else of the text.
    QList<QPair<qsizetype, qsizetype>> ValueSpans;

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
    QPair<qsizetype, qsizetype> Span(QStringView name) const
    {
        for (qsizetype i = 0; i < Attributes.size() && i < ValueSpans.size(); ++i) {
            if (Attributes[i].first == name) {
                return ValueSpans[i];
            }
        }
        return {-1, -1};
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
