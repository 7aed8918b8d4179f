#pragma once

#include "contracts/ihtmlparserservice.h"

namespace vellora {

// HTML read with gumbo (the HTML5 parsing algorithm), so that broken markup reads as a browser
// shows it. An attribute given twice keeps its first value, as in a browser.
class HtmlParserService final : public IHtmlParserService
{
public:
    QList<HtmlTag> GetAllTags(const QString& tagName, const QString& html) const override;
};

} // namespace vellora
