// The progress indicator of the window library. Constructing a CIndic opens it; the owner
// advances and closes it itself, destroying the object does nothing.
#pragma once

#include <cstdint>

namespace velta {

class CIndic {
public:
    // The indicator text by message code, with two values and the message's further arguments.
    CIndic(uint32_t messageCode, int32_t first, int32_t second, ...);
    // A literal title and the number of records to come.
    CIndic(const char* title, int32_t count, ...);

    static void Redraw(int32_t position);
    static void Close();
};

namespace rt {

// Opens the indicator with the caption in the user-interface language (the form dictionary) and
// the number of records to come; the owner closes it with CIndic::Close.
void XInitIndicDfm(const char* caption, int32_t count);

}  // namespace rt

}  // namespace velta
