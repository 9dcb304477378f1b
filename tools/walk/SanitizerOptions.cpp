// The walk's defaults for the sanitizers of the sanitizer build: UBSan's
// reports carry their stack, as AddressSanitizer's do, and an abort (an
// uncaught exception, a failed assertion) is reported with its stack too,
// so that a report names the path that led to it. The environment's options
// still win.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "handle_abort=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}
#endif
