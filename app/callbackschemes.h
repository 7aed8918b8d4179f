#pragma once

namespace vellora {

// The program's own scheme, the callback of a sign-in that ends in the program; known to the web
// engine only when registered before its first page.
inline constexpr const char* CallbackScheme = "velloraplus";
// The scheme of the Google sign-in's callback, which Google wants of the program's own form.
inline constexpr const char* GoogleCallbackScheme = "velloraplus.ggllogin";

} // namespace vellora
