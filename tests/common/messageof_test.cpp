#include "common/error.h"
#include "common/messageof.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>

namespace vellora {
namespace {

// The log line's error text and a crash report's both come from here: the dynamic type, then the
// text our own errors carry or what() of any other.
TEST(MessageOf, NamesTheDynamicTypeBeforeTheText)
{
    struct Case
    {
        const char* name;
        std::function<void()> raise;
        QString text;
        QString typed;
    };
    const Case cases[] = {
        {"own error", [] { throw IoError(QStringLiteral("Datei „Noten“ fehlt")); },
         QStringLiteral("Datei „Noten“ fehlt"), QStringLiteral("vellora::IoError: Datei „Noten“ fehlt")},
        {"standard error", [] { throw std::out_of_range("index 3"); }, QStringLiteral("index 3"),
         QStringLiteral("std::out_of_range: index 3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.raise();
            FAIL() << "nothing was thrown";
        } catch (const std::exception& error) {
            EXPECT_EQ(MessageOf(error), c.text);
            EXPECT_EQ(TypedMessageOf(error), c.typed);
            EXPECT_EQ(MessageOf(std::current_exception()), c.text);
        }
    }
}

} // namespace
} // namespace vellora
