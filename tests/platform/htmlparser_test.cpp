/*
 * Pins down what the HTML parser reports about the tags of a given name: which elements are found,
 * in what order, with which attributes, and where each value stands in the source. A table of
 * cases covers the listing; a separate test cuts the reported places out of the text and compares
 * the pieces. The last test concerns feature flags.
 */
#include "platform/featureflagservice.h"
#include "platform/htmlparserservice.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

struct HtmlCase
{
    // Ends up in the test's name through the lambda that closes the suite, so it has to be unique
    // and made of letters, digits or underscores.
    const char* name;
    QString tag;
    QString html;
    // "name=value" of each found element's attributes, joined by ",", one entry per element.
    QStringList found;
};

class HtmlTags : public ::testing::TestWithParam<HtmlCase>
{};

QStringList Flatten(const QList<HtmlTag>& tags)
{
    QStringList list;
    for (const HtmlTag& tag : tags) {
        QStringList attributes;
        for (const auto& [name, value] : tag.Attributes) {
            attributes << name + u'=' + value;
        }
        // An element without attributes adds an empty string, so the list is still as long as the
        // number of elements.
        list << attributes.join(u',');
    }
    return list;
}

TEST_P(HtmlTags, AreListedInDocumentOrderWithTheirAttributes)
{
    const HtmlCase& c = GetParam();
    EXPECT_EQ(Flatten(HtmlParserService().GetAllTags(c.tag, c.html)), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlTags,
    ::testing::Values(
        HtmlCase{"NoImages", u"img"_s, u"<html><body><p>text</p></body></html>"_s, {}},
        HtmlCase{
            "ImagesInOrder",
            u"img"_s,
            u"<p><img src=\"a.png\" data-src-type=\"image/png\" width=\"10\"></p><div><img src='b.jpg'></div>"_s,
            {u"src=a.png,data-src-type=image/png,width=10"_s, u"src=b.jpg"_s}},
        HtmlCase{"NestedLinks",
                 u"a"_s,
                 u"<a href=\"x\">1<b><a href=\"y\">2</a></b></a>"_s,
                 {u"href=x"_s, u"href=y"_s}},
        // A repeated attribute keeps the first value, as a browser does; nothing fails.
        HtmlCase{"RepeatedAttribute", u"img"_s, u"<img src=\"first\" src=\"second\">"_s, {u"src=first"_s}},
        HtmlCase{"UpperCaseMarkup", u"img"_s, u"<IMG SRC=\"c\">"_s, {u"src=c"_s}},
        HtmlCase{"BrokenMarkup", u"a"_s, u"<p><a href=\"z\">unclosed <img src=1"_s, {u"href=z"_s}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each value's place in the text as written, counted in the text's own characters (not the
// parser's UTF-8 bytes), so that a caller rewrites exactly that attribute of that tag.
TEST(HtmlTagSpans, PointAtEachValueAsWritten)
{
    // In UTF-8 the ü and the ß each take one unit more than in the QString and the emoji two more,
    // so byte offsets would point 4 places too far right in the link.
    const QString html = u"<p>Grüße 😀 http://x</p><a href=\"http://x\" title='t &amp; u'>http://x</a>"
                         u"<img src=plain alt><img src=\"two\">"_s;
    HtmlParserService parser;
    const QList<HtmlTag> links = parser.GetAllTags(u"a"_s, html);
    ASSERT_EQ(links.size(), 1);
    // A place runs from first up to but not including second; a negative first stands for an
    // attribute without a value, such as alt below.
    const auto text = [&html](QPair<qsizetype, qsizetype> span) {
        return span.first < 0 ? u"(none)"_s : html.mid(span.first, span.second - span.first);
    };
    EXPECT_EQ(text(links[0].Span(u"href")), u"\"http://x\""_s);
    EXPECT_EQ(text(links[0].Span(u"title")), u"'t &amp; u'"_s);
    // Value gives the decoded text, while Span covers the raw one, quotes and entity included.
    EXPECT_EQ(links[0].Value(u"title"), u"t & u"_s);
    const QList<HtmlTag> pictures = parser.GetAllTags(u"img"_s, html);
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(text(pictures[0].Span(u"src")), u"plain"_s);
    EXPECT_EQ(text(pictures[0].Span(u"alt")), u"(none)"_s);
    EXPECT_EQ(text(pictures[1].Span(u"src")), u"\"two\""_s);
}

TEST(FeatureFlags, NoneIsSwitchedOn)
{
    FeatureFlagService flags;
    EXPECT_TRUE(flags.Flags().isEmpty());
    EXPECT_FALSE(flags.IsEnabled(u"anything"_s));
}

} // namespace
} // namespace vellora
