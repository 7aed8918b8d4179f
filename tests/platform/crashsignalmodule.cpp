// A library the crash-signal child loads after its crash reporter started, and dies in.

// Without the undefined-behaviour check, which would end the program before the fault does.
extern "C" __attribute__((visibility("default"), noinline, no_sanitize("null"))) void
vellora_crash_in_module()
{
    volatile int* volatile target = nullptr;
    *target = 7;
}
