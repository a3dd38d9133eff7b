/* An engine library that exports only three of the names, for the binding's tests. */
#include <stdint.h>

int32_t quit_calls = 0;

void VE_Quit(void) {
    ++quit_calls;
}

int32_t Mouse_X(void) {
    return 123;
}

float M_Cos(int32_t degrees) {
    return degrees == 0 ? 1.0f : 0.5f;
}

int32_t PartialQuitCalls(void) {
    return quit_calls;
}
