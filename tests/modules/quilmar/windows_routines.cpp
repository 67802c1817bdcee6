// TestQuilmarRoutines' procedures over the budget windows' field holders, sum arithmetic and header
// cache.
#include "windows_routines.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "budget_data.h"
#include "budget_header.h"
#include "budget_tables.h"
#include "built_fields.h"
#include "field_holders.h"
#include "named_stack.h"
#include "sequence_functors.h"
#include "sum_arithmetic.h"
#include "velta/module.h"

namespace velta::test_quilmar {

namespace {

namespace test_quilmar_windows = decl::test_quilmar_windows;
namespace bdj = budget;

// Cuts the text to width - 1 bytes and always ends what it writes with a zero: "abcdef" at width 4
// gives "abc". A null buffer or a width below 1 writes nothing.
void CopyOut(const std::string& text, char* out, int32_t width) {
    if (out == nullptr || width <= 0) return;
    const size_t count = std::min(text.size(), static_cast<size_t>(width) - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
}

// Both kinds of string holder are driven through the same FieldHolder calls, so a caller can
// compare what each makes of one text and size. The value is read back from the holder, not echoed
// from `text`.
int32_t HolderText(int32_t runTime, int32_t size, const char* text, char* out, int32_t width) {
    std::unique_ptr<bdj::FieldHolder> holder;
    if (runTime != 0)
        holder = std::make_unique<bdj::BFldStr>("sText", size);
    else
        holder = std::make_unique<bdj::LocFDStr>("sText", size);
    holder->SetStr(text);
    CopyOut(holder->ValueStr(), out, width);
    return 1;
}

// The holder takes its name, value and size from the descriptor alone. Both buffers are cut to the
// one `width`, so each needs that much room.
int32_t HolderFromField(const MeroFD* source, char* name, char* value, int32_t width) {
    bdj::LocFDStr holder(source);
    CopyOut(holder.Name(), name, width);
    CopyOut(holder.ValueStr(), value, width);
    return holder.Size();
}

// Puts the eight bytes into the storage as they are, with no regard to the decimals the holder was
// built with. A test can thus set the exact stored integer.
void SetSum(bdj::FieldHolder& holder, int64_t value) { std::memcpy(holder.Storage(), &value, sizeof value); }

// Applies one operation to two sums held with decimals of their own. Operations 0, 1 and 2 copy,
// add and subtract through field references; 3 multiplies and any other number divides, both on a
// named stack. The answer is read through the target's reference in every case, and `depth` tells
// how deep the run time's stack is afterwards.
int64_t SumArithmetic(int32_t operation, int64_t target, uint8_t targetDecimals, int64_t source, uint8_t sourceDecimals,
                      int32_t* depth) {
    bdj::LocFDSum targetHolder("pSmT", targetDecimals);
    bdj::LocFDSum sourceHolder("pSmS", sourceDecimals);
    SetSum(targetHolder, target);
    SetSum(sourceHolder, source);
    bdj::FldRef to;
    bdj::FldRef from;
    bdj::FldRef_Bind(to, targetHolder);
    bdj::FldRef_Bind(from, sourceHolder);
    switch (operation) {
        case 0:
            bdj::FldRef_CopyValue(to, from);
            break;
        case 1:
            bdj::FldRef_AddValue(to, from);
            break;
        case 2:
            bdj::FldRef_SubValue(to, from);
            break;
        // The target is pushed first, so it is the left operand: with target 6 and source 3,
        // division works out 6 / 3 and not 3 / 6. The pop stores the result back in the target.
        // The stack object ends with this block, before the depth is taken.
        default: {
            bdj::NamedStack stack(operation == 3 ? "MulStack" : "DivStack");
            stack.Push(bdj::SumOf(targetHolder));
            if (operation == 3)
                stack.MulBy(bdj::SumOf(sourceHolder));
            else
                stack.DivBy(bdj::SumOf(sourceHolder));
            stack.Pop(bdj::SumOf(targetHolder));
        }
    }
    *depth = static_cast<int32_t>(bdj::StackDepth(*rt::g_meroStack));
    return bdj::FldRef_GetSum(to);
}

// Answers the value found in the copy's storage, or -1 when the copy's name or size differs from
// the original's. A value of -1 would therefore look like a failure.
int64_t SumHolderCopy(int64_t value, int32_t* withoutDescriptor) {
    bdj::LocFDSum original("pSm", 6);
    SetSum(original, value);
    // The original is asked for its descriptor before it is copied, so the copy is made from a
    // holder that has already been through GetFD.
    original.GetFD();
    const bdj::LocFDSum copy(original);
    *withoutDescriptor = 1;
    int64_t copied = 0;
    std::memcpy(&copied, copy.Storage(), sizeof copied);
    return copy.Name() == "pSm" && copy.Size() == 6 ? copied : -1;
}

// Both holders live at the same time and are given the same name, so the two names copied out show
// whether the descriptors tell them apart. When either descriptor is null the answer is 0 and the
// buffers are left as they were.
template <class Holder>
int32_t UniqueNames(const char* name, char* first, char* second, int32_t width) {
    Holder one(name, 20);
    Holder two(name, 20);
    if (one.GetFD() == nullptr || two.GetFD() == nullptr) return 0;
    CopyOut(one.GetFD()->name, first, width);
    CopyOut(two.GetFD()->name, second, width);
    return 1;
}

// Kind 0 takes the string holder, any other kind the sum holder.
int32_t UniqueFieldNames(int32_t kind, const char* name, char* first, char* second, int32_t width) {
    return kind == 0 ? UniqueNames<bdj::BFldStrUniq>(name, first, second, width)
                     : UniqueNames<bdj::BFldSumUniq>(name, first, second, width);
}

// The descriptor has to point at the holder's own storage and a second GetFD has to answer the
// same descriptor, or the result is -1. The value is then written through a reference and read
// back through the descriptor, which proves that both reach the same bytes.
int32_t BoundHolder(int32_t value) {
    bdj::LocFDLong holder("pRcd");
    const MeroFD* fd = holder.GetFD();
    if (fd == nullptr || fd->storage != holder.Storage() || fd != holder.GetFD()) return -1;
    bdj::FldRef ref;
    bdj::FldRef_Bind(ref, holder);
    bdj::FldRef_SetLong(ref, value);
    int32_t stored = 0;
    std::memcpy(&stored, fd->storage, sizeof stored);
    return stored;
}

// Destroys the first `destroyed` of the fields built, at most all of them: 3 and 1 leave two
// fields standing on return, and 2 and 5 destroy just two. The answer is 0 if a null pointer is
// among them, and 1 for no fields at all.
int32_t BuildFields(int32_t built, int32_t destroyed) {
    std::vector<MeroFD*> fields;
    for (int32_t i = 0; i < built; ++i) fields.push_back(bdj::BuildField(kTypeLongNumber, 0, 0, "pFld", 1, nullptr));
    for (int32_t i = 0; i < destroyed && i < built; ++i) bdj::DestroyField(fields[static_cast<size_t>(i)]);
    return static_cast<int32_t>(std::count(fields.begin(), fields.end(), nullptr)) == 0 ? 1 : 0;
}

// Only pointers go through the list and out again, in the order the list keeps them. The list's
// own count decides how many are copied, so `out` needs room for that many.
int32_t PtrListOf(MeroFD* const* items, int32_t n, MeroFD** out) {
    bdj::PtrList list;
    for (int32_t i = 0; i < n; ++i) list.Add(items[i]);
    std::copy_n(list.Items(), list.Count(), out);
    return static_cast<int32_t>(list.Count());
}

int32_t CodeListOf(const uint16_t* codes, int32_t n, char* text, int32_t width) {
    // std::for_each takes the functor by value and returns it, so the text and count gathered are
    // in the returned object only.
    const bdj::CodeList list = std::for_each(codes, codes + n, bdj::CodeList{});
    CopyOut(list.text, text, width);
    return list.count;
}

// Stores the code of a CSelvanCTemplExc and lets any other exception through. Without a throw
// `threw` is not touched, so the caller has to clear it beforehand.
template <class Getter>
void Guarded(Getter getter, int32_t& threw) {
    try {
        getter();
    } catch (const bdj::CSelvanCTemplExc& e) {
        threw = e.Code();
    }
}

int32_t BudgetHeader(int32_t budget, int32_t structure, void (*between)(void*), void* context,
                     test_quilmar_windows::HeaderView* out) {
    *out = {};
    // A marker value: moduleBdjRcd, read at the end, differs from 4242 if the header's work
    // changed the module's budget record.
    bdj::g_bdj.rcd = 4242;
    bdj::TBdjHdr header(budget, structure);
    CopyOut(header.GetNmr(), out->nmr, sizeof out->nmr);
    // The callback runs after the number has been read and before the other getters. What it
    // changes in the stored data shows which values the header had already loaded by then.
    if (between != nullptr) between(context);
    CopyOut(header.GetJrnCd(), out->jrnCd, sizeof out->jrnCd);
    CopyOut(header.GetJrnNm(), out->jrnNm, sizeof out->jrnNm);
    CopyOut(header.GetSummaryNmr(), out->summaryNmr, sizeof out->summaryNmr);
    out->datStart = header.GetDatStart();
    out->strType = header.GetStrType();
    out->stat = header.GetStat();
    out->tmpl = header.GetTmpl();
    out->cntr = header.GetCntr();
    out->co = header.GetCO();
    // Each getter is guarded by itself, so one that throws does not keep the next from running.
    // Its value is assigned only when it returns; after a throw the field keeps the zero from the
    // reset above.
    Guarded([&] { out->perTypG = header.LoadPeriodTypes(); }, out->loadThrew);
    Guarded([&] { out->perTypP = header.GetPerTypP(); }, out->perTypPThrew);
    Guarded([&] { out->currency = header.GetCurrency(); }, out->currencyThrew);
    out->structureAfter = header.Structure();
    out->moduleBdjRcd = bdj::g_bdj.rcd;
    return 1;
}

// Turns one step into one call on the model. Steps that answer nothing, and actions not listed,
// give 0; yes-or-no answers become 1 or 0. Some actions use a step's fields for other arguments
// than their names say, as noted below.
int64_t RunStep(bdj::TBdjData& model, test_quilmar_windows::CellStep& step) {
    bdj::TBdjRows& first = model.First();
    switch (step.action) {
        case test_quilmar_windows::CellStep::kRegister:
            return model.RegisterColumn(step.date, step.kind);
        case test_quilmar_windows::CellStep::kAddSum:
            model.AddSum(step.column, step.row, step.amount, step.operation);
            return 0;
        case test_quilmar_windows::CellStep::kPut:
            return first.PutCell(step.date, step.kind, step.column, step.row, step.amount, step.operation) ? 1 : 0;
        case test_quilmar_windows::CellStep::kGetSum1:
            return model.GetSum1(step.column, step.row);
        case test_quilmar_windows::CellStep::kClearFacts:
            model.ClearFacts();
            return 0;
        case test_quilmar_windows::CellStep::kPush:
            return first.PushSnapshot(nullptr) ? 1 : 0;
        case test_quilmar_windows::CellStep::kPop:
            first.PopSnapshot();
            return 0;
        // Answers how many cells were visited and leaves the last one's value in step.amount,
        // overwriting the input. With no cell visited, the amount stays as it was given.
        case test_quilmar_windows::CellStep::kCollect: {
            int64_t count = 0;
            first.CollectCells(
                [&](uint16_t, uint32_t, int64_t value) {
                    ++count;
                    step.amount = value;
                },
                step.operation);
            return count;
        }
        // Here and in the two cases below, `row` carries a small number cut to eight bits and not
        // a row key, so 256 would arrive as 0.
        case test_quilmar_windows::CellStep::kReset:
            model.ResetColumns(step.operation, static_cast<uint8_t>(step.row));
            return 0;
        case test_quilmar_windows::CellStep::kAddSumLocked:
            model.AddSumLocked(step.column, step.amount, step.operation, static_cast<uint8_t>(step.row));
            return 0;
        case test_quilmar_windows::CellStep::kGetSum2:
            return model.GetSum2(step.column, static_cast<uint8_t>(step.row));
    }
    return 0;
}

// All steps run in order on one model, so each sees the cells, columns and snapshots the earlier
// ones left. The answers go into the steps themselves; the return value is 1 whatever they are.
int32_t CellScript(test_quilmar_windows::CellStep* steps, int32_t n) {
    bdj::TBdjData model(104, 101);
    for (int32_t i = 0; i < n; ++i) steps[i].result = RunStep(model, steps[i]);
    return 1;
}

}  // namespace

// The array's size is fixed by kWindowsExportCount, so the count has to change with the list: an
// entry too many does not compile, while one too few leaves an empty entry at the end.
std::array<ExportEntry, kWindowsExportCount> WindowsExports() {
    return {
        ExportOf<test_quilmar_windows::f_HolderText_>(HolderText),
        ExportOf<test_quilmar_windows::f_HolderFromField_>(HolderFromField),
        ExportOf<test_quilmar_windows::f_SumArithmetic_>(SumArithmetic),
        ExportOf<test_quilmar_windows::f_SumHolderCopy_>(SumHolderCopy),
        ExportOf<test_quilmar_windows::f_UniqueFieldNames_>(UniqueFieldNames),
        ExportOf<test_quilmar_windows::f_BoundHolder_>(BoundHolder),
        ExportOf<test_quilmar_windows::f_BuildFields_>(BuildFields),
        ExportOf<test_quilmar_windows::f_PtrList_>(PtrListOf),
        ExportOf<test_quilmar_windows::f_CodeList_>(CodeListOf),
        ExportOf<test_quilmar_windows::f_BudgetHeader_>(BudgetHeader),
        ExportOf<test_quilmar_windows::f_CellScript_>(CellScript),
        ExportOf<test_quilmar_windows::f_BudgetColumns_>(BudgetColumns),
        ExportOf<test_quilmar_windows::f_BudgetRows_>(BudgetRows),
        ExportOf<test_quilmar_windows::f_PlanCommit_>(PlanCommit),
        ExportOf<test_quilmar_windows::f_DataLoader_>(DataLoader),
        ExportOf<test_quilmar_windows::f_StoredRowSums_>(StoredRowSums),
        ExportOf<test_quilmar_windows::f_LoaderFacts_>(LoaderFacts),
        ExportOf<test_quilmar_windows::f_RecalcLine_>(RecalcLine),
        ExportOf<test_quilmar_windows::f_BindColumns_>(BindColumns),
    };
}

}  // namespace velta::test_quilmar
