// In the sanitizer build only: the terminfo library keeps the screen it made for an entry it
// could not load (an unknown TERM) until the process ends, and never frees it. That is the
// library's memory, not ours, so the leak check is told to pass over it.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
