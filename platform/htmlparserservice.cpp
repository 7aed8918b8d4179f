#include "htmlparserservice.h"

#include <gumbo.h>

#include <memory>

namespace vellora {

namespace {

void Collect(const GumboNode* node, const QByteArray& name, QList<HtmlTag>& tags)
{
    if (node->type == GUMBO_NODE_DOCUMENT) {
        for (unsigned int i = 0; i < node->v.document.children.length; ++i) {
            Collect(static_cast<const GumboNode*>(node->v.document.children.data[i]), name, tags);
        }
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) {
        return;
    }
    const GumboElement& element = node->v.element;
    const QByteArray tag = element.tag == GUMBO_TAG_UNKNOWN
                               ? [&element] {
                                     GumboStringPiece original = element.original_tag;
                                     gumbo_tag_from_original_text(&original);
                                     return QByteArray(original.data, static_cast<qsizetype>(original.length)).toLower();
                                 }()
                               : QByteArray(gumbo_normalized_tagname(element.tag));
    if (tag == name) {
        HtmlTag found;
        for (unsigned int i = 0; i < element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            found.Attributes.append(
                {QString::fromUtf8(attribute->name), QString::fromUtf8(attribute->value)});
        }
        tags.append(std::move(found));
    }
    for (unsigned int i = 0; i < element.children.length; ++i) {
        Collect(static_cast<const GumboNode*>(element.children.data[i]), name, tags);
    }
}

} // namespace

QList<HtmlTag> HtmlParserService::GetAllTags(const QString& tagName, const QString& html) const
{
    const QByteArray text = html.toUtf8();
    const std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, text.constData(), static_cast<size_t>(text.size())),
        [](GumboOutput* parsed) { gumbo_destroy_output(&kGumboDefaultOptions, parsed); });
    QList<HtmlTag> tags;
    if (output) {
        Collect(output->document, tagName.toLower().toUtf8(), tags);
    }
    return tags;
}

} // namespace vellora
