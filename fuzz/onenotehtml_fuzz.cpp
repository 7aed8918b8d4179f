// A OneNote page's content as the service sends it: split into its page and its ink, the page's
// pictures, links and attachments found, and the page rewritten with its pictures inlined.

#include "fuzzinput.h"

#include "common/error.h"
#include "core/cloud/onenoteservice.h"
#include "platform/htmlparserservice.h"
#include "viewmodels/lesson/onenotepreview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vellora;
    fuzz::Input input(data, size);
    const std::uint8_t mode = input.Byte();
    const QString content = input.RestUtf8();
    QString html = content;
    if (mode & 1) {
        const std::pair<QString, QString> parts = OneNoteService::SplitContent(content);
        html = parts.first;
    }
    const HtmlParserService parser;
    try {
        const OneNotePagePlan plan = PlanPage(parser, html);
        QList<std::optional<QByteArray>> pictures;
        for (qsizetype i = 0; i < plan.Pictures.size(); ++i) {
            pictures.append(i % 2 == 0 ? std::optional<QByteArray>(QByteArrayLiteral("\x89PNG"))
                                       : std::nullopt);
        }
        (void)RewritePage(html, plan, pictures);
        (void)OneNoteJsonContext::Serialize(plan.Files);
    } catch (const Error&) {
    }
    try {
        (void)OneNoteJsonContext::Deserialize(content);
    } catch (const Error&) {
    }
    (void)ParsePageId(content);
    return 0;
}
