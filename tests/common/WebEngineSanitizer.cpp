// Linked only into the tests that start the web engine, when built with AddressSanitizer: the prebuilt
// web engine library frees objects with a sized delete of another size inside its own code, which the
// sanitizer reports as a new/delete type mismatch with no frame of ours. Every other check stays on, and
// every other test keeps this one.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
