// It has C linkage and default visibility, so its plain name is exported.
extern "C" __attribute__((visibility("default"))) int Answer() { return 42; }
