// A library the crash-signal child loads after its crash reporter started, and dies in.

extern "C" __attribute__((visibility("default"), noinline)) void vellora_crash_in_module()
{
    volatile int* volatile target = nullptr;
    *target = 7;
}
