/*
 * Keeps a byte key with an outline node: NodeKey_Append grows it at the end within a fixed buffer,
 * and NodeKey_At gives access to the bytes by offset.
 */
#include "outline_key.h"

#include <cstring>

#include "velta/error.h"
#include "velta/proc.h"

namespace velta::network {

namespace k = decl::kavune;

uint8_t NodeKey_Append(k::OutlineNode* node, const void* bytes, unsigned count) {
    if (node == nullptr || node->key == nullptr || node->keyLength + count > k::kOutlineKeyBytes) {
        VELTA_REPORT("NodeKey_Append", rt::kReportAlways)
        ("Error", "NodeKey_Append\nКлюч узла не вмещает %u байт\nВызвана в модуле %s", count, rt::g_moduleRecord.code);
        return node == nullptr ? 0 : node->keyLength;
    }
    std::memcpy(node->key + node->keyLength, bytes, count);
    node->keyLength = static_cast<uint8_t>(node->keyLength + count);
    return node->keyLength;
}

// Nothing is checked here: the node must have a key, and offset must stay below keyLength to reach
// appended bytes.
uint8_t* NodeKey_At(k::OutlineNode* node, unsigned offset) { return node->key + offset; }

}  // namespace velta::network
