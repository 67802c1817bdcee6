// LANTEM's typical operations, as far as the posting modules rely on them: the user's choice is
// scripted (a queued operation, none when the queue is empty), each operation's option byte is
// what a test or scenario set (0 when unset), and the storage places of a kind are the operations
// a test or scenario added to it, in order.
#pragma once

#include <cstdint>

namespace velta::host {

class Host;

void RegisterTypicalOperations(Host& host);
// The next selection chooses this operation (0: nothing chosen).
void QueueOperationChoice(int32_t operation);
void SetOperationOptions(int32_t operation, uint8_t options);
// The operation joins the storage places of the kind with the options as its flag byte.
void AddStoragePlace(int16_t kind, int32_t operation, uint8_t options);

}  // namespace velta::host
