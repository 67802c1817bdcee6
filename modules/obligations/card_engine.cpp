/*
 * Ties the shared card engine context to an editor's distribution and tree, and shows the tree's
 * current row in the editor's fields. Binding hands over the list first, then the tree with its
 * fields, and then has the tree built with FinAnlCardWalk as the callback. The level held in the
 * context decides how a row is named and styled. Release undoes the binding and clears the context
 * for the next use.
 */
#include "card_engine.h"

#include <string>

#include "card_edit.h"
#include "card_form.h"
#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::obligations {
namespace {

namespace hadrel = decl::hadrel;

constexpr int kCardRowStyle = 1;
constexpr int kNodeRowStyle = 514;
constexpr size_t kLevelNameWidth = 50;

rt::Proxy<hadrel::f_AnlCrd_Destroy_> f_AnlCrd_Destroy_;
rt::Proxy<hadrel::f_AnlCrd_Operate_> f_AnlCrd_Operate_;
rt::Proxy<hadrel::f_AnlCrd_OperateTrans_> f_AnlCrd_OperateTrans_;
rt::Proxy<decl::kavune::s_SetRecordStyle_> s_SetRecordStyle_;
rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;

MeroFD* TreeField(const char* name) { return FieldOf(g_anlTreeTable, name); }

// The text padded with blanks to the width in characters.
std::string Justified(const char* text, size_t width) {
    std::string padded(text);
    size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others are counted: a
    // name of 3 Cyrillic letters has 6 bytes but counts 3, and gets 47 blanks at width 50.
    for (unsigned char c : padded) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    if (characters < width) padded += std::string(width - characters, ' ');
    return padded;
}

void ShowSum(MeroFD* to, const char* source) {
    const MeroFD* from = TreeField(source);
    // When the call answers 0 the sum is copied as it is, so the field does not stay on the
    // previous row's sum.
    if (f_GetValSm_(nullptr, to, from) == 0) rt::XFldAssign(to, from);
}

}  // namespace

void BindCardEngine(MeroBFrame* form) {
    hadrel::AnlEditState* context = &g_anlContext;
    const hadrel::AnlListBinding list = {&g_tFinAnlTable, FinAnlListEvent, form, kCardTreeGrid};
    f_AnlCrd_Operate_(context, hadrel::kAnlBindList, &list);
    const hadrel::AnlTreeBinding tree = {nullptr,
                                         &g_anlTreeTable,
                                         TreeField("VFAnlT_Lvl"),
                                         TreeField("VFAnlT_Own"),
                                         TreeField("VFAnlT_CdOwn"),
                                         TreeField("VFAnlT_Cd"),
                                         TreeField("VFAnlT_Nm"),
                                         TreeField("VFAnlT_RcdR"),
                                         TreeField("VFAnlT_Rcd"),
                                         TreeField("VFAnlT_NmOwn")};
    f_AnlCrd_OperateTrans_(context, hadrel::kAnlBindTree, &tree);
    f_AnlCrd_OperateTrans_(context, hadrel::kAnlStartUpdate, nullptr);
    f_AnlCrd_OperateTrans_(context, hadrel::kAnlBuildTree, reinterpret_cast<const void*>(FinAnlCardWalk));
}

void UnbindCardEngine() {
    f_AnlCrd_Operate_(&g_anlContext, hadrel::kAnlUnbindList, nullptr);
    f_AnlCrd_OperateTrans_(&g_anlContext, hadrel::kAnlUnbindTree, nullptr);
}

void ReleaseCardEngine() {
    // A context that was not created has nothing to unbind; the clearing below makes a second call
    // return here.
    if (g_anlContext.created == 0) return;
    UnbindCardEngine();
    f_AnlCrd_Destroy_(&g_anlContext);
    g_anlContext = {};
}

// Zero levels are ruled out first, as level 0 of 0 would otherwise count as a card.
bool OnCardLevel() { return g_anlContext.levels != 0 && g_anlContext.level == g_anlContext.levels; }

void ShowCardRow(MeroFD* paid, MeroFD* rest) {
    const hadrel::AnlEditState& context = g_anlContext;
    const int level = context.level;
    // Levels count from 1 but the arrays from 0, so a level out of range gives an empty name
    // instead of a read outside them.
    const bool known = level >= 1 && level <= hadrel::kAnlLevels;
    const std::string text =
        known ? Justified(context.levelNames[level - 1], kLevelNameWidth) + " " + context.levelTitles[level - 1]
              : std::string();
    rt::XFormatField(CardEditField("tFinAnl_CrdNm"), "%s", text.c_str());
    ShowSum(CardEditField("tFinAnl_Sm"), "VFAnlT_Sm");
    ShowSum(paid, "VFAnlT_SmP");
    ShowSum(rest, "VFAnlT_SmR");
    s_SetRecordStyle_(0, kCardTreeGrid, OnCardLevel() ? kCardRowStyle : kNodeRowStyle);
}

}  // namespace velta::obligations
