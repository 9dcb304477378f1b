// Built into the programs of the sanitizer build only.
//
// Under X11, Qt talks to the session's D-Bus on a thread of its own, and
// libdbus keeps the read buffer of that connection for the life of the
// process: LeakSanitizer reports it at every exit (1032 bytes, allocated in
// _dbus_read on Qt's D-Bus thread, with no frame of ours on the stack).
// Reports whose allocation lies in libdbus are left out; every other leak is
// still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
