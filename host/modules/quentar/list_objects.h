// QUENTAR's list objects: ordered copies of fixed-size elements behind a header the caller keeps.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "velta/abi/procs/quentar.h"

namespace velta::host {

class Host;

class ListObjects {
public:
    explicit ListObjects(Host& host);

    static int CreateGroup(decl::quentar::ListObject* list, int groupSize, uint32_t elementSize);
    static int Add(decl::quentar::ListObject* list, const void* element);
    static int AddSort(decl::quentar::ListObject* list, const void* element, decl::quentar::ListCompare compare);
    static int Sort(decl::quentar::ListObject* list, decl::quentar::ListCompare compare);
    static void* Item(decl::quentar::ListObject* list, uint32_t index);
    static int Delete(decl::quentar::ListObject* list, void* element);
    static int Repack(decl::quentar::ListObject* list);
    static int Destroy(decl::quentar::ListObject* list);

private:
    struct List {
        uint32_t elementSize;
        std::vector<std::unique_ptr<char[]>> elements;
    };
    // The list behind a created header, or null.
    static List* Find(decl::quentar::ListObject* list);
    static int Insert(decl::quentar::ListObject* list, const void* element, decl::quentar::ListCompare compare);

    // Lists a module never destroyed go with the host.
    std::map<const void*, std::unique_ptr<List>> lists_;
};

}  // namespace velta::host
