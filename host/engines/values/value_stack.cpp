#include "values/value_stack.h"

#include <algorithm>
#include <string>
#include <utility>

#include "values/text.h"
#include "velta/abi/fd.h"

namespace velta::values {
namespace {

bool IsNumeric(ItemKind kind) {
    return kind == ItemKind::kNumber || kind == ItemKind::kDate || kind == ItemKind::kTime;
}

Status DivideMostExact(const Decimal& dividend, const Decimal& divisor, Decimal& out) {
    Status status = Status::kOverflow;
    for (int decimals = Decimal::kMaxScale; decimals >= 0 && status == Status::kOverflow; --decimals)
        status = Divide(dividend, divisor, decimals, out);
    return status;
}

int CompareBytes(const std::string& left, const std::string& right) {
    const int order = left.compare(right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

Status ValueStack::Push(const void* storage, uint32_t type, int decimals, uint32_t length) {
    StackItem item;
    const Status status = ReadItem(storage, type, decimals, length, item);
    if (status == Status::kOk) items_.push_back(std::move(item));
    return status;
}

Status ValueStack::PushLong(int32_t value, int decimals) { return PushNumber(value, decimals, velta::kTypeNum16); }
Status ValueStack::PushSum(int64_t value, int decimals) { return PushNumber(value, decimals, velta::kTypeSum); }
Status ValueStack::PushQword(int64_t value, int decimals) { return PushNumber(value, decimals, velta::kTypeQword); }

Status ValueStack::PushNumber(int64_t value, int decimals, uint32_t type) {
    StackItem item;
    item.type = type;
    const Status status = Decimal::Make(value, decimals, item.number);
    if (status == Status::kOk) items_.push_back(std::move(item));
    return status;
}

Status ValueStack::Pop(void* storage, uint32_t type, int decimals, uint32_t length) {
    if (items_.empty()) return Status::kStackUnderflow;
    const Status status = WriteItem(items_.back(), storage, type, decimals, length);
    if (status == Status::kOk) items_.pop_back();
    return status;
}

Status ValueStack::PopFormatted(char* buffer, size_t width, int decimals) {
    if (buffer == nullptr || width == 0) return Status::kInvalidArgument;
    if (items_.empty()) return Status::kStackUnderflow;
    const StackItem& top = items_.back();
    std::string text;
    if (const Status status = ItemText(top, decimals, text); status != Status::kOk) return status;
    const bool isText = top.kind == ItemKind::kText || top.kind == ItemKind::kBytes;
    if (!isText && text.size() >= width) return Status::kOverflow;
    CopyToBuffer(buffer, width, text);
    items_.pop_back();
    return Status::kOk;
}

Status ValueStack::Add() { return Combine(&values::Add); }
Status ValueStack::Sub() { return Combine(&Subtract); }
Status ValueStack::Mul() { return Combine(&Multiply); }
Status ValueStack::Div() { return Combine(&DivideMostExact); }

Status ValueStack::Combine(Operation operation) {
    if (items_.size() < 2) return Status::kStackUnderflow;
    Decimal left;
    Decimal right;
    Decimal result;
    Status status = ItemNumber(items_[items_.size() - 2], left);
    if (status == Status::kOk) status = ItemNumber(items_.back(), right);
    if (status == Status::kOk) status = operation(left, right, result);
    if (status == Status::kOk) ReplaceTopWith(2, result);
    return status;
}

Status ValueStack::Neg() {
    Decimal value;
    const Status status = TopNumber(value);
    if (status == Status::kOk) ReplaceTopWith(1, value.Negated());
    return status;
}

Status ValueStack::Round(int decimals) {
    Decimal value;
    Decimal rounded;
    Status status = TopNumber(value);
    if (status == Status::kOk) status = value.Round(decimals, rounded);
    if (status == Status::kOk) ReplaceTopWith(1, rounded);
    return status;
}

Status ValueStack::TopNumber(Decimal& out) const {
    return items_.empty() ? Status::kStackUnderflow : ItemNumber(items_.back(), out);
}

void ValueStack::ReplaceTopWith(size_t count, const Decimal& value) {
    items_.resize(items_.size() - count);
    StackItem item;
    item.type = velta::kTypeSum;
    item.number = value;
    items_.push_back(std::move(item));
}

Status ValueStack::Dup() {
    if (items_.empty()) return Status::kStackUnderflow;
    items_.push_back(StackItem(items_.back()));
    return Status::kOk;
}

Status ValueStack::Drop() {
    if (items_.empty()) return Status::kStackUnderflow;
    items_.pop_back();
    return Status::kOk;
}

Status ValueStack::Sign(int& out) const {
    if (items_.empty()) return Status::kStackUnderflow;
    const StackItem& top = items_.back();
    Decimal value;
    if (ItemNumber(top, value) == Status::kOk) {
        out = value.Sign();
    } else {
        out = std::any_of(top.bytes.begin(), top.bytes.end(), [](char c) { return c != '\0'; }) ? 1 : 0;
    }
    return Status::kOk;
}

Status ValueStack::Compare(int& out) {
    if (items_.size() < 2) return Status::kStackUnderflow;
    const StackItem& first = items_[items_.size() - 2];
    const StackItem& last = items_.back();
    if (IsNumeric(first.kind) != IsNumeric(last.kind)) return Status::kTypeMismatch;
    if (IsNumeric(first.kind)) {
        Decimal left;
        Decimal right;
        ItemNumber(first, left);
        ItemNumber(last, right);
        out = values::Compare(left, right);
    } else {
        out = CompareBytes(first.bytes, last.bytes);
    }
    items_.resize(items_.size() - 2);
    return Status::kOk;
}

const StackItem* ValueStack::Peek(size_t position) const {
    return position < items_.size() ? &items_[items_.size() - 1 - position] : nullptr;
}

}  // namespace velta::values
