// Delimited text files come from users and other programs: any bytes read as a text file must give
// records or a reason, never a crash.
#include "exchange_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const velta::exchange::Layout layout = velta::fuzz::LayoutOf("kind delimited\ndelimiter ;\ncodepage 1251\n");
    velta::fuzz::ReadAll(layout, data, size);
    return 0;
}
