/*
 * Prepares a OneNote page for the preview in two steps: PlanPage collects the pictures, links and
 * attachments of the HTML, and RewritePage splices in the picture bytes and link targets. The
 * spans in the plan are offsets into the parsed text, so RewritePage needs that same text
 * unchanged, and its picture list must follow the order of plan.Pictures. The other functions
 * split page ids, carry attachment lists as JSON and build the page for ink.
 */
#include "viewmodels/lesson/onenotepreview.h"

#include "common/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

// "p1|site|s1" gives Id "p1" and SiteId "s1", the team form works alike, and text with neither
// marker is taken whole as the Id. The site marker is tested first, so it wins when both occur.
std::optional<OneNotePageAddress> ParsePageId(const QString& link)
{
    const auto split = [&link](const QString& separator) -> std::optional<QStringList> {
        // Empty parts are dropped, so "|site|s1" has one part left and is refused rather than
        // giving an empty page id. Parts after the second are ignored.
        const QStringList parts = link.split(separator, Qt::SkipEmptyParts);
        if (parts.size() < 2) {
            return std::nullopt;
        }
        return parts;
    };
    OneNotePageAddress address;
    if (link.contains(u"|site|"_s)) {
        const std::optional<QStringList> parts = split(u"|site|"_s);
        if (!parts) {
            return std::nullopt;
        }
        address.Id = parts->at(0);
        address.SiteId = parts->at(1);
        address.IsSite = true;
    } else if (link.contains(u"|team|"_s)) {
        const std::optional<QStringList> parts = split(u"|team|"_s);
        if (!parts) {
            return std::nullopt;
        }
        address.Id = parts->at(0);
        address.TeamId = parts->at(1);
        address.IsTeam = true;
    } else {
        if (link.isEmpty()) {
            return std::nullopt;
        }
        address.Id = link;
    }
    return address;
}

namespace OneNoteJsonContext {

QString Serialize(const QList<OneNoteFileTag>& files)
{
    QJsonArray array;
    for (const OneNoteFileTag& file : files) {
        QJsonObject object;
        // A missing name or type is written as null, which Deserialize reads back as missing; an
        // empty string stays an empty string.
        object.insert(u"Name"_s, file.Name ? QJsonValue(*file.Name) : QJsonValue());
        object.insert(u"Type"_s, file.Type ? QJsonValue(*file.Type) : QJsonValue());
        array.append(object);
    }
    // QJsonObject orders its keys, and "Name" comes before "Type".
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<OneNoteFileTag> Deserialize(const QString& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        throw FormatError(u"The attachment list of the OneNote page cannot be read."_s);
    }
    QList<OneNoteFileTag> files;
    for (const QJsonValue& value : document.array()) {
        // An entry that is no object reads as an empty one, so it yields a tag without name and
        // type instead of failing the whole list.
        const QJsonObject object = value.toObject();
        OneNoteFileTag file;
        if (object.value(u"Name"_s).isString()) {
            file.Name = object.value(u"Name"_s).toString();
        }
        if (object.value(u"Type"_s).isString()) {
            file.Type = object.value(u"Type"_s).toString();
        }
        files.append(file);
    }
    return files;
}

} // namespace OneNoteJsonContext

// The id is joined to "inkml" without a separator: "p1/" gives the source "p1/inkml".
QString InkViewerPage(const QString& pageId)
{
    // The page id goes into an attribute: quotes and markup in it must stay text.
    return u"<html><head><meta charset=\"utf-8\"><script type=\"text/javascript\" src=\"inkml.js\"></script>"
           u"</head><body><canvas data-inkml-src=\""_s +
           pageId.toHtmlEscaped() + u"inkml\" width=\"5000\" height=\"5000\" /></body></html>"_s;
}

OneNotePagePlan PlanPage(const IHtmlParserService& parser, const QString& html)
{
    OneNotePagePlan plan;
    const QList<HtmlTag> pictures = parser.GetAllTags(u"img"_s, html);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const HtmlTag& tag = pictures[i];
        // Skipped pictures still count in i, so the stored index is the place among all img tags,
        // not the place in plan.Pictures.
        if (!tag.Has(u"src") || !tag.Has(u"data-src-type")) {
            continue;
        }
        const QPair<qsizetype, qsizetype> span = tag.Span(u"src");
        if (span.first < 0) {
            continue;
        }
        QString address = tag.Value(u"src");
        // Only the first parameter goes and the rest stay: "?publicAuth=true&a=1" becomes "?a=1".
        address.replace(u"siteCollections"_s, u"sites"_s).replace(u"?publicAuth=true&"_s, u"?"_s);
        plan.Pictures.append({static_cast<int>(i), address, tag.Value(u"data-src-type"), span});
    }
    for (const HtmlTag& tag : parser.GetAllTags(u"a"_s, html)) {
        const QPair<qsizetype, qsizetype> span = tag.Span(u"href");
        // A link that names its own target keeps it.
        if (span.first >= 0 && !tag.Has(u"target") && tag.Value(u"href").startsWith(u"http://"_s)) {
            plan.PlainLinks.append(span);
        }
    }
    for (const HtmlTag& tag : parser.GetAllTags(u"object"_s, html)) {
        if (tag.Has(u"data-attachment") && tag.Has(u"type")) {
            plan.Files.append({tag.Value(u"data-attachment"), tag.Value(u"type")});
        }
    }
    return plan;
}

QString RewritePage(QString html, const OneNotePagePlan& plan,
                    const QList<std::optional<QByteArray>>& pictures)
{
    struct Change
    {
        QPair<qsizetype, qsizetype> span;
        QString text;
    };
    std::vector<Change> changes;
    for (qsizetype i = 0; i < plan.Pictures.size(); ++i) {
        // A picture without bytes, or beyond the end of the list, keeps its original source.
        if (i >= pictures.size() || !pictures[i]) {
            continue;
        }
        const OneNotePicture& picture = plan.Pictures[i];
        // The new text brings its own quotes, so the span has to cover the old ones as well.
        changes.push_back({picture.Span, u"\"data:"_s + picture.Type.toHtmlEscaped() + u";base64,"_s +
                                             QString::fromLatin1(pictures[i]->toBase64()) + u'"'});
    }
    for (const QPair<qsizetype, qsizetype>& span : plan.PlainLinks) {
        changes.push_back({span, html.mid(span.first, span.second - span.first) + u" target=\"blank\""_s});
    }
    // One pass through the text in order: replacing in place would move the rest of a page of
    // megabytes once for every link on it.
    std::sort(changes.begin(), changes.end(),
              [](const Change& left, const Change& right) { return left.span.first < right.span.first; });
    // The replaced text is not subtracted, so this is an upper bound that spares the result from
    // growing during the splice.
    qsizetype added = 0;
    for (const Change& change : changes) {
        added += change.text.size();
    }
    QString shown;
    shown.reserve(html.size() + added);
    const QStringView text(html);
    qsizetype at = 0;
    for (const Change& change : changes) {
        // A span that starts inside text already replaced is dropped. After 10 to 20, a span from
        // 15 to 25 is skipped, and copying goes on at 20.
        if (change.span.first < at) {
            continue;
        }
        shown += text.mid(at, change.span.first - at);
        shown += change.text;
        at = change.span.second;
    }
    shown += text.mid(at);
    // This runs after the splice because the replacement is one character longer and would shift
    // every later span.
    shown.replace(u"autoplay=true"_s, u"autoplay=false"_s);
    return shown;
}

} // namespace vellora
