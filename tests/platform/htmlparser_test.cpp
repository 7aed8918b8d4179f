#include "platform/featureflagservice.h"
#include "platform/htmlparserservice.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

struct HtmlCase
{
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

TEST(FeatureFlags, NoneIsSwitchedOn)
{
    FeatureFlagService flags;
    EXPECT_TRUE(flags.Flags().isEmpty());
    EXPECT_FALSE(flags.IsEnabled(u"anything"_s));
}

} // namespace
} // namespace vellora
