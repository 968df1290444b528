// Default sanitizer options for every test program, so no environment has to be set by hand.
extern "C" {

// use_sigaltstack=0: the program sets up its own alternate signal stacks (the crash handler's and one per
// worker thread); the sanitizer's would hide a thread that has none.
const char* __asan_default_options()
{
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:use_sigaltstack=0";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// Leaks inside system libraries we do not own; the project's own code gets no entry here.
const char* __lsan_default_suppressions()
{
    return
        // SDL's video and X11 back ends keep allocations for the life of the process.
        "leak:libX11.so\n"
        "leak:libSDL2\n"
        // Mesa's drivers cache compiled state until process exit.
        "leak:libGLX_mesa.so\n"
        "leak:libEGL_mesa.so\n"
        "leak:swrast_dri.so\n"
        "leak:libLLVM\n"
        // D-Bus connections SDL opens for input-method lookups.
        "leak:libdbus-1.so\n";
}
}
