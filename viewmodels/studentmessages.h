#pragma once

namespace vellora {

// Students were added, changed or removed; lists of students read them again.
struct StudentChangedMessage
{};

} // namespace vellora
