// Default sanitizer options for every test program and for the sanitizer build of the game, so no environment has
// to be set by hand.

extern "C" {

// use_sigaltstack=0: the program sets up its own alternate signal stacks (the crash handler's and one per
// worker thread); the sanitizer's would hide a thread that has none.
// intercept_tls_get_addr=0: this compiler's runtime takes a thread-local block of a loaded library (the graphics
// driver has many) whose address happens to fall on a certain offset in a page for a block of an old C library
// with a header, and reads a length from before it; the leak check's stop-the-world tracer then crashes at exit
// ("Tracer caught signal 11"), more often under load, and the run fails without any leak.
const char* __asan_default_options()
{
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:use_sigaltstack=0:"
           "intercept_tls_get_addr=0";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// Leaks inside system libraries we do not own, one committed list with a reason for each.
const char* __lsan_default_options()
{
    return "suppressions=" FM_SOURCE_DIR "/tests/support/lsan.supp";
}

// Libraries stay loaded until the process ends. A graphics driver that SDL unloads when the window is made again
// (a change of screen mode) leaves its cached blocks behind; once its code is unmapped their allocation stacks
// name an "unknown module", which no suppression can match, and the driver's own leak would fail the run.
int dlclose(void*)
{
    return 0;
}
}
