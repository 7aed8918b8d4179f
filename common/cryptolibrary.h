#pragma once

namespace vellora {

// Sets OpenSSL up once for the whole process; every file that uses it calls this while the
// program's statics are made, so it comes before the first use and before Qt's TLS backend sets
// OpenSSL up its own way.
//
// Set up by default, OpenSSL frees the state of every thread that used it from an exit handler,
// without a lock, while a worker thread of a pool that ended just before may still be freeing its
// own state on its way out: both free the same memory and the process aborts as it ends ("double
// free or corruption"). Without that handler each thread frees its own state and the rest goes
// with the process. Answers whether OpenSSL could be set up.
bool PrepareCryptoLibrary();

} // namespace vellora
