// DBF files come from other installations: any bytes read as a DBF file must give records or a
// reason, never a crash.
#include "exchange_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const velta::exchange::Layout layout = velta::fuzz::LayoutOf("kind dbf\ncodepage 866\n");
    velta::fuzz::ReadAll(layout, data, size);
    return 0;
}
