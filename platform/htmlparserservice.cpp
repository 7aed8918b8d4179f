#include "htmlparserservice.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vellora {

namespace {

// A value's place in the UTF-8 text: its first byte and the byte after it.
struct ByteSpan
{
    qsizetype tag;
    qsizetype attribute;
    qsizetype start;
    qsizetype end;
};

void Collect(const GumboNode* node, const QByteArray& name, QList<HtmlTag>& tags,
             std::vector<ByteSpan>& spans, const QByteArray& text)
{
    if (node->type == GUMBO_NODE_DOCUMENT) {
        for (unsigned int i = 0; i < node->v.document.children.length; ++i) {
            Collect(static_cast<const GumboNode*>(node->v.document.children.data[i]), name, tags, spans,
                    text);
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
            found.ValueSpans.append({-1, -1});
            // The value as written, quotes included; one the parser made up (an attribute without a
            // value) has no place in the text. For such an attribute the parser points the value at
            // the attribute's name, so a value counts only where it stands after the name.
            const GumboStringPiece& original = attribute->original_value;
            const GumboStringPiece& written = attribute->original_name;
            if (original.data != nullptr && original.length > 0 && original.data >= text.constData() &&
                original.data + original.length <= text.constData() + text.size() &&
                original.data >= written.data + written.length) {
                const qsizetype start = original.data - text.constData();
                spans.push_back({tags.size(), i, start, start + static_cast<qsizetype>(original.length)});
            }
        }
        tags.append(std::move(found));
    }
    for (unsigned int i = 0; i < element.children.length; ++i) {
        Collect(static_cast<const GumboNode*>(element.children.data[i]), name, tags, spans, text);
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
    std::vector<ByteSpan> spans;
    if (output) {
        Collect(output->document, tagName.toLower().toUtf8(), tags, spans, text);
    }
    // The parser counts bytes of UTF-8; the caller indexes the text it passed. One walk through the
    // text in byte order turns each offset into an index of it.
    std::vector<std::pair<qsizetype, qsizetype*>> offsets;
    offsets.reserve(spans.size() * 2);
    for (ByteSpan& span : spans) {
        offsets.emplace_back(span.start, &span.start);
        offsets.emplace_back(span.end, &span.end);
    }
    std::sort(offsets.begin(), offsets.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    qsizetype byte = 0;
    qsizetype index = 0;
    for (auto& [offset, target] : offsets) {
        if (offset > byte) {
            index += QString::fromUtf8(text.constData() + byte, offset - byte).size();
            byte = offset;
        }
        *target = index;
    }
    for (const ByteSpan& span : spans) {
        tags[span.tag].ValueSpans[span.attribute] = {span.start, span.end};
    }
    return tags;
}

} // namespace vellora
