/*
 * Writes and extends the binary key held in an outline node, keeping its length in the node. Both
 * writing functions first pass through one bounds check, which reports a request that does not fit
 * under the name of the operation. A refused request leaves the node unchanged.
 */
#include "velta/outline_key.h"

#include <cstring>

#include "velta/error.h"
#include "velta/proc.h"

namespace velta::rt {

namespace {

namespace kavune = decl::kavune;

// Reports under the operation's name when `count` bytes at `offset` would not fit the node's key.
bool Fits(const char* operation, const kavune::OutlineNode* node, unsigned offset, unsigned count) {
    // The offset is tested first so that the subtraction cannot wrap below zero. Adding offset and
    // count instead could overflow and let a huge count pass.
    if (node != nullptr && node->key != nullptr && offset <= kavune::kOutlineKeyBytes &&
        count <= kavune::kOutlineKeyBytes - offset)
        return true;
    VELTA_REPORT(operation, kReportAlways)
    ("Error", "%s\nКлюч узла не вмещает %u байт\nВызвана в модуле %s", operation, count, g_moduleRecord.code);
    return false;
}

}  // namespace

// When refused, answers the length the key already has, or 0 for a null node.
uint8_t NodeKey_Put(kavune::OutlineNode* node, const void* bytes, unsigned offset, unsigned count) {
    if (!Fits("NodeKey_Put", node, offset, count)) return node == nullptr ? 0 : node->keyLength;
    std::memcpy(node->key + offset, bytes, count);
    node->keyLength = static_cast<uint8_t>(count);
    return node->keyLength;
}

// The current length serves as the offset: with a length of 3, appending 2 bytes fills positions 3
// and 4 and makes the length 5.
uint8_t NodeKey_Append(kavune::OutlineNode* node, const void* bytes, unsigned count) {
    if (!Fits("NodeKey_Append", node, node == nullptr ? 0 : node->keyLength, count))
        return node == nullptr ? 0 : node->keyLength;
    std::memcpy(node->key + node->keyLength, bytes, count);
    node->keyLength = static_cast<uint8_t>(node->keyLength + count);
    return node->keyLength;
}

// Points into the node's own key and tests nothing, so the caller must supply a node with a key
// and an offset within it.
uint8_t* NodeKey_At(kavune::OutlineNode* node, unsigned offset) { return node->key + offset; }

}  // namespace velta::rt
