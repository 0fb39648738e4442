// Linked into every program of the sanitized build, so the asset tools the build runs, the tests
// and the game all run alike however they are started: any error stops the program, and leaks are
// reported except those the suppression files forgive (the system libraries' own). Options in
// the environment still add to these.
extern "C" {
const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=1"; }
const char* __lsan_default_options() { return "suppressions=" SPIDER_LSAN_SUPPRESSIONS ":print_suppressions=0"; }
const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" SPIDER_UBSAN_SUPPRESSIONS;
}
}
