#pragma once

#include "contracts/ihtmlparserservice.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vellora {

// Where the page a lesson links to lives: the page id alone for the teacher's own notebooks, with
// "|site|" and the site id for a SharePoint site notebook, with "|team|" and the team id for a team's.
struct OneNotePageAddress
{
    QString Id;
    QString SiteId;
    QString TeamId;
    bool IsTeam = false;
    bool IsSite = false;

    friend bool operator==(const OneNotePageAddress&, const OneNotePageAddress&) = default;
};

// The stored link read back; none for a link that names a site or team without one (or no page).
std::optional<OneNotePageAddress> ParsePageId(const QString& link);

// A file attached to a OneNote page.
struct OneNoteFileTag
{
    std::optional<QString> Name;
    std::optional<QString> Type;

    friend bool operator==(const OneNoteFileTag&, const OneNoteFileTag&) = default;
};

namespace OneNoteJsonContext {
// [{"Name":…,"Type":…}, …] without indentation, nulls written.
QString Serialize(const QList<OneNoteFileTag>& files);
// The same form read back; throws on malformed text.
QList<OneNoteFileTag> Deserialize(const QString& json);
} // namespace OneNoteJsonContext

// The marker OneNote writes into a page's HTML where handwriting stands.
inline constexpr QStringView InkMarker = u"<!-- InkNode is not supported -->";

// The local page that draws the page's handwriting: a canvas naming the InkML entry beside it,
// drawn by the program's own script "inkml.js" in the same folder.
QString InkViewerPage(const QString& pageId);

// A picture of the page to fetch and inline: where, as what type, and which value it replaces.
struct OneNotePicture
{
    int Index = 0;
    QString Address;
    QString Type;
    QPair<qsizetype, qsizetype> Span;
};

// What a fresh page's HTML needs before it can be shown offline, read in one pass over it.
struct OneNotePagePlan
{
    QList<OneNotePicture> Pictures;
    // The values of "http://" links, each to get a target of its own.
    QList<QPair<qsizetype, qsizetype>> PlainLinks;
    QList<OneNoteFileTag> Files;
};

OneNotePagePlan PlanPage(const IHtmlParserService& parser, const QString& html);

// The page as shown: each fetched picture a data URI in its own tag's "src", each plain link with a
// target in its own tag, media that do not play by themselves. `pictures` holds the bytes of
// the plan's pictures by index; a picture without bytes keeps its address.
QString RewritePage(QString html, const OneNotePagePlan& plan,
                    const QList<std::optional<QByteArray>>& pictures);

} // namespace vellora
