#pragma once

// For programs that show windows, built with the leak sanitizer: fontconfig (under Qt's font
// database) keeps its caches for the process's life where the sanitizer cannot see them kept.
// On a real display, Qt's link to the desktop's message bus (libdbus) keeps its connection's
// buffers the same way. They are not the program's leaks. A program includes this header in
// exactly one file.
#if defined(__SANITIZE_ADDRESS__)
#define COLORPANE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COLORPANE_LEAK_CHECKED 1
#endif
#endif

#ifdef COLORPANE_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif
