#pragma once

namespace vellora {

// Has the C library read the system's time zone once for the program's run. Without a TZ in the
// environment, glibc looks at /etc/localtime again for every local time it converts (a file-system
// call each, several for one date and time), and a week of the schedule converts about a thousand;
// with TZ naming that same file, which Qt also reads as the system's zone, the zone is read once.
// A TZ the user has set, even an empty one, is kept. A change of the system's time zone while the
// program runs is taken at its next start.
void ReadLocalTimeZoneOnce();

} // namespace vellora
