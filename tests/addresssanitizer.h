#pragma once

// 1 in a build that checks addresses, else 0. GCC says so by __SANITIZE_ADDRESS__; clang only
// through __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define VELLORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLORA_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VELLORA_ADDRESS_SANITIZER
#define VELLORA_ADDRESS_SANITIZER 0
#endif
