#include "platform/localtimezone.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

using namespace vellora;

namespace {

// Puts the suite's own zone back after each case, as every other test expects it.
class LocalTimeZone : public ::testing::Test
{
protected:
    void TearDown() override
    {
        qputenv("TZ", saved);
        tzset();
    }

    static void SetZone(const std::optional<QByteArray>& zone)
    {
        if (zone) {
            qputenv("TZ", *zone);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

    const QByteArray saved = qgetenv("TZ");
};

TEST_F(LocalTimeZone, OnlyAnUnsetZoneNamesTheSystemsFile)
{
    const struct
    {
        std::optional<QByteArray> given;
        QByteArray kept;
    } cases[] = {
        {std::nullopt, ":/etc/localtime"},
        {QByteArray("Europe/Berlin"), "Europe/Berlin"},
        {QByteArray("America/New_York"), "America/New_York"},
        // An empty TZ is the C library's UTC, which the user chose.
        {QByteArray(""), ""},
    };
    for (const auto& zone : cases) {
        SetZone(zone.given);
        ReadLocalTimeZoneOnce();
        EXPECT_TRUE(qEnvironmentVariableIsSet("TZ")) << zone.kept.constData();
        EXPECT_EQ(qgetenv("TZ"), zone.kept);
    }
}

} // namespace
