#pragma once

namespace vellora {

// Registers the icon font the glyphs are drawn in, once for the process. A window that exists when
// a font is registered lays out all its texts anew and drops the font cache at its next frame, so
// the program registers it before it makes its window, and the first frame of the main view, whose
// glyphs would register it, does not pay for that.
void RegisterIconFont();

} // namespace vellora
