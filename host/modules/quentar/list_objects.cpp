/*
 * Keeps copies of the callers' fixed-size elements in lists owned by the current host. CreateGroup
 * puts the address of the new List into the caller's header, and the other procedures use that
 * address as a key in lists_ to find the list again. Insert and Delete write the new number of
 * elements back to the header's count. Calls return 0 or null when the header names no known list.
 */
#include "list_objects.h"

#include <algorithm>
#include <cstring>

#include "core/host.h"
#include "core/linker.h"

namespace velta::host {

namespace {

namespace quentar = decl::quentar;

}  // namespace

ListObjects::ListObjects(Host& host) {
    ProcedureTable& quentar = host.linker().HostModule("QUENTAR");
    quentar.Add<quentar::s_ListObject_CreateGroup_, &ListObjects::CreateGroup>();
    quentar.Add<quentar::s_ListObject_Add_, &ListObjects::Add>();
    quentar.Add<quentar::s_ListObject_AddSort_, &ListObjects::AddSort>();
    quentar.Add<quentar::s_ListObject_Sort_, &ListObjects::Sort>();
    quentar.Add<quentar::s_ListObject_Item_, &ListObjects::Item>();
    quentar.Add<quentar::s_ListObject_Delete_, &ListObjects::Delete>();
    quentar.Add<quentar::s_ListObject_Repack_, &ListObjects::Repack>();
    quentar.Add<quentar::s_ListObject_Destroy_, &ListObjects::Destroy>();
}

// The header's pointer is only compared with the map's keys and not followed, so a header that was
// reset by Destroy or holds an unknown address gives null.
ListObjects::List* ListObjects::Find(quentar::ListObject* list) {
    if (list == nullptr || list->elements == nullptr) return nullptr;
    auto& lists = Host::Current()->listObjects().lists_;
    auto it = lists.find(list->elements);
    return it == lists.end() ? nullptr : it->second.get();
}

// The group size only tunes the original's allocation.
int ListObjects::CreateGroup(quentar::ListObject* list, int, uint32_t elementSize) {
    // A header that already names a live list is refused, since overwriting it would lose the way
    // to that list.
    if (list == nullptr || elementSize == 0 || Find(list) != nullptr) return 0;
    auto created = std::make_unique<List>(List{elementSize, {}});
    list->elements = created.get();
    list->count = 0;
    // std::move is only a cast, so created.get() still gives the key; the assignment then takes
    // the ownership.
    Host::Current()->listObjects().lists_[created.get()] = std::move(created);
    return 1;
}

int ListObjects::Insert(quentar::ListObject* list, const void* element, quentar::ListCompare compare) {
    List* found = Find(list);
    // The header counts in 16 bits: at 65535 elements the next one is refused, so the count cannot
    // wrap to 0.
    if (found == nullptr || element == nullptr || found->elements.size() >= UINT16_MAX) return 0;
    auto copy = std::make_unique<char[]>(found->elementSize);
    std::memcpy(copy.get(), element, found->elementSize);
    auto at = found->elements.end();
    // The new element goes after its equals: adding a second 3 to 1, 3, 5 puts it at index 2. This
    // needs a list already ordered by the same compare.
    if (compare != nullptr)
        at = std::upper_bound(found->elements.begin(), found->elements.end(), copy,
                              [compare](const auto& a, const auto& b) { return compare(a.get(), b.get()) < 0; });
    found->elements.insert(at, std::move(copy));
    list->count = static_cast<uint16_t>(found->elements.size());
    return 1;
}

int ListObjects::Add(quentar::ListObject* list, const void* element) { return Insert(list, element, nullptr); }

int ListObjects::AddSort(quentar::ListObject* list, const void* element, quentar::ListCompare compare) {
    return compare != nullptr ? Insert(list, element, compare) : 0;
}

int ListObjects::Sort(quentar::ListObject* list, quentar::ListCompare compare) {
    List* found = Find(list);
    if (found == nullptr || compare == nullptr) return 0;
    // Only the pointers move, so addresses given out by Item stay good until Delete or Destroy.
    // Equal elements keep their order.
    std::stable_sort(found->elements.begin(), found->elements.end(),
                     [compare](const auto& a, const auto& b) { return compare(a.get(), b.get()) < 0; });
    return 1;
}

void* ListObjects::Item(quentar::ListObject* list, uint32_t index) {
    List* found = Find(list);
    return found != nullptr && index < found->elements.size() ? found->elements[index].get() : nullptr;
}

// Takes the address Item returned: an element with equal bytes at another address is not found.
int ListObjects::Delete(quentar::ListObject* list, void* element) {
    List* found = Find(list);
    if (found == nullptr) return 0;
    auto it = std::find_if(found->elements.begin(), found->elements.end(),
                           [element](const auto& held) { return held.get() == element; });
    if (it == found->elements.end()) return 0;
    found->elements.erase(it);
    list->count = static_cast<uint16_t>(found->elements.size());
    return 1;
}

// Elements are kept packed already.
int ListObjects::Repack(quentar::ListObject* list) { return Find(list) != nullptr ? 1 : 0; }

int ListObjects::Destroy(quentar::ListObject* list) {
    if (Find(list) == nullptr) return 0;
    // The key is read from the header, so the erase has to come before the header is reset.
    Host::Current()->listObjects().lists_.erase(list->elements);
    *list = quentar::ListObject{};
    return 1;
}

}  // namespace velta::host
